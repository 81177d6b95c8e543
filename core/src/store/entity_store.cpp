// The entity stores: the containers of their records, their data and its bookkeeping, the
// records read from answers, the validation, the deltas, the registry, and the rule context's
// access to the stores. The local edits are in local_edits.cpp.
#include "vorlane/store/entity_store.hpp"

#include <algorithm>

#include "vorlane/params/parameters.hpp"

namespace vorlane::store {

// ---- RecordMap and IdSet.

RecordPtr RecordMap::find(std::string_view id) const {
  // The record is handed out as a shared pointer, so a caller can go on reading it after the map
  // replaces or erases the entry.
  const std::size_t at = slots_.find(id);
  return at == Slots::npos ? nullptr : slots_.at(at).record;
}

// Unlike find, this lends a bare pointer: it stays good only while the map, or someone holding a
// RecordPtr, keeps that record.
const Record* RecordMap::get(std::string_view id) const {
  const std::size_t at = slots_.find(id);
  return at == Slots::npos ? nullptr : slots_.at(at).record.get();
}

const RecordMap::Entry* RecordMap::entry(std::string_view id) const {
  const std::size_t at = slots_.find(id);
  return at == Slots::npos ? nullptr : &slots_.at(at);
}

void RecordMap::reserve(std::size_t count) { slots_.reserve(count); }

// A null record means erase, so a live entry holds a non-null record and the loops over the map
// can dereference without a test. A known id keeps its position when its record is replaced; a new
// one is appended.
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
  // Emptying the entry drops its share of the record at once, whatever becomes of the slot itself.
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
  // An id has no pointer that could be nulled to show it is gone, hence the separate live flag.
  slots_.erase(at, [](Slot& slot) {
    slot.live = false;
    slot.id = std::string();
  });
  return true;
}

void IdSet::clear() { slots_.clear(); }

std::vector<std::string> IdSet::ids() const { return {begin(), end()}; }

// A plain scan over the pairs. The result points into entries_, so it must not be kept across a
// set or erase.
const std::string* InsertionPositions::find(std::string_view id) const {
  for (const auto& entry : entries_)
    if (entry.first == id) return &entry.second;
  return nullptr;
}

// Holds one pair per id: a second call for the same id replaces its afterId in place and leaves
// the order of the pairs as it was.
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

// ---- EntityStore: the data and its bookkeeping.

EntityStore::EntityStore(std::string endpoint, StoreRegistry& registry)
    : endpoint_(std::move(endpoint)), registry_(registry), data_(std::make_shared<StoreData>()) {}

// Copy on write. With one snapshot out, the use count is 2: the data is copied, data_ moves to the
// copy, and the next write finds a count of 1 and copies nothing. A reference from here goes stale
// once a later call copies again or reset replaces the data, so take a new one after code that may
// do either. Reads go through data_ directly to avoid a needless copy.
StoreData& EntityStore::mutableData() {
  // A snapshot handed to a rule still shares the data: it keeps what it saw.
  if (data_.use_count() > 1) {
    data_ = std::make_shared<StoreData>(*data_);
    ++snapshotCopies_;
  }
  return *data_;
}

// Puts the store on the registry's dirty list at its first change only; later changes find any
// already set. takeDelta starts a new log, so the next change after it registers the store again.
void EntityStore::noteStore() {
  if (delta_.any) return;
  delta_.any = true;
  registry_.noteDirty(this);
}

// The set answers whether the id is already logged, while the list keeps the order of first touch.
// Once the whole store is marked, single ids add nothing.
void EntityStore::noteRecord(std::string_view id) {
  noteStore();
  if (delta_.wholeStore) return;
  if (delta_.touchedSet.find(id) != delta_.touchedSet.end()) return;
  delta_.touchedSet.emplace(id);
  delta_.touched.emplace_back(id);
}

// Logs the id for a removed finding as much as for a new one; takeDelta looks up which of the two
// it was.
void EntityStore::noteValidation(std::string_view id) {
  noteStore();
  if (delta_.wholeStore) return;
  if (delta_.validationSet.emplace(id).second) delta_.validation.emplace_back(id);
}

// The per-record and validation logs become redundant, as takeDelta will then read the full cache
// and validation state. The flag holds until takeDelta resets the log, and the logs of the id sets
// go on as before.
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

