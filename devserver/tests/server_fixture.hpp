// Starts an App behind a real HTTP server on a free loopback port for the length of a test.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "app/app.hpp"
#include "http_client.hpp"
#include "http/http_server.hpp"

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

// A test against one server whose every helper call is signed in with the same token, unless
// it says otherwise: the shape of the action and tools tests.
class SignedInServerTest : public ::testing::Test {
 protected:
  static constexpr const char* kToken = "test-token";

  // A demo day makes the server's clock the demo's.
  // An outbox folder keeps the mails the server is asked to send.
  explicit SignedInServerTest(std::optional<std::string> demoDay = std::nullopt, std::optional<std::string> outboxDir = std::nullopt)
      : server_([&demoDay, &outboxDir] {
          Options o = testOptions();
          o.token = kToken;
          o.demoDay = demoDay;
          o.outboxDir = outboxDir;
          return o;
        }()) {}

  HttpResponse as(const std::string& token, const std::string& method, const std::string& target, const std::string& body = {}) {
    return server_.request(method, target, body, {{"Authorization", std::string("Bearer ") + token}});
  }
  HttpResponse post(const std::string& target, const std::string& body = {}, bool signedIn = true) {
    return signedIn ? as(kToken, "POST", target, body) : server_.request("POST", target, body);
  }
  // The answer of a call that must succeed; a save that skipped a record fails the test too.
  Value ok(const std::string& method, const std::string& target, const std::string& body) {
    HttpResponse r = as(kToken, method, target, body);
    EXPECT_EQ(r.status, 200) << method << " " << target << ": " << r.body;
    Value v = json(r);
    if (v.is_object() && v.contains("SkippedModels")) {
      EXPECT_TRUE(v["SkippedModels"].empty()) << method << " " << target << ": " << r.body;
    }
    return v;
  }
  // The records of an entity whose field holds a value (up to 500).
  Value rows(const std::string& entity, const std::string& field, const std::string& value) {
    return ok("POST", "/api/" + entity + "/fetch",
              R"({"PageSize":500,"Filters":{"Operator":"AND","Conditions":[{"Rule":{")" + field + R"(":")" + value + R"("}}]}})")["Data"];
  }
  // One record by id, or null when there is none.
  Value record(const std::string& entity, const std::string& id) {
    Value found = rows(entity, "Id", id);
    return found.empty() ? Value() : found[0];
  }
  static Value json(const HttpResponse& r) {
    auto v = parseJson(r.body);
    return v ? std::move(v).value() : Value();
  }

  RunningServer server_;
};

}  // namespace vorlane::devserver::testing
