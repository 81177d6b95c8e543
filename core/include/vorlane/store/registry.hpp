// The store registry: the stores of one window by declared endpoint, with what they need from
// the rest of the core (the rule engine, the hooks, the parameters, the signed-in user) and
// what they leave for the page (the deltas, the sync messages for the other windows).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "vorlane/store/entity_store.hpp"

namespace vorlane::store {

// A child collection deleted with its parent (the relation configuration's cascadeDelete).
struct CascadeDeleteChild {
  std::string store;
  std::string fk;  // the child's foreign key to the parent
};

// The stores of one window by endpoint, with what they need from the rest of the core.
class StoreRegistry {
 public:
  struct Hooks {
    // The pre-fill of a record created locally (the schema's fields), an object.
    std::function<Record(std::string_view endpoint)> creationDefaults;
    // A new record id.
    std::function<std::string()> newId;
    // The validation entry of a record ({field: {isValid, errors}}, empty when it is valid);
    // without it nothing is validated.
    std::function<Value(std::string_view endpoint, const Record& record)> validate;
    // The children deleted with a record of that endpoint.
    std::function<std::vector<CascadeDeleteChild>(std::string_view endpoint)> cascadeDeleteChildren;
    // Called at the end of a change that moved the item cache of a store.
    std::function<void(EntityStore& store)> cacheChanged;
  };

  explicit StoreRegistry(engine::RuleEngine& engine, Hooks hooks = {});
  StoreRegistry(const StoreRegistry&) = delete;
  StoreRegistry& operator=(const StoreRegistry&) = delete;
  ~StoreRegistry();

  // The endpoints that have a store, in registry order; stores are made on first use.
  void declareEndpoints(const std::vector<std::string>& endpoints);
  bool isDeclared(std::string_view endpoint) const;
  bool hasStore(std::string_view endpoint) const { return isDeclared(endpoint); }
  const std::vector<std::string>& getAllStoreNames() const { return declaredOrder_; }
  // The store of that endpoint, nullptr for a name with no store.
  EntityStore* getStoreByName(std::string_view endpoint);
  // The stores made so far, by endpoint.
  const std::map<std::string, std::unique_ptr<EntityStore>, std::less<>>& stores() const { return stores_; }

  engine::RuleEngine& engine() const { return engine_; }
  Hooks& hooks() { return hooks_; }
  const Hooks& hooks() const { return hooks_; }
  AuthState& auth() { return auth_; }
  void setParameters(params::ParameterSet* parameters) { parameters_ = parameters; }
  params::ParameterSet* parameters() const { return parameters_; }

  // Where requests go and the hub connection id change batches carry.
  Transport& transport() { return transport_; }
  const Transport& transport() const { return transport_; }
  // This window's label, the source of its "store-sync" messages.
  void setWindowLabel(std::string label) { windowLabel_ = std::move(label); }
  const std::string& windowLabel() const { return windowLabel_; }

  // The "store-sync" messages posted since the last take, in order.
  void postSyncMessage(Value message) { outbox_.emplace_back(std::move(message)); }
  void postSyncMessage(SyncMessage message) { outbox_.emplace_back(std::move(message)); }
  std::vector<Value> takeSyncMessages();
  // The same messages as they were posted, for writing them out without building values.
  std::vector<PostedSyncMessage> takePostedSyncMessages();
  // Every store changed since the last take, with its delta, in order of first change.
  std::vector<StoreDelta> takeDeltas();
  void noteDirty(EntityStore* store) { dirty_.push_back(store); }
  // An event on the store event bus.
  void emitEvent(const Value& event) const;
  std::uint64_t nextTicket() { return ++lastTicket_; }

  // Parameter names already announced as missing ("parameterMissing" once per name).
  engine::StringSet& reportedMissingParameters() { return reportedMissing_; }

  // Children that a cascade delete marked, by "<endpoint>:<id>" of their parent.
  std::map<std::string, std::vector<std::pair<std::string, std::string>>, std::less<>>& cascadeMarks() {
    return cascadeMarks_;
  }
  // Child collections known to be cached in full, by "<child store>:<fk>:<parent id>".
  engine::StringSet& loadedCollections() { return loadedCollections_; }
  const engine::StringSet& loadedCollections() const { return loadedCollections_; }

 private:
  engine::RuleEngine& engine_;
  Hooks hooks_;
  AuthState auth_;
  params::ParameterSet* parameters_ = nullptr;
  engine::StringSet declared_;
  std::vector<std::string> declaredOrder_;
  std::map<std::string, std::unique_ptr<EntityStore>, std::less<>> stores_;
  Transport transport_;
  std::string windowLabel_ = "main";
  std::vector<PostedSyncMessage> outbox_;
  std::vector<EntityStore*> dirty_;
  std::uint64_t lastTicket_ = 0;
  engine::StringSet reportedMissing_;
  std::map<std::string, std::vector<std::pair<std::string, std::string>>, std::less<>> cascadeMarks_;
  engine::StringSet loadedCollections_;
};

}  // namespace vorlane::store
