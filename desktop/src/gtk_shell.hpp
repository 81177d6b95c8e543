// The window and the platform of the GTK shell, shared by its files: gtk_shell.cpp (the
// application and its web context), gtk_window.cpp (the windows, their web views and the command
// bridge), gtk_scheme.cpp (the app's URI scheme), gtk_automation.cpp (the WebDriver session),
// gtk_monitors.cpp and gtk_dialogs.cpp.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "gtk_printing.hpp"
#include "vorlane/desktop/shell.hpp"

namespace vorlane::desktop {

using nlohmann::json;

// Declares the wrapper of one GTK window with its web view, and the platform that owns these
// wrappers and the shared web context. run() makes the shell and enters the GTK loop; activation
// then creates the configured windows, which reach the shell through their platform reference. The
// destruction of a GTK window leads back to windowGone, which takes the wrapper out of the map.
// Exit and restart requests set a field and quit the loop, and run() acts on them afterwards.
// fromGError frees the error it converts, so the caller must not use it again.
inline Error fromGError(GError* error) {
  Error e = internalError(error ? error->message : "unknown error");
  if (error) g_error_free(error);
  return e;
}

class GtkPlatform;

class GtkNativeWindow final : public NativeWindow {
 public:
  GtkNativeWindow(GtkPlatform& platform, const WindowConfig& config);
  // Does not touch the GTK window: destroy() ends that one, and its "destroy" signal then leads to
  // the deletion of this object.
  ~GtkNativeWindow() override = default;

  const std::string& label() const override { return config_.label; }
  WindowState state() const override;
  void show() override {
    gtk_widget_show(GTK_WIDGET(window_));
    // Presenting raises the window and asks for the focus, so a window configured without focus is
    // just shown.
    if (config_.focus) gtk_window_present(window_);
  }
  void hide() override { gtk_widget_hide(GTK_WIDGET(window_)); }
  void setFocus() override {
    // gtk_window_present would show a hidden window, and asking for focus must not do that.
    if (!gtk_widget_get_visible(GTK_WIDGET(window_))) return;
    gtk_window_present_with_time(window_, GDK_CURRENT_TIME);
    gtk_widget_grab_focus(GTK_WIDGET(view_));
  }
  void minimize() override { gtk_window_iconify(window_); }
  void unminimize() override { gtk_window_deiconify(window_); }
  void maximize() override { gtk_window_maximize(window_); }
  void unmaximize() override { gtk_window_unmaximize(window_); }
  void toggleMaximize() override {
    if (gtk_window_is_maximized(window_)) gtk_window_unmaximize(window_);
    else gtk_window_maximize(window_);
  }
  void startDragging() override;
  void requestClose() override;
  // Sets off onDestroy and windowGone, which give up this object: a caller must treat its pointer
  // as dead after this call.
  void destroy() override { gtk_widget_destroy(GTK_WIDGET(window_)); }
  void setPosition(int x, int y) override {
    // A window configured as centred would be centred again when first shown: a position set
    // before that (the main window's restored place) must win.
    gtk_window_set_position(window_, GTK_WIN_POS_NONE);
    gtk_window_move(window_, x, y);
    // A window manager may place a window where it likes when it maps it, whatever position
    // was asked before (seen with a busy X server): the place asked is asked again once mapped.
    if (!gtk_widget_get_mapped(GTK_WIDGET(window_))) pendingPosition_ = {x, y};
  }
  void setSize(int width, int height) override;
  void toggleDevtools() override;
  bool devtoolsOpen() const override { return devtoolsOpen_; }
  void setIcon(std::string_view iconFile) override;
  void evaluate(const std::string& body, std::function<void(Result<std::string>)> done) override;
  Status startSilentPrint(const SilentPrintSettings& settings, std::function<void(const PrintCompletion&)> completed) override {
    return startWebViewPrint(view_, settings, std::move(completed));
  }

  GtkWindow* gtkWindow() const { return window_; }
  WebKitWebView* view() const { return view_; }

 private:
  static gboolean onDelete(GtkWidget*, GdkEvent*, gpointer self);
  static void onDestroy(GtkWidget*, gpointer self);
  static gboolean onConfigure(GtkWidget*, GdkEventConfigure* event, gpointer self);
  static gboolean onMapped(GtkWidget*, GdkEvent*, gpointer self);
  static gboolean onMessage(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply, gpointer self);
  static gboolean onPolicy(WebKitWebView*, WebKitPolicyDecision*, WebKitPolicyDecisionType, gpointer self);
  static gboolean onContextMenu(WebKitWebView*, WebKitContextMenu* menu, GdkEvent*, WebKitHitTestResult* hit, gpointer self);

  GtkPlatform& platform_;
  // The window's own copy; its devtools value is narrowed by the constructor, so read it here and
  // not from the configuration passed in.
  WindowConfig config_;
  GtkWindow* window_ = nullptr;
  WebKitWebView* view_ = nullptr;
  // Kept by hand: toggleDevtools sets it, and the inspector's "closed" signal clears it when the
  // user closes the inspector directly.
  bool devtoolsOpen_ = false;
  // The last size reported to the shell, which lets onConfigure tell a resize from a mere move.
  int lastWidth_ = 0, lastHeight_ = 0;
  // A position asked for while the window was unmapped; onMapped takes it out and applies it once.
  std::optional<std::pair<int, int>> pendingPosition_;
};

class GtkPlatform final : public Platform {
 public:
  explicit GtkPlatform(ApplicationContext context) : context_(std::move(context)) {}

