// Build-time tool: draws the application icon (the product's "V" mark on a rounded square) as
// PNG files of the sizes the desktop integration installs.
//
//   make_icons <output-dir> <size>...    writes <output-dir>/vorlane-<size>.png
#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <string>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: make_icons <output-dir> <size>...\n");
    return 2;
  }
  for (int i = 2; i < argc; ++i) {
    const int size = std::stoi(argv[i]);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, size / 256.0, size / 256.0);
    const double r = 48, m = 8, w = 240;
    cairo_new_sub_path(cr);
    cairo_arc(cr, m + w - r, m + r, r, -M_PI / 2, 0);
    cairo_arc(cr, m + w - r, m + w - r, r, 0, M_PI / 2);
    cairo_arc(cr, m + r, m + w - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, m + r, m + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
    cairo_pattern_t* fill = cairo_pattern_create_linear(0, 0, 256, 256);
    cairo_pattern_add_color_stop_rgb(fill, 0, 0.07, 0.42, 0.75);
    cairo_pattern_add_color_stop_rgb(fill, 1, 0.02, 0.22, 0.47);
    cairo_set_source(cr, fill);
    cairo_fill(cr);
    cairo_pattern_destroy(fill);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, 30);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_move_to(cr, 70, 72);
    cairo_line_to(cr, 128, 188);
    cairo_line_to(cr, 186, 72);
    cairo_stroke(cr);
    const std::string file = std::string(argv[1]) + "/vorlane-" + argv[i] + ".png";
    if (cairo_surface_write_to_png(surface, file.c_str()) != CAIRO_STATUS_SUCCESS) {
      std::fprintf(stderr, "make_icons: cannot write %s\n", file.c_str());
      return 1;
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }
  return 0;
}
