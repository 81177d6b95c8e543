// GTK 3 + WebKitGTK 4.1 backend of the shell: the application (single instance through
// GApplication), one web context and data manager for all windows, the app's URI scheme,
// the windows with their web views and the command bridge over script messages with reply.
#include <gtk/gtk.h>
#include <libsoup/soup.h>
#include <unistd.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <utility>
#include <optional>
#include <memory>
#include <string>
#include <thread>

#include "gtk_asset_stream.hpp"
#include "gtk_printing.hpp"
#include "vorlane/desktop/icons.hpp"
#include "vorlane/desktop/shell.hpp"
#include "vorlane/desktop/startup_marks.hpp"

namespace vorlane::desktop {

AssetTable embeddedIconTable();

namespace {

using nlohmann::json;

Error fromGError(GError* error) {
  Error e = internalError(error ? error->message : "unknown error");
  if (error) g_error_free(error);
  return e;
}

class GtkPlatform;

class GtkNativeWindow final : public NativeWindow {
 public:
  GtkNativeWindow(GtkPlatform& platform, const WindowConfig& config);
  ~GtkNativeWindow() override = default;

  const std::string& label() const override { return config_.label; }
  WindowState state() const override;
  void show() override {
    gtk_widget_show(GTK_WIDGET(window_));
    if (config_.focus) gtk_window_present(window_);
  }
  void hide() override { gtk_widget_hide(GTK_WIDGET(window_)); }
  void setFocus() override {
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

  GtkPlatform& platform_;
  WindowConfig config_;
  GtkWindow* window_ = nullptr;
  WebKitWebView* view_ = nullptr;
  bool devtoolsOpen_ = false;
  int lastWidth_ = 0, lastHeight_ = 0;
  std::optional<std::pair<int, int>> pendingPosition_;
};

class GtkPlatform final : public Platform {
 public:
  explicit GtkPlatform(ApplicationContext context) : context_(std::move(context)) {}

