// The windows of the GTK shell: a GTK window holding one web view, the page's requests on it,
// and the command bridge over script messages with reply.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "gtk_shell.hpp"
#include "vorlane/desktop/icons.hpp"

namespace vorlane::desktop {

// Builds each GTK window around one WebKit view and ties the page in it to the shell. The
// constructor prepares the script bridge, the view and the signal handlers before it loads the
// page. From then on a page's message goes through onMessage to the shell's handle, and the answer
// returns by postToUi; onPolicy turns addresses outside the app into a command of the same kind.
// Closing asks the shell first, from onDelete or requestClose, and only then destroys the window,
// after which onDestroy has the platform drop this object.
GtkNativeWindow::GtkNativeWindow(GtkPlatform& platform, const WindowConfig& config)
    : platform_(platform), config_(config) {
  // The inspector only in a development start, whatever the window asks.
  config_.devtools = config.devtools.value_or(false) && platform.developerTools();
  // The shell must exist by now: run() makes it before the application activates and creates its
  // windows.
  Shell& shell = *platform.shell();
  window_ = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
  // The application runs on as long as it has a window, so each one has to be registered with it.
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
  // One given side switches the hint on for both, so the other gets a value that does not
  // restrict: a minWidth of 800 alone gives a minimum of 800 by 0, and a missing maximum becomes
  // G_MAXSHORT, 32767.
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
  // Centring wins over a configured place, and a place counts only when both x and y are given.
  if (config.center) gtk_window_set_position(window_, GTK_WIN_POS_CENTER);
  else if (config.x && config.y) gtk_window_move(window_, static_cast<int>(*config.x), static_cast<int>(*config.y));
  if (config.parent) {
    // A label that matches no window leaves this one without a parent; the window is still
    // created.
    if (auto* parent = dynamic_cast<GtkNativeWindow*>(platform.window(*config.parent)))
      gtk_window_set_transient_for(window_, parent->gtkWindow());
  }

  WebKitUserContentManager* content = webkit_user_content_manager_new();
  // Injected at document start, so the bridge is there before the page's own scripts run, and in
  // the top frame only, so embedded frames do not get it.
  WebKitUserScript* bridge = webkit_user_script_new(shell.bridgeScript(config.label).c_str(),
                                                    WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                    WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(content, bridge);
  webkit_user_script_unref(bridge);
  // Connected before the handler is registered, so that no message can arrive unheard. The
  // signal's detail must be the name registered below.
  g_signal_connect(content, "script-message-with-reply-received::vorlane", G_CALLBACK(onMessage), this);
  webkit_user_content_manager_register_script_message_handler_with_reply(content, "vorlane", nullptr);

  // Under automation every window's view is one the WebDriver client sees and drives (the
  // property can only be given when the view is made).
  view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", platform.webContext(),
                                       "user-content-manager", content, "is-controlled-by-automation",
                                       platform.automation() ? TRUE : FALSE, nullptr));
  // The view holds its own reference to the content manager.
  g_object_unref(content);
  WebKitSettings* settings = webkit_web_view_get_settings(view_);
  // Reads the narrowed value in config_, which always holds one here, and not what the window's
  // configuration asked for.
  webkit_settings_set_enable_developer_extras(settings, *config_.devtools);
  webkit_settings_set_enable_javascript(settings, !config.javascriptDisabled);
  webkit_settings_set_javascript_can_access_clipboard(settings, TRUE);
  if (config.userAgent) webkit_settings_set_user_agent(settings, config.userAgent->c_str());
  if (std::getenv("VORLANE_CONSOLE_TO_STDOUT")) webkit_settings_set_enable_write_console_messages_to_stdout(settings, TRUE);
  g_signal_connect(view_, "decide-policy", G_CALLBACK(onPolicy), this);
  g_signal_connect(view_, "context-menu", G_CALLBACK(onContextMenu), this);
  // The page runs in a process of its own: when it ends, the window stays empty and says
  // nothing, so the log says why (a crash, the memory limit) and for which window.
  g_signal_connect(view_, "web-process-terminated", G_CALLBACK(+[](WebKitWebView*, WebKitWebProcessTerminationReason reason, gpointer self) {
    const char* why = reason == WEBKIT_WEB_PROCESS_CRASHED                 ? "crashed"
                      : reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT ? "exceeded its memory limit"
                                                                           : "was ended by the host";
    std::fprintf(stderr, "window %s: the page's web process %s\n", static_cast<GtkNativeWindow*>(self)->config_.label.c_str(), why);
  }), this);
  WebKitWebInspector* inspector = webkit_web_view_get_inspector(view_);
  // The user can close the inspector without toggleDevtools; without this the next toggle would
  // try to close it again instead of opening it.
  g_signal_connect(inspector, "closed", G_CALLBACK(+[](WebKitWebInspector*, gpointer self) {
    static_cast<GtkNativeWindow*>(self)->devtoolsOpen_ = false;
  }), this);

  gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));
  // show() shows the window alone and not its children, so the view is made visible here.
  gtk_widget_show(GTK_WIDGET(view_));
  g_signal_connect(window_, "delete-event", G_CALLBACK(onDelete), this);
  g_signal_connect(window_, "destroy", G_CALLBACK(onDestroy), this);
  g_signal_connect(window_, "configure-event", G_CALLBACK(onConfigure), this);
  g_signal_connect(window_, "map-event", G_CALLBACK(onMapped), this);

  if (config.maximized) gtk_window_maximize(window_);
  if (config.fullscreen) gtk_window_fullscreen(window_);
  webkit_web_view_load_uri(view_, shell.pageUrl(config.url).c_str());
  // Comes last, so that the handlers above are connected when the window is mapped and first
  // configured.
  if (config.visible) show();
}

// Collects the window's state in device pixels: GTK's application pixels times the scale factor,
// so a size of 800 by 600 at scale 2 is reported as 1600 by 1200. GTK's own figures are filled in
// first and refined below once the window is realized.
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
    // The frame includes the window manager's decorations, so it gives the outer place and size,
    // while width and height stay those of the content.
    gdk_window_get_frame_extents(gdk, &frame);
    s.x = frame.x * scale, s.y = frame.y * scale;
    s.outerWidth = frame.width * scale, s.outerHeight = frame.height * scale;
    int ox = 0, oy = 0;
    // The origin is the content's corner on the screen; with a title bar it lies below the frame's
    // corner.
    gdk_window_get_origin(gdk, &ox, &oy);
    s.innerX = ox * scale, s.innerY = oy * scale;
    // These three flags are known to the GdkWindow alone; before the window is realized they keep
    // WindowState's defaults.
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
  // Taken from the configuration, unlike the neighbouring flags, which are asked of GTK.
  s.minimizable = config_.minimizable;
  s.maximizable = config_.maximizable;
  s.enabled = gtk_widget_get_sensitive(GTK_WIDGET(window_));
  s.title = gtk_window_get_title(window_) ? gtk_window_get_title(window_) : "";
  gboolean dark = FALSE;
  // The application's preference for a dark variant decides the answer; the name of the theme in
  // use is not looked at.
  g_object_get(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", &dark, nullptr);
  s.theme = dark ? "dark" : "light";
  return s;
}

void GtkNativeWindow::requestClose() {
  // A true answer means the shell keeps the window open for now. destroy() emits no
  // "delete-event", so the shell is not asked a second time.
  if (!platform_.shell()->closeRequested(*this)) destroy();
}

void GtkNativeWindow::startDragging() {
  GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(window_));
  GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(display));
  int x = 0, y = 0;
  gdk_device_get_position(pointer, nullptr, &x, &y);
  // The page's request brings no GDK event along, so the drag is started as one of button 1 from
  // the pointer's present place on the screen.
  gtk_window_begin_move_drag(window_, 1, x, y, GDK_CURRENT_TIME);
}

void GtkNativeWindow::setSize(int width, int height) {
  // The window's own minimum (and maximum) hold for the page's requests as for the border.
  if (config_.minWidth) width = std::max(width, static_cast<int>(*config_.minWidth));
  if (config_.minHeight) height = std::max(height, static_cast<int>(*config_.minHeight));
  // The maximum is applied after the minimum and would win if the two crossed. With a minimum of
  // 800 and a maximum of 1200, a width of 500 becomes 800 and one of 1500 becomes 1200.
  if (config_.maxWidth) width = std::min(width, static_cast<int>(*config_.maxWidth));
  if (config_.maxHeight) height = std::min(height, static_cast<int>(*config_.maxHeight));
  gtk_window_resize(window_, width, height);
}

void GtkNativeWindow::toggleDevtools() {
  // The constructor has already combined the window's wish with the development start, so this one
  // check is enough.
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
    // The stream reads the image's bytes in place, without a copy; they stay alive in the images
    // list for the whole loop.
    GInputStream* stream = g_memory_input_stream_new_from_data(image.png.data(), static_cast<gssize>(image.png.size()), nullptr);
    GdkPixbuf* pixbuf = gdk_pixbuf_new_from_stream(stream, nullptr, nullptr);
    g_object_unref(stream);
    // One image that cannot be decoded rejects the whole set, but the loop goes on and the decoded
    // ones are freed below.
    if (!pixbuf) whole = false;
    else pixbufs = g_list_append(pixbufs, pixbuf);
  }
  if (whole) gtk_window_set_icon_list(window_, pixbufs);
  // GTK holds references of its own to the icons it was given, so the list and its references are
  // released in either case.
  g_list_free_full(pixbufs, g_object_unref);
}

