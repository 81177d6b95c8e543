// The entity stores and their local edits.
#include "vorlane/store/entity_store.hpp"

#include <algorithm>
#include <exception>

#include "vorlane/params/parameters.hpp"

namespace vorlane::store {
namespace {

std::vector<std::string> fieldNames(const Record& record) {
  std::vector<std::string> names;
  if (!record.is_object()) return names;
  names.reserve(record.size());
  for (auto it = record.begin(); it != record.end(); ++it) names.push_back(it.key());
  return names;
}

std::string describeFailure(std::exception_ptr failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unexpected failure";
  }
}

}  // namespace

// ---- RecordMap and IdSet.

RecordPtr RecordMap::find(std::string_view id) const {
  auto it = index_.find(id);
  return it == index_.end() ? nullptr : entries_[it->second].record;
}

const Record* RecordMap::get(std::string_view id) const {
  auto it = index_.find(id);
  return it == index_.end() ? nullptr : entries_[it->second].record.get();
}

void RecordMap::set(std::string_view id, RecordPtr record) {
  auto it = index_.find(id);
  if (it != index_.end()) {
    entries_[it->second].record = std::move(record);
    return;
  }
  index_.emplace(std::string(id), entries_.size());
  entries_.push_back({std::string(id), std::move(record)});
}

bool RecordMap::erase(std::string_view id) {
  auto it = index_.find(id);
  if (it == index_.end()) return false;
  const std::size_t position = it->second;
  index_.erase(it);
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(position));
  for (std::size_t i = position; i < entries_.size(); ++i) index_.find(entries_[i].id)->second = i;
  return true;
}

void RecordMap::clear() {
  entries_.clear();
  index_.clear();
}

bool IdSet::insert(std::string_view id) {
  if (contains(id)) return false;
  members_.emplace(id);
  order_.emplace_back(id);
  return true;
}

bool IdSet::erase(std::string_view id) {
  auto it = members_.find(id);
  if (it == members_.end()) return false;
  members_.erase(it);
  order_.erase(std::find(order_.begin(), order_.end(), id));
  return true;
}

void IdSet::clear() {
  order_.clear();
  members_.clear();
}

bool sameFieldValue(const Value& current, const Value& value) {
  if (strictEquals(current, value)) return true;
  // null and absent are both "no value" (the page's `== null`).
  if (isMissing(current) && isMissing(value)) return true;
  const bool bothNumbers = current.is_number() && value.is_number();
  if (!bothNumbers && current.type() != value.type()) return false;
  return sameJsonText(current, value);
}

// ---- EntityStore.

EntityStore::EntityStore(std::string endpoint, StoreRegistry& registry)
    : endpoint_(std::move(endpoint)), registry_(registry), data_(std::make_shared<StoreData>()) {}

StoreData& EntityStore::mutableData() {
  // A snapshot handed to a rule still shares the data: it keeps what it saw.
  if (data_.use_count() > 1) data_ = std::make_shared<StoreData>(*data_);
  return *data_;
}

void EntityStore::putRecord(std::string_view id, Record record) {
  mutableData().itemsCache.set(id, std::make_shared<const Record>(std::move(record)));
  changed();
}

void EntityStore::emit(const char* kind, std::string_view id, const Record& item) const {
  const engine::StoreEventBus& bus = registry_.engine().bus();
  if (!bus.hasListeners()) return;
  Value event = Value::object();
  event["kind"] = kind;
  event["entity"] = endpoint_;
  event["id"] = id;
  event["item"] = item;
  bus.emit(event);
}

void EntityStore::dropCreated(StoreData& data, std::string_view id) {
  data.itemsCache.erase(id);
  data.createdItemIds.erase(id);
  data.modifiedItemIds.erase(id);
  data.originalItems.erase(id);
  auto validation = data.validationState.find(id);
  if (validation != data.validationState.end()) data.validationState.erase(validation);
}

