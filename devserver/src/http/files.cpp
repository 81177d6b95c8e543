// Multipart parsing for uploads.
#include "http/files.hpp"

namespace vorlane::devserver {

namespace {

// Splits a multipart/form-data body into its parts and narrows declared content types to a short
// list. parseMultipart takes the boundary from the content type through param, then walks the body
// from delimiter to delimiter, reading each part's headers and copying its data. The parse is all
// or nothing: a break in the framing gives nullopt, even when earlier parts were read.
std::string trim(std::string s) {
  size_t a = s.find_first_not_of(" \t");
  size_t b = s.find_last_not_of(" \t\r");
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// The value of `key=` in a header parameter list, quotes removed.
std::string param(const std::string& header, const std::string& key) {
  size_t pos = 0;
  while ((pos = header.find(key + "=", pos)) != std::string::npos) {
    // A hit inside a longer name does not count: in form-data; filename="a.txt"; name="f", a
    // search for name first hits the tail of filename, sees the 'e' before it and goes on to the
    // real one.
    bool start = pos == 0 || header[pos - 1] == ';' || header[pos - 1] == ' ';
    pos += key.size() + 1;
    if (!start) continue;
    if (pos < header.size() && header[pos] == '"') {
      size_t end = header.find('"', pos + 1);
      if (end == std::string::npos) return {};
      return header.substr(pos + 1, end - pos - 1);
    }
    size_t end = header.find(';', pos);
    return trim(header.substr(pos, end == std::string::npos ? std::string::npos : end - pos));
  }
  return {};
}

}  // namespace

std::optional<std::vector<MultipartPart>> parseMultipart(const std::string& contentType, const std::string& body) {
  if (toLower(contentType).rfind("multipart/form-data", 0) != 0) return std::nullopt;
  std::string boundary = param(contentType, "boundary");
  if (boundary.empty() || boundary.size() > 200) return std::nullopt;
  const std::string delim = "--" + boundary;
  std::vector<MultipartPart> parts;
  size_t pos = body.find(delim);
  if (pos == std::string::npos) return std::nullopt;
  pos += delim.size();
  for (;;) {
    // pos stands just past a delimiter here: -- marks the last one, CRLF opens another part. Text
    // after the closing -- is ignored.
    if (body.compare(pos, 2, "--") == 0) return parts;
    if (body.compare(pos, 2, "\r\n") != 0) return std::nullopt;
    pos += 2;
    size_t headersEnd = body.find("\r\n\r\n", pos);
    if (headersEnd == std::string::npos) return std::nullopt;
    MultipartPart part;
    size_t line = pos;
    while (line < headersEnd) {
      size_t eol = body.find("\r\n", line);
      if (eol == std::string::npos || eol > headersEnd) eol = headersEnd;
      std::string h = body.substr(line, eol - line);
      auto colon = h.find(':');
      if (colon != std::string::npos) {
        std::string name = toLower(trim(h.substr(0, colon)));
        std::string value = trim(h.substr(colon + 1));
        if (name == "content-disposition") {
          part.name = param(value, "name");
          part.fileName = param(value, "filename");
        } else if (name == "content-type") {
          part.contentType = value;
        }
      }
      line = eol + 2;
    }
    size_t dataStart = headersEnd + 4;
    // The CRLF before a delimiter belongs to the delimiter, not to the data, so the data keeps its
    // own line ends.
    size_t next = body.find("\r\n" + delim, dataStart);
    if (next == std::string::npos) return std::nullopt;
    part.data = body.substr(dataStart, next - dataStart);
    parts.push_back(std::move(part));
    pos = next + 2 + delim.size();
  }
}

std::string safeContentType(const std::string& declared) {
  static const char* allowed[] = {"image/png", "image/jpeg", "image/bmp", "image/gif", "image/webp",
                                  "application/pdf", "text/plain"};
  // Parameters are cut before the comparison: Text/Plain; charset=utf-8 comes back as text/plain.
  // Without a semicolon, find gives npos and substr keeps the whole string.
  std::string t = toLower(trim(declared.substr(0, declared.find(';'))));
  for (const char* a : allowed) {
    if (t == a) return t;
  }
  return "application/octet-stream";
}

}  // namespace vorlane::devserver
