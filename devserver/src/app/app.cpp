// Request handling of the devserver: CORS, the health answer, the routing of a request to its
// family, the database errors; the hubs' timer and the ModelChanged bus. The families: tokens
// (app_auth.cpp), hubs (app_hubs.cpp), entities and tools (app_entities.cpp), files
// (app_files.cpp), test hooks (app_hooks.cpp), the request log (app_request_log.cpp).
#include "app/app.hpp"

#include <filesystem>
#include <iostream>
#include <set>

#include "geo/address_search.hpp"
#include "app/app_routes.hpp"
#include "store/catalog.hpp"
#include "store/clock.hpp"
#include "tools/tools.hpp"

namespace vorlane::devserver {

// Gives an error a JSON body with two keys that clients can rely on: Message is text for people,
// ExceptionType a stable name to test. errorResponse(404, "Not found", "NotFound") carries exactly
// those two strings.
HttpResponse errorResponse(int status, const std::string& message, const std::string& type) {
  Value v = Value::object();
  v["Message"] = message;
  v["ExceptionType"] = type;
  return jsonResponse(status, toJsonText(v));
}

namespace routes {

HttpResponse json(int status, const Value& v) { return jsonResponse(status, toJsonText(v)); }

// Splits on '&' before decoding, so an escaped %26 inside a value doesn't end the pair.
// "a=1&b&a=2" gives a = "2" and b = "": the last duplicate wins and a key without '=' gets an
// empty value. A pair that can't be decoded is dropped and the others stay.
std::map<std::string, std::string> parseQuery(const std::string& q) {
  std::map<std::string, std::string> out;
  size_t start = 0;
  while (start <= q.size() && !q.empty()) {
    size_t amp = q.find('&', start);
    if (amp == std::string::npos) amp = q.size();
    std::string pair = q.substr(start, amp - start);
    auto eq = pair.find('=');
    std::string k = pair.substr(0, eq);
    std::string v = eq == std::string::npos ? std::string() : pair.substr(eq + 1);
    auto dk = percentDecode(k);
    auto dv = percentDecode(v);
    if (dk && dv) out[*dk] = *dv;
    // When no '&' is left, amp equals q.size(), so this step goes one past the end and stops the
    // loop.
    start = amp + 1;
  }
  return out;
}

}  // namespace routes

namespace {

using routes::json;
using routes::kAuthHubPath;
using routes::kLiveHubPath;

// Empty segments are skipped, so "/a//b/" gives {"a", "b"} and leading, doubled or trailing
// slashes make no difference to routing.
std::vector<std::string> splitSegments(const std::string& path) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start < path.size()) {
    size_t slash = path.find('/', start);
    if (slash == std::string::npos) slash = path.size();
    if (slash > start) out.push_back(path.substr(start, slash - start));
    start = slash + 1;
  }
  return out;
}

std::string joinSegments(const std::vector<std::string>& segs) {
  std::string out;
  for (const auto& s : segs) out += (out.empty() ? "" : "/") + s;
  return out;
}

// Names are kept in lower case because handle() lowers each requested name before looking it up;
// an entry with capitals would never match.
const std::set<std::string>& allowedRequestHeaders() {
  static const std::set<std::string> s = {"content-type", "authorization", "x-signalr-connectionid",
                                          "x-twofactor-token", "accept", "x-requested-with",
                                          "x-signalr-user-agent", "cache-control", "pragma"};
  return s;
}

// Lowers the cost of password hashing when the option asks for it; otherwise the defaults of
// AuthConfig stand. The outbox is left for the constructor to fill in.
AuthConfig authConfig(const Options& o) {
  AuthConfig c;
  if (o.lightPasswordHash) {
    c.hashOps = 1;
    c.hashMemory = 64 * 1024;
  }
  return c;
}

HubTiming hubTiming(const Options& o) {
  HubTiming t;
  t.pingInterval = o.hubPingInterval;
  t.clientTimeout = o.hubClientTimeout;
  return t;
}

// Where the update host publishes the release manifest and the files it names.
constexpr const char* kUpdatesPrefix = "/vorlane2";

}  // namespace

