// The core's entity stores: one per endpoint, holding the records of this window (the item
// cache in insertion order, the pre-change copies, the created, modified and deleted sets
// and the validation state) and the local edits that run the business rules.
//
// Records are immutable once in the cache: an edit puts a new record in place. A state
// handed out by getStore shares the data of that moment (copy on write), so a rule can
// iterate it while its own store operations change the live store.
//
// The core does no I/O: a query is begun (answered at once from the cache, or as a request
// descriptor the page performs) and finished with the page's answer. What changed is kept
// per store as a delta (records, set moves, state) that the page drains, so it re-reads only
// what changed; local edits also leave "store-sync" messages for the other windows.
#pragma once

#include <cstdint>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "vorlane/engine/engine.hpp"
#include "vorlane/model/result.hpp"
#include "vorlane/model/value.hpp"
#include "vorlane/store/query.hpp"

namespace vorlane::store {

using RecordPtr = std::shared_ptr<const Record>;
// A record's validation entry ({field: {isValid, errors}}). Records with the same findings
// share one entry, so a store of many alike records holds (and hands out) it once.
using ValidationPtr = std::shared_ptr<const Value>;
using engine::StringHash;
using engine::TransactionContext;

// The slots of an insertion-ordered container, in chunks of up to kChunk slots each held by a
// shared pointer. A copy of the container shares every chunk (and its id index) with the
// original; whichever of them writes a slot first copies that chunk alone, and adding or
// erasing an id copies the index alone. A store's data is copied whenever a change finds a
// rule still holding a snapshot of it (StoreState), so an edit among 12,000 records copies
// one chunk of 256 slots instead of every slot and the whole index.
//
// Erasing leaves a hole that a later erase packs away once holes are half the slots, so that
// erasing every member one by one costs in proportion to their number (shifting the tail at
// each erase made clearing 18,000 created ids cost 160 million moves).
template <typename Slot, bool (*live)(const Slot&)>
class SharedSlots {
 public:
  static constexpr std::size_t kShift = 8;
  static constexpr std::size_t kChunk = std::size_t{1} << kShift;
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);
  using Chunk = std::vector<Slot>;
  using ChunkPtr = std::shared_ptr<Chunk>;
  using Index = std::unordered_map<std::string, std::size_t, StringHash, std::equal_to<>>;

  // The slot position of a live id, npos when absent.
  std::size_t find(std::string_view id) const {
    if (!index_) return npos;
    auto it = index_->find(id);
    return it == index_->end() ? npos : it->second;
  }
  const Slot& at(std::size_t position) const { return (*chunks_[position >> kShift])[position & (kChunk - 1)]; }
  // The slot, its chunk first copied when another container shares it.
  Slot& writable(std::size_t position) {
    ChunkPtr& chunk = chunks_[position >> kShift];
    if (chunk.use_count() > 1) chunk = std::make_shared<Chunk>(*chunk);
    return (*chunk)[position & (kChunk - 1)];
  }
  // Appends the slot of an id that is not there (the caller has looked); its position.
  std::size_t append(std::string_view id, Slot slot) {
    const std::size_t position = slots_;
    writableIndex().emplace(std::string(id), position);
    if ((position & (kChunk - 1)) == 0) {
      chunks_.push_back(std::make_shared<Chunk>());
    } else if (chunks_.back().use_count() > 1) {
      chunks_.back() = std::make_shared<Chunk>(*chunks_.back());
    }
    chunks_.back()->push_back(std::move(slot));
    ++slots_;
    return position;
  }
  // Erases the live slot at `position`: its id leaves the index, then `empty` clears the slot
  // (its chunk copied first if shared). The holes are packed away once they are half the slots.
  template <typename Empty>
  void erase(std::size_t position, Empty empty) {
    Index& index = writableIndex();
    index.erase(index.find(std::string_view(at(position).id)));
    empty(writable(position));
    pack();
  }
  void reserve(std::size_t count) {
    chunks_.reserve((count + kChunk - 1) >> kShift);
    writableIndex().reserve(count);
  }
  void clear() {
    chunks_.clear();
    index_.reset();
    slots_ = 0;
  }
  std::size_t size() const { return index_ ? index_->size() : 0; }
  const std::vector<ChunkPtr>& chunks() const { return chunks_; }