// Runs the text as the body of an async function, so a script must use return to give a value, and
// a promise it returns is awaited. The callback gets the value as JSON text: a title of Home
// arrives with its quotation marks and has to be parsed.
void GtkNativeWindow::evaluate(const std::string& body, std::function<void(Result<std::string>)> done) {
  // The callback lives on the heap until WebKit calls back, which happens after this method has
  // returned.
  auto* callback = done ? new std::function<void(Result<std::string>)>(std::move(done)) : nullptr;
  webkit_web_view_call_async_javascript_function(
      view_, body.c_str(), -1, nullptr, nullptr, nullptr, nullptr,
      [](GObject* source, GAsyncResult* result, gpointer data) {
        auto* cb = static_cast<std::function<void(Result<std::string>)>*>(data);
        GError* error = nullptr;
        JSCValue* value = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(source), result, &error);
        // Without a callback the call still has to be finished, and whichever of the value and the
        // error came back is freed.
        if (!cb) {
          if (value) g_object_unref(value);
          if (error) g_error_free(error);
          return;
        }
        if (!value) {
          (*cb)(fromGError(error));
        } else {
          // undefined has no JSON form; it is reported as null, so the callback receives valid
          // JSON text for it too.
          char* text = jsc_value_is_undefined(value) ? nullptr : jsc_value_to_json(value, 0);
          (*cb)(std::string(text ? text : "null"));
          g_free(text);
          g_object_unref(value);
        }
        // WebKit calls back once per evaluation, so the callback is freed here, after its use in
        // either branch.
        delete cb;
      },
      callback);
}

gboolean GtkNativeWindow::onDelete(GtkWidget*, GdkEvent*, gpointer self) {
  auto* w = static_cast<GtkNativeWindow*>(self);
  // TRUE stops GTK's default handling and keeps the window; FALSE lets GTK destroy it, which leads
  // to onDestroy.
  return w->platform_.shell()->closeRequested(*w) ? TRUE : FALSE;
}

void GtkNativeWindow::onDestroy(GtkWidget*, gpointer self) {
  auto* w = static_cast<GtkNativeWindow*>(self);
  // Gives up this object, so nothing may touch w after this call.
  w->platform_.windowGone(w->config_.label);
}

gboolean GtkNativeWindow::onConfigure(GtkWidget*, GdkEventConfigure* event, gpointer self) {
  auto* w = static_cast<GtkNativeWindow*>(self);
  // The event also comes when a window is only moved; comparing sizes keeps moves from reaching
  // the shell as resizes. The fields start at 0, so the first real size is reported.
  if (event->width != w->lastWidth_ || event->height != w->lastHeight_) {
    w->lastWidth_ = event->width, w->lastHeight_ = event->height;
    w->platform_.shell()->resized(*w);
  }
  // FALSE lets GTK's own handler run, which needs the event to lay out the window.
  return FALSE;
}

gboolean GtkNativeWindow::onMapped(GtkWidget*, GdkEvent*, gpointer self) {
  auto* w = static_cast<GtkNativeWindow*>(self);
  // Taking the position out empties the field, so a later hide and show does not pull the window
  // back to an old place.
  if (const auto position = std::exchange(w->pendingPosition_, std::nullopt))
    gtk_window_move(w->window_, position->first, position->second);
  return FALSE;
}

