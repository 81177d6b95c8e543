// Request handling of the devserver: CORS, bearer check, routing, errors, request log.
#include "app.hpp"

#include <filesystem>
#include <iostream>
#include <set>

#include "address_search.hpp"
#include "catalog.hpp"
#include "client_balances.hpp"
#include "appointment_actions.hpp"
#include "client_actions.hpp"
#include "billing_actions.hpp"
#include "collective_actions.hpp"
#include "quotation_actions.hpp"
#include "stock_actions.hpp"
#include "files.hpp"
#include "tools.hpp"
#include "travel_matrix.hpp"
#include "vorlane/entities/id.hpp"
#include "vorlane/params/catalogue.hpp"

namespace vorlane::devserver {

// The error shape used across the routes: an object with Message for the user and ExceptionType
// for the client's code. It sits outside the unnamed namespace so that other source files can link
// to it.
HttpResponse errorResponse(int status, const std::string& message, const std::string& type) {
  Value v = Value::object();
  v["Message"] = message;
  v["ExceptionType"] = type;
  return jsonResponse(status, toJsonText(v));
}

namespace {

HttpResponse json(int status, const Value& v) { return jsonResponse(status, toJsonText(v)); }

// Empty segments are dropped, so "/a//b/" gives "a" and "b". Segments are returned still
// percent-encoded: decoding after the split keeps an encoded slash inside its own segment.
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

// Puts no slash in front: "a" and "b" give "a/b", and an empty list gives an empty string. That is
// the form toolOfRoute is asked with.
std::string joinSegments(const std::vector<std::string>& segs) {
  std::string out;
  for (const auto& s : segs) out += (out.empty() ? "" : "/") + s;
  return out;
}

// A repeated key keeps its last value, a key without "=" gets an empty one, and a pair that does
// not decode is left out. "a=1&a=2&b" gives a = "2" and b = "".
std::map<std::string, std::string> parseQuery(const std::string& q) {
  std::map<std::string, std::string> out;
  size_t start = 0;
  while (start <= q.size() && !q.empty()) {
    size_t amp = q.find('&', start);
    if (amp == std::string::npos) amp = q.size();
    std::string pair = q.substr(start, amp - start);
    auto eq = pair.find('=');
    // Without "=", eq is npos and substr takes the whole pair as the key.
    std::string k = pair.substr(0, eq);
    std::string v = eq == std::string::npos ? std::string() : pair.substr(eq + 1);
    auto dk = percentDecode(k);
    auto dv = percentDecode(v);
    if (dk && dv) out[*dk] = *dv;
    start = amp + 1;
  }
  return out;
}

// The names must be in lower case here, because the preflight lowers the requested names before
// looking them up.
const std::set<std::string>& allowedRequestHeaders() {
  static const std::set<std::string> s = {"content-type", "authorization", "x-signalr-connectionid",
                                          "x-twofactor-token", "accept", "x-requested-with",
                                          "x-signalr-user-agent", "cache-control", "pragma"};
  return s;
}

// Secret members never reach the log, whatever entity the body is for.
void redact(Value& v, int depth = 0) {
  if (depth > 16) return;
  if (v.is_object()) {
    // A parameter is sent as a Name and a Value, and whether the Value is secret depends on which
    // parameter is named. The name is therefore looked up before the members are walked.
    bool maskedParameter = false;
    if (auto n = v.find("Name"); n != v.end() && n->is_string()) {
      const auto* p = params::findParameter(n->get<std::string>());
      maskedParameter = p && p->masked;
    }
    for (auto& [k, x] : v.items()) {
      std::string lk = toLower(k);
      // "password" matches anywhere in the lowered name, so "NewPassword" is masked, while
      // "secret" and "token" must be the whole name. A match is replaced whole, even if it holds
      // an object or a list.
      if (lk.find("password") != std::string::npos || lk == "secret" || lk == "token" ||
          (maskedParameter && k == "Value")) {
        x = "***";
      } else {
        redact(x, depth + 1);
      }
    }
  } else if (v.is_array()) {
    for (auto& x : v) redact(x, depth + 1);
  }
}

}  // namespace

namespace {

// The light setting lowers the cost of password hashing; without it the defaults of AuthConfig
// stand.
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

// The events the auth-event hook agrees to send on the auth hub. A name has to be added here
// before a test can send it.
const std::set<std::string>& authHubEvents() {
  static const std::set<std::string> s = {"ForceDisconnect", "ConnectionError", "ReceiveMessage", "UserConnected",
                                          "UserDisconnected"};
  return s;
}

// The events the maintenance hook agrees to send on the live hub; another name is answered with
// 400.
const std::set<std::string>& maintenanceEvents() {
  static const std::set<std::string> s = {"DatabaseUpdateStarted", "DatabaseUpdateProgress", "DatabaseUpdateCompleted",
                                          "DatabaseUpdateFailed", "ScheduledUpdateWarning", "DatabaseBackupStarted",
                                          "DatabaseBackupCompleted", "DatabaseRestoreStarted", "DatabaseRestoreCompleted"};
  return s;
}

// The bare path is where the WebSocket connects; handle() appends "/negotiate" to it for the
// request that comes before.
constexpr const char* kAuthHubPath = "/auth/hubs/auth";
// Where the update host publishes the release manifest and the files it names.
constexpr const char* kUpdatesPrefix = "/vorlane2";
constexpr const char* kLiveHubPath = "/api/hubs/customerListLiveData";

}  // namespace

// The hubs take their timing from options_, since the parameter has been moved from by then.
// Members are initialised in the order of their declaration, so options_ has to be declared ahead
// of both hubs.
App::App(Options options)
    : options_(std::move(options)),
      authHub_("auth", hubTiming(options_)),
      liveHub_("customerListLiveData", hubTiming(options_)) {
  // An in-memory database needs no folder, and a bare file name has no parent to create.
  if (options_.dbPath != ":memory:") {
    std::filesystem::path parent = std::filesystem::path(options_.dbPath).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent);
  }
  db_ = std::make_unique<Database>(options_.dbPath);
  // File contents live in a table of their own, apart from the document records; a content row and
  // its record share the same Id.
  db_->exec("CREATE TABLE IF NOT EXISTS devserver_files (Id TEXT PRIMARY KEY NOT NULL, Content BLOB NOT NULL)");
  // The store and the auth service are built on the open database, and their tables must exist
  // before addToken below, which writes a user record.
  store_ = std::make_unique<EntityStore>(*db_);
  store_->createTables();
  auth_ = std::make_unique<AuthService>(*db_, authConfig(options_));
  auth_->createTables();
  // Without its option a StaticFiles pointer stays null, and handle() skips the routes that depend
  // on it.
  if (options_.staticDir) static_ = std::make_unique<StaticFiles>(*options_.staticDir);
  if (options_.updatesDir) updates_ = std::make_unique<StaticFiles>(*options_.updatesDir, kUpdatesPrefix, false);
  if (options_.token) {
    // hookRoute compares the caller's id with kDevAdminUserId, so the test hooks answer to this
    // token's user. No expiry is given here.
    Principal admin{kDevAdminUserId, "admin", true};
    addToken(*options_.token, admin);
  }