 private:
  Index& writableIndex() {
    if (!index_)
      index_ = std::make_shared<Index>();
    else if (index_.use_count() > 1)
      index_ = std::make_shared<Index>(*index_);
    return *index_;
  }
  void pack() {
    const std::size_t erased = slots_ - index_->size();
    if (erased < 16 || erased * 2 < slots_) return;
    std::vector<ChunkPtr> packed;
    packed.reserve((index_->size() + kChunk - 1) >> kShift);
    std::size_t kept = 0;
    for (ChunkPtr& chunk : chunks_) {
      // A chunk no other container shares gives its slots up; a shared one is copied from.
      const bool own = chunk.use_count() == 1;
      for (Slot& slot : *chunk) {
        if (!live(slot)) continue;
        if ((kept & (kChunk - 1)) == 0) {
          packed.push_back(std::make_shared<Chunk>());
          packed.back()->reserve(kChunk);
        }
        if (own)
          packed.back()->push_back(std::move(slot));
        else
          packed.back()->push_back(slot);
        ++kept;
      }
    }
    chunks_ = std::move(packed);
    slots_ = kept;
    Index& index = *index_;  // unique: erase made it so
    for (std::size_t i = 0; i < slots_; ++i) index.find(at(i).id)->second = i;
  }

  std::vector<ChunkPtr> chunks_;
  std::shared_ptr<Index> index_;  // id → slot position; null while empty
  std::size_t slots_ = 0;         // live and erased
};

// The live slots of a SharedSlots in order, shown as `show` gives them.
template <typename Slot, typename Shown, bool (*live)(const Slot&), const Shown& (*show)(const Slot&)>
class LiveSlots {
 public:
  using iterator_category = std::forward_iterator_tag;
  using value_type = Shown;
  using difference_type = std::ptrdiff_t;
  using pointer = const Shown*;
  using reference = const Shown&;
  using ChunkPtr = std::shared_ptr<std::vector<Slot>>;
  LiveSlots() = default;
  // From the chunk at `chunk` to `end` (past the last chunk).
  LiveSlots(const ChunkPtr* chunk, const ChunkPtr* end) : chunk_(chunk), end_(end) {
    if (chunk_ == end_) return;
    at_ = (*chunk_)->data();
    last_ = at_ + (*chunk_)->size();
    skip();
  }
  reference operator*() const { return show(*at_); }
  pointer operator->() const { return &show(*at_); }
  LiveSlots& operator++() {
    ++at_;
    skip();
    return *this;
  }
  LiveSlots operator++(int) {
    LiveSlots before = *this;
    ++*this;
    return before;
  }
  bool operator==(const LiveSlots& other) const { return chunk_ == other.chunk_ && at_ == other.at_; }

 private:
  void skip() {
    for (;;) {
      while (at_ != last_ && !live(*at_)) ++at_;
      if (at_ != last_) return;
      if (++chunk_ == end_) {
        at_ = last_ = nullptr;  // the end, as end() makes it
        return;
      }
      at_ = (*chunk_)->data();
      last_ = at_ + (*chunk_)->size();
    }
  }
  const ChunkPtr* chunk_ = nullptr;
  const ChunkPtr* end_ = nullptr;
  const Slot* at_ = nullptr;
  const Slot* last_ = nullptr;
};

// Records by id, iterated in insertion order; replacing a record keeps its position. Copies
// share their slots until one of them writes (SharedSlots).
class RecordMap {
 public:
  struct Entry {
    std::string id;
    RecordPtr record;  // nullptr in an erased slot
  };
  RecordPtr find(std::string_view id) const;
  const Record* get(std::string_view id) const;
  const Entry* entry(std::string_view id) const;
  bool contains(std::string_view id) const { return slots_.find(id) != Slots::npos; }
  // A rank of the id that grows along iteration order, npos when absent.
  std::size_t positionOf(std::string_view id) const;
  // Setting a null record erases.
  void set(std::string_view id, RecordPtr record);
  void reserve(std::size_t count);
  bool erase(std::string_view id);
  void clear();
  std::size_t size() const { return slots_.size(); }
  bool empty() const { return slots_.size() == 0; }
  static bool live(const Entry& entry) { return entry.record != nullptr; }
  static const Entry& show(const Entry& entry) { return entry; }
  using const_iterator = LiveSlots<Entry, Entry, &RecordMap::live, &RecordMap::show>;
  const_iterator begin() const { return {slots_.chunks().data(), slots_.chunks().data() + slots_.chunks().size()}; }
  const_iterator end() const { return {slots_.chunks().data() + slots_.chunks().size(), slots_.chunks().data() + slots_.chunks().size()}; }