template <typename Body>
Status EntityStore::guarded(Body&& body) {
  try {
    body();
    return okStatus();
  } catch (...) {
    // Inside a rule the failure goes on to the operation that started the change, as the
    // rule's own exception would; each store on the way has restored its record.
    if (!registry_.engine().frames().empty()) throw;
    return internalError("[BusinessRules] " + endpoint_ + ": " + describeFailure(std::current_exception()));
  }
}

Status EntityStore::loadRecords(const std::vector<Record>& records) {
  for (const Record& record : records)
    if (!record.is_object() || isMissing(member(record, "Id")))
      return invalidArgument(endpoint_ + ": a loaded record needs an Id");
  StoreData& data = mutableData();
  for (const Record& record : records)
    data.itemsCache.set(engine::itemIdOf(record), std::make_shared<const Record>(record));
  changed();
  return okStatus();
}

Result<std::string> EntityStore::createItemLocally(Record record, TransactionContext* txn, LocalOptions options) {
  std::vector<Record> records;
  records.push_back(std::move(record));
  auto ids = createItemsLocally(std::move(records), txn, options);
  if (!ids) return ids.error();
  return ids->front();
}

Result<std::vector<std::string>> EntityStore::createItemsLocally(std::vector<Record> records, TransactionContext*,
                                                                 LocalOptions options) {
  std::vector<std::string> ids;
  ids.reserve(records.size());
  for (Record& given : records)
    if (!given.is_object() && !given.is_null()) return invalidArgument(endpoint_ + ": a created record is an object");
  engine::RuleEngine& engine = registry_.engine();
  Status status = guarded([&] {
    for (Record& given : records) {
      Record record = registry_.hooks().creationDefaults ? registry_.hooks().creationDefaults(endpoint_) : Value::object();
      if (!record.is_object()) record = Value::object();
      if (given.is_object()) overlay(record, given);
      if (isMissing(member(record, "Id"))) {
        std::string newId = registry_.hooks().newId ? registry_.hooks().newId() : engine::RuleContext(engine).newRecordId();
        setMember(record, "Id", newId);
      }
      const std::string id = engine::itemIdOf(record);
      {
        StoreData& data = mutableData();
        data.itemsCache.set(id, std::make_shared<const Record>(record));
        data.createdItemIds.insert(id);
        changed();
      }
      if (registry_.hooks().validate) registry_.hooks().validate(*this, id);
      ids.push_back(id);
      if (options.skipRules) {
        emit("create", id, record);
        continue;
      }
      try {
        // Creation rules run in a transaction of their own and never cascade.
        auto result = engine.runCreationRules(endpoint_, record);
        if (!result.updates.empty()) {
          RecordPtr stored = getById(id);
          Record merged = stored ? *stored : record;
          overlay(merged, result.updates);
          putRecord(id, std::move(merged));
          if (registry_.hooks().validate) registry_.hooks().validate(*this, id);
        }
      } catch (...) {
        dropCreated(mutableData(), id);
        changed();
        ids.pop_back();
        throw;
      }
      if (RecordPtr stored = getById(id)) emit("create", id, *stored);
    }
  });
  if (!status) return status.error();
  return ids;
}

Status EntityStore::updateItemLocally(std::string_view id, const Record& updates, TransactionContext* txn,
                                      LocalOptions options) {
  return updateItemsLocally({ItemUpdate{std::string(id), updates}}, txn, options);
}

