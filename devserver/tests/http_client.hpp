// A small blocking HTTP client for the devserver's tests (Beast stays in http_client.cpp).
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "http/http.hpp"

namespace vorlane::devserver::testing {

// One request on a fresh connection to 127.0.0.1:port; throws on a transport failure.
HttpResponse httpRequest(uint16_t port, const std::string& method, const std::string& target,
                         const std::string& body = {},
                         const std::vector<std::pair<std::string, std::string>>& headers = {});

// One request over TLS; the server must present a certificate for 127.0.0.1 that `caFile`
// (PEM) vouches for, else it throws.
HttpResponse httpsRequest(uint16_t port, const std::string& method, const std::string& target, const std::string& caFile,
                          const std::string& body = {},
                          const std::vector<std::pair<std::string, std::string>>& headers = {});

// A WebSocket upgrade over TLS (same checks): the answer's status, 101 when accepted.
int wssUpgradeStatus(uint16_t port, const std::string& target, const std::string& caFile);

// Raw bytes on a fresh connection, answer read until the server closes (or a response ends).
std::string rawRequest(uint16_t port, const std::string& bytes);

// A blocking WebSocket client that reads SignalR records (texts ended by 0x1E).
class WsClient {
 public:
  // Upgrades on 127.0.0.1:port; status() is 101 when accepted, else the refusal's status.
  WsClient(uint16_t port, const std::string& target, const std::vector<std::pair<std::string, std::string>>& headers = {});
  ~WsClient();
  int status() const;
  void send(const std::string& text);
  // The next record without its separator; nullopt on a timeout or when the connection ended.
  std::optional<std::string> nextRecord(std::chrono::milliseconds timeout = std::chrono::milliseconds(3000));
  // "closed" after a close frame, "dropped" when the connection was cut, empty while open.
  std::string ended() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace vorlane::devserver::testing