  Result<NativeWindow*> createWindow(const WindowConfig& config) override;
  NativeWindow* window(std::string_view label) override {
    auto it = windows_.find(std::string(label));
    return it == windows_.end() ? nullptr : it->second.get();
  }
  std::vector<NativeWindow*> windows() override {
    std::vector<NativeWindow*> out;
    for (auto& [label, w] : windows_) out.push_back(w.get());
    return out;
  }
  std::vector<MonitorInfo> monitors() override;
  std::optional<MonitorInfo> monitorOfWindow(std::string_view label) override;
  std::optional<MonitorInfo> monitorAt(int x, int y) override;
  std::pair<int, int> cursorPosition() override;
  void postToUi(std::function<void()> job) override {
    auto* owned = new std::function<void()>(std::move(job));
    g_main_context_invoke_full(nullptr, G_PRIORITY_DEFAULT, [](gpointer p) -> gboolean {
      (*static_cast<std::function<void()>*>(p))();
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
    exitCode_ = code;
    g_application_quit(G_APPLICATION(app_));
  }
  void restartApplication() override {
    restart_ = true;
    g_application_quit(G_APPLICATION(app_));
  }
  Result<std::vector<PrinterInfo>> enumeratePrinters() override { return enumerateCupsPrinters(); }
  void setPreferredLanguages(const std::vector<std::string>& languages) override {
    languages_ = languages;
    if (webContext_) applyLanguages();
  }

  int run(std::function<void(Shell&)> ready);
  void windowGone(const std::string& label) {
    if (shell_) shell_->windowDestroyed(label);
    // Freed on the next loop turn: the window's own signal handlers are still on the stack.
    if (auto it = windows_.find(label); it != windows_.end()) {
      auto* doomed = it->second.release();
      windows_.erase(it);
      postToUi([doomed] { delete doomed; });
    }
  }

  Shell* shell() { return shell_.get(); }
  WebKitWebContext* webContext() { return context(); }
  GtkApplication* app() { return app_; }
  bool automation() const { return context_.automation; }

 private:
  WebKitWebContext* context();
  void applyLanguages();
  static void serve(WebKitURISchemeRequest* request, gpointer self);
  static void onActivate(GApplication*, gpointer self);
  static void onAutomationStarted(WebKitWebContext*, WebKitAutomationSession* session, gpointer self);

  ApplicationContext context_;
  GtkApplication* app_ = nullptr;
  WebKitWebContext* webContext_ = nullptr;
  std::unique_ptr<Shell> shell_;
  std::map<std::string, std::unique_ptr<GtkNativeWindow>> windows_;
  std::function<void(Shell&)> ready_;
  std::vector<std::string> languages_;
  bool started_ = false;
  bool restart_ = false;
  int exitCode_ = 0;
};

// ---- windows

GtkNativeWindow::GtkNativeWindow(GtkPlatform& platform, const WindowConfig& config)
    : platform_(platform), config_(config) {
  Shell& shell = *platform.shell();
  window_ = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
  gtk_application_add_window(platform.app(), window_);
  gtk_window_set_title(window_, config.title.c_str());
  gtk_window_set_decorated(window_, config.decorations);
  gtk_window_set_resizable(window_, config.resizable);
  gtk_window_set_deletable(window_, config.closable);
  gtk_window_set_keep_above(window_, config.alwaysOnTop);
  gtk_window_set_keep_below(window_, config.alwaysOnBottom);
  gtk_window_set_skip_taskbar_hint(window_, config.skipTaskbar);
  gtk_window_set_accept_focus(window_, config.focusable);
  gtk_window_set_default_size(window_, static_cast<int>(config.width), static_cast<int>(config.height));
  GdkGeometry hints{};
  int mask = 0;
  if (config.minWidth || config.minHeight) {
    hints.min_width = static_cast<int>(config.minWidth.value_or(0));
    hints.min_height = static_cast<int>(config.minHeight.value_or(0));
    mask |= GDK_HINT_MIN_SIZE;
  }
  if (config.maxWidth || config.maxHeight) {
    hints.max_width = static_cast<int>(config.maxWidth.value_or(G_MAXSHORT));
    hints.max_height = static_cast<int>(config.maxHeight.value_or(G_MAXSHORT));
    mask |= GDK_HINT_MAX_SIZE;
  }
  if (mask) gtk_window_set_geometry_hints(window_, nullptr, &hints, static_cast<GdkWindowHints>(mask));
  if (config.center) gtk_window_set_position(window_, GTK_WIN_POS_CENTER);
  else if (config.x && config.y) gtk_window_move(window_, static_cast<int>(*config.x), static_cast<int>(*config.y));
  if (config.parent) {
    if (auto* parent = dynamic_cast<GtkNativeWindow*>(platform.window(*config.parent)))
      gtk_window_set_transient_for(window_, parent->gtkWindow());
  }

  WebKitUserContentManager* content = webkit_user_content_manager_new();
  WebKitUserScript* bridge = webkit_user_script_new(shell.bridgeScript(config.label).c_str(),
                                                    WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                    WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(content, bridge);
  webkit_user_script_unref(bridge);
  g_signal_connect(content, "script-message-with-reply-received::vorlane", G_CALLBACK(onMessage), this);
  webkit_user_content_manager_register_script_message_handler_with_reply(content, "vorlane", nullptr);

  // Under automation every window's view is one the WebDriver client sees and drives (the
  // property can only be given when the view is made).
  view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", platform.webContext(),
                                       "user-content-manager", content, "is-controlled-by-automation",
                                       platform.automation() ? TRUE : FALSE, nullptr));
  g_object_unref(content);
  WebKitSettings* settings = webkit_web_view_get_settings(view_);
  webkit_settings_set_enable_developer_extras(settings, config.devtools.value_or(false));
  webkit_settings_set_enable_javascript(settings, !config.javascriptDisabled);
  webkit_settings_set_javascript_can_access_clipboard(settings, TRUE);
  if (config.userAgent) webkit_settings_set_user_agent(settings, config.userAgent->c_str());
  if (std::getenv("VORLANE_CONSOLE_TO_STDOUT")) webkit_settings_set_enable_write_console_messages_to_stdout(settings, TRUE);
  g_signal_connect(view_, "decide-policy", G_CALLBACK(onPolicy), this);
  WebKitWebInspector* inspector = webkit_web_view_get_inspector(view_);
  g_signal_connect(inspector, "closed", G_CALLBACK(+[](WebKitWebInspector*, gpointer self) {
    static_cast<GtkNativeWindow*>(self)->devtoolsOpen_ = false;
  }), this);

  gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));
  gtk_widget_show(GTK_WIDGET(view_));
  g_signal_connect(window_, "delete-event", G_CALLBACK(onDelete), this);
  g_signal_connect(window_, "destroy", G_CALLBACK(onDestroy), this);
  g_signal_connect(window_, "configure-event", G_CALLBACK(onConfigure), this);
  g_signal_connect(window_, "map-event", G_CALLBACK(onMapped), this);

