// Window snapshots: what a starting detached window takes over from the main window.
#include "vorlane/sync/window_snapshot.hpp"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vorlane::sync {
namespace {

Value idList(const store::IdSet& set) {
  Value out = Value::array();
  for (const auto& id : set) out.push_back(id);
  return out;
}

struct StorePlan {
  store::EntityStore* store = nullptr;
  std::vector<std::pair<std::string, Record>> records;
  std::optional<store::SyncTracking> tracking;
  std::optional<double> total;
};

Result<std::vector<std::string>> readIds(const Value& tracking, std::string_view key, const std::string& name) {
  std::vector<std::string> out;
  const Value* list = findMember(tracking, key);
  if (!list || list->is_null()) return out;
  if (!list->is_array()) return invalidArgument("snapshot tracking of " + name + ": " + std::string(key) + " must be a list of ids");
  for (const Value& id : *list) {
    if (!id.is_string()) return invalidArgument("snapshot tracking of " + name + ": " + std::string(key) + " must be a list of ids");
    out.push_back(id.get<std::string>());
  }
  return out;
}

Result<store::SyncTracking> readTracking(const Value& value, const std::string& name) {
  if (!value.is_object()) return invalidArgument("snapshot tracking of " + name + " must be an object");
  store::SyncTracking tracking;
  auto modified = readIds(value, "modifiedIds", name);
  if (!modified) return modified.error();
  auto created = readIds(value, "createdIds", name);
  if (!created) return created.error();
  auto deleted = readIds(value, "deletedIds", name);
  if (!deleted) return deleted.error();
  tracking.addModified = std::move(*modified);
  tracking.addCreated = std::move(*created);
  tracking.addDeleted = std::move(*deleted);
  if (const Value* originals = findMember(value, "originals"); originals && !originals->is_null()) {
    if (!originals->is_object()) return invalidArgument("snapshot originals of " + name + " must map ids to records");
    for (auto it = originals->begin(); it != originals->end(); ++it) {
      if (!it.value().is_object()) return invalidArgument("snapshot originals of " + name + " must map ids to records");
      tracking.originals.emplace_back(it.key(), it.value());
    }
  }
  return tracking;
}

const Value* objectPart(const Value& snapshot, std::string_view key, Status& status) {
  const Value* part = findMember(snapshot, key);
  if (!part || part->is_null()) return nullptr;
  if (!part->is_object()) status = invalidArgument("snapshot " + std::string(key) + " must be an object");
  return part->is_object() ? part : nullptr;
}

}  // namespace

Value buildWindowSnapshot(const store::StoreRegistry& stores) {
  Value records = Value::object();
  Value tracking = Value::object();
  Value totals = Value::object();
  const auto& made = stores.stores();
  for (const std::string& name : stores.getAllStoreNames()) {
    auto found = made.find(name);
    if (found == made.end()) continue;
    const store::StoreData& data = found->second->data();
    if (!data.itemsCache.empty()) {
      Value byId = Value::object();
      for (const auto& entry : data.itemsCache) byId[entry.id] = *entry.record;
      records[name] = std::move(byId);
    }
    if (data.lastKnownTotalItems) totals[name] = *data.lastKnownTotalItems;
    if (!data.modifiedItemIds.empty() || !data.createdItemIds.empty() || !data.deletedItemIds.empty()) {
      Value originals = Value::object();
      for (const auto& entry : data.originalItems) originals[entry.id] = *entry.record;
      tracking[name] = Value{{"modifiedIds", idList(data.modifiedItemIds)},
                             {"createdIds", idList(data.createdItemIds)},
                             {"deletedIds", idList(data.deletedItemIds)},
                             {"originals", std::move(originals)}};
    }
  }
  Value snapshot = Value::object();
  snapshot["stores"] = std::move(records);
  if (!tracking.empty()) snapshot["tracking"] = std::move(tracking);
  if (!totals.empty()) snapshot["totals"] = std::move(totals);
  return snapshot;
}

Status applyWindowSnapshot(store::StoreRegistry& stores, const Value& snapshot) {
  if (!snapshot.is_object()) return invalidArgument("a snapshot must be an object");
  Status status = okStatus();
  const Value* records = objectPart(snapshot, "stores", status);
  const Value* tracking = objectPart(snapshot, "tracking", status);
  const Value* totals = objectPart(snapshot, "totals", status);
  if (!status) return status;

  // Read everything first, so a malformed part leaves the stores as they were.
  std::vector<StorePlan> plans;
  std::vector<std::pair<store::EntityStore*, std::optional<double>>> knownTotals;
  auto storeOf = [&stores](const std::string& name) {
    return stores.isDeclared(name) ? stores.getStoreByName(name) : nullptr;
  };
  if (totals) {
    for (auto it = totals->begin(); it != totals->end(); ++it) {
      store::EntityStore* target = storeOf(it.key());
      if (!target) continue;
      if (!it.value().is_number() && !it.value().is_null())
        return invalidArgument("snapshot total of " + it.key() + " must be a number");
      knownTotals.emplace_back(target, it.value().is_null() ? std::nullopt : std::optional<double>(it.value().get<double>()));
    }
  }
  if (records) {
    for (auto it = records->begin(); it != records->end(); ++it) {
      store::EntityStore* target = storeOf(it.key());
      if (!target) continue;
      if (!it.value().is_object()) return invalidArgument("snapshot records of " + it.key() + " must map ids to records");
      StorePlan plan;
      plan.store = target;
      plan.records.reserve(it.value().size());
      for (auto record = it.value().begin(); record != it.value().end(); ++record) {
        if (!record.value().is_object())
          return invalidArgument("snapshot records of " + it.key() + " must map ids to records");
        plan.records.emplace_back(record.key(), record.value());
      }
      if (tracking)
        if (const Value* part = findMember(*tracking, it.key())) {
          auto read = readTracking(*part, it.key());
          if (!read) return read.error();
          plan.tracking = std::move(*read);
        }
      plans.push_back(std::move(plan));
    }
  }
  if (tracking) {
    for (auto it = tracking->begin(); it != tracking->end(); ++it) {
      store::EntityStore* target = storeOf(it.key());
      if (!target || (records && hasMember(*records, it.key()))) continue;
      auto read = readTracking(it.value(), it.key());
      if (!read) return read.error();
      StorePlan plan;
      plan.store = target;
      plan.tracking = std::move(*read);
      plans.push_back(std::move(plan));
    }
  }

  for (auto& [target, total] : knownTotals) target->setKnownTotalItems(total);
  const store::SyncTracking none;
  for (const StorePlan& plan : plans) plan.store->syncFromWindow(plan.records, plan.tracking ? *plan.tracking : none);
  return okStatus();
}

}  // namespace vorlane::sync
