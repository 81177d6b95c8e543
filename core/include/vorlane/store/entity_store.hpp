// The core's entity stores: one per endpoint, holding the records of this window (the item
// cache in insertion order, the pre-change copies, the created, modified and deleted sets
// and the validation state) and the local edits that run the business rules.
//
// Records are immutable once in the cache: an edit puts a new record in place. A state
// handed out by getStore shares the data of that moment (copy on write), so a rule can
// iterate it while its own store operations change the live store.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "vorlane/engine/engine.hpp"
#include "vorlane/model/result.hpp"
#include "vorlane/model/value.hpp"

namespace vorlane::store {

using RecordPtr = std::shared_ptr<const Record>;
using engine::StringHash;
using engine::TransactionContext;

// Records by id, iterated in insertion order; replacing a record keeps its position.
class RecordMap {
 public:
  struct Entry {
    std::string id;
    RecordPtr record;
  };
  RecordPtr find(std::string_view id) const;
  const Record* get(std::string_view id) const;
  bool contains(std::string_view id) const { return index_.find(id) != index_.end(); }
  void set(std::string_view id, RecordPtr record);
  bool erase(std::string_view id);
  void clear();
  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
  std::vector<Entry>::const_iterator end() const { return entries_.end(); }

 private:
  std::vector<Entry> entries_;
  std::unordered_map<std::string, std::size_t, StringHash, std::equal_to<>> index_;
};

// A set of ids iterated in insertion order, as the page's Set is.
class IdSet {
 public:
  bool contains(std::string_view id) const { return members_.find(id) != members_.end(); }
  bool insert(std::string_view id);
  bool erase(std::string_view id);
  void clear();
  std::size_t size() const { return order_.size(); }
  bool empty() const { return order_.empty(); }
  const std::vector<std::string>& ids() const { return order_; }
  std::vector<std::string>::const_iterator begin() const { return order_.begin(); }
  std::vector<std::string>::const_iterator end() const { return order_.end(); }

 private:
  std::vector<std::string> order_;
  engine::StringSet members_;
};

struct StoreData {
  RecordMap itemsCache;
  RecordMap originalItems;
  IdSet createdItemIds;
  IdSet modifiedItemIds;
  IdSet deletedItemIds;
  // id → {field: {isValid, errors}}; filled by the validation service.
  std::map<std::string, Value, std::less<>> validationState;
};

struct LocalOptions {
  bool skipRules = false;
};

struct ItemUpdate {
  std::string id;
  Record updates;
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
  // The live data. References into it are valid until the next change of the store.
  const StoreData& data() const { return *data_; }
  // The data as it is now, unaffected by later changes.
  std::shared_ptr<const StoreData> snapshot() const { return data_; }
  // Counts the changes of the store (the page re-renders what reads a store that changed).
  std::uint64_t version() const { return version_; }

  RecordPtr getById(std::string_view id) const { return data_->itemsCache.find(id); }
  bool isItemCreated(std::string_view id) const { return data_->createdItemIds.contains(id); }
  bool isItemDeleted(std::string_view id) const { return data_->deletedItemIds.contains(id); }
  bool isItemModified(std::string_view id) const { return data_->modifiedItemIds.contains(id); }

  // Records as the server sent them: cached (replacing a cached copy in its place), not
  // marked as changed. Records without an Id are refused.
  Status loadRecords(const std::vector<Record>& records);

  // The local edits. Inside a rule a failing rule reaches the caller as the exception it
  // threw; outside any rule it is answered as an error, the store restored as it was.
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

 private:
  StoreData& mutableData();
  void putRecord(std::string_view id, Record record);
  void changed() { ++version_; }
  void emit(const char* kind, std::string_view id, const Record& item) const;
  void dropCreated(StoreData& data, std::string_view id);
  // Runs the post-cascade pass with all fields of each record, in one new transaction.
  void postCascadeAllFields(const std::vector<RecordPtr>& records, TransactionContext& txn);
  template <typename Body>
  Status guarded(Body&& body);

  std::string endpoint_;
  StoreRegistry& registry_;
  std::shared_ptr<StoreData> data_;
  std::uint64_t version_ = 0;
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

// The stores of one window by endpoint, with what they need from the rest of the core.
class StoreRegistry {
 public:
  struct Hooks {
    // The pre-fill of a record created locally (the schema's fields), an object.
    std::function<Record(std::string_view endpoint)> creationDefaults;
    // A new record id.
    std::function<std::string()> newId;
    // Revalidates a record after a local change (fills the store's validation state).
    std::function<void(EntityStore& store, std::string_view id)> validate;
  };

  explicit StoreRegistry(engine::RuleEngine& engine, Hooks hooks = {});
  StoreRegistry(const StoreRegistry&) = delete;
  StoreRegistry& operator=(const StoreRegistry&) = delete;
  ~StoreRegistry();

  // The endpoints that have a store (the entity catalogue's); stores are made on first use.
  void declareEndpoints(const std::vector<std::string>& endpoints);
  bool isDeclared(std::string_view endpoint) const;
  // The store of that endpoint, nullptr for a name with no store.
  EntityStore* getStoreByName(std::string_view endpoint);
  // The stores made so far, by endpoint.
  const std::map<std::string, std::unique_ptr<EntityStore>, std::less<>>& stores() const { return stores_; }

  engine::RuleEngine& engine() const { return engine_; }
  Hooks& hooks() { return hooks_; }
  AuthState& auth() { return auth_; }
  void setParameters(params::ParameterSet* parameters) { parameters_ = parameters; }
  params::ParameterSet* parameters() const { return parameters_; }

 private:
  engine::RuleEngine& engine_;
  Hooks hooks_;
  AuthState auth_;
  params::ParameterSet* parameters_ = nullptr;
  engine::StringSet declared_;
  std::map<std::string, std::unique_ptr<EntityStore>, std::less<>> stores_;
};

}  // namespace vorlane::store