// The hubs take their timing from options_, not from the parameter, which has been moved from by
// then. Members are initialised in declaration order, so options_ must stay declared before the
// hubs.
App::App(Options options)
    : options_(std::move(options)),
      authHub_("auth", hubTiming(options_)),
      liveHub_("customerListLiveData", hubTiming(options_)) {
  setClockDay(options_.demoDay);
  // ":memory:" is SQLite's name for a database without a file, so there is no folder to make. A
  // bare file name has an empty parent path, which must not reach create_directories.
  if (options_.dbPath != ":memory:") {
    std::filesystem::path parent = std::filesystem::path(options_.dbPath).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent);
  }
  // The database comes first: the files table, the entity store and the authentication service are
  // all built on *db_.
  db_ = std::make_unique<Database>(options_.dbPath);
  db_->exec("CREATE TABLE IF NOT EXISTS devserver_files (Id TEXT PRIMARY KEY NOT NULL, Content BLOB NOT NULL)");
  store_ = std::make_unique<EntityStore>(*db_);
  store_->createTables();
  outbox_ = std::make_unique<MailOutbox>(options_.outboxDir ? std::optional<std::filesystem::path>(*options_.outboxDir)
                                                            : defaultOutboxDir(options_.dbPath));
  AuthConfig auth = authConfig(options_);
  // A raw pointer: outbox_ keeps ownership, so it must be created before the service and not be
  // replaced while the service can still use it.
  auth.outbox = outbox_.get();
  auth_ = std::make_unique<AuthService>(*db_, auth);
  auth_->createTables();
  if (options_.staticDir) static_ = std::make_unique<StaticFiles>(*options_.staticDir);
  if (options_.updatesDir) updates_ = std::make_unique<StaticFiles>(*options_.updatesDir, kUpdatesPrefix, false);
  if (options_.token) {
    Principal admin{kDevAdminUserId, "admin", true};
    // No expiry is passed, so this token has no end date.
    addToken(*options_.token, admin);
  }

  // A batch reaches the customer's other connections, as one event or as {data: [...]}.
  bus_.subscribeBatches([this](const std::vector<ModelChangedEvent>& batch) {
    // One event is sent as its bare payload; three events become {data: [p1, p2, p3]} in a single
    // message.
    Value payload;
    if (batch.size() == 1) {
      payload = batch[0].payload;
    } else {
      payload = Value{{"data", Value::array()}};
      for (const auto& e : batch) payload["data"].push_back(e.payload);
    }
    // Reading the first event is enough because publish() stamps the same origin and customer on
    // the whole batch.
    const std::string origin = batch[0].originConnectionId;
    const std::string customer = batch[0].customerId;
    liveHub_.invoke(
        [&](const HubClient& c) {
          // An empty origin excludes no connection, and an empty customer lifts the customer
          // filter.
          return (origin.empty() || c.connectionId != origin) && (customer.empty() || c.who.customerId == customer);
        },
        "ModelChanged", Value::array({payload}));
  });
  auto sameCustomerOthers = [](const HubClient& self) {
    // self is captured by copy, so the returned filter doesn't depend on the lifetime of the
    // callback's argument. It compares connection ids, so a second connection of the same user is
    // still told.
    return [self](const HubClient& c) { return c.connectionId != self.connectionId && c.who.customerId == self.who.customerId; };
  };
  authHub_.onConnected = [this, sameCustomerOthers](const HubClient& c) {
    authHub_.invoke(sameCustomerOthers(c), "UserConnected", Value::array({c.who.username}));
  };
  authHub_.onDisconnected = [this, sameCustomerOthers](const HubClient& c) {
    authHub_.invoke(sameCustomerOthers(c), "UserDisconnected", Value::array({c.who.username}));
  };
  // Ticks at least three times per ping interval and at least once a second: an interval of 15 s
  // gives 1000 ms, one of 600 ms gives 200 ms.
  auto period = std::min<std::chrono::milliseconds>(std::chrono::milliseconds(1000), options_.hubPingInterval / 3);
  // Started last, once the hubs and their callbacks are in place, since the thread uses both hubs.
  ticker_ = std::thread([this, period] {
    std::unique_lock<std::mutex> lock(tickMutex_);
    // wait_for returns false when the period runs out, which means tick, and true once stopTicks_
    // is set, which ends the thread.
    while (!tickWake_.wait_for(lock, period, [this] { return stopTicks_; })) {
      // The lock is released during the ticks so that stopHubs() can set its flag without waiting
      // for the hubs.
      lock.unlock();
      authHub_.tick();
      liveHub_.tick();
      lock.lock();
    }
  });
}

// The thread must be joined before the members go: it uses the hubs, and destroying a joinable
// std::thread terminates the process.
App::~App() { stopHubs(); }

void App::stopHubs() {
  {
    std::lock_guard<std::mutex> lock(tickMutex_);
    // Set under tickMutex_, so the change can't slip between the ticker's check of the flag and
    // its wait, which would lose the wake-up.
    stopTicks_ = true;
  }
  tickWake_.notify_all();
  // After the first join the thread is no longer joinable, so a later call, such as the
  // destructor's, passes through.
  if (ticker_.joinable()) ticker_.join();
}

