// Saving, reverting and the aggregate helpers of the entity stores.
//
// A save is a plan (save/plan.hpp): it hands out request descriptors one at a time, in the
// order the server must see them, and applies each answer to the stores before it makes the
// next request. Three saves:
// - save(endpoint, id): the record with its aggregate. A document whose lines changed
//   (quotation, invoice, delivery note, appointment, supplier order, planning) goes as one
//   PATCH carrying the header and its complete line collections; otherwise the record's own
//   batch, then the cascade over the aggregate. New parents (an article created for a line)
//   are created first.
// - saveAll(endpoint): one POST of the new records, one DELETE of the deleted ones, one PATCH
//   of the changed fields (new parents of changed records first), then the cascade child
//   stores and the modified parent stores.
// - saveScoped(endpoint, ids): those records only, no cascade, no loading flag, no event.
// Every batch carries the hub connection id of the registry's transport.
//
// Outcome of every save (never a failure towards the driver):
//   {ok: true, status: "saved"}
//   {ok: false, status: "invalid", message, toast: {title: "Sauvegarde impossible", message}}
//   {ok: false, status: "failed", message, toast?: {title: "Erreur de sauvegarde", message},
//    errors?: [{store, id, error}]}     (saveScoped has no toast for a failure)
//
// corectl / binding operations (arguments in order; each plan answer is
//   {plan, done, requests: [{ticket, method, url, resource, headers, bearer, body?}],
//    outcome?}   — outcome once done; the page performs every request and answers each):
//   save [endpoint, id]            → plan answer
//   saveAll [endpoint]             → plan answer
//   saveScoped [endpoint, ids]     → plan answer
//   loadEntityRelations [endpoint, id, relationPaths?] → plan answer (outcome {ok, message?})
//   answerPlan [plan, ticket, answer]  answer is {status, body} or {error: text|null}
//                                   → plan answer (the requests made since the last answer)
//   dropPlan [plan]                → null (a plan given up by the page)
//   markPersisted [endpoint, ids], dropPersisted [endpoint, ids] → null
//   revertItem [endpoint, id], revertItems [endpoint, ids], revertAllItems [endpoint] → null
//   revertAggregate [endpoint, id?] → null (revertItem and revertAggregate: the error of a rule
//   failing after the removal of a created record, once all is reverted)
//   collectTreeChanges [endpoint, id?] → [{storeName, id, kind}]
//   collectTreeValidationErrors [endpoint, id?] → [message]
//   markCollectionLoaded [childStore, fk, parentId] → null (a child collection fetched in full)
//   entityRelationConfig [endpoint] → the configuration as JSON, null when none
//   relationExpansion [endpoint] → {paths, navigationToStore}
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vorlane/model/value.hpp"
#include "vorlane/save/plan.hpp"
#include "vorlane/store/entity_store.hpp"

namespace vorlane::save {

// A plan over the stores of one window.
class StorePlan : public Plan {
 public:
  explicit StorePlan(store::StoreRegistry& stores) : stores_(stores) {}
  store::StoreRegistry& stores() const { return stores_; }
  // The stores whose saveAll is running on this plan (a cycle of stores saves each once).
  std::vector<std::string>& savingStores() { return savingStores_; }

 private:
  store::StoreRegistry& stores_;
  std::vector<std::string> savingStores_;
};

// The root steps of the three saves; run them with plan.start(...).
Task<Value> save(StorePlan& plan, std::string endpoint, std::string id);
Task<Value> saveAll(StorePlan& plan, std::string endpoint);
Task<Value> saveScoped(StorePlan& plan, std::string endpoint, std::vector<std::string> ids);

// ---- Complete child collections. The server deletes every saved child missing from a sent
// collection, so a nested save sends a collection only when it is known complete: fetched
// in full in this window, or checked against the server's count just before.
void markCollectionLoaded(store::StoreRegistry& stores, std::string_view childStore, std::string_view fk,
                          std::string_view parentId);
bool isCollectionLoaded(const store::StoreRegistry& stores, std::string_view childStore, std::string_view fk,
                        std::string_view parentId);

// ---- The aggregate helpers (also read by the tab-close guard).
struct TreeChange {
  std::string storeName;
  std::string id;
  std::string kind;  // "created", "deleted" or "modified"
};
Value toValue(const TreeChange& change);
// The pending records of the aggregate of (endpoint, id), each once; without an id every
// pending record of the stores of the entity's aggregate.
std::vector<TreeChange> collectTreeChanges(store::StoreRegistry& stores, std::string_view endpoint,
                                           const std::optional<std::string>& id = std::nullopt);
// The validation messages of the aggregate, validated again first, each message once.
std::vector<std::string> collectTreeValidationErrors(store::StoreRegistry& stores, std::string_view endpoint,
                                                     const std::optional<std::string>& id = std::nullopt);
// The record's aggregate back as it was loaded; without an id every store of the entity's
// aggregate with pending changes is reverted whole. A rule failing after the removal of a
// created record is answered, once every record is reverted.
Status revertAggregate(store::StoreRegistry& stores, std::string_view endpoint,
                     const std::optional<std::string>& id = std::nullopt);

// ---- Reverts (synchronous).
// The record and its aggregate (revertAggregate's failure answered).
Status revertItem(store::StoreRegistry& stores, std::string_view endpoint, std::string_view id);
void revertItems(store::StoreRegistry& stores, std::string_view endpoint, const std::vector<std::string>& ids);
void revertAllItems(store::StoreRegistry& stores, std::string_view endpoint);

// The validation gate's toast text: one "• " line per message, or the fallback text.
std::string validationToastText(const std::vector<std::string>& messages);

}  // namespace vorlane::save

namespace vorlane::save {

// The plans of one session waiting for their answers, by number.
class PlanBook {
 public:
  // Keeps the plan; answers its number.
  std::uint64_t add(std::unique_ptr<StorePlan> plan);
  StorePlan* find(std::uint64_t number);
  void drop(std::uint64_t number);
  std::size_t size() const { return plans_.size(); }

 private:
  std::vector<std::pair<std::uint64_t, std::unique_ptr<StorePlan>>> plans_;
  std::uint64_t last_ = 0;
};

// {plan, done, requests, outcome?}: the requests handed out since the last step.
Value planStep(std::uint64_t number, StorePlan& plan);

}  // namespace vorlane::save
