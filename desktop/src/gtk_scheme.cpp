// The app's URI scheme in the GTK shell: the page's files answered from the embedded assets.
#include <libsoup/soup.h>
#include <webkit2/webkit2.h>

#include <cstddef>
#include <string>
#include <utility>

#include "gtk_asset_stream.hpp"
#include "gtk_shell.hpp"
#include "vorlane/desktop/startup_marks.hpp"

namespace vorlane::desktop {

namespace {

// From this size on an asset is decompressed while it is read rather than before.
constexpr std::size_t kStreamedAssetBytes = 128 * 1024;

}  // namespace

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

}  // namespace vorlane::desktop
