// Static page files with index.html fallback.
#include "http/static_files.hpp"

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace vorlane::devserver {

namespace fs = std::filesystem;

// Answers GET and HEAD requests from a folder on disk. StaticFiles::serve strips the URL prefix,
// resolveStaticPath turns the rest into a path under the root with the help of percentDecode, and
// the file is read whole into the response. Decoding comes before the split into segments, so an
// encoded slash or dot counts as a plain one. A path that cannot be decoded or leads out of the
// root ends as a 404, with or without page fallback.
std::optional<std::string> percentDecode(const std::string& s) {
  auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%') {
      // Two digits must follow: %41 on its own passes (i = 0, size 3) and gives 4 * 16 + 1 = 65,
      // 'A'; %4 gives nullopt.
      if (i + 2 >= s.size()) return std::nullopt;
      int hi = hex(s[i + 1]), lo = hex(s[i + 2]);
      if (hi < 0 || lo < 0) return std::nullopt;
      char c = static_cast<char>(hi * 16 + lo);
      // A NUL would cut the path short once it reaches the system as a C string.
      if (c == '\0') return std::nullopt;
      out += c;
      i += 2;
    } else if (s[i] == '\0') {
      return std::nullopt;
    } else {
      out += s[i];
    }
  }
  return out;
}

// canonicalRoot must already be canonical, as the StaticFiles constructor makes it: the last test
// compares it as text with a path whose symlinks are resolved. A path that does not exist still
// resolves, so the caller has to check for the file.
std::optional<fs::path> resolveStaticPath(const fs::path& canonicalRoot, const std::string& requestPath) {
  auto decoded = percentDecode(requestPath);
  if (!decoded) return std::nullopt;
  if (decoded->find('\\') != std::string::npos) return std::nullopt;
  fs::path result = canonicalRoot;
  std::stringstream in(*decoded);
  std::string segment;
  while (std::getline(in, segment, '/')) {
    if (segment.empty() || segment == ".") continue;
    if (segment == "..") return std::nullopt;
    result /= segment;
  }
  // A symlink inside the folder may still point outside it.
  std::error_code ec;
  fs::path real = fs::weakly_canonical(result, ec);
  if (ec) return std::nullopt;
  auto rootText = canonicalRoot.native();
  auto realText = real.native();
  // The added slash keeps siblings out: with root /srv/www, the path /srv/www2/a starts with the
  // root's text but not with /srv/www/.
  if (realText != rootText && realText.rfind(rootText + "/", 0) != 0) return std::nullopt;
  return real;
}

namespace {

std::string contentTypeOf(const fs::path& p) {
  static const std::vector<std::pair<std::string, std::string>> types = {
      {".html", "text/html; charset=utf-8"}, {".js", "text/javascript; charset=utf-8"},
      {".mjs", "text/javascript; charset=utf-8"}, {".css", "text/css; charset=utf-8"},
      {".json", "application/json; charset=utf-8"}, {".wasm", "application/wasm"},
      {".svg", "image/svg+xml"}, {".png", "image/png"}, {".jpg", "image/jpeg"}, {".jpeg", "image/jpeg"},
      {".gif", "image/gif"}, {".ico", "image/x-icon"}, {".webp", "image/webp"},
      {".woff", "font/woff"}, {".woff2", "font/woff2"}, {".ttf", "font/ttf"},
      {".txt", "text/plain; charset=utf-8"}, {".md", "text/markdown; charset=utf-8"},
      {".map", "application/json; charset=utf-8"}, {".pdf", "application/pdf"}};
  // Lower-cased first, so PHOTO.PNG is served as image/png.
  std::string ext = toLower(p.extension().string());
  for (const auto& [e, t] : types) {
    if (e == ext) return t;
  }
  return "application/octet-stream";
}

std::optional<std::string> readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace

StaticFiles::StaticFiles(const fs::path& root, std::string urlPrefix, bool pageFallback)
    : prefix_(std::move(urlPrefix)), pageFallback_(pageFallback) {
  std::error_code ec;
  root_ = fs::canonical(root, ec);
  if (ec || !fs::is_directory(root_)) throw std::runtime_error("static folder not found: " + root.string());
}

HttpResponse StaticFiles::serve(const HttpRequest& request) const {
  if (request.method != "GET" && request.method != "HEAD") {
    return jsonResponse(405, "{\"Message\":\"Method not allowed\",\"ExceptionType\":\"MethodNotAllowed\"}");
  }
  std::string path = request.path();
  if (!prefix_.empty()) {
    // With prefix /app, /app/a.js goes on as /a.js; /app itself and /apple get a 404.
    if (path.rfind(prefix_ + "/", 0) != 0) return textResponse(404, "Not found");
    path.erase(0, prefix_.size());
  }
  auto resolved = resolveStaticPath(root_, path);
  if (!resolved) return textResponse(404, "Not found");
  std::error_code ec;
  fs::path file = *resolved;
  bool fallback = false;
  // Without page fallback a directory is a 404 too, even with an index.html in it.
  if (!fs::is_regular_file(file, ec) && !pageFallback_) return textResponse(404, "Not found");
  if (!fs::is_regular_file(file, ec)) {
    if (fs::is_directory(file, ec) && fs::is_regular_file(file / "index.html", ec)) {
      file /= "index.html";
    } else {
      // An unknown path, even one that names a missing script, gets the root page with status 200.
      file = root_ / "index.html";
      fallback = true;
    }
  }
  auto body = readFile(file);
  if (!body) return textResponse(404, "Not found");
  HttpResponse r = textResponse(200, std::move(*body), contentTypeOf(file));
  // Hashed assets may be cached; the document must be re-read so a new build is picked up.
  r.setHeader("Cache-Control", fallback || !pageFallback_ || file.filename() == "index.html" ? "no-cache" : "public, max-age=3600");
  return r;
}

}  // namespace vorlane::devserver