 private:
  using Slots = SharedSlots<Entry, &RecordMap::live>;
  Slots slots_;
};

// A set of ids iterated in insertion order, as the page's Set is. Copies share their slots
// until one of them writes (SharedSlots).
class IdSet {
 public:
  struct Slot {
    std::string id;
    bool live = true;
  };
  bool contains(std::string_view id) const { return slots_.find(id) != Slots::npos; }
  bool insert(std::string_view id);
  bool erase(std::string_view id);
  void clear();
  std::size_t size() const { return slots_.size(); }
  bool empty() const { return slots_.size() == 0; }
  std::vector<std::string> ids() const;
  static bool live(const Slot& slot) { return slot.live; }
  static const std::string& show(const Slot& slot) { return slot.id; }
  using const_iterator = LiveSlots<Slot, std::string, &IdSet::live, &IdSet::show>;
  const_iterator begin() const { return {slots_.chunks().data(), slots_.chunks().data() + slots_.chunks().size()}; }
  const_iterator end() const { return {slots_.chunks().data() + slots_.chunks().size(), slots_.chunks().data() + slots_.chunks().size()}; }

 private:
  using Slots = SharedSlots<Slot, &IdSet::live>;
  Slots slots_;
};

// The validation state, id → entry in id order. Copies share the map until one of them
// writes, which copies it (entries are shared pointers: the entries themselves are not).
class ValidationState {
 public:
  using Map = std::map<std::string, ValidationPtr, std::less<>>;
  using const_iterator = Map::const_iterator;
  const_iterator begin() const { return map().begin(); }
  const_iterator end() const { return map().end(); }
  const_iterator find(std::string_view id) const { return map().find(id); }
  const ValidationPtr& at(std::string_view id) const {
    auto it = find(id);
    if (it == end()) throw std::out_of_range("no validation entry");
    return it->second;
  }
  bool contains(std::string_view id) const { return find(id) != end(); }
  std::size_t size() const { return map_ ? map_->size() : 0; }
  bool empty() const { return size() == 0; }
  // The map to change, first copied when another state shares it.
  Map& writable() {
    if (!map_)
      map_ = std::make_shared<Map>();
    else if (map_.use_count() > 1)
      map_ = std::make_shared<Map>(*map_);
    return *map_;
  }

 private:
  const Map& map() const {
    static const Map none;
    return map_ ? *map_ : none;
  }
  std::shared_ptr<Map> map_;
};

// Where a table shows a new row: after the row of afterId. Few entries, kept in order.
class InsertionPositions {
 public:
  const std::string* find(std::string_view id) const;
  void set(std::string_view id, std::string afterId);
  bool erase(std::string_view id);
  void clear() { entries_.clear(); }
  bool empty() const { return entries_.empty(); }
  const std::vector<std::pair<std::string, std::string>>& entries() const { return entries_; }

 private:
  std::vector<std::pair<std::string, std::string>> entries_;
};

struct StoreData {
  RecordMap itemsCache;
  RecordMap originalItems;
  IdSet createdItemIds;
  IdSet modifiedItemIds;
  IdSet deletedItemIds;
  InsertionPositions insertionPositions;
  bool isLoading = false;
  std::optional<std::string> error;
  // The server's total of the last unfiltered query.
  std::optional<double> lastKnownTotalItems;
  // id → {field: {isValid, errors}}; filled by the validation service.
  ValidationState validationState;
};

struct LocalOptions {
  bool skipRules = false;
  // The rules run for the given fields even where they already hold those values: what
  // follows from them is computed again (after other fields changed under them).
  bool recompute = false;
};

// The tracking part of a "store-sync" message: how the other windows move their change sets.
struct SyncTracking {
  std::vector<std::string> addModified, addCreated, addDeleted;
  std::vector<std::pair<std::string, RecordPtr>> originals;  // id → pre-change copy
  std::vector<std::string> removeDeleted, removeFromCache, clearTracking;
  bool empty() const;
};
Value toValue(const SyncTracking& tracking);
// Reads {addModified?, addCreated?, ...}; InvalidArgument for members of the wrong shape.
Result<SyncTracking> syncTrackingFromValue(const Value& value);