  if (config.maximized) gtk_window_maximize(window_);
  if (config.fullscreen) gtk_window_fullscreen(window_);
  webkit_web_view_load_uri(view_, shell.pageUrl(config.url).c_str());
  if (config.visible) show();
}

WindowState GtkNativeWindow::state() const {
  WindowState s;
  const int scale = gtk_widget_get_scale_factor(GTK_WIDGET(window_));
  s.scaleFactor = scale;
  int x = 0, y = 0, w = 0, h = 0;
  gtk_window_get_position(window_, &x, &y);
  gtk_window_get_size(window_, &w, &h);
  s.x = x * scale, s.y = y * scale, s.width = w * scale, s.height = h * scale;
  s.innerX = s.x, s.innerY = s.y, s.outerWidth = s.width, s.outerHeight = s.height;
  if (GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(window_))) {
    GdkRectangle frame;
    gdk_window_get_frame_extents(gdk, &frame);
    s.x = frame.x * scale, s.y = frame.y * scale;
    s.outerWidth = frame.width * scale, s.outerHeight = frame.height * scale;
    int ox = 0, oy = 0;
    gdk_window_get_origin(gdk, &ox, &oy);
    s.innerX = ox * scale, s.innerY = oy * scale;
    s.minimized = (gdk_window_get_state(gdk) & GDK_WINDOW_STATE_ICONIFIED) != 0;
    s.fullscreen = (gdk_window_get_state(gdk) & GDK_WINDOW_STATE_FULLSCREEN) != 0;
    s.alwaysOnTop = (gdk_window_get_state(gdk) & GDK_WINDOW_STATE_ABOVE) != 0;
  }
  s.visible = gtk_widget_get_visible(GTK_WIDGET(window_));
  s.focused = gtk_window_is_active(window_);
  s.maximized = gtk_window_is_maximized(window_);
  s.decorated = gtk_window_get_decorated(window_);
  s.resizable = gtk_window_get_resizable(window_);
  s.closable = gtk_window_get_deletable(window_);
  s.minimizable = config_.minimizable;
  s.maximizable = config_.maximizable;
  s.enabled = gtk_widget_get_sensitive(GTK_WIDGET(window_));
  s.title = gtk_window_get_title(window_) ? gtk_window_get_title(window_) : "";
  gboolean dark = FALSE;
  g_object_get(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", &dark, nullptr);
  s.theme = dark ? "dark" : "light";
  return s;
}

void GtkNativeWindow::requestClose() {
  if (!platform_.shell()->closeRequested(*this)) destroy();
}

void GtkNativeWindow::startDragging() {
  GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(window_));
  GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(display));
  int x = 0, y = 0;
  gdk_device_get_position(pointer, nullptr, &x, &y);
  gtk_window_begin_move_drag(window_, 1, x, y, GDK_CURRENT_TIME);
}

void GtkNativeWindow::setSize(int width, int height) {
  // The window's own minimum (and maximum) hold for the page's requests as for the border.
  if (config_.minWidth) width = std::max(width, static_cast<int>(*config_.minWidth));
  if (config_.minHeight) height = std::max(height, static_cast<int>(*config_.minHeight));
  if (config_.maxWidth) width = std::min(width, static_cast<int>(*config_.maxWidth));
  if (config_.maxHeight) height = std::min(height, static_cast<int>(*config_.maxHeight));
  gtk_window_resize(window_, width, height);
}

void GtkNativeWindow::toggleDevtools() {
  if (!config_.devtools.value_or(false)) return;
  WebKitWebInspector* inspector = webkit_web_view_get_inspector(view_);
  if (devtoolsOpen_) {
    webkit_web_inspector_close(inspector);
    devtoolsOpen_ = false;
  } else {
    webkit_web_inspector_show(inspector);
    devtoolsOpen_ = true;
  }
}

// Every size of the icon file, for the window manager to pick from; an icon file that cannot
// be read, or an image that cannot be decoded, leaves the window without an icon.
void GtkNativeWindow::setIcon(std::string_view iconFile) {
  auto images = readIconFile(iconFile);
  if (!images) return;
  GList* pixbufs = nullptr;
  bool whole = true;
  for (const IconImage& image : *images) {
    GInputStream* stream = g_memory_input_stream_new_from_data(image.png.data(), static_cast<gssize>(image.png.size()), nullptr);
    GdkPixbuf* pixbuf = gdk_pixbuf_new_from_stream(stream, nullptr, nullptr);
    g_object_unref(stream);
    if (!pixbuf) whole = false;
    else pixbufs = g_list_append(pixbufs, pixbuf);
  }
  if (whole) gtk_window_set_icon_list(window_, pixbufs);
  g_list_free_full(pixbufs, g_object_unref);
}

