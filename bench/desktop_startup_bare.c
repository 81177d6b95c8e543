/* The floor of the desktop start-up benchmark: one GTK window holding one WebKitWebView that
 * opens the built page through the host's own scheme (vorlane://localhost/), its files read
 * from the build folder, and nothing else: no application object, no bridge, no plugins.
 * Prints the page's first contentful paint as the host's probe does
 * ("first paint epoch ms: <ms since the epoch>") and runs until it is killed.
 *
 *   desktop_startup_bare <built page folder>
 */
#include <gtk/gtk.h>
#include <string.h>
#include <webkit2/webkit2.h>

static const char *root;
static gboolean reported, asking;

static const char *mime_of(const char *path) {
  static const char *const table[][2] = {
      {".html", "text/html; charset=utf-8"}, {".js", "text/javascript; charset=utf-8"},
      {".mjs", "text/javascript; charset=utf-8"}, {".css", "text/css; charset=utf-8"},
      {".wasm", "application/wasm"}, {".json", "application/json; charset=utf-8"},
      {".svg", "image/svg+xml"}, {".png", "image/png"}, {".woff2", "font/woff2"}, {".woff", "font/woff"},
  };
  const char *dot = strrchr(path, '.');
  for (size_t i = 0; dot && i < G_N_ELEMENTS(table); i++)
    if (strcmp(dot, table[i][0]) == 0) return table[i][1];
  return "application/octet-stream";
}

static void serve(WebKitURISchemeRequest *request, gpointer unused) {
  (void)unused;
  const char *path = webkit_uri_scheme_request_get_path(request);
  if (!path || !*path || strcmp(path, "/") == 0) path = "/index.html";
  char *file = g_build_filename(root, path, NULL);
  gchar *bytes = NULL;
  gsize size = 0;
  GError *error = NULL;
  /* A path that climbs out of the folder or names nothing there fails like a missing file. */
  if (strstr(path, "..") || !g_file_get_contents(file, &bytes, &size, &error)) {
    if (!error) error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, path);
    webkit_uri_scheme_request_finish_error(request, error);
    g_error_free(error);
    g_free(file);
    return;
  }
  GInputStream *stream = g_memory_input_stream_new_from_data(bytes, (gssize)size, g_free);
  WebKitURISchemeResponse *response = webkit_uri_scheme_response_new(stream, (gint64)size);
  webkit_uri_scheme_response_set_content_type(response, mime_of(path));
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
  g_free(file);
}

static void answered(GObject *view, GAsyncResult *result, gpointer unused) {
  (void)unused;
  asking = FALSE;
  JSCValue *value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, NULL);
  if (!value) return;
  if (jsc_value_is_number(value)) {
    reported = TRUE;
    printf("first paint epoch ms: %.3f\n", jsc_value_to_double(value));
    fflush(stdout);
  }
  g_object_unref(value);
}

static gboolean probe(gpointer view) {
  if (reported) return G_SOURCE_REMOVE;
  if (asking) return G_SOURCE_CONTINUE;
  asking = TRUE;
  static const char script[] =
      "(() => { const e = performance.getEntriesByName('first-contentful-paint')[0];"
      " return e ? performance.timeOrigin + e.startTime : null; })()";
  webkit_web_view_evaluate_javascript(WEBKIT_WEB_VIEW(view), script, -1, NULL, NULL, NULL, answered, NULL);
  return G_SOURCE_CONTINUE;
}

int main(int argc, char **argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: %s <built page folder>\n", argv[0]);
    return 2;
  }
  root = argv[1];
  gtk_init(&argc, &argv);
  WebKitWebContext *context = webkit_web_context_get_default();
  webkit_web_context_register_uri_scheme(context, "vorlane", serve, NULL, NULL);
  WebKitSecurityManager *security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, "vorlane");
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, "vorlane");

  GtkWidget *window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 1600, 1000);
  GtkWidget *view = webkit_web_view_new_with_context(context);
  gtk_container_add(GTK_CONTAINER(window), view);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), NULL);
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), "vorlane://localhost/index.html");
  gtk_widget_show_all(window);
  g_timeout_add(20, probe, view);
  gtk_main();
  return 0;
}
