// Plain HTTP request and response values: what the transport (http_server.cpp, the only
// translation unit that includes Beast) hands to the application and gets back from it.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vorlane::devserver {

struct HttpRequest {
  std::string method;  // upper case, as sent
  std::string target;  // path and query, still percent-encoded
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;

  // Header names compare case-insensitively; the first occurrence wins.
  const std::string* header(std::string_view name) const;
  std::string path() const;   // target without the query
  std::string query() const;  // after '?', or empty
};

struct HttpResponse {
  int status = 200;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;

  void setHeader(std::string name, std::string value);
  const std::string* header(std::string_view name) const;
};

HttpResponse jsonResponse(int status, std::string body);
HttpResponse textResponse(int status, std::string body, std::string contentType = "text/plain; charset=utf-8");

using HttpHandler = std::function<HttpResponse(const HttpRequest&)>;

bool iequals(std::string_view a, std::string_view b);
std::string toLower(std::string_view s);

}  // namespace vorlane::devserver