void GtkNativeWindow::evaluate(const std::string& body, std::function<void(Result<std::string>)> done) {
  auto* callback = done ? new std::function<void(Result<std::string>)>(std::move(done)) : nullptr;
  webkit_web_view_call_async_javascript_function(
      view_, body.c_str(), -1, nullptr, nullptr, nullptr, nullptr,
      [](GObject* source, GAsyncResult* result, gpointer data) {
        auto* cb = static_cast<std::function<void(Result<std::string>)>*>(data);
        GError* error = nullptr;
        JSCValue* value = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(source), result, &error);
        if (!cb) {
          if (value) g_object_unref(value);
          if (error) g_error_free(error);
          return;
        }
        if (!value) {
          (*cb)(fromGError(error));
        } else {
          char* text = jsc_value_is_undefined(value) ? nullptr : jsc_value_to_json(value, 0);
          (*cb)(std::string(text ? text : "null"));
          g_free(text);
          g_object_unref(value);
        }
        delete cb;
      },
      callback);
}

gboolean GtkNativeWindow::onDelete(GtkWidget*, GdkEvent*, gpointer self) {
  auto* w = static_cast<GtkNativeWindow*>(self);
  return w->platform_.shell()->closeRequested(*w) ? TRUE : FALSE;
}

void GtkNativeWindow::onDestroy(GtkWidget*, gpointer self) {
  auto* w = static_cast<GtkNativeWindow*>(self);
  w->platform_.windowGone(w->config_.label);
}

gboolean GtkNativeWindow::onConfigure(GtkWidget*, GdkEventConfigure* event, gpointer self) {
  auto* w = static_cast<GtkNativeWindow*>(self);
  if (event->width != w->lastWidth_ || event->height != w->lastHeight_) {
    w->lastWidth_ = event->width, w->lastHeight_ = event->height;
    w->platform_.shell()->resized(*w);
  }
  return FALSE;
}

gboolean GtkNativeWindow::onMapped(GtkWidget*, GdkEvent*, gpointer self) {
  auto* w = static_cast<GtkNativeWindow*>(self);
  if (const auto position = std::exchange(w->pendingPosition_, std::nullopt))
    gtk_window_move(w->window_, position->first, position->second);
  return FALSE;
}

gboolean GtkNativeWindow::onMessage(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply, gpointer self) {
  auto* w = static_cast<GtkNativeWindow*>(self);
  JSCContext* jsContext = JSC_CONTEXT(g_object_ref(jsc_value_get_context(value)));
  webkit_script_message_reply_ref(reply);
  GtkPlatform* platform = &w->platform_;
  // Answered on the user-interface thread whichever thread the body ends on.
  auto sink = [platform, jsContext, reply](Result<std::string> result) {
    auto deliver = [jsContext, reply, result = std::move(result)] {
      if (result) {
        JSCValue* answer = jsc_value_new_string(jsContext, result->c_str());
        webkit_script_message_reply_return_value(reply, answer);
        g_object_unref(answer);
      } else {
        webkit_script_message_reply_return_error_message(reply, result.error().message.c_str());
      }
      webkit_script_message_reply_unref(reply);
      g_object_unref(jsContext);
    };
    platform->postToUi(std::move(deliver));
  };
  CommandCall call;
  call.responder = Responder(sink);
  call.windowLabel = w->config_.label;
  const char* uri = webkit_web_view_get_uri(w->view_);
  call.localPage = uri && Shell::isAppUrl(uri);
  char* text = jsc_value_is_string(value) ? jsc_value_to_string(value) : nullptr;
  json message = text ? json::parse(text, nullptr, false) : json();
  g_free(text);
  if (!message.is_object() || !message.contains("cmd") || !message["cmd"].is_string()) {
    call.responder.reject("invalid bridge message");
    return TRUE;
  }
  call.name = message["cmd"].get<std::string>();
  if (auto args = message.find("args"); args != message.end() && args->is_object()) call.args = *args;
  platform->shell()->handle(std::move(call));
  return TRUE;
}

