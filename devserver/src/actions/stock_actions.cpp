/*
 * Answers three POST commands on stock: marking reservations as prepared, receiving a supplier
 * order and copying one. stockActionRoute picks the handler from the path segments and loads the
 * order first when the path names one. A handler reads its records under the caller's Principal,
 * builds patches or new records in memory, then hands them to the store as lists, together with
 * the ChangeLog shared with the caller. Request checks come before the first write, so a refused
 * request leaves the data as it was. A copied order must be written before its lines, which need
 * its new id.
 */
#include "actions/stock_actions.hpp"

#include <algorithm>
#include <ctime>
#include <map>

#include "store/clock.hpp"
#include "actions/action_support.hpp"
#include "store/catalog.hpp"
#include "vorlane/calc/money.hpp"
#include "vorlane/filters/filter.hpp"
#include "vorlane/model/value.hpp"
#include "vorlane/rules/stock.hpp"

namespace vorlane::devserver {
namespace {

using actions::reply;
using actions::refuse;
using actions::entity;
using actions::text;
using actions::number;
using actions::flag;

// An empty id becomes JSON null, so an optional link is written as no link rather than as an empty
// string.
Value refOrNull(const Value& record, const char* name) {
  const std::string id = text(record, name);
  return id.empty() ? Value(nullptr) : Value(id);
}

// An empty request body counts as {}, so a command then stops at its first missing field and not
// at the JSON. A list or a bare value gives nullopt, which the handlers answer with 400.
std::optional<Value> body(const HttpRequest& request) {
  auto parsed = parseJson(request.body.empty() ? std::string("{}") : request.body);
  if (!parsed || !parsed->is_object()) return std::nullopt;
  return *parsed;
}

// The records a filter tree selects, through the same checked query as POST <entity>/fetch:
// every name is checked against the schema and every value is bound.
Result<std::vector<Value>> selectRecords(EntityStore& store, const char* route, const Value& filters, const Principal& who) {
  // A single page of up to 100000 rows stands for the whole selection; no second page is asked
  // for.
  auto page = store.fetch(entity(route), Value{{"Filters", filters}, {"PageSize", 100000}}, who);
  if (!page) return page.error();
  return actions::recordsOf(page);
}

// A refused query and a query without matches both give an empty list, so the caller cannot tell
// them apart.
std::vector<Value> where(EntityStore& store, const char* route, const char* key, const std::string& id, const Principal& who) {
  auto rows = selectRecords(store, route, filters::flatAnd({filters::rule(key, id)}), who);
  return rows ? *rows : std::vector<Value>{};
}

std::string todayIso() { return clockStamp("%Y-%m-%d"); }

// Marks the reservations to prepare among the movements chosen, by their ids or by the list's
// filter tree; both are read within the reservations-to-prepare scope, so that a selection
// holding other movements marks only those still to prepare.
HttpResponse markReservationsPrepared(EntityStore& store, const HttpRequest& request, const Principal& who,
                                      ChangeLog& changes) {
  auto b = body(request);
  if (!b) return refuse(400, "Corps invalide", "BadRequest");
  Value tree;
  // When both members are sent, movementIds wins and filterTree is not read.
  if (b->contains("movementIds")) {
    const Value& ids = (*b)["movementIds"];
    if (!ids.is_array()) return refuse(400, "movementIds doit être une liste d'identifiants", "BadRequest");
    std::vector<Value> values;
    for (const Value& id : ids) {
      // One empty id, non-text id or id holding a comma refuses the whole list; bad entries are
      // not skipped.
      if (!id.is_string() || id.get<std::string>().empty() || id.get<std::string>().find(',') != std::string::npos)
        return refuse(400, "movementIds doit être une liste d'identifiants", "BadRequest");
      values.push_back(id);
    }
    // An empty list ends here with zero marked, so ruleIn, whose result is dereferenced without a
    // test, is given at least one id.
    if (values.empty()) return reply(200, Value{{"markedCount", 0}});
    tree = filters::flatAnd({*filters::ruleIn("Id", values)});
  } else if (b->contains("filterTree")) {
    tree = (*b)["filterTree"];
    // A null tree is accepted and handed to reservationsToPrepareScope just as an object is; other
    // kinds of value are refused.
    if (!tree.is_null() && !tree.is_object()) return refuse(400, "filterTree doit être un arbre de filtres", "BadRequest");
  } else {
    return refuse(400, "movementIds ou filterTree est requis", "BadRequest");
  }
  auto rows = selectRecords(store, "movement", rules::reservationsToPrepareScope(tree), who);
  // The selection comes from the client, so a failed query is answered as a bad request with the
  // query's own message.
  if (!rows) return refuse(400, rows.error().message, "InvalidFilter");
  Value patches = Value::array();
  for (const Value& m : *rows) patches.push_back(Value{{"Id", m["Id"]}, {"PreparedReservation", true}});
  if (!patches.empty()) store.change(entity("movement"), patches, who, changes);
  // The count is of the movements found within the scope, not of the ids sent: five ids of which
  // three are still to prepare give 3.
  return reply(200, Value{{"markedCount", patches.size()}});
}

// The movement type a reception records: the first purchase type that is not a reservation,
// else the first entry type.
std::string receptionMovementType(EntityStore& store, const Principal& who) {
  auto types = selectRecords(store, "movementtype", filters::emptyFilterGroup(), who);
  if (!types) return {};
  // Direction is the outer loop, so an "A" type anywhere in the list wins over an "E" type that
  // stands before it. The Reserved test applies to both directions: with E, A reserved, A in that
  // order, the third is taken.
  for (const char* direction : {"A", "E"})
    for (const Value& t : *types)
      if (text(t, "Direction") == direction && !flag(t, "Reserved")) return text(t, "Id");
  // Without a usable type the id is empty, and receive() then writes a null MovementTypeId instead
  // of refusing the delivery.
  return {};
}

// Entry movements for what was received, each line's delivered and remaining quantities, its
// settlement, then the order's Closed and Partial marks. Every line is checked before
// anything is written: only purchases of this order, received quantities of at least 0.
HttpResponse receive(EntityStore& store, const HttpRequest& request, const Principal& who, const Value& order,
                     ChangeLog& changes) {
  auto b = body(request);
  if (!b) return refuse(400, "Corps invalide", "BadRequest");
  const std::string noteNumber = text(*b, "deliveryNoteNumber");
  const std::string date = text(*b, "deliveryDate");
  if (noteNumber.empty()) return refuse(400, "Le numéro de BL est requis", "DeliveryNoteNumberRequired");
  if (date.empty()) return refuse(400, "La date de livraison est requise", "DeliveryDateRequired");
  if (!b->contains("lines") || !(*b)["lines"].is_array()) return refuse(400, "lines est requis", "BadRequest");
  // The body's fields are checked before the order's state, so a missing date on an unfinished
  // order answers 400, not 409.
  if (!flag(order, "Finished")) return refuse(409, "La commande n'est pas terminée", "SupplierOrderNotFinished");
  const std::string orderId = text(order, "Id");
  // Holds all the lines of the order by id, not just those delivered now. It first proves that a
  // received line belongs to the order, and at the end it decides whether the whole order is
  // closed.
  std::map<std::string, Value> purchases;
  for (const Value& p : where(store, "purchase", "SupplierOrderId", orderId, who)) purchases[text(p, "Id")] = p;

  // One checked line: the purchase as stored before this delivery, the quantity received now, and
  // whether the client asks to settle it whatever still remains.
  struct Line {
    Value purchase;
    double received;
    bool clear;
  };
  std::vector<Line> lines;
  for (const Value& l : (*b)["lines"]) {
    const std::string id = text(l, "purchaseId");
    auto it = purchases.find(id);
    if (it == purchases.end()) return refuse(400, "Ligne étrangère à la commande : " + id, "PurchaseNotInOrder");
    // Zero is accepted, which lets a line be settled through "clear" without any goods coming in.
    if (!l.contains("receivedQuantity") || !l["receivedQuantity"].is_number() || l["receivedQuantity"].get<double>() < 0)
      return refuse(400, "Quantité reçue invalide", "InvalidReceivedQuantity");
    const double received = l["receivedQuantity"].get<double>();
    // More than the line still awaits is taken only once the user has confirmed it.
    const Value& purchase = it->second;
    // A stored RemainingArticles takes precedence; without one, the awaited quantity is Amount
    // less Delivered, floored at 0. With Amount 10 and Delivered 4, the line awaits 6, and
    // receiving 7 needs overReceiptConfirmed.
    const double awaited = purchase.contains("RemainingArticles") && purchase["RemainingArticles"].is_number()
                               ? purchase["RemainingArticles"].get<double>()
                               : std::max(0.0, number(purchase, "Amount") - number(purchase, "Delivered"));
    if (received > awaited && !flag(l, "overReceiptConfirmed"))
      return refuse(409, "Quantité reçue supérieure à la quantité attendue, à confirmer", "OverReceiptNotConfirmed");
    lines.push_back({it->second, received, flag(l, "clear")});
  }
  const std::string type = receptionMovementType(store, who);
  Value movements = Value::array();
  Value updates = Value::array();
  for (Line& line : lines) {
    Value& p = line.purchase;
    // A line received at 0 makes no entry movement, but its purchase is still updated below.
    if (line.received > 0) {
      const double price = number(p, "Price");
      // Supplier, depot and agency come from the line and fall back to the order's when the line
      // has none; the other links come from the line alone. The amount is the received quantity
      // times the line's price, so 3 at 2.50 gives 7.50.
      movements.push_back(Value{
          {"Date", date}, {"ArticleId", refOrNull(p, "ArticleId")}, {"MovementTypeId", type.empty() ? Value(nullptr) : Value(type)},
          {"Quantity", line.received}, {"Price", price}, {"Amount", calc::roundMoney(line.received * price)},
          {"SupplierOrderId", orderId}, {"PurchaseId", text(p, "Id")},
          {"ArticleSupplierId", text(p, "ArticleSupplierId").empty() ? refOrNull(order, "ArticleSupplierId") : refOrNull(p, "ArticleSupplierId")},
          {"DepotId", text(p, "DepotId").empty() ? refOrNull(order, "DepotId") : refOrNull(p, "DepotId")},
          {"AgencyId", text(p, "AgencyId").empty() ? refOrNull(order, "AgencyId") : refOrNull(p, "AgencyId")},
          {"AnalyticId", refOrNull(p, "AnalyticId")}, {"SiteClientId", refOrNull(p, "SiteClientId")},
          {"ConstructionSiteId", refOrNull(p, "ConstructionSiteId")}, {"AppointmentId", refOrNull(p, "AppointmentId")},
          {"QuotationId", refOrNull(p, "QuotationId")}, {"Label", text(p, "Label")},
          {"Designation", text(p, "Designation").empty() ? text(p, "Label") : text(p, "Designation")},
          {"SupplierDeliveryNoteReference", noteNumber}, {"Reserved", false}});
    }
    // With Amount 10, Delivered 4 and 3 received, delivered becomes 7 and remaining 3. With 8
    // received after confirmation, delivered becomes 12, remaining stops at 0 and the line counts
    // as settled.
    const double delivered = number(p, "Delivered") + line.received;
    const double remaining = std::max(0.0, number(p, "Amount") - delivered);
    // Once a line is settled it stays so, since the stored Cleared mark is carried over.
    const bool cleared = line.clear || remaining <= 0 || flag(p, "Cleared");
    p["Delivered"] = delivered;
    p["RemainingArticles"] = remaining;
    p["Cleared"] = cleared;
    updates.push_back(Value{{"Id", text(p, "Id")}, {"Delivered", delivered},
                            {"DeliveredArticles", number(p, "DeliveredArticles") + line.received},
                            {"RemainingArticles", remaining}, {"Cleared", cleared}});
    // The updated purchase goes back into the map so that the order's marks below take this
    // delivery into account without reading the store again.
    purchases[text(p, "Id")] = p;
  }
  if (!movements.empty()) store.create(entity("movement"), movements, who, changes);
  if (!updates.empty()) store.change(entity("purchase"), updates, who, changes);
  // Closed needs at least one line and every line done. Partial means that something was delivered
  // while the order is not closed: of two lines of 10, one complete and one untouched give Closed
  // false and Partial true.
  bool closed = !purchases.empty(), partial = false;
  for (const auto& [id, p] : purchases) {
    // A settled line is done even when short, and a line with Amount 0 is done with nothing
    // delivered.
    const bool done = flag(p, "Cleared") || number(p, "Amount") - number(p, "Delivered") <= 0;
    closed = closed && done;
    partial = partial || number(p, "Delivered") > 0;
  }
  // The marks are recomputed even when the request's list of lines is empty, in which case this is
  // the one write made.
  store.change(entity("supplierorder"), Value::array({Value{{"Id", orderId}, {"Closed", closed}, {"Partial", !closed && partial}}}),
               who, changes);
  return reply(200, Value{{"movementCount", movements.size()}, {"deliveryNoteNumber", noteNumber}});
}

// A copy of the order and its lines, as a new order still to send: nothing received, not
// finished, dated today.
HttpResponse duplicateOrder(EntityStore& store, const Principal& who, const Value& order, ChangeLog& changes) {
  const std::string today = todayIso();
  Value copy = order;
  // Without its Id the copy is a new record, whose id is read back from the answer below. Dropping
  // the archive fields keeps the copy of an archived order from starting out archived.
  for (const char* f : {"Id", "ArchivedAt", "ArchivedBy", "CreatorUserId"}) copy.erase(f);
  copy["SupplierOrderNumber"] = text(order, "SupplierOrderNumber") + " (copie)";
  copy["Date"] = today;
  copy["DeliveryDate"] = today;
  copy["CreationDate"] = today;
  for (const char* f : {"Finished", "Closed", "Partial", "SentToSupplier"}) copy[f] = false;
  Value answer = store.create(entity("supplierorder"), Value::array({copy}), who, changes);
  std::string newId;
  if (answer.is_object() && answer.contains("CreatedModels") && !answer["CreatedModels"].empty())
    newId = text(answer["CreatedModels"][0], "Id");
  // Without the new id the lines could not be attached to the copy, so none are written.
  if (newId.empty()) return refuse(500, "Copie non enregistrée", "DuplicateFailed");
  Value lines = Value::array();
  // Each purchase is taken by value, so the edits below shape the copy and leave the original line
  // alone.
  for (Value p : where(store, "purchase", "SupplierOrderId", text(order, "Id"), who)) {
    for (const char* f : {"Id", "ArchivedAt", "ArchivedBy"}) p.erase(f);
    p["SupplierOrderId"] = newId;
    p["Date"] = today;
    p["Delivered"] = 0;
    p["DeliveredArticles"] = 0;
    // The whole quantity is awaited again: a line of 10 with 4 already delivered is copied with 10
    // remaining.
    p["RemainingArticles"] = number(p, "Amount");
    p["Cleared"] = false;
    lines.push_back(p);
  }
  if (!lines.empty()) store.create(entity("purchase"), lines, who, changes);
  return reply(200, Value{{"supplierOrderId", newId}});
}

}  // namespace

std::optional<HttpResponse> stockActionRoute(EntityStore& store, const HttpRequest& request, const Principal& who,
                                             const std::vector<std::string>& segs, ChangeLog& changes) {
  // nullopt tells the caller to go on to the next group of routes, so nothing may be written
  // before a route has matched.
  if (request.method != "POST" || segs.empty()) return std::nullopt;
  if (segs.size() == 2 && iequals(segs[0], "movement") && iequals(segs[1], "mark-reservations-prepared"))
    return markReservationsPrepared(store, request, who, changes);
  if (segs.size() != 3 || !iequals(segs[0], "supplierOrder")) return std::nullopt;
  const bool receiving = iequals(segs[2], "receive");
  if (!receiving && !iequals(segs[2], "duplicate")) return std::nullopt;
  // The order is read under the caller's rights before the body is looked at, so an unknown id
  // answers 404 whatever was sent.
  auto order = store.get(entity("supplierorder"), segs[1], who);
  if (!order) return refuse(404, "Commande fournisseur introuvable", "NotFound");
  return receiving ? receive(store, request, who, *order, changes) : duplicateOrder(store, who, *order, changes);
}

}  // namespace vorlane::devserver