  // A batch reaches the customer's other connections, as one event or as {data: [...]}.
  bus_.subscribeBatches([this](const std::vector<ModelChangedEvent>& batch) {
    Value payload;
    if (batch.size() == 1) {
      payload = batch[0].payload;
    } else {
      payload = Value{{"data", Value::array()}};
      for (const auto& e : batch) payload["data"].push_back(e.payload);
    }
    // The first event speaks for the whole batch. This holds because publish() gives all the
    // events of a batch the same origin and customer, and returns early when there are none.
    const std::string origin = batch[0].originConnectionId;
    const std::string customer = batch[0].customerId;
    liveHub_.invoke(
        [&](const HubClient& c) {
          // The connection that made the change is left out. An empty origin leaves nobody out,
          // and an empty customer reaches the connections of every customer.
          return (origin.empty() || c.connectionId != origin) && (customer.empty() || c.who.customerId == customer);
        },
        "ModelChanged", Value::array({payload}));
  });
  // The connection is copied into the returned predicate, which therefore does not depend on the
  // callback's reference.
  auto sameCustomerOthers = [](const HubClient& self) {
    return [self](const HubClient& c) { return c.connectionId != self.connectionId && c.who.customerId == self.who.customerId; };
  };
  authHub_.onConnected = [this, sameCustomerOthers](const HubClient& c) {
    authHub_.invoke(sameCustomerOthers(c), "UserConnected", Value::array({c.who.username}));
  };
  authHub_.onDisconnected = [this, sameCustomerOthers](const HubClient& c) {
    authHub_.invoke(sameCustomerOthers(c), "UserDisconnected", Value::array({c.who.username}));
  };
  // The hubs are ticked at a third of the ping interval, at most one second apart: an interval of
  // 900 ms gives 300 ms, and one of 15 s gives 1000 ms.
  auto period = std::min<std::chrono::milliseconds>(std::chrono::milliseconds(1000), options_.hubPingInterval / 3);
  // The thread starts last, once the hubs and their callbacks are in place.
  ticker_ = std::thread([this, period] {
    std::unique_lock<std::mutex> lock(tickMutex_);
    // wait_for gives false when the period runs out, which means a tick is due, and true once
    // stopTicks_ is set, which ends the thread.
    while (!tickWake_.wait_for(lock, period, [this] { return stopTicks_; })) {
      // The mutex is released during the ticks so that stopHubs() can set its flag meanwhile. The
      // flag is tested again before the next wait, so a stop asked for during a tick is not lost.
      lock.unlock();
      authHub_.tick();
      liveHub_.tick();
      lock.lock();
    }
  });
}

// The ticker uses both hubs, so it has to be joined before the members go. Destroying a
// std::thread that is still joinable would also end the program.
App::~App() { stopHubs(); }

void App::stopHubs() {
  {
    // Setting the flag under the mutex keeps the ticker from missing it between its test and its
    // wait.
    std::lock_guard<std::mutex> lock(tickMutex_);
    stopTicks_ = true;
  }
  tickWake_.notify_all();
  // The joinable test allows a second call, such as the destructor's after an explicit stop.
  if (ticker_.joinable()) ticker_.join();
}

// Gives the user of a token or demo account a record in the user entity, which user/<id> lookups
// read. Nothing is done when the catalogue has no user entity or the id is empty. The insert's
// result is dropped, so a failed insert does not stop the caller. Both callers hold mutex_.
void App::putUserRecord(const Principal& user, const std::string& email) {
  if (const EntityInfo* users = catalog().byRoute("user"); users && !user.userId.empty()) {
    Value record = Value::object();
    record["Id"] = user.userId;
    record["GroupId"] = user.admin ? 1 : 2;
    record["Username"] = user.username;
    record["Email"] = email;
    record["LastLoginAt"] = nullptr;
    record["IsConnected"] = true;
    (void)store_->insert(*users, record);
  }
}

std::vector<DemoAccount> App::seedDemoAccounts(const std::optional<std::string>& password) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto accounts = auth_->seedDemoAccounts(password);
  // The accounts exist for the auth service at this point; each one it can resolve to a principal
  // also gets its user record.
  for (const auto& a : accounts) {
    if (auto p = auth_->principalOf(a.userId)) putUserRecord(*p, a.email);
  }
  return accounts;
}

