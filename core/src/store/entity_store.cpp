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
  const std::size_t at = slots_.find(id);
  return at == Slots::npos ? nullptr : slots_.at(at).record;
}

const Record* RecordMap::get(std::string_view id) const {
  const std::size_t at = slots_.find(id);
  return at == Slots::npos ? nullptr : slots_.at(at).record.get();
}

const RecordMap::Entry* RecordMap::entry(std::string_view id) const {
  const std::size_t at = slots_.find(id);
  return at == Slots::npos ? nullptr : &slots_.at(at);
}

void RecordMap::reserve(std::size_t count) { slots_.reserve(count); }

void RecordMap::set(std::string_view id, RecordPtr record) {
  if (!record) {
    erase(id);
    return;
  }
  const std::size_t at = slots_.find(id);
  if (at != Slots::npos) {
    slots_.writable(at).record = std::move(record);
    return;
  }
  slots_.append(id, {std::string(id), std::move(record)});
}

bool RecordMap::erase(std::string_view id) {
  const std::size_t at = slots_.find(id);
  if (at == Slots::npos) return false;
  slots_.erase(at, [](Entry& slot) {
    slot.record = nullptr;
    slot.id = std::string();
  });
  return true;
}

void RecordMap::clear() { slots_.clear(); }

std::size_t RecordMap::positionOf(std::string_view id) const { return slots_.find(id); }

bool IdSet::insert(std::string_view id) {
  if (slots_.find(id) != Slots::npos) return false;
  slots_.append(id, {std::string(id)});
  return true;
}

bool IdSet::erase(std::string_view id) {
  const std::size_t at = slots_.find(id);
  if (at == Slots::npos) return false;
  slots_.erase(at, [](Slot& slot) {
    slot.live = false;
    slot.id = std::string();
  });
  return true;
}

void IdSet::clear() { slots_.clear(); }

std::vector<std::string> IdSet::ids() const { return {begin(), end()}; }

const std::string* InsertionPositions::find(std::string_view id) const {
  for (const auto& entry : entries_)
    if (entry.first == id) return &entry.second;
  return nullptr;
}

void InsertionPositions::set(std::string_view id, std::string afterId) {
  for (auto& entry : entries_)
    if (entry.first == id) {
      entry.second = std::move(afterId);
      return;
    }
  entries_.emplace_back(std::string(id), std::move(afterId));
}

bool InsertionPositions::erase(std::string_view id) {
  for (auto it = entries_.begin(); it != entries_.end(); ++it)
    if (it->first == id) {
      entries_.erase(it);
      return true;
    }
  return false;
}

bool sameFieldValue(const Value& current, const Value& value) {
  if (strictEquals(current, value)) return true;
  // null and absent are both "no value" (the page's `== null`).
  if (isMissing(current) && isMissing(value)) return true;
  const bool bothNumbers = current.is_number() && value.is_number();
  if (!bothNumbers && current.type() != value.type()) return false;
  return sameJsonText(current, value);
}

// ---- EntityStore: the data and its bookkeeping.

EntityStore::EntityStore(std::string endpoint, StoreRegistry& registry)
    : endpoint_(std::move(endpoint)), registry_(registry), data_(std::make_shared<StoreData>()) {}

StoreData& EntityStore::mutableData() {
  // A snapshot handed to a rule still shares the data: it keeps what it saw.
  if (data_.use_count() > 1) {
    data_ = std::make_shared<StoreData>(*data_);
    ++snapshotCopies_;
  }
  return *data_;
}

void EntityStore::noteStore() {
  if (delta_.any) return;
  delta_.any = true;
  registry_.noteDirty(this);
}

void EntityStore::noteRecord(std::string_view id) {
  noteStore();
  if (delta_.wholeStore) return;
  if (delta_.touchedSet.find(id) != delta_.touchedSet.end()) return;
  delta_.touchedSet.emplace(id);
  delta_.touched.emplace_back(id);
}

