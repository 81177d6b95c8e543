// Lock resolution on records of the session's stores: the access of a field or an action of
// one record, of an action over a selection, and of every cell of a table page. A store
// operation takes the endpoint first; an item is a record or the id of a cached record.
// Options: surfaceReadOnly, surfaceReasonKey, right (0 None, 1 ReadOnly, 2 Modify),
// collectionsLoaded, root {endpoint, id}, isNew (by default: the record is in the store's
// created set).
#include <algorithm>
#include "core_runtime_access.hpp"
#include "vorlane/locks/messages.hpp"
#include "vorlane/locks/resolve.hpp"

namespace vorlane::api {
namespace locks_ops {
namespace {

struct Query {
  locks::MaeContext ctx;
  locks::AccessSurface surface;
  std::string surfaceReasonKey;
  std::optional<bool> isNew;
};

Query queryArg(Session& s, const Json& args, std::size_t index) {
  Query q;
  q.ctx = locks::storeContext(coreRuntime(s).stores());
  const Json& options = optionalArg(args, index);
  if (options.is_null()) return q;
  const std::string where = "argument " + std::to_string(index + 1);
  if (!options.is_object()) throw ArgumentError{where + " must be an options object"};
  const auto flag = [&](const char* name) -> std::optional<bool> {
    const Value& v = member(options, name);
    if (isMissing(v)) return std::nullopt;
    if (!v.is_boolean()) throw ArgumentError{where + ": " + name + " must be a boolean"};
    return v.get<bool>();
  };
  q.surface.readOnly = flag("surfaceReadOnly").value_or(false);
  q.ctx.collectionsLoaded = flag("collectionsLoaded").value_or(false);
  q.isNew = flag("isNew");
  if (const Value& reason = member(options, "surfaceReasonKey"); !isMissing(reason)) {
    if (!reason.is_string()) throw ArgumentError{where + ": surfaceReasonKey must be a text"};
    q.surfaceReasonKey = reason.get<std::string>();
  }
  if (const Value& right = member(options, "right"); !isMissing(right)) {
    const auto level = numberOf(right);
    if (!level || (*level != 0 && *level != 1 && *level != 2))
      throw ArgumentError{where + ": right must be 0 (None), 1 (ReadOnly) or 2 (Modify)"};
    q.surface.right = static_cast<AccessLevel>(static_cast<int>(*level));
  }
  if (const Value& root = member(options, "root"); !isMissing(root)) {
    if (!root.is_object() || !member(root, "endpoint").is_string() || !member(root, "id").is_string())
      throw ArgumentError{where + ": root must be {endpoint, id}"};
    q.ctx.root = locks::MaeRoot{root["endpoint"].get<std::string>(), root["id"].get<std::string>()};
  }
  return q;
}

// A record given inline, or the cached record of that id.
struct Item {
  Record record;
  bool created = false;
};

Item itemArg(const store::EntityStore& store, const Json& value, const std::string& where) {
  Item out;
  if (value.is_string()) {
    store::RecordPtr cached = store.getById(value.get<std::string>());
    if (!cached) throw ArgumentError{where + ": no cached " + store.endpoint() + " record " + value.get<std::string>()};
    out.record = *cached;
  } else if (value.is_object()) {
    out.record = value;
  } else {
    throw ArgumentError{where + " must be a record or the id of a cached record"};
  }
  if (const auto id = textOf(member(out.record, "Id"))) out.created = store.isItemCreated(*id);
  return out;
}

Json resultJson(const locks::AccessResult& r) {
  Json out = Json::object();
  out["level"] = static_cast<int>(r.level);
  if (!r.reasonKey.empty()) {
    out["reasonKey"] = std::string(r.reasonKey);
    if (auto text = locks::translateAccessReason(r.reasonKey)) out["text"] = *text;
  }
  if (!r.lockId.empty()) out["lockId"] = std::string(r.lockId);
  return out;
}

template <typename Resolve>
Result<Json> resolveOne(Session& s, const Json& args, Resolve resolve) {
  store::EntityStore& store = storeArg(s, args, 0);
  Item item = itemArg(store, arg(args, 1), "argument 2");
  const std::string name = stringArg(args, 2);
  Query q = queryArg(s, args, 3);
  q.ctx.isNew = q.isNew.value_or(item.created);
  q.surface.reasonKey = q.surfaceReasonKey;
  return resultJson(resolve(store.endpoint(), name, &item.record, &q.ctx, q.surface));
}

const OpRegistrar registrar{
    {"resolveFieldAccess", "(store: string, item: RecordOrId, field: string, options?: LockOptions | null) => AccessResult",
     [](Session& s, const Json& args) -> Result<Json> {
       return resolveOne(s, args, [](auto&&... a) { return locks::resolveFieldAccess(a...); });
     }},
    {"resolveActionAccess", "(store: string, item: RecordOrId, action: string, options?: LockOptions | null) => AccessResult",
     [](Session& s, const Json& args) -> Result<Json> {
       return resolveOne(s, args, [](auto&&... a) { return locks::resolveActionAccess(a...); });
     }},
    {"resolveBulkActionAccess", "(store: string, items: readonly RecordOrId[], action: string, options?: LockOptions | null) => BulkAccess",
     [](Session& s, const Json& args) -> Result<Json> {
       store::EntityStore& store = storeArg(s, args, 0);
       const Json& list = arg(args, 1);
       if (!list.is_array()) throw ArgumentError{"argument 2 must be a list of records or ids"};
       std::vector<Item> items;
       for (const auto& entry : list) items.push_back(itemArg(store, entry, "argument 2"));
       const std::string action = stringArg(args, 2);
       Query q = queryArg(s, args, 3);
       q.surface.reasonKey = q.surfaceReasonKey;
       // The context is shared by the selection (isNew as the option says, else false).
       q.ctx.isNew = q.isNew.value_or(false);
       std::vector<const Record*> records;
       for (const Item& item : items) records.push_back(&item.record);
       const locks::BulkAccessResult bulk =
           locks::resolveBulkActionAccess(locks::maeRegistry(), store.endpoint(), action, records, &q.ctx, q.surface);
       Json refused = Json::array();
       for (const auto& r : bulk.refused) {
         const Value& id = member(*r.item, "Id");
         Json entry = {{"index", r.index}, {"id", isMissing(id) ? Json(nullptr) : id}};
         if (!r.reasonKey.empty()) {
           entry["reasonKey"] = std::string(r.reasonKey);
           if (auto text = locks::translateAccessReason(r.reasonKey)) entry["text"] = *text;
         }
         refused.push_back(std::move(entry));
       }
       return Json{{"level", static_cast<int>(bulk.level)}, {"refused", std::move(refused)}};
     }},
    // A table page in one call: rows (records or ids) × fields, each row's isNew from its
    // store's created set; rows resolve with collectionsLoaded false unless told otherwise.
    {"resolveTableCells", "(store: string, rows: readonly RecordOrId[], fields: readonly string[], options?: LockOptions | null) => AccessResult[][]",
     [](Session& s, const Json& args) -> Result<Json> {
       store::EntityStore& store = storeArg(s, args, 0);
       const Json& list = arg(args, 1);
       if (!list.is_array()) throw ArgumentError{"argument 2 must be a list of records or ids"};
       std::vector<Item> items;
       for (const auto& entry : list) items.push_back(itemArg(store, entry, "argument 2"));
       const Json& fieldList = arg(args, 2);
       if (!fieldList.is_array()) throw ArgumentError{"argument 3 must be a list of field names"};
       std::vector<std::string> names;
       for (const auto& f : fieldList) {
         if (!f.is_string()) throw ArgumentError{"argument 3 must be a list of field names"};
         names.push_back(f.get<std::string>());
       }
       Query q = queryArg(s, args, 3);
       q.surface.reasonKey = q.surfaceReasonKey;
       std::vector<locks::AccessRow> rows;
       for (const Item& item : items) rows.push_back({&item.record, q.isNew.value_or(item.created)});
       const std::vector<std::string_view> fields(names.begin(), names.end());
       const std::vector<locks::AccessResult> cells =
           locks::resolveTableCells(locks::maeRegistry(), store.endpoint(), rows, fields, q.ctx, q.surface);
       Json out = Json::array();
       for (std::size_t r = 0; r < rows.size(); ++r) {
         Json row = Json::array();
         for (std::size_t c = 0; c < fields.size(); ++c) row.push_back(resultJson(cells[r * fields.size() + c]));
         out.push_back(std::move(row));
       }
       return out;
     }},
    // What a screen subscribes to for one field ("field") or action ("action") of an entity:
    // whether the entity has a lock machine, and the record fields and company parameters
    // its locks read.
    {"getLockInputs", "(entity: string, kind: 'field' | 'action', name: string) => LockInputs",
     [](Session&, const Json& args) -> Result<Json> {
       const std::string entity = stringArg(args, 0);
       const std::string kind = stringArg(args, 1);
       const std::string name = stringArg(args, 2);
       if (kind != "field" && kind != "action") throw ArgumentError{"argument 2 must be \"field\" or \"action\""};
       const locks::MaeRegistry& registry = locks::maeRegistry();
       const bool field = kind == "field";
       const auto& dependencies = field ? registry.getFieldDependencies(entity, name) : registry.getActionDependencies(entity, name);
       const auto& params = field ? registry.getFieldParams(entity, name) : registry.getActionParams(entity, name);
       Json out = Json::object();
       out["governed"] = registry.hasMachine(entity);
       out["dependsOn"] = Json::array();
       for (auto d : dependencies) out["dependsOn"].push_back(std::string(d));
       out["params"] = Json::array();
       for (auto p : params) out["params"].push_back(std::string(p));
       // The other stores its locks read (a composite's components, say): a change there can
       // move the lock without any field of the record moving.
       const auto& fieldLocks = field ? registry.getFieldLocks(entity, name) : registry.getActionLocks(entity, name);
       std::vector<std::string> reads;
       for (const locks::MaeLock* lock : fieldLocks)
         for (const locks::MaeRead& read : lock->reads)
           if (std::find(reads.begin(), reads.end(), read.entity) == reads.end()) reads.emplace_back(read.entity);
       out["reads"] = reads;
       return out;
     }},
    {"maeStartupLine", "() => string", [](Session&, const Json&) -> Result<Json> { return Json(locks::maeStartupLine(locks::maeRegistry())); }},
};

}  // namespace
}  // namespace locks_ops
}  // namespace vorlane::api