gboolean GtkNativeWindow::onPolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer self) {
  auto* w = static_cast<GtkNativeWindow*>(self);
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION)
    return FALSE;
  WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  const std::string target = uri ? uri : "";
  // Documents of the app itself, and the blank and blob documents the page makes for previews.
  if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION &&
      (Shell::isAppUrl(target) || target.rfind("about:", 0) == 0 || target.rfind(std::string("blob:") + kAppOrigin, 0) == 0))
    return FALSE;
  // Every window stays on the app's scheme: addresses elsewhere go to the system's handler.
  webkit_policy_decision_ignore(decision);
  CommandCall call;
  call.name = "opener|open_url";
  call.args = {{"url", target}};
  call.windowLabel = w->config_.label;
  call.localPage = true;
  call.responder = Responder([target](Result<std::string> r) {
    if (!r) g_message("navigation to %s refused: %s", target.c_str(), r.error().message.c_str());
  });
  w->platform_.shell()->handle(std::move(call));
  return TRUE;
}

// ---- platform

WebKitWebContext* GtkPlatform::context() {
  if (webContext_) return webContext_;
  // One data manager for every window: local storage, broadcast channels and Web Locks are
  // shared by the windows of a session, kept under the app's data directory.
  auto dir = appLocalDataDir(context_.configuration.identifier);
  const std::string base = dir ? *dir + "/webview" : std::string();
  const char* cacheHome = std::getenv("XDG_CACHE_HOME");
  const std::string cache = (cacheHome && *cacheHome == '/' ? std::string(cacheHome) : std::string(g_get_user_cache_dir())) +
                            "/" + context_.configuration.identifier;
  WebKitWebsiteDataManager* data = dir ? webkit_website_data_manager_new("base-data-directory", base.c_str(),
                                                                         "base-cache-directory", cache.c_str(), nullptr)
                                       : webkit_website_data_manager_new_ephemeral();
  webContext_ = webkit_web_context_new_with_website_data_manager(data);
  g_object_unref(data);
  if (context_.automation) {
    webkit_web_context_set_automation_allowed(webContext_, TRUE);
    g_signal_connect(webContext_, "automation-started", G_CALLBACK(onAutomationStarted), this);
  }
  if (!languages_.empty()) applyLanguages();
  webkit_web_context_register_uri_scheme(webContext_, kAppScheme, serve, this, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(webContext_);
  webkit_security_manager_register_uri_scheme_as_secure(security, kAppScheme);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, kAppScheme);
  return webContext_;
}

void GtkPlatform::applyLanguages() {
  std::vector<const char*> list;
  for (const std::string& language : languages_) list.push_back(language.c_str());
  list.push_back(nullptr);
  webkit_web_context_set_preferred_languages(webContext_, list.data());
}

// A WebDriver session drives the main window: its view is the session's first browsing
// context, and the windows the page opens later are listed beside it.
void GtkPlatform::onAutomationStarted(WebKitWebContext*, WebKitAutomationSession* session, gpointer self) {
  auto* platform = static_cast<GtkPlatform*>(self);
  WebKitApplicationInfo* info = webkit_application_info_new();
  webkit_application_info_set_name(info, platform->context_.configuration.productName.c_str());
  webkit_automation_session_set_application_info(session, info);
  webkit_application_info_unref(info);
  std::fprintf(stderr, "automation: a WebDriver session started\n");
  g_signal_connect(session, "create-web-view", G_CALLBACK(+[](WebKitAutomationSession*, gpointer data) -> WebKitWebView* {
    auto* p = static_cast<GtkPlatform*>(data);
    auto* main = dynamic_cast<GtkNativeWindow*>(p->window("main"));
    if (!main) return nullptr;
    main->show();
    return main->view();
  }), platform);
}

// From this size on an asset is decompressed while it is read rather than before.
constexpr std::size_t kStreamedAssetBytes = 128 * 1024;

