// Serves a built page from a folder: the request path is decoded, normalised and confined to
// the folder; a path that names no file gets the page's index.html (client-side routing).
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "http/http.hpp"

namespace vorlane::devserver {

// Decodes %XX escapes; nullopt for a malformed escape or an encoded NUL.
std::optional<std::string> percentDecode(const std::string& s);

// The file under root that a request path names, or nullopt when the path leaves the root
// (dot-dot segments, backslashes, symlinks pointing outside) or is malformed.
std::optional<std::filesystem::path> resolveStaticPath(const std::filesystem::path& canonicalRoot, const std::string& requestPath);

class StaticFiles {
 public:
  // Throws if root is not a folder. `urlPrefix` (e.g. "/vorlane2") is taken off the request
  // path first; without `pageFallback`, a path that names no file is a 404.
  explicit StaticFiles(const std::filesystem::path& root, std::string urlPrefix = {}, bool pageFallback = true);
  HttpResponse serve(const HttpRequest& request) const;

 private:
  std::filesystem::path root_;
  std::string prefix_;
  bool pageFallback_ = true;
};

}  // namespace vorlane::devserver
