// The page's asset table: constant data generated at build time (embed_assets), looked up by
// request path and decompressed when served.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "vorlane/model/result.hpp"

namespace vorlane::desktop {

struct EmbeddedAsset {
  std::string_view path;        // request path, beginning with "/"
  std::string_view mime;        // content type sent with the bytes
  std::string_view compressed;  // brotli stream
  std::size_t size = 0;         // bytes after decompression
};

// A view of a table sorted by path; the generated table lives for the whole process.
struct AssetTable {
  const EmbeddedAsset* entries = nullptr;
  std::size_t count = 0;
  // base64 SHA-256 of each inline script of the HTML documents, for the security policy
  std::span<const std::string_view> scriptHashes;

  const EmbeddedAsset* begin() const { return entries; }
  const EmbeddedAsset* end() const { return entries + count; }
  const EmbeddedAsset* find(std::string_view path) const;
};

// The table compiled into this executable (defined by the generated source).
AssetTable embeddedAssetTable();

struct AssetLookup {
  const EmbeddedAsset* asset = nullptr;  // null only when the table has no page document
  bool fellBack = false;                 // the path was unknown and the page document is served
};

// Resolves the path of a request (its query already removed or not): the asset itself, the
// path with ".html" or "/index.html", else the page document.
AssetLookup lookupAsset(const AssetTable& table, std::string_view requestPath);

// The asset's bytes after brotli decompression.
Result<std::string> decompressAsset(const EmbeddedAsset& asset);

}  // namespace vorlane::desktop