void EntityStore::noteValidation(std::string_view id) {
  noteStore();
  if (delta_.wholeStore) return;
  if (delta_.validationSet.emplace(id).second) delta_.validation.emplace_back(id);
}

void EntityStore::noteWholeStore() {
  noteStore();
  delta_.wholeStore = true;
  delta_.touched.clear();
  delta_.touchedSet.clear();
  delta_.erased.clear();
  delta_.validation.clear();
  delta_.validationSet.clear();
}

void EntityStore::noteInsertions() {
  noteStore();
  delta_.insertions = true;
}

void EntityStore::noteState() {
  noteStore();
  delta_.state = true;
}

void EntityStore::changed() {
  ++version_;
  if (cacheVersion_ == watchedCacheVersion_) return;
  watchedCacheVersion_ = cacheVersion_;
  if (registry_.hooks().cacheChanged) registry_.hooks().cacheChanged(*this);
}

void EntityStore::cacheSet(StoreData& data, std::string_view id, RecordPtr record) {
  data.itemsCache.set(id, std::move(record));
  ++cacheVersion_;
  noteRecord(id);
}

bool EntityStore::cacheErase(StoreData& data, std::string_view id) {
  if (!data.itemsCache.erase(id)) return false;
  ++cacheVersion_;
  noteRecord(id);
  delta_.erased.emplace(id);
  return true;
}

namespace {

IdSet& setOf(StoreData& data, int kind) {
  return kind == 0 ? data.createdItemIds : kind == 1 ? data.modifiedItemIds : data.deletedItemIds;
}

}  // namespace

bool EntityStore::setInsert(StoreData& data, SetKind kind, std::string_view id) {
  if (!setOf(data, static_cast<int>(kind)).insert(id)) return false;
  noteStore();
  auto& log = delta_.sets[static_cast<int>(kind)];
  log.moved = true;
  log.inserted.emplace_back(id);
  return true;
}

bool EntityStore::setErase(StoreData& data, SetKind kind, std::string_view id) {
  if (!setOf(data, static_cast<int>(kind)).erase(id)) return false;
  noteStore();
  auto& log = delta_.sets[static_cast<int>(kind)];
  log.moved = true;
  log.erased.emplace(id);
  return true;
}

void EntityStore::setClear(StoreData& data, SetKind kind) {
  IdSet& set = setOf(data, static_cast<int>(kind));
  if (set.empty()) return;
  noteStore();
  auto& log = delta_.sets[static_cast<int>(kind)];
  log.moved = true;
  for (const auto& id : set) log.erased.emplace(id);
  set.clear();
}

void EntityStore::validationSet(StoreData& data, std::string_view id, ValidationPtr entry) {
  auto found = data.validationState.find(id);
  if (found != data.validationState.end()) {
    if (found->second == entry || sameJsonText(*found->second, *entry)) return;
    data.validationState.writable().find(id)->second = std::move(entry);
  } else {
    data.validationState.writable().emplace(std::string(id), std::move(entry));
  }
  noteValidation(id);
}

void EntityStore::validationErase(StoreData& data, std::string_view id) {
  if (!data.validationState.contains(id)) return;
  auto& state = data.validationState.writable();
  state.erase(state.find(id));
  noteValidation(id);
}

void EntityStore::validateInto(StoreData& data, std::string_view id, const Record& record) {
  const auto& validate = registry_.hooks().validate;
  if (!validate) return;
  Value entry = validate(endpoint_, record);
  if (!entry.is_object() || entry.empty()) {
    validationErase(data, id);
    return;
  }
  // Records loaded together mostly share their findings (the same required fields unset).
  if (!lastValidation_ || *lastValidation_ != entry) lastValidation_ = std::make_shared<const Value>(std::move(entry));
  validationSet(data, id, lastValidation_);
}

void EntityStore::putRecord(std::string_view id, Record record) {
  cacheSet(mutableData(), id, std::make_shared<const Record>(std::move(record)));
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
  bus.emit(std::make_shared<const Value>(std::move(event)));
}

