// Request handling of the devserver: CORS, bearer check, routing, errors, request log.
#include "app.hpp"

#include <filesystem>
#include <iostream>
#include <set>

#include "catalog.hpp"
#include "files.hpp"
#include "vorlane/entities/id.hpp"
#include "vorlane/params/catalogue.hpp"

namespace vorlane::devserver {

HttpResponse errorResponse(int status, const std::string& message, const std::string& type) {
  Value v = Value::object();
  v["Message"] = message;
  v["ExceptionType"] = type;
  return jsonResponse(status, toJsonText(v));
}

namespace {

HttpResponse json(int status, const Value& v) { return jsonResponse(status, toJsonText(v)); }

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
    start = amp + 1;
  }
  return out;
}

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
    bool maskedParameter = false;
    if (auto n = v.find("Name"); n != v.end() && n->is_string()) {
      const auto* p = params::findParameter(n->get<std::string>());
      maskedParameter = p && p->masked;
    }
    for (auto& [k, x] : v.items()) {
      std::string lk = toLower(k);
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

App::App(Options options) : options_(std::move(options)) {
  if (options_.dbPath != ":memory:") {
    std::filesystem::path parent = std::filesystem::path(options_.dbPath).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent);
  }
  db_ = std::make_unique<Database>(options_.dbPath);
  db_->exec("CREATE TABLE IF NOT EXISTS devserver_files (Id TEXT PRIMARY KEY NOT NULL, Content BLOB NOT NULL)");
  store_ = std::make_unique<EntityStore>(*db_);
  store_->createTables();
  if (options_.staticDir) static_ = std::make_unique<StaticFiles>(*options_.staticDir);
  if (options_.token) {
    Principal admin{kDevAdminUserId, "admin", true};
    addToken(*options_.token, admin);
  }
}

App::~App() = default;

void App::addToken(const std::string& token, Principal user, std::optional<std::chrono::system_clock::time_point> expiresAt) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (const EntityInfo* users = catalog().byRoute("user"); users && !user.userId.empty()) {
    Value record = Value::object();
    record["Id"] = user.userId;
    record["GroupId"] = user.admin ? 1 : 2;
    record["Username"] = user.username;
    record["Email"] = user.username + "@vorlane.local";
    record["LastLoginAt"] = nullptr;
    record["IsConnected"] = true;
    (void)store_->insert(*users, record);
  }
  tokens_[token] = TokenInfo{std::move(user), expiresAt};
}

std::optional<Principal> App::authenticate(const HttpRequest& request, std::string& why) const {
  const std::string* auth = request.header("Authorization");
  if (!auth || auth->size() < 8 || !iequals(auth->substr(0, 7), "Bearer ")) {
    why = "Jeton d'authentification manquant";
    return std::nullopt;
  }
  std::string token = auth->substr(7);
  auto it = tokens_.find(token);
  if (it == tokens_.end()) {
    why = "Jeton d'authentification invalide";
    return std::nullopt;
  }
  if (it->second.expiresAt && *it->second.expiresAt <= std::chrono::system_clock::now()) {
    why = "Jeton d'authentification expiré";
    return std::nullopt;
  }
  return it->second.user;
}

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
  for (const char* h : {"Content-Type", "Origin", "X-SignalR-ConnectionId"}) {
    if (const std::string* v = request.header(h)) entry.headers[h] = *v;
  }
  if (request.header("Authorization")) entry.headers["Authorization"] = "Bearer ***";
  const std::string* type = request.header("Content-Type");
  if (!request.body.empty()) {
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
  std::lock_guard<std::mutex> lock(logMutex_);
  log_.push_back(std::move(entry));
  if (log_.size() > 10000) log_.pop_front();
}

void App::publish(const ChangeLog& changes, const Principal& who, const HttpRequest& request) {
  if (changes.empty()) return;
  const std::string* conn = request.header("X-SignalR-ConnectionId");
  for (auto& ev : changes.events(who.userId)) bus_.publish(ModelChangedEvent{std::move(ev), conn ? *conn : std::string()});
}