// Closes a group of writes: the helpers below only log and count, so the public methods call this
// once at their end. Loading 500 records moves cacheVersion_ 500 times but runs the hook once. The
// watched version is updated before the hook, so a hook that leads back here without touching the
// cache does not fire again.
void EntityStore::changed() {
  ++version_;
  if (cacheVersion_ == watchedCacheVersion_) return;
  watchedCacheVersion_ = cacheVersion_;
  if (registry_.hooks().cacheChanged) registry_.hooks().cacheChanged(*this);
}

// Writes and logs the record but leaves validation and the call to changed to the caller.
void EntityStore::cacheSet(StoreData& data, std::string_view id, RecordPtr record) {
  data.itemsCache.set(id, std::move(record));
  ++cacheVersion_;
  noteRecord(id);
}

// The id ends up in both touched and erased, which lets takeDelta report a record erased and put
// back as removed and upserted. The id is read again after the erase, so it must not be a view of
// the erased entry's own string.
bool EntityStore::cacheErase(StoreData& data, std::string_view id) {
  if (!data.itemsCache.erase(id)) return false;
  ++cacheVersion_;
  noteRecord(id);
  delta_.erased.emplace(id);
  return true;
}

namespace {

// The numbering 0 created, 1 modified, 2 deleted is shared with SetKind, with delta_.sets and with
// the two arrays in takeDelta; changing the order in one place means changing it in all of them.
IdSet& setOf(StoreData& data, int kind) {
  return kind == 0 ? data.createdItemIds : kind == 1 ? data.modifiedItemIds : data.deletedItemIds;
}

}  // namespace

// Only a real insertion is logged, so repeating it for an id already present leaves neither a
// delta nor a dirty store.
bool EntityStore::setInsert(StoreData& data, SetKind kind, std::string_view id) {
  if (!setOf(data, static_cast<int>(kind)).insert(id)) return false;
  noteStore();
  auto& log = delta_.sets[static_cast<int>(kind)];
  log.moved = true;
  log.inserted.emplace_back(id);
  return true;
}

// An earlier insertion of the id stays in the log: takeDelta sorts that out by asking whether the
// set still holds it. As in cacheErase, the id must not view the string being erased.
bool EntityStore::setErase(StoreData& data, SetKind kind, std::string_view id) {
  if (!setOf(data, static_cast<int>(kind)).erase(id)) return false;
  noteStore();
  auto& log = delta_.sets[static_cast<int>(kind)];
  log.moved = true;
  log.erased.emplace(id);
  return true;
}

// The ids are copied to the log before the clear, since afterwards there is nothing left to list.
// An empty set is left alone and marks nothing dirty.
void EntityStore::setClear(StoreData& data, SetKind kind) {
  IdSet& set = setOf(data, static_cast<int>(kind));
  if (set.empty()) return;
  noteStore();
  auto& log = delta_.sets[static_cast<int>(kind)];
  log.moved = true;
  for (const auto& id : set) log.erased.emplace(id);
  set.clear();
}

// An unchanged finding is neither written nor logged. The pointer test comes first because
// validateInto shares entries between records, which often spares the comparison of the JSON text.
// The lookup is repeated on writable() because found belongs to the read-only view.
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

// The test for presence comes before writable(), so an id without findings causes no write and no
// delta.
void EntityStore::validationErase(StoreData& data, std::string_view id) {
  if (!data.validationState.contains(id)) return;
  auto& state = data.validationState.writable();
  state.erase(state.find(id));
  noteValidation(id);
}

// Without a validate hook the stored findings stay untouched. With one, an empty or non-object
// result means nothing to report, and the old entry goes; the state therefore holds only non-empty
// objects from this path.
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

// Replaces or adds one record and announces it at once. It does not run the validation, so
// findings of the former record stay until the record is revalidated.
void EntityStore::putRecord(std::string_view id, Record record) {
  cacheSet(mutableData(), id, std::make_shared<const Record>(std::move(record)));
  changed();
}

void EntityStore::emit(const char* kind, std::string_view id, const Record& item) const {
  const engine::StoreEventBus& bus = registry_.engine().bus();
  // Tested before the event is built, because the event carries a full copy of the record.
  if (!bus.hasListeners()) return;
  Value event = Value::object();
  event["kind"] = kind;
  event["entity"] = endpoint_;
  event["id"] = id;
  event["item"] = item;
  bus.emit(std::make_shared<const Value>(std::move(event)));
}