void EntityStore::dropCreated(StoreData& data, std::string_view id) {
  cacheErase(data, id);
  setErase(data, SetKind::Created, id);
  setErase(data, SetKind::Modified, id);
  data.originalItems.erase(id);
  if (data.insertionPositions.erase(id)) noteInsertions();
  validationErase(data, id);
}

void EntityStore::postSync(const char* action, std::vector<std::pair<std::string, RecordPtr>> items,
                           std::vector<std::string> deletedIds, SyncTracking tracking) const {
  SyncMessage message;
  message.entity = endpoint_;
  message.action = action;
  std::erase_if(items, [](const auto& item) { return !item.second; });
  message.items = std::move(items);
  message.deletedIds = std::move(deletedIds);
  message.source = registry_.windowLabel();
  message.tracking = std::move(tracking);
  registry_.postSyncMessage(std::move(message));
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

// ---- Selectors.

std::vector<RecordPtr> EntityStore::getItems() const {
  std::vector<RecordPtr> out;
  out.reserve(data_->itemsCache.size());
  for (const auto& entry : data_->itemsCache) out.push_back(entry.record);
  return out;
}

std::vector<RecordPtr> EntityStore::getModifiedItems() const {
  std::vector<RecordPtr> out;
  for (const auto& id : data_->modifiedItemIds)
    if (RecordPtr record = getById(id)) out.push_back(std::move(record));
  return out;
}

std::size_t EntityStore::getPendingCount() const {
  return data_->createdItemIds.size() + data_->modifiedItemIds.size() + data_->deletedItemIds.size();
}

bool EntityStore::isCacheComplete() const {
  if (!data_->lastKnownTotalItems) return false;
  const double saved =
      static_cast<double>(data_->itemsCache.size()) - static_cast<double>(data_->createdItemIds.size());
  return saved >= *data_->lastKnownTotalItems;
}

// ---- Writing records.

Status EntityStore::loadRecords(const std::vector<Record>& records) {
  for (const Record& record : records)
    if (!record.is_object() || isMissing(member(record, "Id")))
      return invalidArgument(endpoint_ + ": a loaded record needs an Id");
  StoreData& data = mutableData();
  for (const Record& record : records) {
    const std::string id = engine::itemIdOf(record);
    cacheSet(data, id, std::make_shared<const Record>(record));
    validateInto(data, id, record);
  }
  changed();
  return okStatus();
}

bool EntityStore::addItemToCache(const Record& record) { return !addItemsToCache({record}).empty(); }

std::vector<std::string> EntityStore::addItemsToCache(std::vector<Record> records) {
  std::vector<std::string> added;
  StoreData* data = nullptr;
  for (Record& record : records) {
    const Value& idValue = member(record, "Id");
    if (!record.is_object() || isMissing(idValue) || (idValue.is_string() && idValue.get_ref<const std::string&>().empty())) {
      registry_.engine().console().warn("Cannot add item to cache: missing ID");
      continue;
    }
    std::string id = engine::itemIdOf(record);
    if (data_->itemsCache.contains(id)) continue;
    if (!data) data = &mutableData();
    auto stored = std::make_shared<const Record>(std::move(record));
    cacheSet(*data, id, stored);
    validateInto(*data, id, *stored);
    added.push_back(std::move(id));
  }
  if (data) changed();
  return added;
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
        cacheSet(data, id, std::make_shared<const Record>(record));
        setInsert(data, SetKind::Created, id);
        validateInto(data, id, record);
        changed();
      }
      ids.push_back(id);
      // Announced before its creation rules run, so that what they do follows the creation.
      emit("create", id, record);
      if (options.skipRules) continue;
      try {
        // Creation rules run in a transaction of their own and never cascade.
        auto result = engine.runCreationRules(endpoint_, record);
        if (!result.updates.empty()) {
          RecordPtr stored = getById(id);
          Record merged = stored ? *stored : record;
          overlay(merged, result.updates);
          StoreData& data = mutableData();
          cacheSet(data, id, std::make_shared<const Record>(merged));
          validateInto(data, id, merged);
          changed();
        }
      } catch (...) {
        dropCreated(mutableData(), id);
        changed();
        ids.pop_back();
        throw;
      }
    }
  });
  if (!status) return status.error();
  std::vector<std::pair<std::string, RecordPtr>> items;
  SyncTracking tracking;
  for (const auto& id : ids)
    if (RecordPtr record = getById(id)) {
      items.emplace_back(id, std::move(record));
      tracking.addCreated.push_back(id);
    }
  if (!items.empty()) postSync("create", std::move(items), {}, std::move(tracking));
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
  SyncTracking tracking;

  // The steps of one record's change, each a function of its own (never inlined): the
  // browser's optimising compiler takes a time that grows faster than a function's size, more
  // so with the exception edges of its calls, and every edit runs this loop first; as one body
  // it took that compiler two to four times longer per byte than the module's average.
  auto announceUpdate = [&](const ItemUpdate& item, const Record& before) __attribute__((noinline)) {
    Value event = Value::object();
    event["kind"] = "update";
    event["entity"] = endpoint_;
    event["id"] = item.id;
    event["before"] = before;
    event["updates"] = item.updates;
    event["txnDepth"] = txn ? txn->depth() : 0;
    // A change made in cascade names the rule running at that moment, for the action log.
    if (txn && txn->depth() > 0)
      if (const engine::RuleFrame* rule = engine.getCurrentRuleContext()) {
        event["ruleName"] = std::string(rule->ruleName);
        event["triggerEntity"] = std::string(rule->triggerEntity);
        event["triggerField"] = std::string(rule->triggerField);
      }
    engine.bus().emit(std::make_shared<const Value>(std::move(event)));
  };
  auto applyRules = [&](const ItemUpdate& item, const Record& before) __attribute__((noinline)) {
    const std::string id = item.id;
    const engine::CommitFn commit = [this, &id](const Record& working) { putRecord(id, working); };
    return engine.applyBusinessRules(endpoint_, before, item.updates, t, &commit).mergedUpdates;
  };
  // Nothing of a failed edit stays: the record is as it was before it.
  auto restore = [&](const std::string& id, const RecordPtr& before, bool hadOriginal, bool wasModified)
                     __attribute__((noinline)) {
    StoreData& data = mutableData();
    cacheSet(data, id, before);
    if (!hadOriginal) data.originalItems.erase(id);
    if (!wasModified) setErase(data, SetKind::Modified, id);
    validateInto(data, id, *before);
    changed();
  };
  auto store = [&](const std::string& id, const RecordPtr& before, const Record& merged, bool hadOriginal)
                   __attribute__((noinline)) {
    RecordPtr latest = getById(id);
    Record next = latest ? *latest : *before;
    overlay(next, merged);
    StoreData& data = mutableData();
    auto stored = std::make_shared<const Record>(std::move(next));
    cacheSet(data, id, stored);
    if (!hadOriginal) {
      data.originalItems.set(id, before);
      tracking.originals.emplace_back(id, before);
    }
    setInsert(data, SetKind::Modified, id);
    validateInto(data, id, *stored);
    changed();
  };

  Status status = guarded([&] {
    for (const ItemUpdate& item : items) {
      const RecordPtr before = getById(item.id);
      if (!before) continue;
      bool changesSomething = false;
      for (auto it = item.updates.begin(); it != item.updates.end() && !changesSomething; ++it)
        changesSomething = !sameFieldValue(member(*before, it.key()), it.value());
      if (!changesSomething) continue;

      if (engine.bus().hasListeners()) announceUpdate(item, *before);

      const bool hadOriginal = data_->originalItems.contains(item.id);
      const bool wasModified = data_->modifiedItemIds.contains(item.id);
      Record merged = item.updates;
      try {
        if (!options.skipRules && t) merged = applyRules(item, *before);
      } catch (...) {
        restore(item.id, before, hadOriginal, wasModified);
        throw;
      }
      store(item.id, before, merged, hadOriginal);
      changedRecords.push_back({item.id, fieldNames(merged)});
    }
    if (!changedRecords.empty()) {
      std::vector<std::pair<std::string, RecordPtr>> records;
      for (const Changed& record : changedRecords) {
        tracking.addModified.push_back(record.id);
        records.emplace_back(record.id, getById(record.id));
      }
      postSync("update", std::move(records), {}, std::move(tracking));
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

void EntityStore::cascadeDeleteMarks(const std::vector<std::string>& ids, bool mark) {
  const auto& children = registry_.hooks().cascadeDeleteChildren;
  if (!children || ids.empty()) return;
  auto& marks = registry_.cascadeMarks();
  if (!mark) {
    for (const auto& id : ids) {
      auto it = marks.find(endpoint_ + ":" + id);
      if (it == marks.end()) continue;
      auto marked = std::move(it->second);
      marks.erase(it);
      for (const auto& [storeName, childId] : marked)
        if (EntityStore* store = registry_.getStoreByName(storeName))
          (void)store->unmarkItemsForDeletion({childId}, {.skipRules = true});
    }
    return;
  }
  for (const CascadeDeleteChild& child : children(endpoint_)) {
    EntityStore* store = registry_.getStoreByName(child.store);
    if (!store) continue;
    for (const auto& id : ids) {
      std::vector<std::string> toMark;
      for (const auto& entry : store->data().itemsCache) {
        const Value& fk = member(*entry.record, child.fk);
        if (fk.is_string() && fk.get_ref<const std::string&>() == id && !store->isItemDeleted(entry.id))
          toMark.push_back(entry.id);
      }
      if (toMark.empty()) continue;
      auto& list = marks[endpoint_ + ":" + id];
      for (const auto& childId : toMark) list.emplace_back(child.store, childId);
      (void)store->markItemsForDeletion(toMark, {.skipRules = true});
    }
  }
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
  std::vector<std::string> removedIds, markedIds;
  for (const std::string& id : ids) {
    RecordPtr record = getById(id);
    if (!record || isItemDeleted(id)) continue;
    StoreData& data = mutableData();
    if (data.createdItemIds.contains(id)) {
      // Never saved: it leaves the store, with everything kept about it.
      dropCreated(data, id);
      marked.push_back({record, "revertCreate", id});
      removedIds.push_back(id);
    } else {
      setInsert(data, SetKind::Deleted, id);
      marked.push_back({record, "delete", id});
      markedIds.push_back(id);
    }
  }
  if (marked.empty()) return okStatus();
  changed();
  if (!removedIds.empty()) postSync("delete", {}, removedIds, {});
  if (!markedIds.empty()) {
    SyncTracking tracking;
    tracking.addDeleted = markedIds;
    postSync("update", {}, {}, tracking);
    cascadeDeleteMarks(markedIds, true);
  }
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
  std::vector<std::string> unmarked;
  for (const std::string& id : ids) {
    if (!isItemDeleted(id)) continue;
    setErase(mutableData(), SetKind::Deleted, id);
    changed();
    unmarked.push_back(id);
  }
  if (unmarked.empty()) return okStatus();
  SyncTracking tracking;
  tracking.removeDeleted = unmarked;
  postSync("update", {}, {}, tracking);
  cascadeDeleteMarks(unmarked, false);
  for (const std::string& id : unmarked) {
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
  std::vector<std::string> removed;
  for (const std::string& id : ids) {
    if (!isItemCreated(id)) continue;
    RecordPtr record = getById(id);
    dropCreated(mutableData(), id);
    changed();
    removed.push_back(id);
    if (!record) continue;
    emit("revertCreate", id, *record);
    records.push_back(std::move(record));
  }
  if (!removed.empty()) postSync("delete", {}, removed, {});
  if (records.empty() || options.skipRules) return okStatus();
  return guarded([&] {
    engine::RuleEngine::OpenTransaction opened = registry_.engine().openTransaction();
    if (opened) postCascadeAllFields(records, *opened);
  });
}

void EntityStore::registerInsertion(std::string_view id, std::string afterId) {
  mutableData().insertionPositions.set(id, std::move(afterId));
  noteInsertions();
  changed();
}

void EntityStore::clearInsertion(std::string_view id) {
  if (!data_->insertionPositions.find(id)) return;
  mutableData().insertionPositions.erase(id);
  noteInsertions();
  changed();
}

void EntityStore::clearSavedInsertions() {
  std::vector<std::string> saved;
  for (const auto& [id, after] : data_->insertionPositions.entries())
    if (!isItemCreated(id)) saved.push_back(id);
  for (const auto& id : saved) clearInsertion(id);
}

// ---- Validation.

void EntityStore::revalidateItem(std::string_view id) {
  StoreData& data = mutableData();
  if (RecordPtr record = data.itemsCache.find(id))
    validateInto(data, id, *record);
  else
    validationErase(data, id);
  changed();
}

void EntityStore::revalidateAll() {
  StoreData& data = mutableData();
  std::vector<std::string> gone;
  for (const auto& [id, entry] : data.validationState)
    if (!data.itemsCache.contains(id)) gone.push_back(id);
  for (const auto& id : gone) validationErase(data, id);
  for (const auto& entry : data.itemsCache) validateInto(data, entry.id, *entry.record);
  changed();
}

const Value* EntityStore::getFieldValidation(std::string_view id, std::string_view field) const {
  auto it = data_->validationState.find(id);
  if (it == data_->validationState.end()) return nullptr;
  return findMember(*it->second, field);
}

namespace {

bool entryInvalid(const Value& entry) {
  const Value& valid = member(entry, "isValid");
  return valid.is_boolean() && !valid.get<bool>();
}

}  // namespace

bool EntityStore::hasFieldValidationError(std::string_view id, std::string_view field) const {
  const Value* entry = getFieldValidation(id, field);
  return entry && entryInvalid(*entry);
}

bool EntityStore::hasValidationErrors(std::string_view id) const {
  auto it = data_->validationState.find(id);
  if (it == data_->validationState.end()) return false;
  for (auto field = it->second->begin(); field != it->second->end(); ++field)
    if (entryInvalid(field.value())) return true;
  return false;
}

void EntityStore::clearItemValidation(std::string_view id) {
  if (data_->validationState.find(id) == data_->validationState.end()) return;
  validationErase(mutableData(), id);
  changed();
}

bool EntityStore::hasDirtyValidationErrors(const std::vector<std::string>* ids) const {
  if (ids) {
    for (const auto& id : *ids)
      if (hasValidationErrors(id)) return true;
    return false;
  }
  for (const auto& id : data_->createdItemIds)
    if (hasValidationErrors(id)) return true;
  for (const auto& id : data_->modifiedItemIds)
    if (hasValidationErrors(id)) return true;
  return false;
}

// ---- Reset and change notification.

void EntityStore::clearError() {
  if (!data_->error) return;
  mutableData().error.reset();
  noteState();
  changed();
}

void EntityStore::reset() {
  data_ = std::make_shared<StoreData>();
  ++cacheVersion_;
  pending_.clear();
  noteStore();
  delta_.touched.clear();
  delta_.touchedSet.clear();
  delta_.erased.clear();
  delta_.validation.clear();
  delta_.validationSet.clear();
  delta_.cleared = true;
  delta_.insertions = delta_.state = true;
  changed();
}

StoreDelta EntityStore::takeDelta() {
  StoreDelta out;
  out.entity = endpoint_;
  out.version = version_;
  if (!delta_.any) return out;
  const StoreData& data = *data_;
  out.cleared = delta_.cleared;
  if (delta_.wholeStore) {
    out.upserted.reserve(data.itemsCache.size());
    for (const auto& entry : data.itemsCache) out.upserted.emplace_back(entry.id, entry.record);
  }
  for (const auto& id : delta_.touched)
    if (delta_.erased.find(id) != delta_.erased.end()) out.removed.push_back(id);
  std::vector<std::pair<std::size_t, const std::string*>> present;
  for (const auto& id : delta_.touched) {
    const std::size_t position = data.itemsCache.positionOf(id);
    if (position != std::string::npos) present.emplace_back(position, &id);
  }
  std::sort(present.begin(), present.end());
  out.upserted.reserve(present.size());
  for (const auto& [position, id] : present) out.upserted.emplace_back(*id, data.itemsCache.find(*id));
  const IdSet* sets[3] = {&data.createdItemIds, &data.modifiedItemIds, &data.deletedItemIds};
  std::optional<StoreDelta::SetMoves>* moves[3] = {&out.createdItemIds, &out.modifiedItemIds, &out.deletedItemIds};
  for (int kind = 0; kind < 3; ++kind) {
    const auto& log = delta_.sets[kind];
    if (!log.moved) continue;
    StoreDelta::SetMoves m;
    for (const auto& id : log.erased) m.removed.push_back(id);
    std::sort(m.removed.begin(), m.removed.end());
    // An id's place in the set is that of its last insertion.
    engine::StringSet seen;
    for (auto it = log.inserted.rbegin(); it != log.inserted.rend(); ++it)
      if (seen.emplace(*it).second && sets[kind]->contains(*it)) m.added.push_back(*it);
    std::reverse(m.added.begin(), m.added.end());
    if (!m.removed.empty() || !m.added.empty()) *moves[kind] = std::move(m);
  }
  if (delta_.insertions) out.insertionPositions = data.insertionPositions.entries();
  if (delta_.wholeStore)
    for (const auto& [id, entry] : data.validationState) out.validation.emplace_back(id, entry);
  for (const auto& id : delta_.validation) {
    auto it = data.validationState.find(id);
    out.validation.emplace_back(id, it == data.validationState.end() ? nullptr : it->second);
  }
  out.stateChanged = delta_.state;
  out.isLoading = data.isLoading;
  out.error = data.error;
  out.lastKnownTotalItems = data.lastKnownTotalItems;
  delta_ = DeltaLog{};
  return out;
}

// ---- StoreRegistry.

StoreRegistry::StoreRegistry(engine::RuleEngine& engine, Hooks hooks) : engine_(engine), hooks_(std::move(hooks)) {
  engine_.attachStores(this);
}

StoreRegistry::~StoreRegistry() {
  if (engine_.stores() == this) engine_.attachStores(nullptr);
}

void StoreRegistry::declareEndpoints(const std::vector<std::string>& endpoints) {
  for (const auto& endpoint : endpoints)
    if (declared_.emplace(endpoint).second) declaredOrder_.push_back(endpoint);
}

std::vector<Value> StoreRegistry::takeSyncMessages() {
  std::vector<Value> out;
  out.reserve(outbox_.size());
  for (auto& posted : takePostedSyncMessages()) {
    if (Value* value = std::get_if<Value>(&posted))
      out.push_back(std::move(*value));
    else
      out.push_back(toValue(std::get<SyncMessage>(posted)));
  }
  return out;
}

std::vector<PostedSyncMessage> StoreRegistry::takePostedSyncMessages() {
  std::vector<PostedSyncMessage> out;
  out.swap(outbox_);
  return out;
}

std::vector<StoreDelta> StoreRegistry::takeDeltas() {
  std::vector<StoreDelta> out;
  std::vector<EntityStore*> dirty;
  dirty.swap(dirty_);
  for (EntityStore* store : dirty)
    if (store->hasDelta()) out.push_back(store->takeDelta());
  return out;
}

void StoreRegistry::emitEvent(const Value& event) const {
  if (engine_.bus().hasListeners()) engine_.bus().emit(event);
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
