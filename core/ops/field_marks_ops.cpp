// What a field control shows as "modified": the fields of a cached record that differ from
// its pre-change copy (the copy taken at its first local change). A record without a copy
// (not edited since it was loaded or last saved) has none.
//
// And what it shows as changed by another user meanwhile: the other user's value of a field
// that the user changed here too, kept aside until the user keeps theirs or takes it.
#include "core_runtime_access.hpp"
#include "vorlane/save/save.hpp"
#include "vorlane/store/entity_store.hpp"

namespace vorlane::api {
namespace field_marks_ops {
namespace {

std::optional<std::string> optionalId(const Json& args, std::size_t index) {
  const Json& value = optionalArg(args, index);
  if (value.is_null()) return std::nullopt;
  if (!value.is_string()) throw ArgumentError{"argument " + std::to_string(index + 1) + " must be an id"};
  return value.get<std::string>();
}

Json conflictValue(const store::FieldConflict& conflict) {
  Json out = Json{{"field", conflict.field}, {"value", conflict.theirs}, {"at", conflict.author.atMs}};
  out["by"] = conflict.author.by.empty() ? Json(nullptr) : Json(conflict.author.by);
  return out;
}

// The modified records of the aggregate (endpoint, id?) that hold conflicts.
template <typename Each>
void eachConflicted(Session& s, const std::string& endpoint, const std::optional<std::string>& id, Each each) {
  store::StoreRegistry& stores = coreRuntime(s).stores();
  bool any = false;
  for (const auto& [name, store] : stores.stores()) any = any || store->hasConflicts();
  if (!any) return;
  for (const auto& change : save::collectTreeChanges(stores, endpoint, id)) {
    if (change.kind != "modified") continue;
    store::EntityStore* store = stores.getStoreByName(change.storeName);
    if (store && !store->conflictsOf(change.id).empty()) each(*store, change.id);
  }
}

const OpRegistrar registrar{
    {"getModifiedFields", "(store: string, id: string) => string[]",
     [](Session& s, const Json& args) -> Result<Json> {
       const store::EntityStore& store = storeArg(s, args, 0);
       const std::string id = stringArg(args, 1);
       Json out = Json::array();
       store::RecordPtr current = store.getById(id);
       store::RecordPtr original = store.data().originalItems.find(id);
       if (!current || !original || !current->is_object() || !original->is_object()) return out;
       for (auto it = current->begin(); it != current->end(); ++it)
         if (!store::sameFieldValue(member(*original, it.key()), it.value())) out.push_back(it.key());
       for (auto it = original->begin(); it != original->end(); ++it)
         if (!hasMember(*current, it.key()) && !isMissing(it.value())) out.push_back(it.key());
       return out;
     }},
    // [] → whether any store holds conflicts.
    {"hasFieldConflicts", "() => boolean",
     [](Session& s, const Json&) -> Result<Json> {
       for (const auto& [name, store] : coreRuntime(s).stores().stores())
         if (store->hasConflicts()) return Json(true);
       return Json(false);
     }},
    // [endpoint, id] → [{field, value, by, at}]: value is the other user's, by their id (null
    // when unknown), at when it arrived (UTC milliseconds).
    {"getFieldConflicts", "(store: string, id: string) => FieldConflict[]",
     [](Session& s, const Json& args) -> Result<Json> {
       const store::EntityStore& store = storeArg(s, args, 0);
       Json out = Json::array();
       for (const auto& conflict : store.conflictsOf(stringArg(args, 1))) out.push_back(conflictValue(conflict));
       return out;
     }},
    // [endpoint, id?] → [{store, id, field, value, by, at}] over the pending records of the aggregate.
    {"collectTreeConflicts", "(store: string, id?: string | null) => TreeConflict[]",
     [](Session& s, const Json& args) -> Result<Json> {
       const std::string endpoint = storeArg(s, args, 0).endpoint();
       Json out = Json::array();
       eachConflicted(s, endpoint, optionalId(args, 1), [&](store::EntityStore& store, const std::string& id) {
         for (const auto& conflict : store.conflictsOf(id)) {
           Json entry = conflictValue(conflict);
           entry["store"] = store.endpoint();
           entry["id"] = id;
           out.push_back(std::move(entry));
         }
       });
       return out;
     }},
    // [endpoint, id?, "mine" | "theirs"] → null: every conflict of the aggregate settled so.
    {"resolveTreeConflicts", "(store: string, id: string | null, choice: 'mine' | 'theirs') => null",
     [](Session& s, const Json& args) -> Result<Json> {
       const std::string endpoint = storeArg(s, args, 0).endpoint();
       const std::string choice = stringArg(args, 2);
       if (choice != "mine" && choice != "theirs") throw ArgumentError{"argument 3 must be \"mine\" or \"theirs\""};
       s.core->beginRootChange();
       std::vector<std::pair<store::EntityStore*, std::string>> records;
       eachConflicted(s, endpoint, optionalId(args, 1),
                      [&](store::EntityStore& store, const std::string& id) { records.emplace_back(&store, id); });
       for (auto& [store, id] : records) {
         Status settled = choice == "mine" ? store->keepOwnValues(id) : store->takeOtherValues(id);
         if (!settled.ok()) return settled.error();
       }
       return Json(nullptr);
     }},
};

}  // namespace
}  // namespace field_marks_ops
}  // namespace vorlane::api