// Removes what the store holds about a locally created record, without putting its id among the
// deleted ones. It writes through the given data and does not call changed, so the caller must do
// so once its own writes are done.
void EntityStore::dropCreated(StoreData& data, std::string_view id) {
  cacheErase(data, id);
  setErase(data, SetKind::Created, id);
  setErase(data, SetKind::Modified, id);
  data.originalItems.erase(id);
  forgetHubMarks(id);
  if (data.insertionPositions.erase(id)) noteInsertions();
  validationErase(data, id);
}

void EntityStore::postSync(const char* action, std::vector<std::pair<std::string, RecordPtr>> items,
                           std::vector<std::string> deletedIds, SyncTracking tracking) const {
  SyncMessage message;
  message.entity = endpoint_;
  message.action = action;
  // Pairs whose record was not found carry nothing to pass on, so they are dropped and the message
  // holds only real records.
  std::erase_if(items, [](const auto& item) { return !item.second; });
  message.items = std::move(items);
  message.deletedIds = std::move(deletedIds);
  message.source = registry_.windowLabel();
  message.tracking = std::move(tracking);
  registry_.postSyncMessage(std::move(message));
}

// ---- Selectors.

std::vector<RecordPtr> EntityStore::getItems() const {
  std::vector<RecordPtr> out;
  out.reserve(data_->itemsCache.size());
  for (const auto& entry : data_->itemsCache) out.push_back(entry.record);
  return out;
}

// Follows the order of the modified set, not that of the cache, and skips an id for which no
// record is found.
std::vector<RecordPtr> EntityStore::getModifiedItems() const {
  std::vector<RecordPtr> out;
  for (const auto& id : data_->modifiedItemIds)
    if (RecordPtr record = getById(id)) out.push_back(std::move(record));
  return out;
}

std::size_t EntityStore::getPendingCount() const {
  return data_->createdItemIds.size() + data_->modifiedItemIds.size() + data_->deletedItemIds.size();
}

// Created records sit in the cache but are not yet in the server's total, so they are taken off:
// 52 cached with 2 created against a total of 50 gives 50 >= 50, complete. An unknown total counts
// as incomplete. The sizes are converted to double before subtracting, so more created ids than
// cached records gives a negative number and not a huge unsigned one.
bool EntityStore::isCacheComplete() const {
  if (!data_->lastKnownTotalItems) return false;
  const double saved =
      static_cast<double>(data_->itemsCache.size()) - static_cast<double>(data_->createdItemIds.size());
  return saved >= *data_->lastKnownTotalItems;
}

// ---- Writing records.

Status EntityStore::loadRecords(const std::vector<Record>& records) {
  // Every record is checked before the first is written, so a bad one makes the call fail with the
  // store unchanged.
  for (const Record& record : records)
    if (!record.is_object() || isMissing(member(record, "Id")))
      return invalidArgument(endpoint_ + ": a loaded record needs an Id");
  StoreData& data = mutableData();
  // A loaded record replaces a cached one with the same id, unlike in addItemsToCache. If an id
  // comes twice in the list, the later record wins.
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
  // Stays null until a record is really added, so a call that adds nothing copies no shared data
  // and does not move the version.
  StoreData* data = nullptr;
  for (Record& record : records) {
    const Value& idValue = member(record, "Id");
    if (!record.is_object() || isMissing(idValue) || (idValue.is_string() && idValue.get_ref<const std::string&>().empty())) {
      registry_.engine().console().warn("Cannot add item to cache: missing ID");
      continue;
    }
    std::string id = engine::itemIdOf(record);
    // A cached record is kept as it is, which protects local edits from a later answer. The test
    // sees records added earlier in this loop too, so of two with the same id the first wins and
    // the id is returned once.
    if (data_->itemsCache.contains(id)) continue;
    if (!data) data = &mutableData();
    // The record is moved from here on, which is why its id was computed before and the validation
    // reads the stored copy.
    auto stored = std::make_shared<const Record>(std::move(record));
    cacheSet(*data, id, stored);
    validateInto(*data, id, *stored);
    added.push_back(std::move(id));
  }
  if (data) changed();
  return added;
}

// ---- Validation.

void EntityStore::revalidateItem(std::string_view id) {
  // An id no longer in the cache loses its findings. The version moves even if the findings come
  // out the same.
  StoreData& data = mutableData();
  if (RecordPtr record = data.itemsCache.find(id))
    validateInto(data, id, *record);
  else
    validationErase(data, id);
  changed();
}