void GtkPlatform::serve(WebKitURISchemeRequest* request, gpointer self) {
  auto* platform = static_cast<GtkPlatform*>(self);
  const char* rawPath = webkit_uri_scheme_request_get_path(request);
  const std::string path = rawPath ? rawPath : "";
  const AssetLookup found = lookupAsset(platform->context_.assets, path);
  auto fail = [request](const std::string& message) {
    GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_FAILED, message.c_str());
    webkit_uri_scheme_request_finish_error(request, error);
    g_error_free(error);
  };
  if (!found.asset) return fail("the page is not embedded in this build");
  if (found.fellBack) g_message("asset %s not found, serving the page document", path.c_str());
  // A large asset (the WebAssembly core above all) is decompressed as WebKit reads it, on
  // GIO's worker threads: the window's thread goes on serving the page's other files, and the
  // core's streaming compilation starts on its first pieces. A small one is decompressed here.
  const gint64 began = startupMarksOn() ? g_get_monotonic_time() : 0;
  GInputStream* stream = nullptr;
  if (found.asset->size >= kStreamedAssetBytes) {
    stream = newAssetStream(*found.asset);
  } else {
    Result<std::string> bytes = decompressAsset(*found.asset);
    if (!bytes) return fail(bytes.error().message);
    auto* owned = new std::string(std::move(bytes.value()));
    GBytes* gbytes = g_bytes_new_with_free_func(owned->data(), owned->size(),
                                                [](gpointer p) { delete static_cast<std::string*>(p); }, owned);
    stream = g_memory_input_stream_new_from_bytes(gbytes);
    g_bytes_unref(gbytes);
  }
  if (began) startupServed(path, static_cast<double>(g_get_monotonic_time() - began) / 1000.0, found.asset->size);
  WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, static_cast<gint64>(found.asset->size));
  const std::string mime(found.asset->mime);
  webkit_uri_scheme_response_set_content_type(response, mime.c_str());
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Content-Type", mime.c_str());
  if (mime.rfind("text/html", 0) == 0)
    soup_message_headers_append(headers, "Content-Security-Policy", platform->shell_->contentSecurityPolicy().c_str());
  soup_message_headers_append(headers, "X-Content-Type-Options", "nosniff");
  webkit_uri_scheme_response_set_http_headers(response, headers);  // takes the headers
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
}

Result<NativeWindow*> GtkPlatform::createWindow(const WindowConfig& config) {
  if (windows_.count(config.label)) return invalidArgument("a window with the label `" + config.label + "` already exists");
  auto window = std::make_unique<GtkNativeWindow>(*this, config);
  NativeWindow* raw = window.get();
  windows_[config.label] = std::move(window);
  return raw;
}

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

std::vector<MonitorInfo> GtkPlatform::monitors() {
  std::vector<MonitorInfo> out;
  GdkDisplay* display = gdk_display_get_default();
  GdkMonitor* primary = gdk_display_get_primary_monitor(display);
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
  GdkMonitor* m = gdk ? gdk_display_get_monitor_at_window(display, gdk) : gdk_display_get_primary_monitor(display);
  if (!m) m = gdk_display_get_monitor(display, 0);
  return m ? std::optional(monitorInfo(m)) : std::nullopt;
}