void App::addToken(const std::string& token, Principal user, std::optional<std::chrono::system_clock::time_point> expiresAt) {
  std::lock_guard<std::mutex> lock(mutex_);
  // The record comes first because the next statement moves from `user`. Registering the same
  // token again replaces its user and expiry.
  putUserRecord(user, user.username + "@vorlane.local");
  tokens_[token] = TokenInfo{std::move(user), expiresAt};
}

// Reads the bearer token of a request. `why` receives the reason when no principal is returned.
// The callers hold mutex_, which guards the token table read further on.
std::optional<Principal> App::authenticate(const HttpRequest& request, std::string& why) const {
  const std::string* auth = request.header("Authorization");
  // "Bearer " takes 7 characters, so a length under 8 means there is no token after it. The scheme
  // is matched in any letter case.
  if (!auth || auth->size() < 8 || !iequals(auth->substr(0, 7), "Bearer ")) {
    why = "Jeton d'authentification manquant";
    return std::nullopt;
  }
  return principalOfToken(auth->substr(7), why);
}

// Tokens registered through addToken are looked up first; any other is taken for a login session
// and left to the auth service, which also fills in `why`. Call it with mutex_ held.
std::optional<Principal> App::principalOfToken(const std::string& token, std::string& why) const {
  auto it = tokens_.find(token);
  if (it == tokens_.end()) {
    auto session = auth_->session(token, why);
    if (!session) return std::nullopt;
    return session->principal;
  }
  // The moment of expiry already counts as expired. The expire-token hook relies on this when it
  // sets expiresAt to the present time.
  if (it->second.expiresAt && *it->second.expiresAt <= std::chrono::system_clock::now()) {
    why = "Jeton d'authentification expiré";
    return std::nullopt;
  }
  return it->second.user;
}

// Returns a copy, so the caller can walk it while other threads add entries. The log has its own
// mutex, which lets handle() call this while it holds mutex_.
std::vector<LoggedRequest> App::requestLog() const {
  std::lock_guard<std::mutex> lock(logMutex_);
  return {log_.begin(), log_.end()};
}

void App::clearRequestLog() {
  std::lock_guard<std::mutex> lock(logMutex_);
  log_.clear();
}

void App::log(const HttpRequest& request, const std::string& path, int status) {
  LoggedRequest entry;
  entry.method = request.method;
  entry.path = path;
  entry.status = status;
  // Just these three headers are kept with their values; Authorization is recorded as present,
  // with a fixed text in place of the token.
  for (const char* h : {"Content-Type", "Origin", "X-SignalR-ConnectionId"}) {
    if (const std::string* v = request.header(h)) entry.headers[h] = *v;
  }
  if (request.header("Authorization")) entry.headers["Authorization"] = "Bearer ***";
  const std::string* type = request.header("Content-Type");
  if (!request.body.empty()) {
    // A JSON body is parsed so that redact() can work on its members. One that does not parse
    // cannot be masked, so only its size is noted.
    if (type && toLower(*type).find("json") != std::string::npos) {
      auto parsed = parseJson(request.body);
      if (parsed) {
        Value v = std::move(parsed).value();
        redact(v);
        entry.body = toJsonText(v);
      } else {
        entry.body = "<unreadable JSON, " + std::to_string(request.body.size()) + " bytes>";
      }
    } else {
      entry.body = "<" + std::to_string(request.body.size()) + " bytes>";
    }
  }
  // The lock is taken once the entry is complete, so parsing and masking a large body does not
  // hold up other requests.
  std::lock_guard<std::mutex> lock(logMutex_);
  log_.push_back(std::move(entry));
  // Beyond 10000 entries the oldest one is dropped.
  if (log_.size() > 10000) log_.pop_front();
}

// Announces what a request changed. An empty log sends nothing, so the routes can call this after
// a refused command too.
void App::publish(const ChangeLog& changes, const Principal& who, const HttpRequest& request) {
  if (changes.empty()) return;
  // Without this header the batch has no origin, so all the connections of the customer receive
  // it, the sender's included.
  const std::string* conn = request.header("X-SignalR-ConnectionId");
  std::vector<ModelChangedEvent> batch;
  // All events get the same origin and customer, which the batch subscriber counts on when it
  // reads those of the first one alone.
  for (auto& ev : changes.events(who.userId)) batch.push_back(ModelChangedEvent{std::move(ev), conn ? *conn : std::string(), who.customerId});
  bus_.publish(batch);
  // The values the server gave on this save reach the sender's own connection as well.
  if (!conn || conn->empty()) return;
  for (auto& ev : changes.serverGivenEvents(who.userId))
    liveHub_.invoke([&](const HubClient& c) { return c.connectionId == *conn; }, "ModelChanged", Value::array({ev}));
}