void EntityStore::revalidateAll() {
  StoreData& data = mutableData();
  // The ids are collected first because validationErase changes the map this loop walks.
  std::vector<std::string> gone;
  for (const auto& [id, entry] : data.validationState)
    if (!data.itemsCache.contains(id)) gone.push_back(id);
  for (const auto& id : gone) validationErase(data, id);
  for (const auto& entry : data.itemsCache) validateInto(data, entry.id, *entry.record);
  changed();
}

// Null covers both an id without findings and a field without one. The pointer leads into the
// stored entry, so use it before the next change to the validation.
const Value* EntityStore::getFieldValidation(std::string_view id, std::string_view field) const {
  auto it = data_->validationState.find(id);
  if (it == data_->validationState.end()) return nullptr;
  return findMember(*it->second, field);
}

namespace {

// Only an explicit boolean false is an error; a missing isValid or one of another type is not.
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
  // Looked up in data_ first, so that nothing to clear means no copy of shared data and no new
  // version.
  if (data_->validationState.find(id) == data_->validationState.end()) return;
  validationErase(mutableData(), id);
  changed();
}

// A given list restricts the check to its ids, and an empty one yields false. Only a null pointer
// asks about the created and modified records; deleted ones are left out, as they have no fields
// left to correct.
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
  // Leaves early without an error, so that repeated calls neither copy shared data nor mark the
  // store dirty.
  if (!data_->error) return;
  mutableData().error.reset();
  noteState();
  changed();
}

// Starts from new data instead of emptying the old, so snapshots keep what they saw. Moving
// cacheVersion_ makes changed run the cache hook. Dropping the pending queries means that an
// answer still under way is refused by finishGetAll and cannot refill the store.
void EntityStore::reset() {
  data_ = std::make_shared<StoreData>();
  hubMarks_.clear();
  ++cacheVersion_;
  pending_.clear();
  noteStore();
  // What was logged per record is moot once the receiver is told the store was cleared; later
  // writes are logged afresh on top of that flag. The set logs may stay, because takeDelta lists
  // an insertion only if the set still holds the id.
  delta_.touched.clear();
  delta_.touchedSet.clear();
  delta_.erased.clear();
  delta_.validation.clear();
  delta_.validationSet.clear();
  delta_.cleared = true;
  delta_.insertions = delta_.state = true;
  changed();
}

// Combines the log, which says what moved, with the data as it is now, so several changes to one
// record go out once with its latest content. If nothing was logged, the result carries just the
// entity and the version.
StoreDelta EntityStore::takeDelta() {
  StoreDelta out;
  out.entity = endpoint_;
  out.version = version_;
  if (!delta_.any) return out;
  const StoreData& data = *data_;
  out.cleared = delta_.cleared;
  // Here touched is empty, since noteWholeStore cleared it and noteRecord stops early, so the two
  // loops below add nothing to this full list.
  if (delta_.wholeStore) {
    out.upserted.reserve(data.itemsCache.size());
    for (const auto& entry : data.itemsCache) out.upserted.emplace_back(entry.id, entry.record);
  }
  // An id erased and set again is listed here and among the upserted too: the cache appended it
  // anew, so its old place has to go.
  for (const auto& id : delta_.touched)
    if (delta_.erased.find(id) != delta_.erased.end()) out.removed.push_back(id);
  // Puts touched records in cache order whatever order they were written in: c at position 7 and
  // then a at position 2 go out as a, c. Ids no longer cached have no position and drop out.
  std::vector<std::pair<std::size_t, const std::string*>> present;
  for (const auto& id : delta_.touched) {
    const std::size_t position = data.itemsCache.positionOf(id);
    if (position != std::string::npos) present.emplace_back(position, &id);
  }
  std::sort(present.begin(), present.end());
  out.upserted.reserve(present.size());
  for (const auto& [position, id] : present) out.upserted.emplace_back(*id, data.itemsCache.find(*id));
  // Both arrays follow the order of SetKind, so one index serves the log, the set and the output.
  const IdSet* sets[3] = {&data.createdItemIds, &data.modifiedItemIds, &data.deletedItemIds};
  std::optional<StoreDelta::SetMoves>* moves[3] = {&out.createdItemIds, &out.modifiedItemIds, &out.deletedItemIds};
  for (int kind = 0; kind < 3; ++kind) {
    const auto& log = delta_.sets[kind];
    if (!log.moved) continue;
    StoreDelta::SetMoves m;
    for (const auto& id : log.erased) m.removed.push_back(id);
    // Sorted so that the output does not depend on the order in which the set yields its ids.
    std::sort(m.removed.begin(), m.removed.end());
    // An id's place in the set is that of its last insertion.
    engine::StringSet seen;
    // Walking backwards meets the last insertion of each id first. Insert a, insert b, erase a,
    // insert a logs a, b, a: backwards that gives a, b, and the reversal yields b, a, with a in
    // removed as well. An id inserted and erased again fails the contains test.
    for (auto it = log.inserted.rbegin(); it != log.inserted.rend(); ++it)
      if (seen.emplace(*it).second && sets[kind]->contains(*it)) m.added.push_back(*it);
    std::reverse(m.added.begin(), m.added.end());
    // Both lists can be empty, for instance when reset dropped a set just after an insertion; the
    // move is then left unset.
    if (!m.removed.empty() || !m.added.empty()) *moves[kind] = std::move(m);
  }
  if (delta_.insertions) out.insertionPositions = data.insertionPositions.entries();
  if (delta_.wholeStore)
    for (const auto& [id, entry] : data.validationState) out.validation.emplace_back(id, entry);
  // A null entry tells the receiver that the record's findings are gone.
  for (const auto& id : delta_.validation) {
    auto it = data.validationState.find(id);
    out.validation.emplace_back(id, it == data.validationState.end() ? nullptr : it->second);
  }
  out.stateChanged = delta_.state;
  out.isLoading = data.isLoading;
  out.error = data.error;
  out.lastKnownTotalItems = data.lastKnownTotalItems;
  // Clears any as well, without which noteStore would not put the store on the dirty list again.
  delta_ = DeltaLog{};
  return out;
}

