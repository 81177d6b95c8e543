// Asset lookup and brotli decompression of the page served from memory.
#include "vorlane/desktop/assets.hpp"

#include <brotli/decode.h>

#include <algorithm>

namespace vorlane::desktop {

// Finds the embedded asset for a page request and unpacks its brotli bytes. lookupAsset turns the
// request path into candidate keys and asks find for each, and decompressAsset expands the entry
// that was found. find is a binary search, so the table must be sorted by path.
const EmbeddedAsset* AssetTable::find(std::string_view path) const {
  const EmbeddedAsset* it = std::lower_bound(begin(), end(), path,
                                             [](const EmbeddedAsset& a, std::string_view p) { return a.path < p; });
  return it != end() && it->path == path ? it : nullptr;
}

AssetLookup lookupAsset(const AssetTable& table, std::string_view requestPath) {
  std::string_view path = requestPath.substr(0, requestPath.find_first_of("?#"));
  if (path.empty()) path = "index.html";
  else if (path.front() == '/') path.remove_prefix(1);

  const std::string key = "/" + std::string(path);
  // For docs these are /docs, /docs.html and /docs/index.html; the first hit wins.
  for (const std::string& candidate : {key, key + ".html", key + (key.back() == '/' ? "index.html" : "/index.html")}) {
    if (const EmbeddedAsset* asset = table.find(candidate)) return {asset, false};
  }
  return {table.find("/index.html"), true};
}

Result<std::string> decompressAsset(const EmbeddedAsset& asset) {
  std::string out(asset.size, '\0');
  std::size_t size = out.size();
  const BrotliDecoderResult result = BrotliDecoderDecompress(
      asset.compressed.size(), reinterpret_cast<const uint8_t*>(asset.compressed.data()), &size,
      reinterpret_cast<uint8_t*>(out.data()));
  // The decoder sets size to the bytes written, so a short result fails too.
  if (result != BROTLI_DECODER_RESULT_SUCCESS || size != asset.size)
    return internalError("asset " + std::string(asset.path) + " could not be decompressed");
  return out;
}

}  // namespace vorlane::desktop