// A "store-sync" message as a store posts it: {entity, action, items: {id: record},
// deletedIds, source, tracking}. Its records are the store's own, shared (a cached record
// is never changed in place), so a message about 18,000 created records copies none of
// them; they are written out when the page takes the messages.
struct SyncMessage {
  std::string entity;
  std::string action;
  std::vector<std::pair<std::string, RecordPtr>> items;  // an id given twice keeps its first place and its last record
  std::vector<std::string> deletedIds;
  std::string source;
  SyncTracking tracking;
};
Value toValue(const SyncMessage& message);
// The same text as toJsonText(toValue(message)), written straight from the shared records.
void appendJsonText(std::string& out, const SyncMessage& message);
// A message posted for the other windows: one a store made, or one built as a value.
using PostedSyncMessage = std::variant<Value, SyncMessage>;

// ---- Loading.

struct OrderBy {
  std::string field;
  std::string direction = "ASC";
};

struct GetAllParams {
  double pageSize = 50;
  double page = 1;
  Value filterTree = undefinedValue();  // undefined: no filter
  std::vector<std::string> relations;
  std::optional<OrderBy> orderBy;
  // Relation name → the store that holds its records ("payingClient" → "client").
  std::vector<std::pair<std::string, std::string>> navigationToStore;
};

struct PageAnswer {
  std::vector<std::string> itemIds;
  double currentPage = 1;
  double totalPages = 0;
  double totalItems = 0;
};
Value toValue(const PageAnswer& answer);

// A message for the user that the page shows as a toast.
struct Toast {
  std::string title;
  std::string message;
};
Value toValue(const Toast& toast);

// A query begun: answered at once (from the cache, or as a failure), or waiting for the
// page to perform `request` and hand its answer back under `ticket`.
struct QueryStart {
  std::optional<PageAnswer> answer;
  std::optional<Toast> toast;
  std::uint64_t ticket = 0;
  std::optional<RequestDescriptor> request;
};
Value toValue(const QueryStart& start);

struct QueryEnd {
  PageAnswer answer;
  std::optional<Toast> toast;
};
Value toValue(const QueryEnd& end);

// fetchRaw's query: no cache, no state.
struct RawQuery {
  double pageSize = 50;
  double page = 1;
  Value filterTree = undefinedValue();
  std::optional<OrderBy> orderBy;
  std::optional<std::string> groupBy;
};

// ---- Change notification.

// What changed in a store since the page last read it.
struct StoreDelta {
  std::string entity;
  std::uint64_t version = 0;
  bool cleared = false;  // the store was reset: drop everything first
  std::vector<std::string> removed;  // ids to drop before the upserts (removed at some point)
  std::vector<std::pair<std::string, RecordPtr>> upserted;  // in cache order
  // The moves of a set: ids to drop (they left it at some point), then ids to add, in set
  // order (they joined it); nothing when the set did not move.
  struct SetMoves {
    std::vector<std::string> removed;
    std::vector<std::string> added;
  };
  std::optional<SetMoves> createdItemIds, modifiedItemIds, deletedItemIds;
  std::optional<std::vector<std::pair<std::string, std::string>>> insertionPositions;     // when changed
  // id → entry, nullptr when gone. Written for the page, an entry already written for an
  // earlier id of the same delta is given as that earlier pair's position.
  std::vector<std::pair<std::string, ValidationPtr>> validation;
  bool stateChanged = false;  // isLoading, error, lastKnownTotalItems
  bool isLoading = false;
  std::optional<std::string> error;
  std::optional<double> lastKnownTotalItems;
};
Value toValue(const StoreDelta& delta);
// The same as JSON text, written straight from the cached records (no copy of them).
void appendJsonText(std::string& out, const StoreDelta& delta);

// The stores of a window as another window hands them over (a starting detached window's
// snapshot): the records, the change sets, the pre-change copies and the validation state
// of those records, taken as they are.
struct WindowState {
  std::vector<std::pair<std::string, RecordPtr>> records;  // in cache order
  std::vector<std::string> modifiedIds, createdIds, deletedIds;
  std::vector<std::pair<std::string, RecordPtr>> originals;
  // The entries of the records that have findings; the others have none.
  std::vector<std::pair<std::string, ValidationPtr>> validation;
};

struct ItemUpdate {
  std::string id;
  Record updates;
};

// Who sent a change through the live-data hub, and when it arrived here.
struct HubAuthor {
  std::string by;    // the other user's id, "" when the hub did not say
  double atMs = 0;   // UTC milliseconds
  // The signed-in user's own change (the values the server gave on their save, or their
  // save in another session): written as it comes, over their edits too.
  bool own = false;
};

// Another user's value for a field that this window changed and has not saved: the user's
// value stays in the record, the other one waits here until the user keeps theirs or takes it.
struct FieldConflict {
  std::string field;
  Value theirs;
  HubAuthor author;
};

