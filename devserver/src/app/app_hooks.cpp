// The test hooks under /api/_devserver/: for tests that asked for them, from this machine.
#include "app/app.hpp"

#include <set>

#include "app/app_routes.hpp"

namespace vorlane::devserver {

namespace {

using routes::json;

// The event names that the "auth-event" hook may send; others are answered with 400.
const std::set<std::string>& authHubEvents() {
  static const std::set<std::string> s = {"ForceDisconnect", "ConnectionError", "ReceiveMessage", "UserConnected",
                                          "UserDisconnected"};
  return s;
}

// The event names that the "maintenance" hook may send to the live-data hub.
const std::set<std::string>& maintenanceEvents() {
  static const std::set<std::string> s = {"DatabaseUpdateStarted", "DatabaseUpdateProgress", "DatabaseUpdateCompleted",
                                          "DatabaseUpdateFailed", "ScheduledUpdateWarning", "DatabaseBackupStarted",
                                          "DatabaseBackupCompleted", "DatabaseRestoreStarted", "DatabaseRestoreCompleted"};
  return s;
}

}  // namespace

// Runs one hook, chosen by name, with its parameters in a JSON object. A caller who fails any of
// the three conditions gets the same 404 as for an unknown hook, before the method or body is
// looked at.
HttpResponse App::hookRoute(const HttpRequest& request, const Principal& who, const std::string& hook) {
  // Hooks exist only for tests that asked for them, from this machine, with the command-line token.
  if (!options_.testHooks || !isLoopbackAddress(request.remoteAddress) || who.userId != kDevAdminUserId) {
    return errorResponse(404, "Ressource introuvable", "NotFound");
  }
  if (request.method != "POST") return errorResponse(405, "Méthode non autorisée", "MethodNotAllowed");
  // An empty body counts as {}, so hooks whose parameters are all optional can be called without
  // one.
  auto parsed = parseJson(request.body.empty() ? std::string("{}") : request.body);
  if (!parsed || !parsed->is_object()) return errorResponse(400, "JSON invalide", "JsonException");
  const Value& b = *parsed;
  // Gives an empty string for a key that is absent or not a string, so the hooks below treat both
  // as not given.
  auto str = [&](const char* k) { return b.contains(k) && b[k].is_string() ? b[k].get<std::string>() : std::string(); };
  const std::string userId = str("userId");
  // An empty userId matches every client, so the hub hooks reach all users unless one is named.
  auto ofUser = [userId](const HubClient& c) { return userId.empty() || c.who.userId == userId; };

  if (hook == "act-as") {
    // A change batch as another user, from no hub connection of the caller's.
    auto as = auth_->principalOf(userId);
    if (!as) return errorResponse(404, "Utilisateur introuvable", "NotFound");
    // Builds a request with a single path segment, which entityRoute takes as a batch write on
    // that entity, under the other user's rights. The method defaults to POST and the body to an
    // empty list.
    HttpRequest change;
    change.method = str("method").empty() ? "POST" : str("method");
    change.body = toJsonText(b.contains("body") ? b["body"] : Value::array());
    // With a connection id the change counts as sent from that connection, which publish then
    // leaves out; without one there is no sender to skip.
    if (!str("connectionId").empty()) change.headers.emplace_back("X-SignalR-ConnectionId", str("connectionId"));
    return entityRoute(change, *as, {str("entity")});
  }
  if (hook == "route-outcome") {
    // {route: "contract/<id>/bill", status, ErrorCode}; a status of 0 or none lets the route answer again.
    const std::string route = str("route");
    // The key must be spelled as entityRoute joins its segments, without /api/ and with no leading
    // slash.
    if (route.empty()) return errorResponse(400, "route est requis", "BadRequestException");
    // A status that is missing or not an integer becomes 0, which removes the outcome. With 409,
    // the route answers 409 until it is removed or replaced; 600 is refused.
    const int status = b.contains("status") && b["status"].is_number_integer() ? b["status"].get<int>() : 0;
    if (status == 0) routeOutcomes_.erase(route);
    else if (status < 100 || status > 599) return errorResponse(400, "Statut invalide", "BadRequestException");
    else routeOutcomes_[route] = {status, str("ErrorCode")};
    return json(200, Value{{"routes", routeOutcomes_.size()}});
  }
  if (hook == "travel-matrix") {
    // {nullTargets: [indexes], delayMs}: what the routing matrix answers from now on.
    travelMatrix_ = {};
    // The switches were just reset, so a call with {} clears both. Entries that are not integers,
    // or are negative, are skipped without an error.
    if (b.contains("nullTargets") && b["nullTargets"].is_array())
      for (const auto& i : b["nullTargets"])
        if (i.is_number_integer() && i.get<long long>() >= 0) travelMatrix_.nullTargets.insert(i.get<std::size_t>());
    // Held between 0 and 10000: 15000 becomes 10000 and -5 becomes 0.
    if (b.contains("delayMs") && b["delayMs"].is_number_integer())
      travelMatrix_.delayMs = std::max(0, std::min(10000, b["delayMs"].get<int>()));
    return json(200, Value{{"nullTargets", travelMatrix_.nullTargets.size()}, {"delayMs", travelMatrix_.delayMs}});
  }
  if (hook == "auth-event") {
    // Without an event name, ForceDisconnect is sent.
    std::string event = str("event").empty() ? "ForceDisconnect" : str("event");
    if (!authHubEvents().count(event)) return errorResponse(400, "Événement inconnu", "BadRequestException");
    Value args = b.contains("arguments") && b["arguments"].is_array() ? b["arguments"] : Value::array();
    return json(200, Value{{"sent", authHub_.invoke(ofUser, event, args)}});
  }
  if (hook == "maintenance") {
    std::string event = str("event");
    // There is no default here: a missing event is an empty string, which is not in the set and
    // gets 400.
    if (!maintenanceEvents().count(event)) return errorResponse(400, "Événement inconnu", "BadRequestException");
    const std::string customer = str("customerId");
    // One argument of any JSON type, wrapped in a list for the call; when absent, the clients
    // receive a single null. The "auth-event" hook takes the whole list instead.
    Value arg = b.contains("argument") ? b["argument"] : Value(nullptr);
    size_t n = liveHub_.invoke([&](const HubClient& c) { return customer.empty() || c.who.customerId == customer; }, event,
                               Value::array({arg}));
    return json(200, Value{{"sent", n}});
  }
  if (hook == "drop") {
    const std::string hubName = str("hub");
    const std::string connectionId = str("connectionId");
    // userId and connectionId narrow the choice together: when both are given, a client must match
    // both.
    auto which = [&](const HubClient& c) { return ofUser(c) && (connectionId.empty() || c.connectionId == connectionId); };
    size_t n = 0;
    // Without a hub name both hubs are searched and their counts added. A name that is neither
    // hub's drops nothing and answers 0.
    if (hubName.empty() || hubName == authHub_.name()) n += authHub_.drop(which);
    if (hubName.empty() || hubName == liveHub_.name()) n += liveHub_.drop(which);
    return json(200, Value{{"dropped", n}});
  }
  if (hook == "expire-token") {
    bool expired = false;
    // A token takes precedence over userId. It is sought among the fixed tokens first, then handed
    // to the authentication service.
    if (const std::string token = str("token"); !token.empty()) {
      if (auto it = tokens_.find(token); it != tokens_.end()) {
        // The present moment is enough, as principalOfToken refuses an expiry equal to now. The
        // entry stays in the map, so the next request is told that the token has expired.
        it->second.expiresAt = std::chrono::system_clock::now();
        expired = true;
      } else {
        expired = auth_->expireToken(token);
      }
    } else if (!userId.empty()) {
      // By user, the request goes to the authentication service alone; fixed tokens of that user
      // keep their expiry.
      expired = auth_->expireTokensOfUser(userId);
    }
    return json(200, Value{{"expired", expired}});
  }
  return errorResponse(404, "Ressource introuvable", "NotFound");
}

}  // namespace vorlane::devserver
