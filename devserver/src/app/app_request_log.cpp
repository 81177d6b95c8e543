// The request log that tests read: secrets redacted, the bearer never written.
#include "app/app.hpp"

#include "vorlane/params/catalogue.hpp"

namespace vorlane::devserver {

namespace {

// Secret members never reach the log, whatever entity the body is for.
void redact(Value& v, int depth = 0) {
  if (depth > 16) return;
  if (v.is_object()) {
    bool maskedParameter = false;
    // An entity with a "Name" that the catalogue marks as masked has its "Value" member hidden
    // too.
    if (auto n = v.find("Name"); n != v.end() && n->is_string()) {
      const auto* p = params::findParameter(n->get<std::string>());
      maskedParameter = p && p->masked;
    }
    for (auto& [k, x] : v.items()) {
      // Lower case makes "Password" and "newPassword" match alike.
      std::string lk = toLower(k);
      if (lk.find("password") != std::string::npos || lk == "secret" || lk == "token" ||
          (maskedParameter && k == "Value")) {
        // The whole member is replaced, even when it is an object or an array, so there is nothing
        // left to descend into.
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

std::vector<LoggedRequest> App::requestLog() const {
  std::lock_guard<std::mutex> lock(logMutex_);
  // Returns a copy, which the caller can read after the lock is released.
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
  // Just these three headers are copied as they came; Authorization gets a fixed text below,
  // showing that it was sent but not its content.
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
        // Text that cannot be parsed cannot be redacted, so only its size is logged.
        entry.body = "<unreadable JSON, " + std::to_string(request.body.size()) + " bytes>";
      }
    } else {
      entry.body = "<" + std::to_string(request.body.size()) + " bytes>";
    }
  }
  // Taken only once the entry is complete, so parsing and redacting a large body holds up no other
  // request's logging.
  std::lock_guard<std::mutex> lock(logMutex_);
  log_.push_back(std::move(entry));
  // Each call adds one entry, so removing one keeps the latest 10000.
  if (log_.size() > 10000) log_.pop_front();
}

}  // namespace vorlane::devserver
