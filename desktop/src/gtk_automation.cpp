// The GTK shell under automation: the WebDriver session's application and browsing context.
#include <webkit2/webkit2.h>

#include <cstdio>

#include "gtk_shell.hpp"

namespace vorlane::desktop {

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

}  // namespace vorlane::desktop
