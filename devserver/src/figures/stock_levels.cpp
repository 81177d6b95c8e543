/*
 * Keeps two kinds of stock figure in two different ways. Available and reserved quantities are
 * moved by signed differences, one per movement created or deleted, so passing the same change log
 * twice would count its movements twice. In-order quantities are summed again from the stored
 * purchases, so repeating that does no harm. The change log tells what happened, a Mover applies
 * it and writes its own changes to the same log, and records about to be deleted have to be read
 * beforehand, because undoing a movement needs its quantity, type and place.
 */
#include "figures/stock_levels.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "actions/action_support.hpp"
#include "store/catalog.hpp"
#include "vorlane/filters/filter.hpp"

namespace vorlane::devserver {
namespace stock_levels {

using actions::entity;
using actions::flag;
using actions::number;
using actions::stringOf;

// A row must match all the keys given. The rows come as a single page of at most 100000.
std::vector<Value> fetchWhere(EntityStore& store, const char* route, const std::vector<std::pair<const char*, std::string>>& keys,
                              const Principal& who) {
  std::vector<filters::FilterNode> rules;
  for (const auto& [key, value] : keys) rules.push_back(filters::rule(key, value));
  return actions::recordsOf(store.fetch(entity(route), Value{{"Filters", filters::flatAnd(std::move(rules))}, {"PageSize", 100000}}, who));
}

// Quantities are counted to the thousandth, as the page shows them.
double rounded(double q) { return std::round(q * 1000) / 1000; }

// Lives for one pass over a change log. It holds references, so the store, principal and log must
// outlive it, and it remembers the direction of each movement type it has met.
class Mover {
 public:
  Mover(EntityStore& store, const Principal& who, ChangeLog& changes) : store_(store), who_(who), changes_(changes) {}

  // `sign` is 1 for a movement created and -1 for one deleted. An exit of 3 adds -3 when created,
  // and its deletion adds 1 * 3 back, since both signs are negative.
  void move(const Value& movement, double sign) {
    const std::string article = stringOf(movement, "ArticleId");
    const double quantity = number(movement, "Quantity");
    if (article.empty() || quantity == 0) return;
    const double direction = directionOf(stringOf(movement, "MovementTypeId"));
    if (direction == 0) return;
    const double q = sign * direction * quantity;
    const bool reserved = flag(movement, "Reserved");
    const std::string vehicle = stringOf(movement, "VehicleId"), depot = stringOf(movement, "DepotId");
    // Stock in a vehicle is kept apart from depot stock: the return leaves the depot and the
    // article's Available alone even if the movement also names a depot. A reserved movement goes
    // on below, whatever its vehicle.
    if (!vehicle.empty() && !reserved) {
      add("vehicleStock", {{"ArticleId", article}, {"VehicleId", vehicle}}, "Available", q);
      add("article", {{"Id", article}}, "AvailableInVehicle", q, false);
      return;
    }
    const char* field = reserved ? "Reserved" : "Available";
    // Without a depot only the article's total moves.
    if (!depot.empty()) add("articleDepot", {{"ArticleId", article}, {"DepotId", depot}}, field, q);
    add("article", {{"Id", article}}, field, q, false);
  }

  // What the article's purchases still await (not settled, on no order or an order not
  // settled), over all depots and per depot: its `InOrder` figures.
  void awaited(const std::string& article) {
    double overall = 0;
    std::map<std::string, double> perDepot;
    std::map<std::string, bool> settled;
    for (const Value& p : fetchWhere(store_, "purchase", {{"ArticleId", article}}, who_)) {
      if (flag(p, "Cleared")) continue;
      const std::string order = stringOf(p, "SupplierOrderId");
      if (!order.empty()) {
        // Each order is read once however many purchases it holds. An order that cannot be found
        // counts as not settled, so its purchases are still awaited.
        auto it = settled.find(order);
        if (it == settled.end()) {
          auto o = store_.get(entity("supplierOrder"), order, who_);
          it = settled.emplace(order, o && flag(*o, "Closed")).first;
        }
        if (it->second) continue;
      }
      // A purchase of 10 with 4 delivered leaves 6. One of 5 with 7 delivered leaves 0, not -2, so
      // a surplus does not hide what other purchases await.
      const double left = std::max(0.0, number(p, "Amount") - number(p, "Delivered"));
      overall += left;
      // A purchase without a depot counts in the total only, so the depots may add up to less than
      // the article's figure.
      if (const std::string depot = stringOf(p, "DepotId"); !depot.empty()) perDepot[depot] += left;
    }
    set("article", Value{{"Id", article}}, "InOrder", rounded(overall));
    // Goes over the depot rows that exist, not over the sums: a depot that awaits nothing any more
    // is set back to 0, and no row is made for a depot that has none.
    for (const Value& row : fetchWhere(store_, "articleDepot", {{"ArticleId", article}}, who_)) {
      auto it = perDepot.find(stringOf(row, "DepotId"));
      set("articleDepot", row, "InOrder", it == perDepot.end() ? 0.0 : rounded(it->second));
    }
  }

 private:
  // Writes `value` into `field` of the stored row when it differs.
  void set(const char* route, const Value& row, const char* field, double value) {
    const EntityInfo& e = entity(route);
    // A row with a single field is taken as just an id and read from the store; a fuller one is
    // used as it is, which saves a read.
    std::optional<Value> stored = row.size() > 1 ? std::optional<Value>(row) : store_.get(e, stringOf(row, "Id"), who_);
    // An unchanged figure is neither written nor logged.
    if (!stored || number(*stored, field) == value) return;
    Value patch{{"Id", (*stored)["Id"]}, {field, value}};
    store_.change(e, Value::array({patch}), who_, changes_);
    changes_.serverGiven(e.modelName, std::move(patch));
  }

