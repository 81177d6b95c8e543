/*
 * Keeps the stock quantities in step with the stock movements that a batch creates or deletes. A
 * deleted movement can no longer be read, so movementsOfStored has to run before the deletion and
 * its result be handed to moveStockAfter once the batch is done. That function takes from the
 * change log what really happened and passes each movement to a Mover, with sign 1 for a creation
 * and -1 for a deletion. The Mover turns it into changes of vehicle, depot and article rows,
 * logged in the same change log.
 */
#include "stock_levels.hpp"

#include <cmath>
#include <map>
#include <set>
#include <string>

#include "action_support.hpp"
#include "catalog.hpp"
#include "vorlane/filters/filter.hpp"

namespace vorlane::devserver {
namespace stock_levels {

using actions::entity;
using actions::flag;
using actions::number;
using actions::stringOf;

// Rows that match all the keys together. No page, unreadable JSON and no match all give an empty
// vector, so a caller can't tell them apart.
std::vector<Value> fetchWhere(EntityStore& store, const char* route, const std::vector<std::pair<const char*, std::string>>& keys,
                              const Principal& who) {
  std::vector<filters::FilterNode> rules;
  for (const auto& [key, value] : keys) rules.push_back(filters::rule(key, value));
  auto page = store.fetch(entity(route), Value{{"Filters", filters::flatAnd(std::move(rules))}, {"PageSize", 100000}}, who);
  std::vector<Value> out;
  if (!page) return out;
  auto parsed = parseJson(*page);
  if (parsed && parsed->is_object() && parsed->contains("Data") && (*parsed)["Data"].is_array())
    for (const Value& r : (*parsed)["Data"]) out.push_back(r);
  return out;
}

// Quantities are counted to the thousandth, as the page shows them.
double rounded(double q) { return std::round(q * 1000) / 1000; }

// Holds references only, so it must not outlive the store, the principal or the change log it was
// given.
class Mover {
 public:
  Mover(EntityStore& store, const Principal& who, ChangeLog& changes) : store_(store), who_(who), changes_(changes) {}

  // The change is sign * direction * quantity: creating an entry of 5 gives 1 * 1 * 5 = 5, and
  // deleting an exit of 5 gives -1 * -1 * 5 = 5, which puts the goods back.
  void move(const Value& movement, double sign) {
    const std::string article = stringOf(movement, "ArticleId");
    const double quantity = number(movement, "Quantity");
    if (article.empty() || quantity == 0) return;
    const double direction = directionOf(stringOf(movement, "MovementTypeId"));
    if (direction == 0) return;
    const double q = sign * direction * quantity;
    const bool reserved = flag(movement, "Reserved");
    const std::string vehicle = stringOf(movement, "VehicleId"), depot = stringOf(movement, "DepotId");
    // A vehicle goes before a depot: when both are set, only the vehicle's row and the article's
    // vehicle total move. A reserved movement skips this branch and its vehicle is ignored.
    if (!vehicle.empty() && !reserved) {
      add("vehicleStock", {{"ArticleId", article}, {"VehicleId", vehicle}}, "Available", q);
      add("article", {{"Id", article}}, "AvailableInVehicle", q, false);
      return;
    }
    const char* field = reserved ? "Reserved" : "Available";
    if (!depot.empty()) add("articleDepot", {{"ArticleId", article}, {"DepotId", depot}}, field, q);
    // The article's own total follows even when the movement names no depot.
    add("article", {{"Id", article}}, field, q, false);
  }

 private:
  // +1 for an entry or a purchase, -1 for an exit, 0 for a type unknown or of another direction.
  double directionOf(const std::string& type) {
    if (type.empty()) return 0;
    auto it = directions_.find(type);
    // Each type is looked up once per Mover; an unknown one is remembered too, as 0.
    if (it == directions_.end()) {
      auto t = store_.get(entity("movementType"), type, who_);
      const std::string d = t ? stringOf(*t, "Direction") : std::string();
      it = directions_.emplace(type, d == "S" ? -1.0 : d == "E" || d == "A" ? 1.0 : 0.0).first;
    }
    return it->second;
  }

  // Adds `q` to `field` of the row the keys name; a missing stock row is made, a missing
  // article is left alone.
  void add(const char* route, const std::vector<std::pair<const char*, std::string>>& keys, const char* field, double q,
           bool makeMissing = true) {
    const EntityInfo& e = entity(route);
    // The row is read afresh for each movement, because the value written below is the new total
    // and not a difference.
    auto rows = fetchWhere(store_, route, keys, who_);
    if (rows.empty() && !makeMissing) return;
    Value row = rows.empty() ? Value::object() : rows.front();
    const double value = rounded(number(row, field) + q);
    Value patch = Value::object();
    if (rows.empty()) {
      for (const auto& [key, v] : keys) patch[key] = v;
      patch[field] = value;
      Value answer = store_.create(e, Value::array({patch}), who_, changes_);
      // Without an id the creation gave no row, so no quantity is reported.
      patch["Id"] = actions::createdId(answer);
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

// Items may be plain id strings or objects with "Id" or "id". Those without an id, or not found in
// the store, are skipped.
std::vector<Value> movementsOfStored(EntityStore& store, const EntityInfo& e, const Value& body, const Principal& who) {
  std::vector<Value> out;
  if (e.registryName != "movement" || !body.is_array()) return out;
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
  std::vector<Value> created;
  std::set<std::string> gone;
  // The movements are copied out before the Mover runs, since it adds to this same log. The empty
  // modifiedBy doesn't matter here, as only the lists are read.
  for (const Value& event : changes.events(""))
    if (event["modelType"] == movement) {
      for (const Value& record : event["created"]) created.push_back(record);
      for (const Value& id : event["deleted"])
        if (id.is_string()) gone.insert(id.get<std::string>());
    }
  if (created.empty() && gone.empty()) return;
  stock_levels::Mover mover(store, who, changes);
  for (const Value& m : created) mover.move(m, 1);
  // Only what was deleted indeed: a refused deletion moves nothing.
  for (const Value& m : deleted)
    if (gone.contains(actions::stringOf(m, "Id"))) mover.move(m, -1);
}

}  // namespace vorlane::devserver
