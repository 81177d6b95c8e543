// Plain HTTP request and response values: what the transport (http_server.cpp, the only
// translation unit that includes Beast) hands to the application and gets back from it.
#pragma once

#include <functional>
#include <memory>
#include <optional>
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
  std::string remoteAddress;  // the peer's IP address as text, set by the transport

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

// One accepted WebSocket, as the transport offers it to the application. Every member is
// thread-safe; text frames leave in the order of the send() calls.
class WebSocketChannel {
 public:
  virtual ~WebSocketChannel() = default;
  virtual void send(std::string text) = 0;
  virtual void close() = 0;  // a close frame once what was sent before has left
  virtual void drop() = 0;   // the TCP connection cut, without a close frame
};

struct WebSocketCallbacks {
  std::function<void(const std::string& text)> onText;  // one call per received message
  std::function<void()> onClosed;                       // once, whichever side ended it
};

// Asked for every WebSocket upgrade request: callbacks accept it; nullopt refuses it with
// `refusal` as the HTTP answer.
using WebSocketHandler = std::function<std::optional<WebSocketCallbacks>(
    const HttpRequest&, const std::shared_ptr<WebSocketChannel>&, HttpResponse& refusal)>;

bool isLoopbackAddress(const std::string& address);

bool iequals(std::string_view a, std::string_view b);
std::string toLower(std::string_view s);

}  // namespace vorlane::devserver