  // +1 for an entry or a purchase, -1 for an exit, 0 for a type unknown or of another direction.
  double directionOf(const std::string& type) {
    if (type.empty()) return 0;
    auto it = directions_.find(type);
    if (it == directions_.end()) {
      auto t = store_.get(entity("movementType"), type, who_);
      const std::string d = t ? stringOf(*t, "Direction") : std::string();
      // A type that is not found is remembered as 0 too, so it is looked up once.
      it = directions_.emplace(type, d == "S" ? -1.0 : d == "E" || d == "A" ? 1.0 : 0.0).first;
    }
    return it->second;
  }

  // Adds `q` to `field` of the row the keys name; a missing stock row is made, a missing
  // article is left alone.
  void add(const char* route, const std::vector<std::pair<const char*, std::string>>& keys, const char* field, double q,
           bool makeMissing = true) {
    const EntityInfo& e = entity(route);
    auto rows = fetchWhere(store_, route, keys, who_);
    if (rows.empty() && !makeMissing) return;
    Value row = rows.empty() ? Value::object() : rows.front();
    // Rounding after each addition keeps binary noise from building up over many movements.
    const double value = rounded(number(row, field) + q);
    Value patch = Value::object();
    if (rows.empty()) {
      // The new row takes the keys it was searched by, so the next movement for the same place
      // finds it instead of making another.
      for (const auto& [key, v] : keys) patch[key] = v;
      patch[field] = value;
      Value answer = store_.create(e, Value::array({patch}), who_, changes_);
      patch["Id"] = actions::createdId(answer);
      // No id means that no row was made, so there is no figure to report.
      if (patch["Id"].get<std::string>().empty()) return;
    } else {
      patch = Value{{"Id", row["Id"]}, {field, value}};
      store_.change(e, Value::array({patch}), who_, changes_);
    }
    changes_.serverGiven(e.modelName, Value{{"Id", patch["Id"]}, {field, value}});
  }

  EntityStore& store_;
  const Principal& who_;
  ChangeLog& changes_;
  std::map<std::string, double> directions_;
};

}  // namespace stock_levels

// Returns whole records, not ids, because they are needed once the rows are gone. Ids that the
// store does not find are left out.
std::vector<Value> stockRecordsOfStored(EntityStore& store, const EntityInfo& e, const Value& body, const Principal& who) {
  std::vector<Value> out;
  if ((e.registryName != "movement" && e.registryName != "purchase") || !body.is_array()) return out;
  for (const Value& item : body) {
    std::string id = item.is_string() ? item.get<std::string>() : actions::stringOf(item, "Id");
    if (id.empty()) id = actions::stringOf(item, "id");
    if (id.empty()) continue;
    if (auto stored = store.get(e, id, who)) out.push_back(std::move(*stored));
  }
  return out;
}

void moveStockAfter(EntityStore& store, const Principal& who, ChangeLog& changes, const std::vector<Value>& deleted) {
  const std::string& movement = actions::entity("movement").modelName;
  const std::string& purchase = actions::entity("purchase").modelName;
  const std::string& order = actions::entity("supplierOrder").modelName;
  std::vector<Value> created;
  std::set<std::string> gone, awaited;
  for (const Value& event : changes.events("")) {
    const Value& type = event["modelType"];
    if (type == movement) {
      // Movements are only collected here; moving stock writes to the log that this loop is
      // reading.
      for (const Value& record : event["created"]) created.push_back(record);
      for (const Value& id : event["deleted"])
        if (id.is_string()) gone.insert(id.get<std::string>());
    } else if (type == purchase) {
      for (const Value& record : event["created"]) awaited.insert(actions::stringOf(record, "ArticleId"));
      // An update holds the changed fields only, so the article is read from the stored purchase.
      for (const Value& partial : event["updated"])
        if (auto p = store.get(actions::entity("purchase"), actions::stringOf(partial, "Id"), who)) awaited.insert(actions::stringOf(*p, "ArticleId"));
    } else if (type == order) {
      // An order settled or reopened: what its lines still await.
      for (const Value& partial : event["updated"])
        for (const Value& p : stock_levels::fetchWhere(store, "purchase", {{"SupplierOrderId", actions::stringOf(partial, "Id")}}, who))
          awaited.insert(actions::stringOf(p, "ArticleId"));
    }
  }
  // Both kinds of deleted record arrive in one list, and a purchase is told by having an article
  // but no movement type. If its deletion was refused, the sum is simply made again with it
  // included.
  for (const Value& r : deleted)
    if (r.contains("ArticleId") && !r.contains("MovementTypeId")) awaited.insert(actions::stringOf(r, "ArticleId"));
  // Records without an article leave an empty key, which names nothing to bring up to date.
  awaited.erase("");
  if (created.empty() && gone.empty() && awaited.empty()) return;
  stock_levels::Mover mover(store, who, changes);
  for (const Value& m : created) mover.move(m, 1);
  // Only what was deleted indeed: a refused deletion moves nothing.
  for (const Value& m : deleted)
    if (gone.contains(actions::stringOf(m, "Id"))) mover.move(m, -1);
  // The set holds an article once, however many of its purchases or orders changed.
  for (const std::string& article : awaited) mover.awaited(article);
}

}  // namespace vorlane::devserver