// Turns a message of the page into a CommandCall. The message must be a string of JSON such as
// {"cmd": "name", "args": {}}; the answer may come long after this handler has returned.
gboolean GtkNativeWindow::onMessage(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply, gpointer self) {
  auto* w = static_cast<GtkNativeWindow*>(self);
  // The context and the reply are kept alive by these two references until the answer is
  // delivered.
  JSCContext* jsContext = JSC_CONTEXT(g_object_ref(jsc_value_get_context(value)));
  webkit_script_message_reply_ref(reply);
  // The sink captures the platform rather than the window, which may be closed before the answer
  // is ready.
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
      // Both references end here, on success and on failure alike, so a message must be answered
      // exactly once.
      webkit_script_message_reply_unref(reply);
      g_object_unref(jsContext);
    };
    platform->postToUi(std::move(deliver));
  };
  CommandCall call;
  call.responder = Responder(sink);
  call.windowLabel = w->config_.label;
  const char* uri = webkit_web_view_get_uri(w->view_);
  // Judged by the address the view shows when the message arrives; a view without one does not
  // count as local.
  call.localPage = uri && Shell::isAppUrl(uri);
  char* text = jsc_value_is_string(value) ? jsc_value_to_string(value) : nullptr;
  // Parsed without exceptions: malformed text gives a discarded value and a message that is not a
  // string gives null. Neither is an object, so the check below rejects both.
  json message = text ? json::parse(text, nullptr, false) : json();
  g_free(text);
  if (!message.is_object() || !message.contains("cmd") || !message["cmd"].is_string()) {
    call.responder.reject("invalid bridge message");
    // TRUE tells WebKit that the message was handled and the reply will follow, for a rejected
    // message as well.
    return TRUE;
  }
  call.name = message["cmd"].get<std::string>();
  // Missing arguments, or arguments that are not an object, leave call.args as it was made; the
  // command is still passed on.
  if (auto args = message.find("args"); args != message.end() && args->is_object()) call.args = *args;
  platform->shell()->handle(std::move(call));
  return TRUE;
}

// The right button: the engine's own menu (back, forward, reload, inspect) is a browser's, in
// the system's language, and its reload empties the workspace without the question F5 asks. A
// text field gets an edit menu in the interface language, a selection its copy, and the rest
// of the page nothing (the page's own menus, such as a tab's, take the event before this).
// A development start keeps the inspector.
gboolean GtkNativeWindow::onContextMenu(WebKitWebView*, WebKitContextMenu* menu, GdkEvent*, WebKitHitTestResult* hit, gpointer self) {
  auto* w = static_cast<GtkNativeWindow*>(self);
  const EditMenuTexts& texts = w->platform_.editMenuTexts();
  const bool editable = webkit_hit_test_result_context_is_editable(hit);
  const bool selection = webkit_hit_test_result_context_is_selection(hit);
  // The engine's items go first, so the menu holds nothing but what is added below.
  webkit_context_menu_remove_all(menu);
  const auto add = [menu](WebKitContextMenuAction action, const std::string& label) {
    webkit_context_menu_append(menu, webkit_context_menu_item_new_from_stock_action_with_label(action, label.c_str()));
  };
  // An editable field is tested before the selection, so selected text inside a field gets the
  // full edit menu and not copy alone.
  if (editable) {
    add(WEBKIT_CONTEXT_MENU_ACTION_CUT, texts.cut);
    add(WEBKIT_CONTEXT_MENU_ACTION_COPY, texts.copy);
    add(WEBKIT_CONTEXT_MENU_ACTION_PASTE, texts.paste);
    webkit_context_menu_append(menu, webkit_context_menu_item_new_separator());
    add(WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL, texts.selectAll);
  } else if (selection) {
    add(WEBKIT_CONTEXT_MENU_ACTION_COPY, texts.copy);
  }
  if (w->config_.devtools.value_or(false)) {
    // The separator is added only below other items, so a menu with the inspector alone does not
    // begin with a line.
    if (webkit_context_menu_get_n_items(menu) > 0) webkit_context_menu_append(menu, webkit_context_menu_item_new_separator());
    add(WEBKIT_CONTEXT_MENU_ACTION_INSPECT_ELEMENT, "Inspect Element");
  }
  // Nothing left: no menu at all rather than an empty one.
  return webkit_context_menu_get_n_items(menu) == 0 ? TRUE : FALSE;
}

gboolean GtkNativeWindow::onPolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer self) {
  auto* w = static_cast<GtkNativeWindow*>(self);
  // Other decisions, such as those on responses, are left to WebKit's default by returning FALSE.
  // The cast below is valid for these two types.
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
  // Handed to the shell as a command, like one sent by a page. A new-window request gets here even
  // for an address of the app, because the test above lets navigation actions alone pass.
  CommandCall call;
  call.name = "opener|open_url";
  call.args = {{"url", target}};
  call.windowLabel = w->config_.label;
  call.localPage = true;
  // No page waits for this answer, so a refusal is written to the log and a success needs nothing
  // more.
  call.responder = Responder([target](Result<std::string> r) {
    if (!r) g_message("navigation to %s refused: %s", target.c_str(), r.error().message.c_str());
  });
  w->platform_.shell()->handle(std::move(call));
  // TRUE says the decision has been made here, so WebKit does not apply its default to it.
  return TRUE;
}

}  // namespace vorlane::desktop