// Answers one HTTP request. The order of the tests matters: preflights, health, login, updates and
// address searches are settled first, then whatever lies outside /api goes to the static files,
// and the rest needs a principal. mutex_ is held around the login and /api parts, not around the
// whole method.
HttpResponse App::handle(const HttpRequest& request) {
  std::string path = request.path();
  const std::string* origin = request.header("Origin");
  bool originAllowed = origin && std::find(options_.origins.begin(), options_.origins.end(), *origin) != options_.origins.end();
  // The exact origin is sent back because browsers refuse "*" on requests with credentials.
  // Content-Disposition has to be exposed for a page's script to read it. Vary is set even for an
  // origin that is not allowed, since a cache must not reuse one origin's answer for another.
  auto withCors = [&](HttpResponse r) {
    if (originAllowed) {
      r.setHeader("Access-Control-Allow-Origin", *origin);
      r.setHeader("Access-Control-Allow-Credentials", "true");
      r.setHeader("Access-Control-Expose-Headers", "Content-Disposition");
    }
    r.setHeader("Vary", "Origin");
    return r;
  };

  // An OPTIONS request is a preflight when it asks about a method; any other OPTIONS goes on to
  // the routes below.
  if (request.method == "OPTIONS" && request.header("Access-Control-Request-Method")) {
    if (!originAllowed) return textResponse(403, "Origin not allowed");
    HttpResponse r;
    r.status = 204;
    r.setHeader("Access-Control-Allow-Methods", "GET, POST, PUT, PATCH, DELETE, OPTIONS");
    std::string allowed;
    if (const std::string* asked = request.header("Access-Control-Request-Headers")) {
      // Commas are turned into slashes so that splitSegments can split the list: "Content-Type,
      // X-Foo" gives "Content-Type" and " X-Foo", which are then lowered and trimmed.
      for (const auto& h : splitSegments([&] {
             std::string s = *asked;
             for (char& c : s) if (c == ',') c = '/';
             return s;
           }())) {
        std::string name = toLower(h);
        // For a name made of spaces find_first_not_of gives npos and everything is erased; the
        // next line then gets npos + 1, which is 0, and works on the empty text.
        name.erase(0, name.find_first_not_of(' '));
        name.erase(name.find_last_not_of(' ') + 1);
        // A header that is not listed is left out of the answer rather than refused, and the
        // browser then blocks the actual request itself.
        if (allowedRequestHeaders().count(name)) allowed += (allowed.empty() ? "" : ", ") + name;
      }
    }
    if (!allowed.empty()) r.setHeader("Access-Control-Allow-Headers", allowed);
    r.setHeader("Access-Control-Max-Age", "600");
    return withCors(std::move(r));
  }

  // Answered without a session and without mutex_, so a long database operation does not delay it.
  if (path == "/health") {
    if (request.method != "GET" && request.method != "HEAD") {
      return withCors(errorResponse(405, "Method not allowed", "MethodNotAllowed"));
    }
    return withCors(jsonResponse(200, R"({"Status":"Healthy"})"));
  }
  // Splits first and decodes afterwards, so an encoded slash does not create a new segment. One
  // segment that fails to decode makes the whole path nullopt, answered as not found.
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
      std::lock_guard<std::mutex> lock(mutex_);
      // Removes the 6 characters of "/auth/", leaving the segments the auth service routes on.
      auto segs = decodeSegments(path.substr(6));
      // The auth hub's negotiation shares the /auth/ prefix, so it has to be recognised before the
      // auth service is given the request.
      if (path == std::string(kAuthHubPath) + "/negotiate") response = negotiate(request, authHub_);
      else if (!segs) response = errorResponse(404, "Ressource introuvable", "NotFound");
      else response = auth_->handle(request, *segs);
    } catch (const DbError& e) {
      // The database's own message goes to the server's console; the client gets a general text
      // with status 500.
      std::cerr << "vorlane-devserver: database error on " << request.method << " " << path << ": " << e.what() << "\n";
      response = errorResponse(500, "Erreur de la base de données", "DatabaseException");
    }
    return withCors(std::move(response));
  }
  // The slash added to the prefix keeps a longer name such as "/vorlane2x" from matching.
  if (updates_ && path.rfind(std::string(kUpdatesPrefix) + "/", 0) == 0) return updates_->serve(request);
  // The address search stands for an outside service: no session is asked for. Its requests
  // are logged with their query, which is what tests read of them.
  if (path.rfind(kAddressSearchPrefix, 0) == 0) {
    HttpResponse response = answerAddressSearch(request);
    log(request, request.target, response.status);
    return withCors(std::move(response));
  }
  // A bare "/api" counts as an API call, so it ends in a JSON error rather than in a static page.
  bool api = path.rfind("/api/", 0) == 0 || path == "/api";
  if (!api) {
    if (static_) return static_->serve(request);
    return errorResponse(404, "Not found", "NotFound");
  }

  HttpResponse response;
  {
    std::string why;
    std::lock_guard<std::mutex> lock(mutex_);
    // A missing principal is not refused at once: negotiate() below does its own authentication
    // and words its own refusal.
    auto who = authenticate(request, why);
    if (path == std::string(kLiveHubPath) + "/negotiate") {
      response = negotiate(request, liveHub_);
    } else if (!who) {
      response = errorResponse(401, why, "UnauthorizedAccessException");
    } else {
      try {
        // Removes the 4 characters of "/api" and keeps the slash after it, which splitSegments
        // ignores.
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
          // The fixed routes must be tested ahead of entityRoute, which takes the first segment
          // for the name of an entity.
          response = filesRoute(request, *who, decoded);
        } else if (decoded.size() == 3 && iequals(decoded[0], "user") && iequals(decoded[1], "informations")) {
          const EntityInfo* users = catalog().byRoute("user");
          auto u = users ? store_->get(*users, decoded[2], *who) : std::nullopt;
          response = u ? json(200, *u) : errorResponse(404, "Utilisateur introuvable", "NotFound");
        } else if (decoded.size() == 2 && decoded[0] == "_devserver" && decoded[1] != "requests") {
          // "requests" is kept apart from the hooks: any authenticated caller may read or clear
          // the log, while hookRoute adds conditions of its own.
          response = hookRoute(request, *who, decoded[1]);
        } else if (decoded.size() == 2 && decoded[0] == "_devserver" && decoded[1] == "requests") {
          // DELETE empties the log; any other method returns it, oldest entry first.
          if (request.method == "DELETE") {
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
          response = entityRoute(request, *who, decoded);
        }
      } catch (const DbError& e) {
        std::cerr << "vorlane-devserver: database error on " << request.method << " " << path << ": " << e.what() << "\n";
        response = errorResponse(500, "Erreur de la base de données", "DatabaseException");
      }
    }
  }
  // The server's own _devserver calls are not logged, so a test that reads the log does not add to
  // it. This runs after mutex_ has been released.
  if (path.rfind("/api/_devserver/", 0) != 0) log(request, path, response.status);
  // A slow routing matrix waits here, outside the database lock, so other requests go on.
  if (int delay = travelMatrixDelayMs(path); delay > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delay));
  return withCors(std::move(response));
}