HttpResponse App::handle(const HttpRequest& request) {
  std::string path = request.path();
  const std::string* origin = request.header("Origin");
  bool originAllowed = origin && std::find(options_.origins.begin(), options_.origins.end(), *origin) != options_.origins.end();
  auto withCors = [&](HttpResponse r) {
    if (originAllowed) {
      r.setHeader("Access-Control-Allow-Origin", *origin);
      r.setHeader("Access-Control-Allow-Credentials", "true");
      r.setHeader("Access-Control-Expose-Headers", "Content-Disposition");
    }
    r.setHeader("Vary", "Origin");
    return r;
  };

  if (request.method == "OPTIONS" && request.header("Access-Control-Request-Method")) {
    if (!originAllowed) return textResponse(403, "Origin not allowed");
    HttpResponse r;
    r.status = 204;
    r.setHeader("Access-Control-Allow-Methods", "GET, POST, PUT, PATCH, DELETE, OPTIONS");
    std::string allowed;
    if (const std::string* asked = request.header("Access-Control-Request-Headers")) {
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
  bool api = path.rfind("/api/", 0) == 0 || path == "/api" || path.rfind("/hubs/", 0) == 0;
  if (!api) {
    if (static_) return static_->serve(request);
    return errorResponse(404, "Not found", "NotFound");
  }

  HttpResponse response;
  {
    std::string why;
    std::lock_guard<std::mutex> lock(mutex_);
    auto who = authenticate(request, why);
    if (!who) {
      response = errorResponse(401, why, "UnauthorizedAccessException");
    } else {
      try {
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
          auto u = users ? store_->get(*users, decoded[2], *who) : std::nullopt;
          response = u ? json(200, *u) : errorResponse(404, "Utilisateur introuvable", "NotFound");
        } else if (decoded.size() == 2 && decoded[0] == "_devserver" && decoded[1] == "requests") {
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
        } else {
          response = entityRoute(request, *who, decoded);
        }
      } catch (const DbError& e) {
        std::cerr << "vorlane-devserver: database error on " << request.method << " " << path << ": " << e.what() << "\n";
        response = errorResponse(500, "Erreur de la base de données", "DatabaseException");
      }
    }
  }
  if (path.rfind("/api/_devserver/", 0) != 0) log(request, path, response.status);
  return withCors(std::move(response));
}

HttpResponse App::entityRoute(const HttpRequest& request, const Principal& who, const std::vector<std::string>& segs) {
  const EntityInfo* e = catalog().byRoute(segs[0]);
  const std::string& m = request.method;
  auto notImplemented = [] { return errorResponse(501, "Opération non disponible sur ce serveur", "NotImplementedException"); };
  if (!e) return m == "POST" ? notImplemented() : errorResponse(404, "Ressource introuvable", "NotFound");

  auto body = [&]() -> Result<Value> {
    auto parsed = parseJson(request.body);
    if (!parsed) return invalidArgument("JSON invalide");
    return parsed;
  };
  if (segs.size() == 1) {
    if (m != "POST" && m != "PATCH" && m != "DELETE") return errorResponse(405, "Méthode non autorisée", "MethodNotAllowed");
    auto b = body();
    if (!b) return errorResponse(400, b.error().message, "JsonException");
    if (!b->is_array()) return errorResponse(400, "Le corps doit être une liste", "BadRequestException");
    ChangeLog changes;
    Value answer = m == "POST" ? store_->create(*e, *b, who, changes)
                   : m == "PATCH" ? store_->change(*e, *b, who, changes)
                                  : store_->remove(*e, *b, who, changes);
    publish(changes, who, request);
    return json(200, answer);
  }
  if (segs.size() == 2 && iequals(segs[1], "fetch")) {
    if (m != "POST") return errorResponse(405, "Méthode non autorisée", "MethodNotAllowed");
    auto b = body();
    if (!b) return errorResponse(400, b.error().message, "JsonException");
    auto answer = store_->fetch(*e, *b, who);
    if (!answer) return errorResponse(400, answer.error().message, "BadRequestException");
    return json(200, *answer);
  }
  if (segs.size() == 2 && iequals(segs[1], "props") && m == "GET") return json(200, store_->props(*e));
  if (segs.size() == 3 && iequals(segs[1], "countfield") && m == "GET") {
    auto q = parseQuery(request.query());
    auto answer = store_->countField(*e, segs[2], q["count"], q["orderBy"], who);
    if (!answer) return errorResponse(400, answer.error().message, "BadRequestException");
    return json(200, *answer);
  }
  if (m == "POST") return notImplemented();
  return errorResponse(404, "Ressource introuvable", "NotFound");
}

HttpResponse App::filesRoute(const HttpRequest& request, const Principal& who, const std::vector<std::string>& segs) {
  const EntityInfo* docs = catalog().byRoute("document");
  if (!docs) return errorResponse(501, "Documents non disponibles", "NotImplementedException");
  const std::string& m = request.method;
  if (segs.size() == 2 && iequals(segs[1], "upload") && m == "POST") {
    if (request.body.size() > kMaxUploadBytes) return errorResponse(413, "Fichier trop volumineux", "PayloadTooLarge");
    const std::string* type = request.header("Content-Type");
    auto parts = parseMultipart(type ? *type : std::string(), request.body);
    if (!parts) return errorResponse(400, "Formulaire multipart invalide", "BadRequestException");
    const MultipartPart* file = nullptr;
    for (const auto& p : *parts) {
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
    Transaction tx(*db_);
    auto st = db_->prepare("INSERT INTO devserver_files (Id, Content) VALUES (?, ?)");
    st->bind(1, id);
    st->bindBlob(2, file->data);
    st->step();
    if (auto s = store_->insert(*docs, doc); !s) return errorResponse(400, s.error().message, "BadRequestException");
    tx.commit();
    ChangeLog changes;
    changes.created(docs->modelName, doc);
    publish(changes, who, request);
    Value answer = Value::object();
    answer["documentId"] = id;
    return json(200, answer);
  }
  if (segs.size() == 3 && iequals(segs[1], "download") && m == "GET") {
    auto doc = store_->get(*docs, segs[2], who);
    auto st = db_->prepare("SELECT Content FROM devserver_files WHERE Id = ?");
    st->bind(1, segs[2]);
    if (!doc || !st->step()) return errorResponse(404, "Fichier introuvable", "NotFound");
    HttpResponse r;
    r.status = 200;
    r.body = st->getBlob(0);
    r.setHeader("Content-Type", safeContentType((*doc).value("ContentType", std::string())));
    r.setHeader("Content-Disposition", "attachment; filename=\"" + segs[2] + "\"");
    r.setHeader("X-Content-Type-Options", "nosniff");
    return r;
  }
  if (segs.size() == 3 && iequals(segs[1], "delete") && (m == "DELETE" || m == "POST")) {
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
    ChangeLog changes;
    changes.deleted(docs->modelName, segs[2]);
    publish(changes, who, request);
    return jsonResponse(200, R"({"IsSuccess":true})");
  }
  return errorResponse(404, "Ressource introuvable", "NotFound");
}

}  // namespace vorlane::devserver