// Whether applying `value` over `current` leaves the field as it is: identical, both null
// or absent, or of the same kind with equal JSON texts.
bool sameFieldValue(const Value& current, const Value& value);

class StoreRegistry;

class EntityStore {
 public:
  EntityStore(std::string endpoint, StoreRegistry& registry);
  EntityStore(const EntityStore&) = delete;
  EntityStore& operator=(const EntityStore&) = delete;

  const std::string& endpoint() const { return endpoint_; }
  StoreRegistry& registry() const { return registry_; }
  // The live data. References into it are valid until the next change of the store.
  const StoreData& data() const { return *data_; }
  // The data as it is now, unaffected by later changes.
  std::shared_ptr<const StoreData> snapshot() const { return data_; }
  // Counts the changes of the store (the page re-renders what reads a store that changed).
  std::uint64_t version() const { return version_; }
  // How many times a change had to copy the data because a rule held a snapshot of it.
  std::uint64_t snapshotCopies() const { return snapshotCopies_; }

  // ---- Selectors.
  RecordPtr getById(std::string_view id) const { return data_->itemsCache.find(id); }
  // Every cached record, in insertion order.
  std::vector<RecordPtr> getItems() const;
  bool isItemCreated(std::string_view id) const { return data_->createdItemIds.contains(id); }
  bool isItemDeleted(std::string_view id) const { return data_->deletedItemIds.contains(id); }
  bool isItemModified(std::string_view id) const { return data_->modifiedItemIds.contains(id); }
  bool isDirty(std::string_view id) const { return isItemModified(id); }
  // The records of modifiedItemIds still cached.
  std::vector<RecordPtr> getModifiedItems() const;
  std::size_t getModifiedCount() const { return data_->modifiedItemIds.size(); }
  // Created + modified + deleted (a record both created and modified counts twice).
  std::size_t getPendingCount() const;
  const std::string* getInsertionPosition(std::string_view id) const { return data_->insertionPositions.find(id); }
  // False while no unfiltered query told the total; else whether the saved records cached
  // (the cache less the created ones) reach it.
  bool isCacheComplete() const;

  // Records as the server sent them: cached (replacing a cached copy in its place), not
  // marked as changed. Records without an Id are refused. (Tests and drivers; queries use
  // addItemsToCache, which never replaces.)
  Status loadRecords(const std::vector<Record>& records);

  // ---- Local edits.
  // A record without Id is skipped with the warning "Cannot add item to cache: missing ID";
  // a cached one is left alone; others are added and validated. Answers the ids added.
  bool addItemToCache(const Record& record);
  std::vector<std::string> addItemsToCache(std::vector<Record> records);

  // Inside a rule a failing rule reaches the caller as the exception it threw; outside any
  // rule it is answered as an error, the store restored as it was.
  Result<std::string> createItemLocally(Record record, TransactionContext* txn = nullptr, LocalOptions options = {});
  Result<std::vector<std::string>> createItemsLocally(std::vector<Record> records, TransactionContext* txn = nullptr,
                                                      LocalOptions options = {});
  Status updateItemLocally(std::string_view id, const Record& updates, TransactionContext* txn = nullptr,
                           LocalOptions options = {});
  Status updateItemsLocally(const std::vector<ItemUpdate>& items, TransactionContext* txn = nullptr,
                            LocalOptions options = {});
  Status markForDeletion(std::string_view id, LocalOptions options = {});
  Status markItemsForDeletion(const std::vector<std::string>& ids, LocalOptions options = {});
  Status unmarkForDeletion(std::string_view id, LocalOptions options = {});
  Status unmarkItemsForDeletion(const std::vector<std::string>& ids, LocalOptions options = {});
  Status revertCreate(std::string_view id, LocalOptions options = {});
  Status revertCreates(const std::vector<std::string>& ids, LocalOptions options = {});

  void registerInsertion(std::string_view id, std::string afterId);
  void clearInsertion(std::string_view id);
  // Drops the positions of the ids no longer created.
  void clearSavedInsertions();

  // ---- Validation (through the registry's validator; a store without schema validates nothing).
  void revalidateItem(std::string_view id);
  void revalidateAll();
  // The field's {isValid, errors}, nullptr when it has none.
  const Value* getFieldValidation(std::string_view id, std::string_view field) const;
  bool hasFieldValidationError(std::string_view id, std::string_view field) const;
  bool hasValidationErrors(std::string_view id) const;
  void clearItemValidation(std::string_view id);
  // Any of the ids (by default every created and modified id) with validation errors.
  bool hasDirtyValidationErrors(const std::vector<std::string>* ids = nullptr) const;

