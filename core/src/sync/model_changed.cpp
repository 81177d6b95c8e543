// The live-data hub's change events, applied to the stores and relayed to the other windows.
#include "vorlane/sync/model_changed.hpp"

#include <cctype>

namespace vorlane::sync {
namespace {

std::string lowerFirst(std::string_view text) {
  std::string out(text);
  // std::tolower is undefined for a negative char, so the character goes through unsigned char
  // first. "InvoiceLine" gives "invoiceLine"; empty text comes back empty.
  if (!out.empty()) out[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(out[0])));
  return out;
}

std::string upperFirst(std::string_view text) {
  std::string out(text);
  if (!out.empty()) out[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[0])));
  return out;
}

// The element's "id", else its "Id" (whatever its kind).
const Value* idMember(const Value& element) {
  if (!element.is_object()) return nullptr;
  // A present "id" wins even when it is not a string. The callers then skip the element instead of
  // trying "Id".
  if (const Value* id = findMember(element, "id")) return id;
  return findMember(element, "Id");
}

// A missing list, a value of another kind and an empty array all give null, so the caller has one
// test for "nothing to do".
const Value* listMember(const Value& event, std::string_view name) {
  const Value* list = findMember(event, name);
  return list && list->is_array() && !list->empty() ? list : nullptr;
}

// Both payload members are sent whatever the action: a delete carries an empty items object, an
// update or create an empty deletedIds array.
void relay(store::StoreRegistry& stores, const std::string& entity, const char* action, Value items, Value deletedIds) {
  Value message = Value::object();
  message["entity"] = entity;
  message["action"] = action;
  message["items"] = std::move(items);
  message["deletedIds"] = std::move(deletedIds);
  message["source"] = stores.windowLabel();
  stores.postSyncMessage(std::move(message));
}

// One event may carry all three lists. They are applied as deleted, updated, created, and each is
// relayed only after the store has taken it.
void applySingle(store::StoreRegistry& stores, engine::ConsoleSink& console, const Value& event,
                 const std::optional<std::string>& signedInUserId, double receivedAtMs, ModelChangeOutcome& outcome) {
  const Value* modelType = event.is_object() ? findMember(event, "modelType") : nullptr;
  if (!modelType || !modelType->is_string() || modelType->get_ref<const std::string&>().empty()) {
    console.warn("WARNING: modelType is missing from event");
    return;
  }
  const std::string name = lowerFirst(modelType->get_ref<const std::string&>());
  // The registry is asked for a store only once the name is known to be declared; an undeclared
  // name ends in the warning below.
  store::EntityStore* target = stores.isDeclared(name) ? stores.getStoreByName(name) : nullptr;
  if (!target) {
    console.warn("WARNING: Unknown store: " + name);
    return;
  }

  if (const Value* deleted = listMember(event, "deleted")) {
    std::vector<std::string> ids;
    for (const Value& element : *deleted) {
      // A deleted element is either the bare id or an object holding it. Elements without a string
      // id are dropped.
      const Value* id = element.is_string() ? &element : idMember(element);
      if (id && id->is_string()) ids.push_back(id->get<std::string>());
    }
    if (!ids.empty()) {
      target->deleteFromWebSocket(ids);
      Value list = Value::array();
      for (const auto& id : ids) list.push_back(id);
      relay(stores, name, "delete", Value::object(), std::move(list));
    }
  }

  if (const Value* updated = listMember(event, "updated")) {
    std::vector<std::pair<std::string, std::vector<std::pair<std::string, Value>>>> changes;
    for (const Value& element : *updated) {
      const Value* id = idMember(element);
      if (!id || !id->is_string()) continue;
      std::vector<std::pair<std::string, Value>> fields;
      // idMember found an id, so the element is an object here. The id travels beside the fields
      // and must not become one of them.
      for (auto it = element.begin(); it != element.end(); ++it) {
        if (it.key() == "id" || it.key() == "Id") continue;
        fields.emplace_back(upperFirst(it.key()), it.value());
      }
      // An element with nothing but its id still gets an entry with no fields: it is synced and
      // relayed but makes no flash.
      changes.emplace_back(id->get<std::string>(), std::move(fields));
    }
    const Value* author = findMember(event, "modifiedBy");
    // Without a signed-in user or a string modifiedBy the change counts as someone else's, so its
    // cells flash.
    const bool own = signedInUserId && author && author->is_string() && author->get_ref<const std::string&>() == *signedInUserId;
    if (!own) {
      for (const auto& change : changes) {
        CellFlash flash{change.first, {}};
        for (const auto& field : change.second) flash.fields.push_back(field.first);
        if (!flash.fields.empty()) outcome.flashes.push_back(std::move(flash));
      }
    }
    store::HubAuthor by;
    if (author && author->is_string()) by.by = author->get<std::string>();
    by.atMs = receivedAtMs;
    by.own = own;
    target->syncFromWebSocket(changes, by);
    // The values kept over the other user's: what the rules compute from them is computed
    // again over the fields that followed.
    for (const auto& change : changes)
      if (Status recomputed = target->recomputeKept(change.first); !recomputed.ok())
        console.warn("WARNING: " + recomputed.error().message);
    // Read back after the sync and the recomputation, so the other windows get the records as this
    // store now holds them, not the event's fields.
    Value items = Value::object();
    for (const auto& change : changes)
      if (store::RecordPtr record = target->getById(change.first)) items[change.first] = *record;
    relay(stores, name, "update", std::move(items), Value::array());
  }

  if (const Value* created = listMember(event, "created")) {
    // The store receives every created element, also those without a string id; only the relayed
    // map below leaves these out.
    std::vector<Record> records(created->begin(), created->end());
    target->addFromWebSocket(records);
    Value items = Value::object();
    for (const Value& element : *created) {
      const Value* id = idMember(element);
      if (!id || !id->is_string()) continue;
      if (store::RecordPtr record = target->getById(id->get_ref<const std::string&>()))
        items[id->get<std::string>()] = *record;
    }
    relay(stores, name, "create", std::move(items), Value::array());
  }
}

}  // namespace

Value toValue(const ModelChangeOutcome& outcome) {
  Value flashes = Value::array();
  for (const auto& flash : outcome.flashes) {
    Value fields = Value::array();
    for (const auto& field : flash.fields) fields.push_back(field);
    flashes.push_back(Value{{"id", flash.id}, {"fields", std::move(fields)}});
  }
  return Value{{"flashes", std::move(flashes)}};
}

ModelChangeOutcome applyModelChanged(store::StoreRegistry& stores, engine::ConsoleSink& console, const Value& event,
                                     const std::optional<std::string>& signedInUserId, double receivedAtMs) {
  ModelChangeOutcome outcome;
  const Value* batch = event.is_object() ? findMember(event, "data") : nullptr;
  // An empty batch changes nothing and warns of nothing. When "data" is not an array, the event
  // itself is taken as the single change.
  if (batch && batch->is_array()) {
    for (const Value& single : *batch) applySingle(stores, console, single, signedInUserId, receivedAtMs, outcome);
    return outcome;
  }
  applySingle(stores, console, event, signedInUserId, receivedAtMs, outcome);
  return outcome;
}

}  // namespace vorlane::sync