std::optional<MonitorInfo> GtkPlatform::monitorAt(int x, int y) {
  GdkDisplay* display = gdk_display_get_default();
  for (int i = 0; i < gdk_display_get_n_monitors(display); ++i) {
    MonitorInfo m = monitorInfo(gdk_display_get_monitor(display, i));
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

void GtkPlatform::fileDialog(bool save, const json& options, std::function<void(Result<json>)> done) {
  const std::string title = options.value("title", save ? "Enregistrer" : "Ouvrir");
  const bool directory = options.value("directory", false);
  const bool multiple = options.value("multiple", false);
  const GtkFileChooserAction kind = save ? GTK_FILE_CHOOSER_ACTION_SAVE
                                         : directory ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER : GTK_FILE_CHOOSER_ACTION_OPEN;
  GtkWindow* parent = nullptr;
  if (auto* main = dynamic_cast<GtkNativeWindow*>(window("main"))) parent = main->gtkWindow();
  GtkFileChooserNative* chooser = gtk_file_chooser_native_new(title.c_str(), parent, kind, nullptr, nullptr);
  GtkFileChooser* fc = GTK_FILE_CHOOSER(chooser);
  gtk_file_chooser_set_select_multiple(fc, multiple && !save);
  gtk_file_chooser_set_do_overwrite_confirmation(fc, TRUE);
  if (auto def = options.find("defaultPath"); def != options.end() && def->is_string()) {
    const std::string path = def->get<std::string>();
    if (save && path.find('/') == std::string::npos) gtk_file_chooser_set_current_name(fc, path.c_str());
    else if (save) {
      gchar* dirname = g_path_get_dirname(path.c_str());
      gchar* basename = g_path_get_basename(path.c_str());
      gtk_file_chooser_set_current_folder(fc, dirname);
      gtk_file_chooser_set_current_name(fc, basename);
      g_free(dirname), g_free(basename);
    } else {
      gtk_file_chooser_set_current_folder(fc, path.c_str());
    }
  }
  if (auto filters = options.find("filters"); filters != options.end() && filters->is_array()) {
    for (const json& f : *filters) {
      GtkFileFilter* filter = gtk_file_filter_new();
      gtk_file_filter_set_name(filter, f.value("name", "").c_str());
      for (const json& ext : f.value("extensions", json::array()))
        if (ext.is_string()) gtk_file_filter_add_pattern(filter, ("*." + ext.get<std::string>()).c_str());
      gtk_file_chooser_add_filter(fc, filter);
    }
  }
  auto* callback = new std::function<void(Result<json>)>(std::move(done));
  g_object_set_data_full(G_OBJECT(chooser), "vorlane-done", callback,
                         [](gpointer p) { delete static_cast<std::function<void(Result<json>)>*>(p); });
  g_object_set_data(G_OBJECT(chooser), "vorlane-multiple", GINT_TO_POINTER(multiple && !save));
  g_signal_connect(chooser, "response", G_CALLBACK(+[](GtkNativeDialog* dialog, int response, gpointer) {
    auto* cb = static_cast<std::function<void(Result<json>)>*>(g_object_get_data(G_OBJECT(dialog), "vorlane-done"));
    const bool many = GPOINTER_TO_INT(g_object_get_data(G_OBJECT(dialog), "vorlane-multiple"));
    json answer = nullptr;
    if (response == GTK_RESPONSE_ACCEPT) {
      GSList* files = gtk_file_chooser_get_filenames(GTK_FILE_CHOOSER(dialog));
      json list = json::array();
      for (GSList* f = files; f; f = f->next) list.push_back(static_cast<char*>(f->data));
      g_slist_free_full(files, g_free);
      answer = many ? list : (list.empty() ? json(nullptr) : list.front());
    }
    (*cb)(answer);
    g_object_unref(dialog);
  }), nullptr);
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(chooser));
}

void GtkPlatform::onActivate(GApplication*, gpointer self) {
  auto* platform = static_cast<GtkPlatform*>(self);
  if (platform->started_) {
    // A second launch handed over to us.
    platform->shell_->focusMainWindowOnSecondInstance();
    return;
  }
  platform->started_ = true;
  startupMark("activate");
  platform->context();
  const AssetTable icons = embeddedIconTable();
  // The icon of every window that has none of its own (the page's detached windows and print
  // host); the main window gets its icon file in the set-up step.
  if (const EmbeddedAsset* fallback = icons.find(kDefaultWindowIconPath)) {
    auto pixels = decompressAsset(*fallback);
    if (pixels && pixels->size() == kDefaultWindowIconBytes) {
      auto* held = new std::string(std::move(*pixels));
      GdkPixbuf* pixbuf = gdk_pixbuf_new_from_data(reinterpret_cast<const guchar*>(held->data()), GDK_COLORSPACE_RGB, TRUE, 8,
                                                   kDefaultWindowIconSize, kDefaultWindowIconSize, kDefaultWindowIconSize * 4,
                                                   [](guchar*, gpointer data) { delete static_cast<std::string*>(data); }, held);
      gtk_window_set_default_icon(pixbuf);
      g_object_unref(pixbuf);
    }
  }
  for (const WindowConfig& config : platform->context_.configuration.windows) {
    if (!config.create) continue;
    if (auto created = platform->createWindow(config); !created)
      std::fprintf(stderr, "window %s: %s\n", config.label.c_str(), created.error().message.c_str());
  }
  startupMark("window");
  const EmbeddedAsset* icon = icons.find(kMainWindowIconPath);
  std::string iconFile;
  if (icon) {
    if (auto bytes = decompressAsset(*icon)) iconFile = std::move(*bytes);
  }
  if (Status setup = platform->shell_->configureOnSetup(iconFile); !setup) {
    std::fprintf(stderr, "the set-up step failed: %s\n", setup.error().message.c_str());
    platform->exitCode_ = 1;
    g_application_quit(G_APPLICATION(platform->app_));
    return;
  }
  startupMark("set-up");
  if (platform->ready_) platform->ready_(*platform->shell_);
}

int GtkPlatform::run(std::function<void(Shell&)> ready) {
  // The program's path, read before an update can rename a new executable over it (the link
  // then names the old, deleted file); a restart starts whatever file now has that name.
  char self[4096];
  const ssize_t selfLength = readlink("/proc/self/exe", self, sizeof self - 1);
  self[selfLength > 0 ? selfLength : 0] = '\0';
  // WebKit opens its remote inspector (which WebKitWebDriver connects to) on the address in
  // these variables as soon as it starts: a normal start closes that door before any WebKit
  // call, and says so once, so that a WebDriver client finds nothing to connect to.
  if (!context_.automation) {
    for (const char* variable : {"WEBKIT_INSPECTOR_SERVER", "WEBKIT_INSPECTOR_HTTP_SERVER"}) {
      if (!g_getenv(variable)) continue;
      std::fprintf(stderr, "automation refused: %s is set but this start has no --automation switch\n", variable);
      g_unsetenv(variable);
    }
  }
  ready_ = std::move(ready);
  shell_ = std::make_unique<Shell>(*this, context_);
  app_ = gtk_application_new(context_.configuration.identifier.c_str(), G_APPLICATION_DEFAULT_FLAGS);
  g_signal_connect(app_, "activate", G_CALLBACK(onActivate), this);
  g_signal_connect(app_, "startup", G_CALLBACK(+[](GApplication*, gpointer) { startupMark("registered"); }), nullptr);
  const int status = g_application_run(G_APPLICATION(app_), 0, nullptr);
  windows_.clear();
  g_object_unref(app_);
  if (restart_) {
    // The bus name is released with the application object, so the new process becomes the
    // primary instance.
    if (self[0]) execl(self, self, static_cast<char*>(nullptr));
    std::fprintf(stderr, "restart failed\n");
    return 1;
  }
  return status != 0 ? status : exitCode_;
}

// The test switch of the build checks: wait for the main page, print its title, exit.
void smokeTest(Shell& shell) {
  std::fprintf(stderr, "smoke test: waiting for the page\n");
  auto* platform = &shell.platform();
  g_timeout_add_seconds(60, [](gpointer) -> gboolean {
    std::fprintf(stderr, "smoke test: the page did not finish loading within 60 s\n");
    std::exit(1);
  }, nullptr);
  auto* main = dynamic_cast<GtkNativeWindow*>(platform->window("main"));
  if (!main) std::exit(1);
  g_signal_connect(main->view(), "load-changed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, gpointer data) {
    if (event != WEBKIT_LOAD_FINISHED) return;
    auto* p = static_cast<Platform*>(data);
    p->window("main")->evaluate("return document.title;", [p](Result<std::string> title) {
      if (!title) {
        std::fprintf(stderr, "smoke test: %s\n", title.error().message.c_str());
        p->exitApplication(1);
        return;
      }
      std::printf("page loaded: %s\n", json::parse(*title).get<std::string>().c_str());
      std::fflush(stdout);
      p->exitApplication(0);
    });
  }), platform);
}

