// Operations on the entity stores: loading records as the server sends them, the local
// edits (each one a root change whose transactions and events can be read afterwards) and
// reading the stores' state. A store operation takes the store's endpoint first.
#include "core_runtime_access.hpp"

namespace vorlane::api {
namespace {

Json ids(const store::IdSet& set) {
  Json out = Json::array();
  for (const auto& id : set) out.push_back(id);
  return out;
}

std::vector<std::string> idList(const Json& value, std::size_t index) {
  std::vector<std::string> out;
  if (value.is_string()) {
    out.push_back(value.get<std::string>());
    return out;
  }
  if (!value.is_array()) throw ArgumentError{"argument " + std::to_string(index + 1) + " must be an id or a list of ids"};
  for (const auto& id : value) {
    if (!id.is_string()) throw ArgumentError{"argument " + std::to_string(index + 1) + " must hold ids"};
    out.push_back(id.get<std::string>());
  }
  return out;
}

std::vector<Record> recordList(const Json& value, std::size_t index) {
  if (!value.is_array()) throw ArgumentError{"argument " + std::to_string(index + 1) + " must be a list of records"};
  std::vector<Record> out;
  for (const auto& record : value) {
    if (!record.is_object()) throw ArgumentError{"argument " + std::to_string(index + 1) + " must hold records"};
    out.push_back(record);
  }
  return out;
}

Result<Json> answer(const Status& status) {
  if (!status) return status.error();
  return Json(nullptr);
}

// Starts a root change: what it does replaces what the previous one did.
store::EntityStore& changeArg(Session& s, const Json& args) {
  store::EntityStore& store = storeArg(s, args, 0);
  s.core->beginRootChange();
  return store;
}

const OpRegistrar registrar{
    {"loadRecords",
     [](Session& s, const Json& args) -> Result<Json> {
       return answer(storeArg(s, args, 0).loadRecords(recordList(arg(args, 1), 1)));
     }},
    {"createItemLocally",
     [](Session& s, const Json& args) -> Result<Json> {
       store::EntityStore& store = changeArg(s, args);
       const Json& record = arg(args, 1);
       if (!record.is_object()) throw ArgumentError{"argument 2 must be a record"};
       auto id = store.createItemLocally(record, nullptr, optionsArg(args, 2));
       if (!id) return id.error();
       return Json(*id);
     }},
    {"createItemsLocally",
     [](Session& s, const Json& args) -> Result<Json> {
       store::EntityStore& store = changeArg(s, args);
       auto created = store.createItemsLocally(recordList(arg(args, 1), 1), nullptr, optionsArg(args, 2));
       if (!created) return created.error();
       return Json(*created);
     }},
    {"updateItemLocally",
     [](Session& s, const Json& args) -> Result<Json> {
       store::EntityStore& store = changeArg(s, args);
       const Json& updates = arg(args, 2);
       if (!updates.is_object()) throw ArgumentError{"argument 3 must be a record of updates"};
       return answer(store.updateItemLocally(stringArg(args, 1), updates, nullptr, optionsArg(args, 3)));
     }},
    {"updateItemsLocally",
     [](Session& s, const Json& args) -> Result<Json> {
       store::EntityStore& store = changeArg(s, args);
       const Json& list = arg(args, 1);
       if (!list.is_array()) throw ArgumentError{"argument 2 must be a list of {id, updates}"};
       std::vector<store::ItemUpdate> items;
       for (const auto& entry : list) {
         if (!entry.is_object() || !member(entry, "id").is_string() || !member(entry, "updates").is_object())
           throw ArgumentError{"argument 2 must be a list of {id, updates}"};
         items.push_back({entry["id"].get<std::string>(), entry["updates"]});
       }
       return answer(store.updateItemsLocally(items, nullptr, optionsArg(args, 2)));
     }},
    {"markForDeletion",
     [](Session& s, const Json& args) -> Result<Json> {
       store::EntityStore& store = changeArg(s, args);
       return answer(store.markItemsForDeletion(idList(arg(args, 1), 1), optionsArg(args, 2)));
     }},
    {"unmarkForDeletion",
     [](Session& s, const Json& args) -> Result<Json> {
       store::EntityStore& store = changeArg(s, args);
       return answer(store.unmarkItemsForDeletion(idList(arg(args, 1), 1), optionsArg(args, 2)));
     }},
    {"revertCreate",
     [](Session& s, const Json& args) -> Result<Json> {
       store::EntityStore& store = changeArg(s, args);
       return answer(store.revertCreates(idList(arg(args, 1), 1), optionsArg(args, 2)));
     }},
    {"getById",
     [](Session& s, const Json& args) -> Result<Json> {
       store::RecordPtr record = storeArg(s, args, 0).getById(stringArg(args, 1));
       return record ? Json(*record) : Json(nullptr);
     }},
    {"itemsCache",
     [](Session& s, const Json& args) -> Result<Json> {
       Json out = Json::array();
       for (const auto& entry : storeArg(s, args, 0).data().itemsCache) out.push_back(*entry.record);
       return out;
     }},
    {"originalItems",
     [](Session& s, const Json& args) -> Result<Json> {
       Json out = Json::object();
       for (const auto& entry : storeArg(s, args, 0).data().originalItems) out[entry.id] = *entry.record;
       return out;
     }},
    {"createdItemIds",
     [](Session& s, const Json& args) -> Result<Json> { return ids(storeArg(s, args, 0).data().createdItemIds); }},
    {"modifiedItemIds",
     [](Session& s, const Json& args) -> Result<Json> { return ids(storeArg(s, args, 0).data().modifiedItemIds); }},
    {"deletedItemIds",
     [](Session& s, const Json& args) -> Result<Json> { return ids(storeArg(s, args, 0).data().deletedItemIds); }},
    {"setSignedInUser",
     [](Session& s, const Json& args) -> Result<Json> {
       const Json& id = optionalArg(args, 0);
       if (!id.is_null() && !id.is_string()) throw ArgumentError{"argument 1 must be a user id or null"};
       auto& auth = coreRuntime(s).stores().auth();
       if (id.is_string())
         auth.userId = id.get<std::string>();
       else
         auth.userId.reset();
       return Json(nullptr);
     }},
    {"setIdSeed",
     [](Session& s, const Json& args) -> Result<Json> {
       const double seed = numberArg(args, 0);
       if (!(seed >= 0) || std::floor(seed) != seed) return invalidArgument("setIdSeed: the seed must be a whole number >= 0");
       coreRuntime(s).seedIds(static_cast<std::uint64_t>(seed));
       return Json(nullptr);
     }},
};

}  // namespace
}  // namespace vorlane::api