// Checks who may open a connection on a hub before the hub hands out its negotiation answer. It
// authenticates the caller itself, and handle() calls it with mutex_ held.
HttpResponse App::negotiate(const HttpRequest& request, Hub& hub) {
  if (request.method != "POST") return errorResponse(405, "Méthode non autorisée", "MethodNotAllowed");
  std::string why;
  auto who = authenticate(request, why);
  if (!who) return errorResponse(401, why, "UnauthorizedAccessException");
  auto q = parseQuery(request.query());
  if (&hub == &liveHub_) {
    // Reading a missing key from the map gives an empty string, so an absent parameter and an
    // empty one are refused alike.
    if (q["userId"].empty() || q["customerId"].empty()) {
      return errorResponse(400, "userId et customerId sont requis", "BadRequestException");
    }
    // A connection listens only for its own user and customer.
    if (q["userId"] != who->userId || (!who->customerId.empty() && q["customerId"] != who->customerId)) {
      return errorResponse(403, "Utilisateur ou client d'un autre jeton", "ForbiddenException");
    }
    if (who->customerId.empty()) who->customerId = q["customerId"];
  } else if (q["platform"] != "0" && q["platform"] != "1") {
    return errorResponse(400, "Plateforme inconnue", "BadRequestException");
  }
  return json(200, hub.negotiate(*who));
}

// Decides on a WebSocket upgrade: the hub by its path, then the page's origin, then the token.
// When it returns nullopt, `refusal` holds the answer to send instead.
std::optional<WebSocketCallbacks> App::acceptWebSocket(const HttpRequest& request, const std::shared_ptr<WebSocketChannel>& channel,
                                                       HttpResponse& refusal) {
  const std::string path = request.path();
  Hub* hub = path == kAuthHubPath ? &authHub_ : path == kLiveHubPath ? &liveHub_ : nullptr;
  if (!hub) {
    refusal = errorResponse(404, "Hub introuvable", "NotFound");
    return std::nullopt;
  }
  // Browsers always name the page's origin; it must be one of ours or the server's own.
  if (const std::string* origin = request.header("Origin")) {
    const std::string* host = request.header("Host");
    bool allowed = std::find(options_.origins.begin(), options_.origins.end(), *origin) != options_.origins.end() ||
                   (host && (*origin == "http://" + *host || *origin == "https://" + *host));
    if (!allowed) {
      refusal = errorResponse(403, "Origin not allowed", "ForbiddenException");
      return std::nullopt;
    }
  }
  auto q = parseQuery(request.query());
  // Browsers cannot set headers on a WebSocket, so the token is looked for in the query first; the
  // Authorization header serves when the query has none.
  std::string token = q["access_token"];
  if (const std::string* auth = request.header("Authorization"); token.empty() && auth && auth->size() > 7 &&
                                                                  iequals(auth->substr(0, 7), "Bearer ")) {
    token = auth->substr(7);
  }
  std::string why;
  std::lock_guard<std::mutex> lock(mutex_);
  auto who = principalOfToken(token, why);
  if (!who) {
    refusal = errorResponse(401, why, "UnauthorizedAccessException");
    return std::nullopt;
  }
  // `id` is the client's claim to a negotiated connection, and the hub decides whether to take it.
  // `why` is reused for the hub's reason, sent with a 404.
  auto callbacks = hub->accept(q["id"], *who, channel, why);
  if (!callbacks) refusal = errorResponse(404, why, "NotFound");
  return callbacks;
}