Status EntityStore::updateItemsLocally(const std::vector<ItemUpdate>& items, TransactionContext* txn,
                                       LocalOptions options) {
  for (const ItemUpdate& item : items)
    if (!item.updates.is_object()) return invalidArgument(endpoint_ + ": updates are an object");
  engine::RuleEngine& engine = registry_.engine();
  engine::RuleEngine::OpenTransaction opened;
  TransactionContext* t = txn;
  if (!t && !options.skipRules) {
    opened = engine.openTransaction();
    t = opened.get();  // past the nesting limit: the change is made without rules
  }
  struct Changed {
    std::string id;
    std::vector<std::string> fields;
  };
  std::vector<Changed> changedRecords;

  Status status = guarded([&] {
    for (const ItemUpdate& item : items) {
      const RecordPtr before = getById(item.id);
      if (!before) continue;
      bool changesSomething = false;
      for (auto it = item.updates.begin(); it != item.updates.end() && !changesSomething; ++it)
        changesSomething = !sameFieldValue(member(*before, it.key()), it.value());
      if (!changesSomething) continue;

      if (engine.bus().hasListeners()) {
        Value event = Value::object();
        event["kind"] = "update";
        event["entity"] = endpoint_;
        event["id"] = item.id;
        event["before"] = *before;
        event["updates"] = item.updates;
        event["txnDepth"] = txn ? txn->depth() : 0;
        engine.bus().emit(event);
      }

      const bool hadOriginal = data_->originalItems.contains(item.id);
      const bool wasModified = data_->modifiedItemIds.contains(item.id);
      Record merged = item.updates;
      try {
        if (!options.skipRules && t) {
          const std::string id = item.id;
          const engine::CommitFn commit = [this, &id](const Record& working) { putRecord(id, working); };
          merged = engine.applyBusinessRules(endpoint_, *before, item.updates, t, &commit).mergedUpdates;
        }
      } catch (...) {
        // Nothing of a failed edit stays: the record is as it was before it.
        StoreData& data = mutableData();
        data.itemsCache.set(item.id, before);
        if (!hadOriginal) data.originalItems.erase(item.id);
        if (!wasModified) data.modifiedItemIds.erase(item.id);
        changed();
        if (registry_.hooks().validate) registry_.hooks().validate(*this, item.id);
        throw;
      }
      RecordPtr latest = getById(item.id);
      Record next = latest ? *latest : *before;
      overlay(next, merged);
      {
        StoreData& data = mutableData();
        data.itemsCache.set(item.id, std::make_shared<const Record>(std::move(next)));
        if (!hadOriginal) data.originalItems.set(item.id, before);
        data.modifiedItemIds.insert(item.id);
        changed();
      }
      if (registry_.hooks().validate) registry_.hooks().validate(*this, item.id);
      changedRecords.push_back({item.id, fieldNames(merged)});
    }
    // A root change (no transaction given) ends with the post-cascade pass of each record.
    if (!txn && !options.skipRules && t)
      for (const Changed& record : changedRecords)
        if (RecordPtr current = getById(record.id))
          engine.runPostCascadeRules(endpoint_, *current, record.fields, *t);
  });
  return status;
}

void EntityStore::postCascadeAllFields(const std::vector<RecordPtr>& records, TransactionContext& txn) {
  for (const RecordPtr& record : records)
    registry_.engine().runPostCascadeRules(endpoint_, *record, fieldNames(*record), txn);
}

Status EntityStore::markForDeletion(std::string_view id, LocalOptions options) {
  return markItemsForDeletion({std::string(id)}, options);
}

Status EntityStore::markItemsForDeletion(const std::vector<std::string>& ids, LocalOptions options) {
  struct Marked {
    RecordPtr record;
    const char* kind;
    std::string id;
  };
  std::vector<Marked> marked;
  for (const std::string& id : ids) {
    RecordPtr record = getById(id);
    if (!record || isItemDeleted(id)) continue;
    StoreData& data = mutableData();
    if (data.createdItemIds.contains(id)) {
      // Never saved: it leaves the store, with everything kept about it.
      dropCreated(data, id);
      marked.push_back({record, "revertCreate", id});
    } else {
      data.deletedItemIds.insert(id);
      marked.push_back({record, "delete", id});
    }
  }
  if (marked.empty()) return okStatus();
  changed();
  if (options.skipRules) return okStatus();
  engine::RuleEngine& engine = registry_.engine();
  return guarded([&] {
    engine::RuleEngine::OpenTransaction opened = engine.openTransaction();
    for (const Marked& m : marked) {
      emit(m.kind, m.id, *m.record);
      // Deletion rules run in a transaction of their own; their updates are not applied.
      (void)engine.applyDeletionRules(endpoint_, *m.record);
      if (opened) engine.runPostCascadeRules(endpoint_, *m.record, fieldNames(*m.record), *opened);
    }
  });
}