// Turns the changes of one request into a batch for the bus, whose subscriber in the constructor
// sends it to the live hub. By default the sender's connection is left out of that batch; toSender
// includes it.
void App::publish(const ChangeLog& changes, const Principal& who, const HttpRequest& request, bool toSender) {
  if (changes.empty()) return;
  const std::string* conn = request.header("X-SignalR-ConnectionId");
  std::vector<ModelChangedEvent> batch;
  // A blank origin is how toSender works: the subscriber then finds no connection to exclude.
  const std::string origin = conn && !toSender ? *conn : std::string();
  for (auto& ev : changes.events(who.userId)) batch.push_back(ModelChangedEvent{std::move(ev), origin, who.customerId});
  bus_.publish(batch);
  // The sender has already had the full batch here, so the server-given values needn't follow
  // separately.
  if (toSender) return;
  // The values the server gave on this save reach the sender's own connection as well.
  if (!conn || conn->empty()) return;
  for (auto& ev : changes.serverGivenEvents(who.userId))
    liveHub_.invoke([&](const HubClient& c) { return c.connectionId == *conn; }, "ModelChanged", Value::array({ev}));
}

// Tries the families in a fixed order: preflight, health, authentication, updates, address search,
// static files, then the API. Only the /auth/ and /api branches take mutex_; the others answer
// without waiting for a database request.
HttpResponse App::handle(const HttpRequest& request) {
  std::string path = request.path();
  const std::string* origin = request.header("Origin");
  bool originAllowed = origin && std::find(options_.origins.begin(), options_.origins.end(), *origin) != options_.origins.end();
  auto withCors = [&](HttpResponse r) {
    if (originAllowed) {
      // The origin is echoed rather than "*", because browsers refuse the wildcard on requests
      // with credentials.
      r.setHeader("Access-Control-Allow-Origin", *origin);
      r.setHeader("Access-Control-Allow-Credentials", "true");
      r.setHeader("Access-Control-Expose-Headers", "Content-Disposition");
    }
    // Set even when the origin isn't allowed, so a cache doesn't reuse one origin's answer for
    // another.
    r.setHeader("Vary", "Origin");
    return r;
  };

  // Browsers send a preflight without credentials, so it is answered before any token is looked
  // at. An OPTIONS request without this header goes on as an ordinary request.
  if (request.method == "OPTIONS" && request.header("Access-Control-Request-Method")) {
    if (!originAllowed) return textResponse(403, "Origin not allowed");
    HttpResponse r;
    r.status = 204;
    r.setHeader("Access-Control-Allow-Methods", "GET, POST, PUT, PATCH, DELETE, OPTIONS");
    std::string allowed;
    if (const std::string* asked = request.header("Access-Control-Request-Headers")) {
      // Commas become slashes so that splitSegments() can cut the list: "Content-Type, X-Foo"
      // gives "Content-Type" and " X-Foo", and after trimming and lowering only content-type is
      // allowed back.
      for (const auto& h : splitSegments([&] {
             std::string s = *asked;
             for (char& c : s) if (c == ',') c = '/';
             return s;
           }())) {
        std::string name = toLower(h);
        name.erase(0, name.find_first_not_of(' '));
        name.erase(name.find_last_not_of(' ') + 1);
        if (allowedRequestHeaders().count(name)) allowed += (allowed.empty() ? "" : ", ") + name;
      }
    }
    if (!allowed.empty()) r.setHeader("Access-Control-Allow-Headers", allowed);
    r.setHeader("Access-Control-Max-Age", "600");
    return withCors(std::move(r));
  }

  if (path == "/health") {
    if (request.method != "GET" && request.method != "HEAD") {
      return withCors(errorResponse(405, "Method not allowed", "MethodNotAllowed"));
    }
    return withCors(jsonResponse(200, R"({"Status":"Healthy"})"));
  }
  // Decodes after the split, so an escaped %2F stays inside its segment. One malformed segment
  // makes the whole result empty.
  auto decodeSegments = [](const std::string& rest) -> std::optional<std::vector<std::string>> {
    std::vector<std::string> decoded;
    for (const auto& s : splitSegments(rest)) {
      auto d = percentDecode(s);
      if (!d) return std::nullopt;
      decoded.push_back(*d);
    }
    return decoded;
  };
  if (path.rfind("/auth/", 0) == 0) {
    HttpResponse response;
    try {
      // Shares mutex_ with the API branch, so an authentication request and an API request never
      // use the database at the same time.
      std::lock_guard<std::mutex> lock(mutex_);
      auto segs = decodeSegments(path.substr(6));
      if (path == std::string(kAuthHubPath) + "/negotiate") response = negotiate(request, authHub_);
      else if (!segs) response = errorResponse(404, "Ressource introuvable", "NotFound");
      else response = auth_->handle(request, *segs);
    } catch (const DbError& e) {
      // The detail goes to stderr only; the client gets a general message.
      std::cerr << "vorlane-devserver: database error on " << request.method << " " << path << ": " << e.what() << "\n";
      response = errorResponse(500, "Erreur de la base de données", "DatabaseException");
    }
    return withCors(std::move(response));
  }
  if (updates_ && path.rfind(std::string(kUpdatesPrefix) + "/", 0) == 0) return updates_->serve(request);
  // The address search stands for an outside service: no session is asked for. Its requests
  // are logged with their query, which is what tests read of them.
  if (path.rfind(kAddressSearchPrefix, 0) == 0) {
    HttpResponse response = answerAddressSearch(request);
    log(request, request.target, response.status);
    return withCors(std::move(response));
  }
  // "/api" and "/api/x" count as API, while "/apix" falls through to the static files.
  bool api = path.rfind("/api/", 0) == 0 || path == "/api";
  if (!api) {
    if (static_) return static_->serve(request);
    return errorResponse(404, "Not found", "NotFound");
  }

  HttpResponse response;
  {
    std::string why;
    // Held to the end of this block, so logging and the delay below run after its release.
    std::lock_guard<std::mutex> lock(mutex_);
    auto who = authenticate(request, why);
    if (path == std::string(kLiveHubPath) + "/negotiate") {
      response = negotiate(request, liveHub_);
    } else if (!who) {
      response = errorResponse(401, why, "UnauthorizedAccessException");
    } else {
      try {
        // Drops "/api": "/api/customers/42" gives {"customers", "42"}, and a plain "/api" gives no
        // segments and so a 404.
        auto segs = splitSegments(path.substr(4));
        std::vector<std::string> decoded;
        bool okPath = true;
        for (const auto& s : segs) {
          auto d = percentDecode(s);
          if (!d) okPath = false;
          else decoded.push_back(*d);
        }
        if (!okPath || decoded.empty()) {
          response = errorResponse(404, "Ressource introuvable", "NotFound");
        } else if (iequals(decoded[0], "files")) {
          response = filesRoute(request, *who, decoded);
        } else if (decoded.size() == 3 && iequals(decoded[0], "user") && iequals(decoded[1], "informations")) {
          const EntityInfo* users = catalog().byRoute("user");
          // A catalog without a user entity and an unknown id both end as the same 404.
          auto u = users ? store_->get(*users, decoded[2], *who) : std::nullopt;
          response = u ? json(200, *u) : errorResponse(404, "Utilisateur introuvable", "NotFound");
        } else if (decoded.size() == 2 && decoded[0] == "_devserver" && decoded[1] != "requests") {
          response = hookRoute(request, *who, decoded[1]);
        } else if (decoded.size() == 2 && decoded[0] == "_devserver" && decoded[1] == "requests") {
          if (request.method == "DELETE") {
            // This and requestLog() run while mutex_ is held, so neither may lock it: std::mutex
            // is not recursive.
            clearRequestLog();
            response = jsonResponse(200, "{}");
          } else {
            Value list = Value::array();
            for (const auto& e : requestLog()) {
              Value v = Value::object();
              v["method"] = e.method;
              v["path"] = e.path;
              v["status"] = e.status;
              v["headers"] = Value(e.headers);
              v["body"] = e.body;
              list.push_back(std::move(v));
            }
            response = json(200, list);
          }
        } else if (auto tool = toolOfRoute(joinSegments(decoded))) {
          response = toolRoute(request, *who, *tool);
        } else {
          // The fallback: a new fixed route has to be tested above this branch, or its path is
          // taken for an entity.
          response = entityRoute(request, *who, decoded);
        }
      } catch (const DbError& e) {
        std::cerr << "vorlane-devserver: database error on " << request.method << " " << path << ": " << e.what() << "\n";
        response = errorResponse(500, "Erreur de la base de données", "DatabaseException");
      }
    }
  }
  // Requests to the hooks and to the log itself stay out of the log, so reading it doesn't change
  // it.
  if (path.rfind("/api/_devserver/", 0) != 0) log(request, path, response.status);
  // A slow routing matrix waits here, outside the database lock, so other requests go on.
  if (int delay = travelMatrixDelayMs(path); delay > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delay));
  return withCors(std::move(response));
}

}  // namespace vorlane::devserver
