// The devserver's application: health, CORS, bearer tokens, the entity resources, the file
// resources, the request log and the ModelChanged bus, over one SQLite database; the
// authentication service under /auth/; the two SignalR hubs (the authentication hub at
// /auth/hubs/auth, the live-data hub at /api/hubs/customerListLiveData); the test hooks.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "auth/auth_service.hpp"
#include "store/database.hpp"
#include "store/entity_store.hpp"
#include "http/http.hpp"
#include "mail/mail_outbox.hpp"
#include "hubs/model_bus.hpp"
#include "app/options.hpp"
#include "hubs/signalr.hpp"
#include "http/static_files.hpp"
#include "geo/travel_matrix.hpp"

namespace vorlane::devserver {

// One request as the log keeps it: secrets redacted, the bearer never written.
struct LoggedRequest {
  std::string method;
  std::string path;
  std::map<std::string, std::string> headers;  // Content-Type, Origin, X-SignalR-ConnectionId, Authorization
  std::string body;
  int status = 0;
};

// The user id that the command-line token signs in as.
inline constexpr const char* kDevAdminUserId = "0b5e3f1a-6c1d-4e2a-9f00-000000000001";

class App {
 public:
  explicit App(Options options);  // opens the database, creates the tables; throws on failure
  ~App();
  HttpResponse handle(const HttpRequest& request);
  // WebSocket upgrades of the two hubs.
  std::optional<WebSocketCallbacks> acceptWebSocket(const HttpRequest& request, const std::shared_ptr<WebSocketChannel>& channel,
                                                    HttpResponse& refusal);
  const Options& options() const { return options_; }
  // Stops the hubs' ping timer; call before the transport goes away.
  void stopHubs();

  // Fixed tokens accepted on every API request besides those the authentication service issues.
  void addToken(const std::string& token, Principal user,
                std::optional<std::chrono::system_clock::time_point> expiresAt = std::nullopt);
  ModelBus& bus() { return bus_; }
  std::vector<LoggedRequest> requestLog() const;
  void clearRequestLog();
  // Direct access for the demo generator and tests; callers hold no lock of ours.
  Database& database() { return *db_; }
  EntityStore& store() { return *store_; }
  AuthService& auth() { return *auth_; }
  const MailOutbox& outbox() const { return *outbox_; }
  Hub& authHub() { return authHub_; }
  Hub& liveDataHub() { return liveHub_; }
  // The demo customers and accounts (see AuthService::seedDemoAccounts), with their user records.
  std::vector<DemoAccount> seedDemoAccounts(const std::optional<std::string>& password);

  static constexpr size_t kMaxUploadBytes = 16 * 1024 * 1024;

 private:
  HttpResponse route(const HttpRequest& request, const std::string& path);
  HttpResponse entityRoute(const HttpRequest& request, const Principal& who, const std::vector<std::string>& segs);
  HttpResponse filesRoute(const HttpRequest& request, const Principal& who, const std::vector<std::string>& segs);
  HttpResponse toolRoute(const HttpRequest& request, const Principal& who, const std::string& tool);
  std::optional<Principal> authenticate(const HttpRequest& request, std::string& why) const;
  std::optional<Principal> principalOfToken(const std::string& token, std::string& why) const;
  HttpResponse negotiate(const HttpRequest& request, Hub& hub);
  HttpResponse hookRoute(const HttpRequest& request, const Principal& who, const std::string& hook);
  void putUserRecord(const Principal& user, const std::string& email);
  void log(const HttpRequest& request, const std::string& path, int status);
  // The changes to every connection of the customer but the sender's, which wrote them itself;
  // with `toSender` (what a server command made, which the sender has not seen) to the
  // sender's as well.
  void publish(const ChangeLog& changes, const Principal& who, const HttpRequest& request, bool toSender = false);

  struct TokenInfo {
    Principal user;
    std::optional<std::chrono::system_clock::time_point> expiresAt;
  };
  Options options_;
  std::unique_ptr<Database> db_;
  std::unique_ptr<EntityStore> store_;
  std::unique_ptr<StaticFiles> static_;
  std::unique_ptr<StaticFiles> updates_;
  std::map<std::string, TokenInfo> tokens_;
  ModelBus bus_;
  std::unique_ptr<MailOutbox> outbox_;
  std::unique_ptr<AuthService> auth_;
  Hub authHub_;
  Hub liveHub_;
  mutable std::mutex mutex_;  // one request at a time on the database
  std::mutex tickMutex_;
  std::condition_variable tickWake_;
  bool stopTicks_ = false;
  std::thread ticker_;
  mutable std::mutex logMutex_;
  std::deque<LoggedRequest> log_;
  // Routes (segments after /api/ joined by "/") that the "route-outcome" test hook makes answer
  // a chosen status and ErrorCode.
  std::map<std::string, std::pair<int, std::string>> routeOutcomes_;
  // What the routing matrix stand-in answers ("travel-matrix" test hook).
  TravelMatrixSwitches travelMatrix_;
  int travelMatrixDelayMs(const std::string& path) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return path == std::string("/api/") + kTravelMatrixRoute ? travelMatrix_.delayMs : 0;
  }
};

HttpResponse errorResponse(int status, const std::string& message, const std::string& type);

}  // namespace vorlane::devserver
