// The devserver's application: health, CORS, bearer tokens, the entity resources, the file
// resources, the request log and the ModelChanged bus, over one SQLite database.
#pragma once

#include <chrono>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

#include "database.hpp"
#include "entity_store.hpp"
#include "http.hpp"
#include "model_bus.hpp"
#include "options.hpp"
#include "static_files.hpp"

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
  const Options& options() const { return options_; }

  // Tokens accepted on every API request; the authentication service will issue them.
  void addToken(const std::string& token, Principal user,
                std::optional<std::chrono::system_clock::time_point> expiresAt = std::nullopt);
  ModelBus& bus() { return bus_; }
  std::vector<LoggedRequest> requestLog() const;
  void clearRequestLog();
  // Direct access for the demo generator and tests; callers hold no lock of ours.
  Database& database() { return *db_; }
  EntityStore& store() { return *store_; }

  static constexpr size_t kMaxUploadBytes = 16 * 1024 * 1024;

 private:
  HttpResponse route(const HttpRequest& request, const std::string& path);
  HttpResponse entityRoute(const HttpRequest& request, const Principal& who, const std::vector<std::string>& segs);
  HttpResponse filesRoute(const HttpRequest& request, const Principal& who, const std::vector<std::string>& segs);
  std::optional<Principal> authenticate(const HttpRequest& request, std::string& why) const;
  void log(const HttpRequest& request, const std::string& path, int status);
  void publish(const ChangeLog& changes, const Principal& who, const HttpRequest& request);

  struct TokenInfo {
    Principal user;
    std::optional<std::chrono::system_clock::time_point> expiresAt;
  };
  Options options_;
  std::unique_ptr<Database> db_;
  std::unique_ptr<EntityStore> store_;
  std::unique_ptr<StaticFiles> static_;
  std::map<std::string, TokenInfo> tokens_;
  ModelBus bus_;
  mutable std::mutex mutex_;  // one request at a time on the database
  mutable std::mutex logMutex_;
  std::deque<LoggedRequest> log_;
};

HttpResponse errorResponse(int status, const std::string& message, const std::string& type);

}  // namespace vorlane::devserver
