// The entity resources (pages, batches, props, counts), the command routes of the action files,
// and the tools page's tools.
#include "app/app.hpp"

#include <set>

#include "app/app_routes.hpp"
#include "actions/appointment_actions.hpp"
#include "actions/billing_actions.hpp"
#include "store/catalog.hpp"
#include "actions/client_actions.hpp"
#include "figures/client_balances.hpp"
#include "actions/collective_actions.hpp"
#include "actions/quotation_actions.hpp"
#include "mail/quotation_mail.hpp"
#include "actions/stock_actions.hpp"
#include "figures/stock_levels.hpp"
#include "tools/tools.hpp"
#include "geo/travel_matrix.hpp"

namespace vorlane::devserver {

namespace {

using routes::json;
using routes::parseQuery;

}  // namespace

HttpResponse App::entityRoute(const HttpRequest& request, const Principal& who, const std::vector<std::string>& segs) {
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
    ChangeLog changes;
    if (auto answer = quotationMailRoute(*store_, request, who, segs, changes, *outbox_)) {
      publish(changes, who, request, true);
      return std::move(*answer);
    }
    // The action files' commands, tried in this order. A command's invoices and receipts move
    // their clients' figures, as a save's do.
    for (auto* actionRoute : {clientActionRoute, collectiveContractActionRoute, quotationActionRoute, stockActionRoute,
                              appointmentActionRoute, billingActionRoute}) {
      if (auto answer = actionRoute(*store_, request, who, segs, changes)) {
        refreshClientFiguresAfter(*db_, changes);
        moveStockAfter(*store_, who, changes);
        // The sender learns what the command made (a reception's movements, an invoice) as the others do.
        publish(changes, who, request, true);
        return std::move(*answer);
      }
    }
    if (auto answer = travelMatrixRoute(request, segs, travelMatrix_)) return std::move(*answer);
  }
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
    if (!who.admin && isAdminOnlyWrite(e->registryName))
      return errorResponse(403, "Réservé aux administrateurs", "ForbiddenException");
    auto b = body();
    if (!b) return errorResponse(400, b.error().message, "JsonException");
    if (!b->is_array()) return errorResponse(400, "Le corps doit être une liste", "BadRequestException");
    if (!who.admin && touchesCompanyAccounts(*store_, *e, *b, who))
      return errorResponse(403, "Réservé aux administrateurs", "ForbiddenException");
    ChangeLog changes;
    // The clients of invoices and receipts about to be deleted, known before they go.
    const std::set<std::string> deletedFor = m == "DELETE" ? clientsOfStored(*db_, *e, *b) : std::set<std::string>{};
    // The movements about to be deleted give their stock back, the purchases what they awaited.
    const std::vector<Value> movementsGone = m == "DELETE" ? stockRecordsOfStored(*store_, *e, *b, who) : std::vector<Value>{};
    Value answer = m == "POST" ? store_->create(*e, *b, who, changes)
                   : m == "PATCH" ? store_->change(*e, *b, who, changes)
                                  : store_->remove(*e, *b, who, changes);
    // The figures the server keeps on the clients of the saved or deleted invoices and receipts.
    refreshClientFiguresAfter(*db_, changes);
    if (!deletedFor.empty()) refreshClientFigures(*db_, deletedFor, changes);
    moveStockAfter(*store_, who, changes, movementsGone);
    publish(changes, who, request);
    return json(200, answer);
  }
  if (segs.size() == 2 && iequals(segs[1], "fetch")) {
    if (m != "POST") return errorResponse(405, "Méthode non autorisée", "MethodNotAllowed");
    auto b = body();
    if (!b) return errorResponse(400, b.error().message, "JsonException");
    auto answer = store_->fetch(*e, *b, who);
    if (!answer) return errorResponse(400, answer.error().message, "BadRequestException");
    return jsonResponse(200, std::move(answer).value());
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

// A tool of the tools page: administrators only, whatever the tool.
HttpResponse App::toolRoute(const HttpRequest& request, const Principal& who, const std::string& tool) {
  if (request.method != "POST") return errorResponse(405, "Méthode non autorisée", "MethodNotAllowed");
  if (!who.admin) return errorResponse(403, "Réservé aux administrateurs", "ForbiddenException");
  ChangeLog changes;
  auto answer = runTool(tool, request.body, *db_, *store_, who, changes);
  if (!answer) return errorResponse(501, "Opération non disponible sur ce serveur", "NotImplementedException");
  publish(changes, who, request);  // nothing when the tool was refused or failed
  return std::move(*answer);
}

}  // namespace vorlane::devserver
