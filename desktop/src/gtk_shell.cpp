// GTK 3 + WebKitGTK 4.1 backend of the shell.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "vorlane/desktop/shell.hpp"

namespace vorlane::desktop {
namespace {

constexpr const char* kScheme = "vorlane";

struct GtkShell {
  AssetTable assets;
  GtkApplication* app = nullptr;
  WebKitWebContext* context = nullptr;
  WebKitWebView* mainView = nullptr;
  bool smokeTest = false;
  int exitCode = 0;
};

void serveAsset(WebKitURISchemeRequest* request, gpointer data) {
  auto* shell = static_cast<GtkShell*>(data);
  const char* path = webkit_uri_scheme_request_get_path(request);
  const AssetLookup found = lookupAsset(shell->assets, path ? path : "");
  if (!found.asset) {
    GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "the page is not embedded");
    webkit_uri_scheme_request_finish_error(request, error);
    g_error_free(error);
    return;
  }
  if (found.fellBack) g_message("asset %s not found, serving the page document", path);
  Result<std::string> bytes = decompressAsset(*found.asset);
  if (!bytes) {
    GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_FAILED, bytes.error().message.c_str());
    webkit_uri_scheme_request_finish_error(request, error);
    g_error_free(error);
    return;
  }
  auto* owned = new std::string(std::move(bytes.value()));
  GBytes* gbytes = g_bytes_new_with_free_func(owned->data(), owned->size(),
                                              [](gpointer p) { delete static_cast<std::string*>(p); }, owned);
  GInputStream* stream = g_memory_input_stream_new_from_bytes(gbytes);
  WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, static_cast<gint64>(owned->size()));
  const std::string mime(found.asset->mime);
  webkit_uri_scheme_response_set_content_type(response, mime.c_str());
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
  g_bytes_unref(gbytes);
}

void onTitleRead(GObject* view, GAsyncResult* result, gpointer data) {
  auto* shell = static_cast<GtkShell*>(data);
  GError* error = nullptr;
  JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, &error);
  if (!value) {
    std::fprintf(stderr, "smoke test: reading the title failed: %s\n", error->message);
    g_error_free(error);
    shell->exitCode = 1;
  } else {
    char* title = jsc_value_to_string(value);
    std::printf("page loaded: %s\n", title);
    std::fflush(stdout);
    g_free(title);
    g_object_unref(value);
  }
  g_application_quit(G_APPLICATION(shell->app));
}

void onLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
  auto* shell = static_cast<GtkShell*>(data);
  if (!shell->smokeTest || event != WEBKIT_LOAD_FINISHED) return;
  webkit_web_view_evaluate_javascript(view, "document.title", -1, nullptr, nullptr, nullptr, onTitleRead, shell);
}

void onActivate(GtkApplication* app, gpointer data) {
  auto* shell = static_cast<GtkShell*>(data);
  if (shell->mainView) return;
  shell->context = webkit_web_context_new();
  webkit_web_context_register_uri_scheme(shell->context, kScheme, serveAsset, shell, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(shell->context);
  webkit_security_manager_register_uri_scheme_as_secure(security, kScheme);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, kScheme);

  GtkWidget* window = gtk_application_window_new(app);
  gtk_window_set_title(GTK_WINDOW(window), "Vorlane2");
  gtk_window_set_default_size(GTK_WINDOW(window), 1600, 1000);
  shell->mainView = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", shell->context, nullptr));
  g_signal_connect(shell->mainView, "load-changed", G_CALLBACK(onLoadChanged), shell);
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(shell->mainView));
  webkit_web_view_load_uri(shell->mainView, "vorlane://localhost/index.html");
  gtk_widget_show_all(window);

  if (shell->smokeTest) {
    g_timeout_add_seconds(60, [](gpointer d) -> gboolean {
      auto* s = static_cast<GtkShell*>(d);
      std::fprintf(stderr, "smoke test: the page did not finish loading within 60 s\n");
      s->exitCode = 1;
      g_application_quit(G_APPLICATION(s->app));
      return G_SOURCE_REMOVE;
    }, shell);
  }
}

}  // namespace

int runShell(const AssetTable& assets) {
  GtkShell shell;
  shell.assets = assets;
  const char* smoke = std::getenv("VORLANE_SMOKE_TEST");
  shell.smokeTest = smoke && std::string(smoke) == "1";
  shell.app = gtk_application_new("com.vorlane.Vorlane-erp", G_APPLICATION_DEFAULT_FLAGS);
  g_signal_connect(shell.app, "activate", G_CALLBACK(onActivate), &shell);
  const int status = g_application_run(G_APPLICATION(shell.app), 0, nullptr);
  g_object_unref(shell.app);
  return status != 0 ? status : shell.exitCode;
}

}  // namespace vorlane::desktop