Status EntityStore::unmarkForDeletion(std::string_view id, LocalOptions options) {
  return unmarkItemsForDeletion({std::string(id)}, options);
}

Status EntityStore::unmarkItemsForDeletion(const std::vector<std::string>& ids, LocalOptions options) {
  std::vector<RecordPtr> records;
  for (const std::string& id : ids) {
    if (!isItemDeleted(id)) continue;
    mutableData().deletedItemIds.erase(id);
    changed();
    RecordPtr record = getById(id);
    if (!record) continue;
    emit("undelete", id, *record);
    records.push_back(std::move(record));
  }
  if (records.empty() || options.skipRules) return okStatus();
  return guarded([&] {
    engine::RuleEngine::OpenTransaction opened = registry_.engine().openTransaction();
    if (opened) postCascadeAllFields(records, *opened);
  });
}

Status EntityStore::revertCreate(std::string_view id, LocalOptions options) {
  return revertCreates({std::string(id)}, options);
}

Status EntityStore::revertCreates(const std::vector<std::string>& ids, LocalOptions options) {
  std::vector<RecordPtr> records;
  for (const std::string& id : ids) {
    if (!isItemCreated(id)) continue;
    RecordPtr record = getById(id);
    dropCreated(mutableData(), id);
    changed();
    if (!record) continue;
    emit("revertCreate", id, *record);
    records.push_back(std::move(record));
  }
  if (records.empty() || options.skipRules) return okStatus();
  return guarded([&] {
    engine::RuleEngine::OpenTransaction opened = registry_.engine().openTransaction();
    if (opened) postCascadeAllFields(records, *opened);
  });
}

// ---- StoreRegistry.

StoreRegistry::StoreRegistry(engine::RuleEngine& engine, Hooks hooks) : engine_(engine), hooks_(std::move(hooks)) {
  engine_.attachStores(this);
}

StoreRegistry::~StoreRegistry() {
  if (engine_.stores() == this) engine_.attachStores(nullptr);
}

void StoreRegistry::declareEndpoints(const std::vector<std::string>& endpoints) {
  for (const auto& endpoint : endpoints) declared_.emplace(endpoint);
}

bool StoreRegistry::isDeclared(std::string_view endpoint) const { return declared_.find(endpoint) != declared_.end(); }

EntityStore* StoreRegistry::getStoreByName(std::string_view endpoint) {
  auto it = stores_.find(endpoint);
  if (it != stores_.end()) return it->second.get();
  if (!isDeclared(endpoint)) return nullptr;
  auto store = std::make_unique<EntityStore>(std::string(endpoint), *this);
  EntityStore* raw = store.get();
  stores_.emplace(std::string(endpoint), std::move(store));
  return raw;
}

}  // namespace vorlane::store

// ---- The rule context's access to the stores.

namespace vorlane::engine {

store::StoreState RuleContext::getStore(std::string_view endpoint) const {
  store::StoreRegistry* stores = engine_.stores();
  return store::StoreState(stores ? stores->getStoreByName(endpoint) : nullptr);
}

const store::AuthState& RuleContext::auth() const {
  static const store::AuthState nobody;
  store::StoreRegistry* stores = engine_.stores();
  return stores ? stores->auth() : nobody;
}

params::ParameterSet* RuleContext::parameters() const {
  store::StoreRegistry* stores = engine_.stores();
  return stores ? stores->parameters() : nullptr;
}

Value RuleContext::getTypedValue(std::string_view key) const {
  params::ParameterSet* set = parameters();
  return set ? set->getTypedValue(key) : undefinedValue();
}

std::string RuleContext::newRecordId() const {
  store::StoreRegistry* stores = engine_.stores();
  if (stores && stores->hooks().newId) return stores->hooks().newId();
  // Without a store layer (engine tests): a readable unique id is enough.
  static constexpr char kHex[] = "0123456789abcdef";
  std::string id;
  for (int i = 0; i < 32; ++i) id.push_back(kHex[static_cast<int>(engine_.random().nextUnit() * 16) % 16]);
  return id;
}

}  // namespace vorlane::engine
