// Starts an App behind a real HTTP server on a free loopback port for the length of a test.
#pragma once

#include <memory>
#include <thread>

#include "app.hpp"
#include "http_client.hpp"
#include "http_server.hpp"

namespace vorlane::devserver::testing {

class RunningServer {
 public:
  explicit RunningServer(Options options, HttpServerOptions http = {}) : app_(std::make_unique<App>(std::move(options))) {
    http.port = 0;
    http.threads = 2;
    server_ = std::make_unique<HttpServer>(
        http, [this](const HttpRequest& r) { return app_->handle(r); },
        [this](const HttpRequest& r, const std::shared_ptr<WebSocketChannel>& channel, HttpResponse& refusal) {
          return app_->acceptWebSocket(r, channel, refusal);
        });
    server_->listen();
    thread_ = std::thread([this] { server_->run(); });
  }
  ~RunningServer() {
    server_->stop();
    thread_.join();
    app_->stopHubs();
  }
  uint16_t port() const { return server_->port(); }
  App& app() { return *app_; }

  HttpResponse request(const std::string& method, const std::string& target, const std::string& body = {},
                       std::vector<std::pair<std::string, std::string>> headers = {}) {
    return httpRequest(port(), method, target, body, headers);
  }

 private:
  std::unique_ptr<App> app_;
  std::unique_ptr<HttpServer> server_;
  std::thread thread_;
};

inline Options testOptions() {
  Options o;
  o.port = 0;
  o.dbPath = ":memory:";
  o.origins = defaultOrigins();
  o.lightPasswordHash = true;
  return o;
}

}  // namespace vorlane::devserver::testing