HttpResponse App::hookRoute(const HttpRequest& request, const Principal& who, const std::string& hook) {
  // Hooks exist only for tests that asked for them, from this machine, with the command-line token.
  if (!options_.testHooks || !isLoopbackAddress(request.remoteAddress) || who.userId != kDevAdminUserId) {
    // The same answer as for an unknown hook, so a caller outside these conditions cannot tell
    // that hooks exist.
    return errorResponse(404, "Ressource introuvable", "NotFound");
  }
  if (request.method != "POST") return errorResponse(405, "Méthode non autorisée", "MethodNotAllowed");
  auto parsed = parseJson(request.body.empty() ? std::string("{}") : request.body);
  if (!parsed || !parsed->is_object()) return errorResponse(400, "JSON invalide", "JsonException");
  const Value& b = *parsed;
  // A missing member and one that is not text both read as an empty string, which the hooks below
  // take as "not given".
  auto str = [&](const char* k) { return b.contains(k) && b[k].is_string() ? b[k].get<std::string>() : std::string(); };
  const std::string userId = str("userId");
  // Without a userId every connection matches.
  auto ofUser = [userId](const HubClient& c) { return userId.empty() || c.who.userId == userId; };

  if (hook == "act-as") {
    // A change batch as another user, from no hub connection of the caller's.
    auto as = auth_->principalOf(userId);
    if (!as) return errorResponse(404, "Utilisateur introuvable", "NotFound");
    HttpRequest change;
    // Builds a request by hand: POST unless a method is given, and an empty list when there is no
    // body. connectionId lets a test choose which connection counts as the sender.
    change.method = str("method").empty() ? "POST" : str("method");
    change.body = toJsonText(b.contains("body") ? b["body"] : Value::array());
    if (!str("connectionId").empty()) change.headers.emplace_back("X-SignalR-ConnectionId", str("connectionId"));
    // Calls entityRoute directly, with the other user's principal and rights; mutex_ is already
    // held. `entity` is passed as one segment and is not split at slashes.
    return entityRoute(change, *as, {str("entity")});
  }
  if (hook == "route-outcome") {
    // {route: "contract/<id>/bill", status, ErrorCode}; a status of 0 or none lets the route answer again.
    const std::string route = str("route");
    // The text must equal the decoded segments joined by slashes, with no "/api/" in front and in
    // the same letter case, since entityRoute looks it up as it stands.
    if (route.empty()) return errorResponse(400, "route est requis", "BadRequestException");
    const int status = b.contains("status") && b["status"].is_number_integer() ? b["status"].get<int>() : 0;
    if (status == 0) routeOutcomes_.erase(route);
    else if (status < 100 || status > 599) return errorResponse(400, "Statut invalide", "BadRequestException");
    else routeOutcomes_[route] = {status, str("ErrorCode")};
    return json(200, Value{{"routes", routeOutcomes_.size()}});
  }
  if (hook == "travel-matrix") {
    // {nullTargets: [indexes], delayMs}: what the routing matrix answers from now on.
    travelMatrix_ = {};
    // The settings have just been reset, so an empty body restores the defaults. Entries that are
    // not whole numbers of at least 0 are skipped.
    if (b.contains("nullTargets") && b["nullTargets"].is_array())
      for (const auto& i : b["nullTargets"])
        if (i.is_number_integer() && i.get<long long>() >= 0) travelMatrix_.nullTargets.insert(i.get<std::size_t>());
    // The delay is held between 0 and 10000 ms: 20000 becomes 10000 and -5 becomes 0.
    if (b.contains("delayMs") && b["delayMs"].is_number_integer())
      travelMatrix_.delayMs = std::max(0, std::min(10000, b["delayMs"].get<int>()));
    return json(200, Value{{"nullTargets", travelMatrix_.nullTargets.size()}, {"delayMs", travelMatrix_.delayMs}});
  }
  if (hook == "auth-event") {
    // ForceDisconnect is sent when no event is named; `arguments` counts only when it is a list.
    std::string event = str("event").empty() ? "ForceDisconnect" : str("event");
    if (!authHubEvents().count(event)) return errorResponse(400, "Événement inconnu", "BadRequestException");
    Value args = b.contains("arguments") && b["arguments"].is_array() ? b["arguments"] : Value::array();
    return json(200, Value{{"sent", authHub_.invoke(ofUser, event, args)}});
  }
  if (hook == "maintenance") {
    std::string event = str("event");
    if (!maintenanceEvents().count(event)) return errorResponse(400, "Événement inconnu", "BadRequestException");
    const std::string customer = str("customerId");
    Value arg = b.contains("argument") ? b["argument"] : Value(nullptr);
    // `argument` is sent as the event's single argument, null when absent. An empty customerId
    // reaches every live connection.
    size_t n = liveHub_.invoke([&](const HubClient& c) { return customer.empty() || c.who.customerId == customer; }, event,
                               Value::array({arg}));
    return json(200, Value{{"sent", n}});
  }
  if (hook == "drop") {
    const std::string hubName = str("hub");
    const std::string connectionId = str("connectionId");
    // Both conditions must hold, and an empty one matches everything: a body without filters drops
    // all the connections of the chosen hubs.
    auto which = [&](const HubClient& c) { return ofUser(c) && (connectionId.empty() || c.connectionId == connectionId); };
    size_t n = 0;
    // Without a hub name both hubs are searched and their counts added up.
    if (hubName.empty() || hubName == authHub_.name()) n += authHub_.drop(which);
    if (hubName.empty() || hubName == liveHub_.name()) n += liveHub_.drop(which);
    return json(200, Value{{"dropped", n}});
  }
  if (hook == "expire-token") {
    bool expired = false;
    // A token takes precedence over a userId. Tokens from addToken expire in the table here and
    // sessions through the auth service; a userId expires sessions alone.
    if (const std::string token = str("token"); !token.empty()) {
      if (auto it = tokens_.find(token); it != tokens_.end()) {
        it->second.expiresAt = std::chrono::system_clock::now();
        expired = true;
      } else {
        expired = auth_->expireToken(token);
      }
    } else if (!userId.empty()) {
      expired = auth_->expireTokensOfUser(userId);
    }
    return json(200, Value{{"expired", expired}});
  }
  return errorResponse(404, "Ressource introuvable", "NotFound");
}

