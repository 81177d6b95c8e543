// The HTTP transport: a Beast listener on one loopback address, keep-alive sessions, each
// request handed whole to an HttpHandler, and WebSocket upgrades handed to a WebSocketHandler. Beast stays inside http_server.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "http/http.hpp"

namespace vorlane::devserver {

struct HttpServerOptions {
  std::string address = "127.0.0.1";
  uint16_t port = 0;  // 0: the system picks a free port; port() tells which
  size_t bodyLimit = 64 * 1024 * 1024;
  int threads = 2;
  bool stopOnSignals = false;  // SIGINT and SIGTERM stop run()
  // PEM files; both given: every connection speaks TLS (1.2 or later).
  std::string tlsCertificateFile;
  std::string tlsKeyFile;
};

class HttpServer {
 public:
  // `webSockets`, when given, is asked about every WebSocket upgrade request.
  HttpServer(HttpServerOptions options, HttpHandler handler, WebSocketHandler webSockets = {});
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // Binds and listens; throws std::runtime_error when the address cannot be bound.
  void listen();
  uint16_t port() const;
  bool tls() const;
  // Serves until stop() (or a signal, when asked); returns once every worker has ended.
  void run();
  // Thread-safe; run() returns soon after.
  void stop();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace vorlane::devserver
