// The monitors and the pointer as the GTK shell reports them, in device pixels.
#include <gtk/gtk.h>

#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "gtk_shell.hpp"

namespace vorlane::desktop {

namespace {

// Reads the monitors' rectangles from GDK and gives them to the shell as MonitorInfo. GDK counts
// in application pixels, so monitorInfo multiplies position, size and work area by the monitor's
// own scale factor. The list and both lookups build their results through it, which keeps their
// numbers comparable.
MonitorInfo monitorInfo(GdkMonitor* monitor) {
  MonitorInfo m;
  const int scale = gdk_monitor_get_scale_factor(monitor);
  GdkRectangle geometry, work;
  gdk_monitor_get_geometry(monitor, &geometry);
  gdk_monitor_get_workarea(monitor, &work);
  const char* model = gdk_monitor_get_model(monitor);
  m.name = model ? model : "";
  m.scaleFactor = scale;
  m.x = geometry.x * scale, m.y = geometry.y * scale, m.width = geometry.width * scale, m.height = geometry.height * scale;
  m.workX = work.x * scale, m.workY = work.y * scale, m.workWidth = work.width * scale, m.workHeight = work.height * scale;
  return m;
}

}  // namespace

std::vector<MonitorInfo> GtkPlatform::monitors() {
  std::vector<MonitorInfo> out;
  GdkDisplay* display = gdk_display_get_default();
  GdkMonitor* primary = gdk_display_get_primary_monitor(display);
  // The primary monitor, when the display names one, comes first; the loop below skips it so that
  // it is not listed twice.
  if (primary) out.push_back(monitorInfo(primary));
  for (int i = 0; i < gdk_display_get_n_monitors(display); ++i) {
    GdkMonitor* m = gdk_display_get_monitor(display, i);
    if (m != primary) out.push_back(monitorInfo(m));
  }
  return out;
}

std::optional<MonitorInfo> GtkPlatform::monitorOfWindow(std::string_view label) {
  auto* w = dynamic_cast<GtkNativeWindow*>(window(label));
  if (!w) return std::nullopt;
  GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(w->gtkWindow()));
  GdkDisplay* display = gdk_display_get_default();
  // A window that is not realized yet has no GdkWindow, so the primary monitor stands in for it.
  GdkMonitor* m = gdk ? gdk_display_get_monitor_at_window(display, gdk) : gdk_display_get_primary_monitor(display);
  // A display may have no primary monitor: the first one is taken then, and nullopt is left for a
  // display without monitors.
  if (!m) m = gdk_display_get_monitor(display, 0);
  return m ? std::optional(monitorInfo(m)) : std::nullopt;
}

std::optional<MonitorInfo> GtkPlatform::monitorAt(int x, int y) {
  GdkDisplay* display = gdk_display_get_default();
  for (int i = 0; i < gdk_display_get_n_monitors(display); ++i) {
    MonitorInfo m = monitorInfo(gdk_display_get_monitor(display, i));
    // The right and bottom edges are outside: a monitor at x 0 with width 1920 holds 1919, while
    // 1920 belongs to a neighbour starting there.
    if (x >= m.x && y >= m.y && x < m.x + m.width && y < m.y + m.height) return m;
  }
  return std::nullopt;
}

std::pair<int, int> GtkPlatform::cursorPosition() {
  GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default()));
  int x = 0, y = 0;
  gdk_device_get_position(pointer, nullptr, &x, &y);
  return {x, y};
}

}  // namespace vorlane::desktop