  // ---- Loading and paging.
  // A builder for this store's endpoint (or `entity`) on the registry's transport.
  QueryBuilder createQueryBuilder(HttpMethod method, std::string_view entity = {}) const;
  // The store query preset: page size, page, filter, order (through resolveSortField).
  QueryBuilder queryPreset(double pageSize, double page, const Value& filterTree, const std::optional<OrderBy>& orderBy,
                           const std::optional<std::string>& groupBy = std::nullopt) const;
  QueryStart beginGetAll(const GetAllParams& params);
  // The page's answer to a begun query; NotFound for a ticket this store does not wait for.
  Result<QueryEnd> finishGetAll(std::uint64_t ticket, HttpAnswer answer);
  bool isWaitingFor(std::uint64_t ticket) const { return pending_.count(ticket) != 0; }
  // fetchRaw: the request, and the reading of its answer ({data, totalItems}; failures go
  // to the caller as they are).
  Result<RequestDescriptor> fetchRawRequest(const RawQuery& query) const;
  static SendOutcome readFetchRaw(HttpAnswer answer);
  QueryStart nextPage(double currentPage, double totalPages, double pageSize = 50);
  QueryStart previousPage(double currentPage, double pageSize = 50);
  QueryStart goToPage(double page, double totalPages, double pageSize = 50);

  // ---- Changes from the live-data hub: never validated, never announced to other windows.
  // id → [{field, value}]; an unknown id is not fetched.
  // On a record being edited here, a field the user changed takes no other value: the other
  // user's value is kept as a conflict of that field (see conflictsOf); the other fields follow.
  void syncFromWebSocket(const std::vector<std::pair<std::string, std::vector<std::pair<std::string, Value>>>>& changes,
                         const HubAuthor& author = {});
  // The conflicts of a record still being edited since they arrived (none once it is saved,
  // reverted or dropped), in arrival order, one per field.
  std::vector<FieldConflict> conflictsOf(std::string_view id) const;
  bool hasConflicts() const {
    for (const auto& [id, marks] : hubMarks_)
      if (!marks.conflicts.empty()) return true;
    return false;
  }
  // The user's choice for a record's conflicts: keep their own values or take the other
  // user's. Either is written as the user's edit, so that the rules compute again what
  // follows from it (the fields the rules had set followed the other user meanwhile).
  Status keepOwnValues(std::string_view id);
  Status takeOtherValues(std::string_view id);
  // After a hub update: what the rules compute from the values kept over the other user's is
  // computed again over the fields that followed the other user (a line's amount from the
  // quantity kept and the discount taken). Nothing for a record without conflicts.
  Status recomputeKept(std::string_view id);
  void deleteFromWebSocket(const std::vector<std::string>& ids);
  void addFromWebSocket(const std::vector<Record>& records);

  // ---- Changes from other windows (their "store-sync" messages and snapshots).
  void setKnownTotalItems(std::optional<double> count);
  void syncFromWindow(const std::vector<std::pair<std::string, Record>>& items, const SyncTracking& tracking);
  // Records replace their cached copies (or join the cache), the ids join their sets, a
  // pre-change copy is taken where none is held, and the records' validation state is the
  // sender's: nothing is validated again.
  void restoreFromWindow(const WindowState& state);
  void deleteFromWindow(const std::vector<std::string>& ids, const SyncTracking* tracking);

  // ---- Saving: what the answers of save batches do to the store (the batches and their
  // order are built in save/).
  // Saved: they leave the created and modified sets and lose their pre-change copy; a
  // "store-sync" "update" with tracking {clearTracking: ids} follows. Nothing for no ids.
  void markPersisted(const std::vector<std::string>& ids);
  // Gone from the server: they leave the cache, every set, the copies, the insertion
  // positions and the validation state; a "store-sync" "delete" with tracking
  // {clearTracking: ids} follows. Nothing for no ids.
  void dropPersisted(const std::vector<std::string>& ids);
  // Records the server created (ids as text): each replaces its cached copy in place and is
  // then saved; one "store-sync" "update" carries them with tracking {clearTracking}.
  // Answers the ids taken.
  // `sent`: the records as the batch sent them; one changed here while the batch was on its
  // way keeps those changes over the server's record and stays modified, to be saved next.
  std::vector<std::string> applyCreated(std::vector<Record> records,
                                        const std::map<std::string, RecordPtr, std::less<>>* sent = nullptr);
  // Saved as `sent` while the record changed here since: its pre-change copy becomes what was
  // sent (what the server now holds) and it stays modified with the changes made since. A
  // record unchanged since is marked saved.
  void markPersistedAsSent(const std::vector<std::pair<std::string, RecordPtr>>& sent);
  // Unmarks the cascade-delete children that were marked with these records.
  void releaseCascadeMarks(const std::vector<std::string>& ids) { cascadeDeleteMarks(ids, false); }
  // The state of a store-wide save: the loading flag and the error text.
  void setSaveState(bool isLoading, std::optional<std::string> error);