// ---- StoreRegistry.

StoreRegistry::StoreRegistry(engine::RuleEngine& engine, Hooks hooks) : engine_(engine), hooks_(std::move(hooks)) {
  engine_.attachStores(this);
}

StoreRegistry::~StoreRegistry() {
  // Detaches only if the engine still points here, so a registry attached later is not cut off by
  // the end of this one.
  if (engine_.stores() == this) engine_.attachStores(nullptr);
}

void StoreRegistry::declareEndpoints(const std::vector<std::string>& endpoints) {
  // Repeated names are skipped, so declaredOrder_ keeps each endpoint once, at its first
  // declaration.
  for (const auto& endpoint : endpoints)
    if (declared_.emplace(endpoint).second) declaredOrder_.push_back(endpoint);
}

std::vector<Value> StoreRegistry::takeSyncMessages() {
  std::vector<Value> out;
  // The size is read before takePostedSyncMessages empties the outbox.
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
  // The list is swapped out first, so stores dirtied from now on go to a fresh one. A store can
  // stand in it twice, if its delta was taken directly and it then changed again; hasDelta skips
  // the second.
  dirty.swap(dirty_);
  for (EntityStore* store : dirty)
    if (store->hasDelta()) out.push_back(store->takeDelta());
  return out;
}

void StoreRegistry::emitEvent(const Value& event) const {
  if (engine_.bus().hasListeners()) engine_.bus().emit(event);
}

bool StoreRegistry::isDeclared(std::string_view endpoint) const { return declared_.find(endpoint) != declared_.end(); }

// A store is made at the first request for a declared endpoint, and an undeclared one gives null.
// The registry owns the store through a unique_ptr, so the returned pointer survives later
// additions to the map.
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

// With no registry attached, or for an undeclared endpoint, the state is built on a null store.
store::StoreState RuleContext::getStore(std::string_view endpoint) const {
  store::StoreRegistry* stores = engine_.stores();
  return store::StoreState(stores ? stores->getStoreByName(endpoint) : nullptr);
}

const store::AuthState& RuleContext::auth() const {
  // The function returns a reference, so the case without a registry needs an object that outlives
  // the call.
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
  // Each unit draw becomes one of 16 digits: 0.99 * 16 = 15.84 is cut to 15, giving f. The
  // remainder keeps the index in range even for a draw of exactly 1, which would give 16. The
  // digits come from the engine's own random source.
  for (int i = 0; i < 32; ++i) id.push_back(kHex[static_cast<int>(engine_.random().nextUnit() * 16) % 16]);
  return id;
}

}  // namespace vorlane::engine