// The start-up benchmark's switch: once the main page has painted its first content, print
// when (milliseconds since the epoch, as the page's clock reads it) and keep running until
// the benchmark, which then reads the memory of the processes, ends the program. The main
// window is shown at once, as a user sees it on start: a hidden web view is never painted,
// and the page shows the window itself only once its desktop start-up is built.
void firstPaintProbe(Shell& shell) {
  auto* platform = &shell.platform();
  if (NativeWindow* main = platform->window("main")) main->show();
  g_timeout_add(20, [](gpointer data) -> gboolean {
    auto* p = static_cast<Platform*>(data);
    static bool asking = false, reported = false;
    NativeWindow* main = p->window("main");
    if (reported || !main) return reported ? G_SOURCE_REMOVE : G_SOURCE_CONTINUE;
    if (asking) return G_SOURCE_CONTINUE;
    asking = true;
    main->evaluate("const e = performance.getEntriesByName('first-contentful-paint')[0];"
                   "return e ? performance.timeOrigin + e.startTime : null;",
                   [](Result<std::string> at) {
                     asking = false;
                     if (!at || *at == "null") return;
                     reported = true;
                     std::printf("first paint epoch ms: %s\n", at->c_str());
                     std::fflush(stdout);
                   });
    return G_SOURCE_CONTINUE;
  }, platform);
}

}  // namespace

int runPlatformShell(ApplicationContext context, std::function<void(Shell&)> ready) {
  const char* smoke = std::getenv("VORLANE_SMOKE_TEST");
  if (!ready && smoke && std::string(smoke) == "1") ready = smokeTest;
  if (!ready && smoke && std::string(smoke) == "first-paint") ready = firstPaintProbe;
  GtkPlatform platform(std::move(context));
  return platform.run(std::move(ready));
}

}  // namespace vorlane::desktop