  // ---- Reverting local edits.
  // Those marked for deletion are unmarked, those modified with a pre-change copy get it
  // back (validated again); one "store-sync" "update" tells the other windows; cascade-delete
  // children of the unmarked ones are unmarked. Answers the ids reverted, in the given order.
  std::vector<std::string> revertItemsInStore(const std::vector<std::string>& ids);
  struct RevertedItem {
    std::string id;
    const char* kind;  // "modified", "created" or "deleted"
    RecordPtr item;    // the copy for a modified record, the record otherwise
  };
  // Every modified record gets its copy back, every created one leaves, every set and copy
  // is cleared; the other windows are told. Nothing when nothing is pending.
  std::vector<RevertedItem> revertAllInStore();

  // ---- Reset.
  void clearError();
  void reset();

  // ---- Change notification.
  bool hasDelta() const { return delta_.any; }
  StoreDelta takeDelta();

 private:
  struct PendingQuery {
    std::vector<std::string> setAside;  // ids answered from the cache
    bool unfiltered = false;
    std::vector<std::string> relations;
    std::vector<std::pair<std::string, std::string>> navigationToStore;
  };
  struct DeltaLog {
    bool any = false;
    std::vector<std::string> touched;
    engine::StringSet touchedSet;
    engine::StringSet erased;
    struct SetLog {
      bool moved = false;
      std::vector<std::string> inserted;  // in insertion order, repeats included
      engine::StringSet erased;
    };
    SetLog sets[3];  // created, modified, deleted
    bool insertions = false, state = false;
    bool cleared = false;
    std::vector<std::string> validation;
    engine::StringSet validationSet;
    // Every record and validation entry of the store goes out with the delta: the page held
    // none of them when it was set, so it is told of no single id (nor of any removal).
    bool wholeStore = false;
  };
  enum class SetKind { Created, Modified, Deleted };

  StoreData& mutableData();
  void putRecord(std::string_view id, Record record);
  // Ends a change: counts it and tells the registry's watcher when the cache moved.
  void changed();
  void emit(const char* kind, std::string_view id, const Record& item) const;
  void dropCreated(StoreData& data, std::string_view id);
  // Runs the post-cascade pass with all fields of each record, in one new transaction.
  void postCascadeAllFields(const std::vector<RecordPtr>& records, TransactionContext& txn);
  template <typename Body>
  Status guarded(Body&& body);

  // Every write of the data goes through these, so the delta knows what moved.
  void cacheSet(StoreData& data, std::string_view id, RecordPtr record);
  bool cacheErase(StoreData& data, std::string_view id);
  bool setInsert(StoreData& data, SetKind kind, std::string_view id);
  bool setErase(StoreData& data, SetKind kind, std::string_view id);
  void setClear(StoreData& data, SetKind kind);
  void validationSet(StoreData& data, std::string_view id, ValidationPtr entry);
  void validationErase(StoreData& data, std::string_view id);
  void noteInsertions();
  void noteState();
  void noteStore();
  void noteRecord(std::string_view id);
  void noteValidation(std::string_view id);
  // For a bulk fill of a store the page holds nothing of: no per-id bookkeeping.
  void noteWholeStore();
  // The validator's entry for a record (empty object when it finds nothing).
  void validateInto(StoreData& data, std::string_view id, const Record& record);

  // Posts a "store-sync" message for the other windows.
  void postSync(const char* action, std::vector<std::pair<std::string, RecordPtr>> items,
                std::vector<std::string> deletedIds, SyncTracking tracking) const;
  // Marks (or unmarks) the children declared for cascade delete of the given records.
  void cascadeDeleteMarks(const std::vector<std::string>& ids, bool mark);

  QueryStart failQuery(std::string message);
  QueryStart answerNow(PageAnswer answer) const;
  // Moves the records embedded under the requested relations into their own stores.
  void splitRelations(Record& record, const std::vector<std::string>& paths,
                      const std::vector<std::pair<std::string, std::string>>* navigation,
                      std::map<EntityStore*, std::vector<Record>>& into);

