// The two hubs' negotiation and WebSocket upgrades.
#include "app/app.hpp"

#include "app/app_routes.hpp"

namespace vorlane::devserver {

namespace {

using routes::json;
using routes::kAuthHubPath;
using routes::kLiveHubPath;
using routes::parseQuery;

}  // namespace

// Guards the two hubs' entrances: negotiate answers the preliminary POST, and acceptWebSocket
// later decides whether the socket itself may join. Both identify the caller by token and hand the
// resulting principal to the hub chosen by object or by path. A refusal becomes an HTTP error
// answer. The id that acceptWebSocket passes on comes from the query, so the hub itself decides
// whether it knows that connection.
HttpResponse App::negotiate(const HttpRequest& request, Hub& hub) {
  if (request.method != "POST") return errorResponse(405, "Méthode non autorisée", "MethodNotAllowed");
  std::string why;
  auto who = authenticate(request, why);
  if (!who) return errorResponse(401, why, "UnauthorizedAccessException");
  auto q = parseQuery(request.query());
  if (&hub == &liveHub_) {
    if (q["userId"].empty() || q["customerId"].empty()) {
      return errorResponse(400, "userId et customerId sont requis", "BadRequestException");
    }
    // A connection listens only for its own user and customer.
    if (q["userId"] != who->userId || (!who->customerId.empty() && q["customerId"] != who->customerId)) {
      return errorResponse(403, "Utilisateur ou client d'un autre jeton", "ForbiddenException");
    }
    // A principal without a customer of its own takes the one asked for, so the live hub is handed
    // a principal that names one.
    if (who->customerId.empty()) who->customerId = q["customerId"];
  } else if (q["platform"] != "0" && q["platform"] != "1") {
    return errorResponse(400, "Plateforme inconnue", "BadRequestException");
  }
  return json(200, hub.negotiate(*who));
}

std::optional<WebSocketCallbacks> App::acceptWebSocket(const HttpRequest& request, const std::shared_ptr<WebSocketChannel>& channel,
                                                       HttpResponse& refusal) {
  const std::string path = request.path();
  // An exact path match picks the hub; a trailing slash is enough to get the 404.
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
  std::string token = q["access_token"];
  // The query token wins over the header. A size above 7 means that at least one character follows
  // "Bearer ".
  if (const std::string* auth = request.header("Authorization"); token.empty() && auth && auth->size() > 7 &&
                                                                  iequals(auth->substr(0, 7), "Bearer ")) {
    token = auth->substr(7);
  }
  std::string why;
  // Held to the end, so the token lookup and the hub's accept happen under one lock.
  std::lock_guard<std::mutex> lock(mutex_);
  auto who = principalOfToken(token, why);
  if (!who) {
    refusal = errorResponse(401, why, "UnauthorizedAccessException");
    return std::nullopt;
  }
  auto callbacks = hub->accept(q["id"], *who, channel, why);
  if (!callbacks) refusal = errorResponse(404, why, "NotFound");
  return callbacks;
}

}  // namespace vorlane::devserver