  Result<NativeWindow*> createWindow(const WindowConfig& config) override;
  NativeWindow* window(std::string_view label) override {
    // The map is keyed by std::string without a transparent comparison, so the view has to be
    // copied for the lookup.
    auto it = windows_.find(std::string(label));
    return it == windows_.end() ? nullptr : it->second.get();
  }
  std::vector<NativeWindow*> windows() override {
    std::vector<NativeWindow*> out;
    // The map is sorted, so the windows come in the order of their labels, not of their creation.
    // The pointers are borrowed.
    for (auto& [label, w] : windows_) out.push_back(w.get());
    return out;
  }
  std::vector<MonitorInfo> monitors() override;
  std::optional<MonitorInfo> monitorOfWindow(std::string_view label) override;
  std::optional<MonitorInfo> monitorAt(int x, int y) override;
  std::pair<int, int> cursorPosition() override;
  void postToUi(std::function<void()> job) override {
    // The job moves to the heap because it may outlive this call; the destroy callback below frees
    // it after it has run.
    auto* owned = new std::function<void()>(std::move(job));
    // GLib queues the job on the default main context, but calls it directly when the calling
    // thread already owns that context. A caller must not hold a lock the job needs.
    g_main_context_invoke_full(nullptr, G_PRIORITY_DEFAULT, [](gpointer p) -> gboolean {
      (*static_cast<std::function<void()>*>(p))();
      // Removes the source, so a queued job runs once.
      return G_SOURCE_REMOVE;
    }, owned, [](gpointer p) { delete static_cast<std::function<void()>*>(p); });
  }
  Status openUrl(const std::string& url) override {
    GError* error = nullptr;
    if (!g_app_info_launch_default_for_uri(url.c_str(), nullptr, &error)) return fromGError(error);
    return okStatus();
  }
  void fileDialog(bool save, const json& options, std::function<void(Result<json>)> done) override;
  void exitApplication(int code) override {
    // run() returns this code after the loop has ended, unless g_application_run itself reports a
    // non-zero status.
    exitCode_ = code;
    g_application_quit(G_APPLICATION(app_));
  }
  void restartApplication() override {
    // run() looks at this flag after the loop and replaces the process with a new start of the
    // program.
    restart_ = true;
    g_application_quit(G_APPLICATION(app_));
  }
  Result<std::vector<PrinterInfo>> enumeratePrinters() override { return enumerateCupsPrinters(); }
  void setPreferredLanguages(const std::vector<std::string>& languages) override {
    // Kept even when there is no web context yet: context() applies the list when it makes one.
    languages_ = languages;
    if (webContext_) applyLanguages();
  }
  void setInterfaceLanguage(const std::string& language, const EditMenuTexts& editMenu) override;
  const EditMenuTexts& editMenuTexts() const { return editMenu_; }

  int run(std::function<void(Shell&)> ready);
  void windowGone(const std::string& label) {
    // Told first, while the window can still be found under its label.
    if (shell_) shell_->windowDestroyed(label);
    // Freed on the next loop turn: the window's own signal handlers are still on the stack.
    if (auto it = windows_.find(label); it != windows_.end()) {
      // Released before the erase, or the map would delete the window itself. The label may be the
      // window's own string, so it must not be read once the job is posted.
      auto* doomed = it->second.release();
      windows_.erase(it);
      postToUi([doomed] { delete doomed; });
    }
  }

  Shell* shell() { return shell_.get(); }
  // Makes the context on the first call, then returns the same one for every window.
  WebKitWebContext* webContext() { return context(); }
  GtkApplication* app() { return app_; }
  bool automation() const { return context_.automation; }
  bool developerTools() const { return context_.developerTools; }

 private:
  WebKitWebContext* context();
  void applyLanguages();
  static void serve(WebKitURISchemeRequest* request, gpointer self);
  static void onActivate(GApplication*, gpointer self);
  static void onAutomationStarted(WebKitWebContext*, WebKitAutomationSession* session, gpointer self);

  ApplicationContext context_;
  GtkApplication* app_ = nullptr;
  WebKitWebContext* webContext_ = nullptr;
  // Empty until run() makes it, so shell() returns null before that.
  std::unique_ptr<Shell> shell_;
  // Owns the window wrappers by label; createWindow refuses a label that is already here.
  std::map<std::string, std::unique_ptr<GtkNativeWindow>> windows_;
  std::function<void(Shell&)> ready_;
  std::vector<std::string> languages_;
  EditMenuTexts editMenu_;
  // The folder the file dialogs open in: the one of the last file chosen, else the user's
  // documents folder.
  std::string lastDialogFolder_;
  // Set by the first activation. A later one means a second launch, which brings the main window
  // forward instead of building the windows again.
  bool started_ = false;
  bool restart_ = false;
  int exitCode_ = 0;
};

}  // namespace vorlane::desktop