  std::string endpoint_;
  StoreRegistry& registry_;
  std::shared_ptr<StoreData> data_;
  std::uint64_t version_ = 0;
  std::uint64_t cacheVersion_ = 0;
  std::uint64_t watchedCacheVersion_ = 0;
  std::uint64_t snapshotCopies_ = 0;
  std::map<std::uint64_t, PendingQuery> pending_;
  DeltaLog delta_;
  // The entry of the last record validated with findings: alike records share it.
  ValidationPtr lastValidation_;
  // What the user and the hub did to a record being edited here, valid while the record
  // keeps the same pre-change copy (a save, a revert or a drop ends it): the fields the user
  // changed (not those the rules changed after them), the values the hub wrote on the other
  // fields, and the values it could not write over the user's.
  struct HubMarks {
    RecordPtr original;
    engine::StringSet edited;
    std::map<std::string, Value, std::less<>> followed;
    std::vector<FieldConflict> conflicts;
  };
  void noteUserEdit(std::string_view id, const Record& updates);
  Status writeConflicted(std::string_view id, bool theirs);
  // The marks of a record whose pre-change copy is still `original`, nullptr otherwise.
  const HubMarks* hubMarksOf(std::string_view id) const;
  void forgetHubMarks(std::string_view id) {
    if (hubMarks_.empty()) return;
    if (auto it = hubMarks_.find(id); it != hubMarks_.end()) hubMarks_.erase(it);
  }
  std::map<std::string, HubMarks, std::less<>> hubMarks_;
};

// What getStore("auth") answers: the signed-in user (no id when nobody is signed in).
struct AuthState {
  std::optional<std::string> userId;
};

// What getStore hands to rules: the store's data as it was at that moment, and its live
// operations. Empty (false) when there is no store of that name.
class StoreState {
 public:
  StoreState() = default;
  explicit StoreState(EntityStore* store) : store_(store), data_(store ? store->snapshot() : nullptr) {}
  explicit operator bool() const { return store_ != nullptr; }
  const std::string& endpoint() const { return store_->endpoint(); }

  // ---- The snapshot.
  const RecordMap& itemsCache() const { return data_->itemsCache; }
  const Record* get(std::string_view id) const { return data_->itemsCache.get(id); }
  const RecordMap& originalItems() const { return data_->originalItems; }
  const IdSet& createdItemIds() const { return data_->createdItemIds; }
  const IdSet& modifiedItemIds() const { return data_->modifiedItemIds; }
  const IdSet& deletedItemIds() const { return data_->deletedItemIds; }

  // ---- The live store.
  RecordPtr getById(std::string_view id) const { return store_->getById(id); }
  bool isItemCreated(std::string_view id) const { return store_->isItemCreated(id); }
  bool isItemDeleted(std::string_view id) const { return store_->isItemDeleted(id); }
  EntityStore& live() const { return *store_; }

  Result<std::string> createItemLocally(Record record, TransactionContext* txn = nullptr, LocalOptions options = {}) const {
    return store_->createItemLocally(std::move(record), txn, options);
  }
  Result<std::vector<std::string>> createItemsLocally(std::vector<Record> records, TransactionContext* txn = nullptr,
                                                      LocalOptions options = {}) const {
    return store_->createItemsLocally(std::move(records), txn, options);
  }
  Status updateItemLocally(std::string_view id, const Record& updates, TransactionContext* txn = nullptr,
                           LocalOptions options = {}) const {
    return store_->updateItemLocally(id, updates, txn, options);
  }
  Status updateItemsLocally(const std::vector<ItemUpdate>& items, TransactionContext* txn = nullptr,
                            LocalOptions options = {}) const {
    return store_->updateItemsLocally(items, txn, options);
  }
  Status markForDeletion(std::string_view id, LocalOptions options = {}) const {
    return store_->markForDeletion(id, options);
  }
  Status markItemsForDeletion(const std::vector<std::string>& ids, LocalOptions options = {}) const {
    return store_->markItemsForDeletion(ids, options);
  }

 private:
  EntityStore* store_ = nullptr;
  std::shared_ptr<const StoreData> data_;
};

}  // namespace vorlane::store

// The registry of the stores, in its own header; included here so that the files that reach it
// through this one keep compiling.
#include "vorlane/store/registry.hpp"  // IWYU pragma: export