// Serves everything under /api that names an entity or a command on one. Forced test outcomes come
// first, then the command routes, then the generic operations on the entity's records. Callers
// hold mutex_.
HttpResponse App::entityRoute(const HttpRequest& request, const Principal& who, const std::vector<std::string>& segs) {
  // A forced outcome replaces the route altogether: no command runs and nothing is written.
  if (options_.testHooks && !routeOutcomes_.empty()) {
    std::string route;
    for (const auto& s : segs) route += (route.empty() ? "" : "/") + s;
    if (auto it = routeOutcomes_.find(route); it != routeOutcomes_.end()) {
      Value v{{"Message", "Réponse imposée par le test"}};
      if (!it->second.second.empty()) v["ErrorCode"] = it->second.second;
      return json(it->second.first, v);
    }
  }
  {
    // The command routes are tried in turn with the same log, and the first to give an answer ends
    // the search. nullopt means that the route belongs to none of that group's commands.
    ChangeLog changes;
    // A command's invoices and receipts move their clients' figures, as a save's do.
    const auto savedDocuments = [this](ChangeLog& log) { refreshClientFiguresAfter(*db_, log); };
    if (auto answer = clientActionRoute(*store_, request, who, segs, changes)) {
      // The clients' figures are refreshed before publishing, so whatever this adds to the log
      // goes out in the same batch as the command's own changes.
      savedDocuments(changes);
      publish(changes, who, request);
      return std::move(*answer);
    }
    if (auto answer = collectiveContractActionRoute(*store_, request, who, segs, changes)) {
      savedDocuments(changes);
      publish(changes, who, request);
      return std::move(*answer);
    }
    if (auto answer = quotationActionRoute(*store_, request, who, segs, changes)) {
      savedDocuments(changes);
      publish(changes, who, request);
      return std::move(*answer);
    }
    if (auto answer = stockActionRoute(*store_, request, who, segs, changes)) {
      savedDocuments(changes);
      publish(changes, who, request);
      return std::move(*answer);
    }
    if (auto answer = appointmentActionRoute(*store_, request, who, segs, changes)) {
      savedDocuments(changes);
      publish(changes, who, request);
      return std::move(*answer);
    }
    if (auto answer = billingActionRoute(*store_, request, who, segs, changes)) {
      savedDocuments(changes);
      publish(changes, who, request);
      return std::move(*answer);
    }
    // This route is given neither the store nor the log, so there is nothing to refresh or
    // publish.
    if (auto answer = travelMatrixRoute(request, segs, travelMatrix_)) return std::move(*answer);
  }
  const EntityInfo* e = catalog().byRoute(segs[0]);
  const std::string& m = request.method;
  auto notImplemented = [] { return errorResponse(501, "Opération non disponible sur ce serveur", "NotImplementedException"); };
  // For a name outside the catalogue, a POST is taken for an operation this server does not offer
  // and answers 501; other methods answer 404.
  if (!e) return m == "POST" ? notImplemented() : errorResponse(404, "Ressource introuvable", "NotFound");

  auto body = [&]() -> Result<Value> {
    auto parsed = parseJson(request.body);
    if (!parsed) return invalidArgument("JSON invalide");
    return parsed;
  };
  if (segs.size() == 1) {
    // The entity's name alone means a write on a list of records: POST creates, PATCH changes and
    // DELETE removes. Reading goes through "fetch" below.
    if (m != "POST" && m != "PATCH" && m != "DELETE") return errorResponse(405, "Méthode non autorisée", "MethodNotAllowed");
    if (!who.admin && isAdminOnlyWrite(e->registryName))
      return errorResponse(403, "Réservé aux administrateurs", "ForbiddenException");
    auto b = body();
    if (!b) return errorResponse(400, b.error().message, "JsonException");
    if (!b->is_array()) return errorResponse(400, "Le corps doit être une liste", "BadRequestException");
    // The second administrator check depends on the records sent, so it has to wait until the body
    // is known to be a list.
    if (!who.admin && touchesCompanyAccounts(*store_, *e, *b, who))
      return errorResponse(403, "Réservé aux administrateurs", "ForbiddenException");
    ChangeLog changes;
    // The clients of invoices and receipts about to be deleted, known before they go.
    const std::set<std::string> deletedFor = m == "DELETE" ? clientsOfStored(*db_, *e, *b) : std::set<std::string>{};
    // The method was limited to three values above, so the last branch is DELETE.
    Value answer = m == "POST" ? store_->create(*e, *b, who, changes)
                   : m == "PATCH" ? store_->change(*e, *b, who, changes)
                                  : store_->remove(*e, *b, who, changes);
    // The figures the server keeps on the clients of the saved or deleted invoices and receipts.
    refreshClientFiguresAfter(*db_, changes);
    // Once deleted, the documents can no longer tell whose they were, so the clients collected
    // beforehand are used.
    if (!deletedFor.empty()) refreshClientFigures(*db_, deletedFor, changes);
    publish(changes, who, request);
    return json(200, answer);
  }
  if (segs.size() == 2 && iequals(segs[1], "fetch")) {
    if (m != "POST") return errorResponse(405, "Méthode non autorisée", "MethodNotAllowed");
    auto b = body();
    if (!b) return errorResponse(400, b.error().message, "JsonException");
    auto answer = store_->fetch(*e, *b, who);
    if (!answer) return errorResponse(400, answer.error().message, "BadRequestException");
    // The store gives the page as JSON text, so it goes out without being serialised again.
    return jsonResponse(200, std::move(answer).value());
  }
  if (segs.size() == 2 && iequals(segs[1], "props") && m == "GET") return json(200, store_->props(*e));
  // Answers <entity>/countfield/<field>, with `count` and `orderBy` from the query; a missing one
  // is passed on as an empty string.
  if (segs.size() == 3 && iequals(segs[1], "countfield") && m == "GET") {
    auto q = parseQuery(request.query());
    auto answer = store_->countField(*e, segs[2], q["count"], q["orderBy"], who);
    if (!answer) return errorResponse(400, answer.error().message, "BadRequestException");
    return json(200, *answer);
  }
  if (m == "POST") return notImplemented();
  return errorResponse(404, "Ressource introuvable", "NotFound");
}

