// The window's rule engine and stores.
#include "vorlane/store/runtime.hpp"

#include <algorithm>

#include "store/validation_context.hpp"
#include "vorlane/entities/catalogue.hpp"
#include "vorlane/entities/id.hpp"
#include "vorlane/entities/registry.hpp"
#include "vorlane/labels/language.hpp"
#include "vorlane/params/parameters.hpp"
#include "vorlane/relations/config.hpp"
#include "vorlane/store/store_registry.hpp"

namespace vorlane::store {

// Ties one rule engine and its stores to the clock, the id source, the validator and the event
// bus, then hands out what changed. The stores call back through the hooks set here. Bus events
// are kept in two lists with separate lives: beginRootChange() empties events_, and taking the
// changes empties pageEvents_. takeChanges() and takeChangesText() drain the same state, so a
// change is delivered through one of them, not both. New parameter values or another language lead
// to revalidation of the records concerned.
CoreRuntime::CoreRuntime() : engine_(registry, bus, console, clock, random_), stores_(engine_) {
  std::vector<std::string> endpoints;
  for (std::string_view endpoint : storeEndpoints()) endpoints.emplace_back(endpoint);
  stores_.declareEndpoints(endpoints);
  // Made before the validate hook is set, as that hook dereferences it.
  validatorContext_ = std::make_unique<StoreValidatorContext>(stores_, clock);
  stores_.hooks().creationDefaults = [](std::string_view endpoint) { return entities::creationDefaults(endpoint); };
  stores_.hooks().newId = [this] { return entities::newId(clock, random_); };
  stores_.hooks().validate = [this](std::string_view endpoint, const Record& record) {
    return validateStoreRecord(endpoint, record, *validatorContext_);
  };
  stores_.hooks().cascadeDeleteChildren = [](std::string_view endpoint) {
    std::vector<CascadeDeleteChild> children;
    // An endpoint without a relation configuration has no children to cascade to, and the list
    // stays empty.
    if (const relations::RelationConfig* config = relations::relationConfig(endpoint))
      for (const relations::ChildRelation& child : config->children)
        if (child.flags.cascadeDelete) children.push_back({child.store, child.fk});
    return children;
  };
  stores_.hooks().cacheChanged = [this](EntityStore& store) {
    if (store.endpoint() == "parameter") watchParameters(store);
  };
  // Kept as the bus hands them: an event the stores emit shared is kept without a copy.
  bus.subscribeShared([this](const std::shared_ptr<const Value>& event) {
    // Bounded: a driver that never starts a root change (or never reads its changes) must
    // not grow these without end.
    constexpr std::size_t kKeptEvents = 100000;
    // Once a list is full, later events are dropped and the earlier ones kept.
    if (events_.size() < kKeptEvents) events_.push_back(event);
    if (pageEvents_.size() < kKeptEvents) pageEvents_.push_back(event);
  });
  languageListener_ = labels::onLanguageChanged([this](const std::string&) { revalidateMessages(); });

  std::vector<std::string> schemaNames;
  for (std::string_view name : entities::listModelSchemas()) schemaNames.emplace_back(name);
  engine::initializeBusinessRules(registry, engine::applicationRuleCatalogue(), console, schemaNames);
}

// The listener holds this object's address, so it must be gone before the object is.
CoreRuntime::~CoreRuntime() { labels::removeLanguageListener(languageListener_); }

std::vector<Value> CoreRuntime::events() const {
  std::vector<Value> out;
  out.reserve(events_.size());
  for (const auto& event : events_) out.push_back(*event);
  return out;
}

// pageEvents_ is left alone, since its events still wait to be taken.
void CoreRuntime::beginRootChange() {
  engine_.clearRecentTransactions();
  events_.clear();
}

void CoreRuntime::watchParameters(EntityStore& parameters) {
  std::map<std::string, std::optional<std::string>> values;
  std::vector<Record> records;
  records.reserve(parameters.data().itemsCache.size());
  for (const auto& entry : parameters.data().itemsCache) {
    records.push_back(*entry.record);
    const Value& name = member(*entry.record, "Name");
    if (!name.is_string()) continue;
    const Value& value = member(*entry.record, "Value");
    // emplace() keeps the first of two records with the same name, the one parameterByName() would
    // find. A value that is not text is held as nothing, but its name still counts as present.
    values.emplace(name.get<std::string>(),
                   value.is_string() ? std::optional<std::string>(value.get<std::string>()) : std::nullopt);
  }
  // Done before the revalidation below, so whatever that reads from the set is current.
  if (params::ParameterSet* set = stores_.parameters()) set->setRecords(std::move(records));

  std::vector<std::string> changedNames;
  // From {A:1, B:2} to {A:1, B:3, C:4}, B and C are listed here; names that have vanished are
  // added by the next loop.
  for (const auto& [name, value] : values) {
    auto before = parameterValues_.find(name);
    if (before == parameterValues_.end() || before->second != value) changedNames.push_back(name);
  }
  for (const auto& [name, value] : parameterValues_)
    if (!values.count(name)) changedNames.push_back(name);
  // Stored before any store is revalidated, so a nested call would compare against the new values.
  parameterValues_ = std::move(values);

  std::vector<std::string> entities;
  for (const auto& name : changedNames)
    for (auto& entity : entities::entitiesUsingParameter(name))
      if (std::find(entities.begin(), entities.end(), entity) == entities.end()) entities.push_back(std::move(entity));
  for (const auto& registryName : entities) {
    // Only stores that exist hold records to revalidate.
    for (const auto& entry : entities::catalogue()) {
      // The search goes on after a match, so several endpoints with the same registry name are all
      // handled.
      if (entry.registryName != registryName) continue;
      auto made = stores_.stores().find(entry.endpoint);
      if (made != stores_.stores().end()) made->second->revalidateAll();
    }
  }
}

void CoreRuntime::revalidateMessages() {
  // Only the records with findings have messages to translate again.
  for (const auto& [endpoint, store] : stores_.stores()) {
    // The ids are copied first, so that revalidating may alter validationState without disturbing
    // a loop over it.
    std::vector<std::string> ids;
    for (const auto& [id, entry] : store->data().validationState) ids.push_back(id);
    for (const auto& id : ids) store->revalidateItem(id);
  }
}

Value CoreRuntime::takeChanges() {
  Value out = Value::object();
  Value deltas = Value::array();
  for (const StoreDelta& delta : stores_.takeDeltas()) deltas.push_back(toValue(delta));
  out["stores"] = std::move(deltas);
  Value messages = Value::array();
  for (auto& message : stores_.takeSyncMessages()) messages.push_back(std::move(message));
  out["messages"] = std::move(messages);
  Value events = Value::array();
  for (const auto& event : pageEvents_) events.push_back(*event);
  pageEvents_.clear();
  out["events"] = std::move(events);
  return out;
}

// Writes the same three members as takeChanges(), in the same order, straight to text without
// building one large value first.
std::string CoreRuntime::takeChangesText() {
  std::vector<StoreDelta> deltas = stores_.takeDeltas();
  // Room for the records up front: after a bulk load the text runs to megabytes, and each
  // regrowth copies all of it.
  std::size_t estimate = 256;
  // A guess, not a limit: 1,000 records and 100 validation entries reserve 256 + 512,000 + 9,600 =
  // 521,856 bytes, and the text can still grow beyond that.
  for (const StoreDelta& delta : deltas) estimate += 512 * delta.upserted.size() + 96 * delta.validation.size();
  std::string out;
  out.reserve(estimate);
  out += R"({"stores":[)";
  bool first = true;
  for (const StoreDelta& delta : deltas) {
    if (!first) out.push_back(',');
    first = false;
    appendJsonText(out, delta);
  }
  out += R"(],"messages":[)";
  first = true;
  // A posted message is either a ready value or a SyncMessage; the latter is written to text
  // directly.
  for (const auto& message : stores_.takePostedSyncMessages()) {
    if (!first) out.push_back(',');
    first = false;
    if (const Value* value = std::get_if<Value>(&message))
      vorlane::appendJsonText(out, *value);
    else
      appendJsonText(out, std::get<SyncMessage>(message));
  }
  out += R"(],"events":[)";
  first = true;
  for (const auto& event : pageEvents_) {
    if (!first) out.push_back(',');
    first = false;
    vorlane::appendJsonText(out, *event);
  }
  pageEvents_.clear();
  out += "]}";
  return out;
}

}  // namespace vorlane::store