// A tool of the tools page: administrators only, whatever the tool.
HttpResponse App::toolRoute(const HttpRequest& request, const Principal& who, const std::string& tool) {
  if (request.method != "POST") return errorResponse(405, "Méthode non autorisée", "MethodNotAllowed");
  if (!who.admin) return errorResponse(403, "Réservé aux administrateurs", "ForbiddenException");
  ChangeLog changes;
  // No answer from runTool means that it does not offer this tool, which becomes a 501. A tool
  // that ran and failed still gives an answer of its own.
  auto answer = runTool(tool, request.body, *db_, *store_, who, changes);
  if (!answer) return errorResponse(501, "Opération non disponible sur ce serveur", "NotImplementedException");
  publish(changes, who, request);  // nothing when the tool was refused or failed
  return std::move(*answer);
}

// Uploads, downloads and deletes files. The content is a row of devserver_files and its
// description a record of the document entity under the same id, so both must be written and
// removed together.
HttpResponse App::filesRoute(const HttpRequest& request, const Principal& who, const std::vector<std::string>& segs) {
  const EntityInfo* docs = catalog().byRoute("document");
  if (!docs) return errorResponse(501, "Documents non disponibles", "NotImplementedException");
  const std::string& m = request.method;
  if (segs.size() == 2 && iequals(segs[1], "upload") && m == "POST") {
    // The size of the whole body is checked before the form is parsed, so an oversized upload is
    // refused without that work.
    if (request.body.size() > kMaxUploadBytes) return errorResponse(413, "Fichier trop volumineux", "PayloadTooLarge");
    const std::string* type = request.header("Content-Type");
    auto parts = parseMultipart(type ? *type : std::string(), request.body);
    if (!parts) return errorResponse(400, "Formulaire multipart invalide", "BadRequestException");
    const MultipartPart* file = nullptr;
    for (const auto& p : *parts) {
      // The first part named "file" is taken; later ones with the same name are ignored.
      if (p.name == "file" && !file) file = &p;
    }
    if (!file) return errorResponse(400, "Fichier manquant", "BadRequestException");
    if (file->data.size() > kMaxUploadBytes) return errorResponse(413, "Fichier trop volumineux", "PayloadTooLarge");
    // The caller's name is kept as a description only; storage is by the generated id.
    std::string shownName = std::filesystem::path(file->fileName).filename().string();
    if (shownName.size() > 200) shownName.resize(200);
    std::string id = entities::newId();
    Value doc = Value::object();
    doc["Id"] = id;
    doc["Name"] = shownName;
    doc["FileName"] = shownName;
    doc["ContentType"] = safeContentType(file->contentType);
    doc["FileSize"] = static_cast<double>(file->data.size());
    doc["StorageKey"] = id;
    doc["ScanStatus"] = 0;
    doc["CreatedAt"] = nullptr;
    // The content and the record belong to one transaction. When the record is refused, the method
    // returns before the commit, so no content is committed without its description.
    Transaction tx(*db_);
    auto st = db_->prepare("INSERT INTO devserver_files (Id, Content) VALUES (?, ?)");
    st->bind(1, id);
    st->bindBlob(2, file->data);
    st->step();
    if (auto s = store_->insert(*docs, doc); !s) return errorResponse(400, s.error().message, "BadRequestException");
    tx.commit();
    // insert() is given no log, so the creation is recorded by hand. It is published after the
    // commit, so a client that reacts by fetching finds the document.
    ChangeLog changes;
    changes.created(docs->modelName, doc);
    publish(changes, who, request);
    Value answer = Value::object();
    answer["documentId"] = id;
    return json(200, answer);
  }
  if (segs.size() == 3 && iequals(segs[1], "download") && m == "GET") {
    // The record is read under the caller's rights, and the content alone is not enough: without a
    // visible record the answer is 404.
    auto doc = store_->get(*docs, segs[2], who);
    auto st = db_->prepare("SELECT Content FROM devserver_files WHERE Id = ?");
    st->bind(1, segs[2]);
    if (!doc || !st->step()) return errorResponse(404, "Fichier introuvable", "NotFound");
    HttpResponse r;
    r.status = 200;
    r.body = st->getBlob(0);
    // The stored type goes through safeContentType again on its way out instead of being sent as
    // the record holds it.
    r.setHeader("Content-Type", safeContentType((*doc).value("ContentType", std::string())));
    // The file is offered for saving under its id, so the uploaded name does not enter the header.
    // With nosniff the browser keeps to the declared type.
    r.setHeader("Content-Disposition", "attachment; filename=\"" + segs[2] + "\"");
    r.setHeader("X-Content-Type-Options", "nosniff");
    return r;
  }
  if (segs.size() == 3 && iequals(segs[1], "delete") && (m == "DELETE" || m == "POST")) {
    // The deletion below runs as plain SQL by id, so this read under the caller's rights is what
    // limits it to documents the caller can reach.
    auto doc = store_->get(*docs, segs[2], who);
    if (!doc) return errorResponse(404, "Fichier introuvable", "NotFound");
    Transaction tx(*db_);
    auto st = db_->prepare("DELETE FROM devserver_files WHERE Id = ?");
    st->bind(1, segs[2]);
    st->step();
    auto del = db_->prepare("DELETE FROM \"e_document\" WHERE \"Id\" = ?");
    del->bind(1, segs[2]);
    del->step();
    tx.commit();
    // The rows were removed without going through the store's remove(), so the deletion is
    // recorded by hand for the other connections.
    ChangeLog changes;
    changes.deleted(docs->modelName, segs[2]);
    publish(changes, who, request);
    return jsonResponse(200, R"({"IsSuccess":true})");
  }
  return errorResponse(404, "Ressource introuvable", "NotFound");
}

}  // namespace vorlane::devserver
