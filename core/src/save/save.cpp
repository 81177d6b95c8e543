// The three saves, written as plans over their batches (save_batches.cpp): each batch is a
// request handed to the driver, and its answer is applied before the next batch is built, since
// what the next one holds depends on it (a refused parent stops the save of its children).
#include "vorlane/save/save.hpp"

#include <algorithm>

#include "save/aggregate.hpp"
#include "save/save_batches.hpp"
#include "vorlane/filters/filter.hpp"
#include "vorlane/labels/labels.hpp"

namespace vorlane::save {

using relations::ChildRelation;
using relations::ParentLink;
using relations::RelationConfig;
using store::EntityStore;
using store::HttpMethod;
using store::RecordPtr;

using saving::addDistinct;
using saving::ChangeResult;
using saving::changeBatch;
using saving::CreateResult;
using saving::createBatch;
using saving::DeleteResult;
using saving::deleteBatch;
using saving::idEntry;
using saving::joined;
using saving::listsId;
using saving::requireAnswer;
using saving::SaveFailure;
using saving::ValidationRefusal;

namespace {

// (GCC 12 cannot compile a braced list inside a coroutine: it makes its array a local.)
std::vector<std::string> single(const std::string& text) { return std::vector<std::string>(1, text); }

// Distinct lines of the messages, each split at its line breaks.
std::string distinctLines(const std::vector<std::string>& messages) {
  // Messages are cut into lines before duplicates are dropped: "a\nb" and "b" give "a\nb", not
  // three lines.
  std::vector<std::string> lines;
  for (const auto& message : messages) {
    std::size_t start = 0;
    while (start <= message.size()) {
      std::size_t end = message.find('\n', start);
      if (end == std::string::npos) end = message.size();
      addDistinct(lines, message.substr(start, end - start));
      start = end + 1;
    }
  }
  std::string out;
  for (const auto& line : lines) out += (out.empty() ? "" : "\n") + line;
  return out;
}

Value errorEntry(std::string_view store, std::string_view id, std::string_view error) {
  return Value{{"store", store}, {"id", id}, {"error", error}};
}

EntityStore& storeOf(StorePlan& plan, std::string_view name) {
  EntityStore* found = plan.stores().getStoreByName(name);
  // For stores the save cannot do without. The steps that may pass over an unknown store call
  // getStoreByName themselves and skip a null.
  if (!found) throw SaveFailure{"[relationLoader] Unknown store: " + std::string(name), {}};
  return *found;
}

Value toastValue(std::string_view title, std::string_view message) {
  return Value{{"title", title}, {"message", message}};
}

// ---- saveScoped and the steps shared by the saves.

// The gate over the given records: validated again (not those marked for deletion), then
// their distinct messages; empty when they may be saved.
std::vector<std::string> gateMessages(EntityStore& store, const std::vector<std::string>& ids, bool& refused) {
  std::vector<std::string> messages;
  refused = false;
  for (const auto& id : ids) {
    if (store.isItemDeleted(id)) continue;
    // Pending records are validated afresh, so that errors since corrected do not block and new
    // ones are found. An unchanged record is judged on the validation state it already holds.
    if (store.isItemCreated(id) || store.isItemModified(id)) store.revalidateItem(id);
    if (!store.hasValidationErrors(id)) continue;
    refused = true;
    for (const auto& message : recordMessages(store, id)) addDistinct(messages, message);
  }
  return messages;
}

// Throws SaveFailure with the collected messages when the scoped save met any.
Task<void> scoped(StorePlan& plan, EntityStore& store, std::vector<std::string> ids) {
  // Callers rely on this: cascadeChildren passes its pending list even when it is empty.
  if (ids.empty()) co_return;
  bool refused = false;
  std::vector<std::string> messages = gateMessages(store, ids, refused);
  // The gate covers all the ids before the first batch, so one invalid record keeps the whole
  // group from being sent.
  if (refused) throw ValidationRefusal{std::move(messages)};
  std::vector<std::string> created, deleted, modified;
  for (const auto& id : ids) {
    // An id joins the first group that fits, created before deleted before modified, so it is sent
    // in one batch at most. An id that is not pending joins none and is left out.
    if (store.isItemCreated(id))
      created.push_back(id);
    else if (store.isItemDeleted(id))
      deleted.push_back(id);
    else if (store.isItemModified(id))
      modified.push_back(id);
  }
  std::vector<std::string> errors;
  std::vector<Value> entries;
  // Creations go first, then deletions, then changes. Refusals reported in a batch's result are
  // collected and do not stop the next batch; they are thrown together at the end.
  if (!created.empty()) {
    CreateResult r = co_await createBatch(plan, store, created);
    for (const auto& [id, error] : r.errors) {
      errors.push_back(error);
      entries.push_back(errorEntry(store.endpoint(), id, error));
    }
  }
  if (!deleted.empty()) {
    DeleteResult r = co_await deleteBatch(plan, store, deleted);
    // The text uses the server's reasons when there are some, else a count: two failed ids without
    // a reason give "2 suppression(s) en échec". The entries name every failed id either way.
    if (!r.failedIds.empty()) {
      if (r.reasons.empty())
        errors.push_back(std::to_string(r.failedIds.size()) + " suppression(s) en échec");
      else
        errors.insert(errors.end(), r.reasons.begin(), r.reasons.end());
      for (const auto& id : r.failedIds) entries.push_back(errorEntry(store.endpoint(), id, "non supprimé"));
    }
  }
  if (!modified.empty()) {
    ChangeResult r = co_await changeBatch(plan, store, modified);
    for (const auto& [id, error] : r.errors) {
      errors.push_back(error);
      entries.push_back(errorEntry(store.endpoint(), id, error));
    }
  }
  // Thrown after the three batches, so the records that were accepted stay saved although the
  // caller sees a failure.
  if (!errors.empty()) throw SaveFailure{distinctLines(errors), std::move(entries)};
}

// New parents first: a parent the record points to that is itself new is created before it
// (its own new parents before it, through the link's nested links).
Task<void> saveNewParents(StorePlan& plan, const std::vector<ParentLink>& links, RecordPtr record) {
  if (!record) co_return;
  for (const ParentLink& link : links) {
    const std::string parentId = keyText(member(*record, link.fkField));
    if (parentId.empty()) continue;
    EntityStore* parentStore = plan.stores().getStoreByName(link.store);
    // Parents that already exist are passed over here, even when modified; cascadeLinks and
    // saveRecord deal with those after the record itself.
    if (!parentStore || !parentStore->isItemCreated(parentId)) continue;
    RecordPtr parent = parentStore->getById(parentId);
    // The recursion comes before the parent's own batch, so with a new record pointing to a new A
    // that points to a new B, the order is B, A, then the record.
    co_await saveNewParents(plan, link.expand, parent);
    std::vector<std::string> one{parentId};
    co_await scoped(plan, *parentStore, std::move(one));
  }
}

// Every record marked for deletion in each parent store goes: a record that stopped using a
// parent marked for deletion is saved before that parent is deleted.
Task<void> parentStoreDeletions(StorePlan& plan, const RelationConfig* config) {
  if (!config) co_return;
  for (const ParentLink& link : relations::parentLinks(*config)) {
    EntityStore* parentStore = plan.stores().getStoreByName(link.store);
    if (!parentStore || parentStore->data().deletedItemIds.empty()) continue;
    co_await scoped(plan, *parentStore, parentStore->data().deletedItemIds.ids());
  }
}

// Declared ahead because the calls form a ring: saveRecord runs cascadeChildren, which runs
// cascadeLinks, which saves a pending parent through saveRecord.
Task<bool> saveRecord(StorePlan& plan, std::string endpoint, std::string id);

bool isPendingIn(const EntityStore& store, std::string_view id) {
  return store.isItemCreated(id) || store.isItemModified(id) || store.isItemDeleted(id);
}

// The parents the records point to through the links: new parents first, then each modified
// or deleted one saved with its aggregate, and each whose own cascade children are pending
// (an unchanged site given a new device placement), then the links below them.
Task<void> cascadeLinks(StorePlan& plan, const std::vector<ParentLink>& links, std::vector<RecordPtr> records) {
  for (const ParentLink& link : links) {
    EntityStore* parentStore = plan.stores().getStoreByName(link.store);
    if (!parentStore) continue;
    // Distinct ids, so a parent shared by several records is handled once for this link.
    std::vector<std::string> parentIds;
    for (const RecordPtr& record : records)
      if (record) addDistinct(parentIds, keyText(member(*record, link.fkField)));
    std::vector<RecordPtr> parents;
    for (const auto& parentId : parentIds) {
      RecordPtr parent = parentStore->getById(parentId);
      if (!parent) continue;
      co_await saveNewParents(plan, link.expand, parent);
      // A parent that is itself new is not tested for here: the callers have already run
      // saveNewParents over the same links. The marks are read after the awaited call above, since
      // that call may change the stores.
      if (parentStore->isItemModified(parentId) || parentStore->isItemDeleted(parentId) ||
          hasPendingCascadeChildren(plan.stores(), link.store, parentId))
        co_await saveRecord(plan, link.store, parentId);
      // Fetched again because the save may have replaced or removed the parent; the links below
      // must be read from the record as it now stands.
      if (RecordPtr now = parentStore->getById(parentId)) parents.push_back(std::move(now));
    }
    co_await cascadeLinks(plan, link.expand, std::move(parents));
  }
}

Task<void> cascadeChildren(StorePlan& plan, const std::vector<ChildRelation>& children, std::string parentId,
                           std::vector<std::string> visited) {
  for (const ChildRelation* child : relations::cascadeChildren(children)) {
    // The list holds the stores on the way down to this parent, which ends a cycle between stores.
    // It is copied per branch, so a sibling relation can still visit the same store.
    if (std::find(visited.begin(), visited.end(), child->store) != visited.end()) continue;
    EntityStore& childStore = storeOf(plan, child->store);
    // The ids are gathered before anything is awaited, because the saves below change the store
    // that is being read.
    std::vector<std::string> pending;
    for (const RecordPtr& record : childrenOf(childStore, child->fk, parentId))
      if (isPendingIn(childStore, keyText(member(*record, "Id")))) pending.push_back(keyText(member(*record, "Id")));
    // The new parents of every pending child exist before the first child is sent, since the
    // children go together in the single scoped call that follows.
    for (const auto& childId : pending) co_await saveNewParents(plan, child->expand, childStore.getById(childId));
    co_await scoped(plan, childStore, pending);
    // Read again after the save. All the cached children are followed, not just those that were
    // pending, because an unchanged child may have pending children of its own.
    std::vector<RecordPtr> cached = childrenOf(childStore, child->fk, parentId);
    std::vector<std::string> below = visited;
    below.push_back(child->store);
    for (const RecordPtr& record : cached)
      co_await cascadeChildren(plan, child->children, keyText(member(*record, "Id")), below);
    // The parents the children point to come last, once the children no longer wait to be saved.
    co_await cascadeLinks(plan, child->expand, cached);
  }
}

// ---- The nested change batch.

bool isPlain(const Value& value) { return value.is_string() || value.is_number() || value.is_boolean() || value.is_null(); }

// Arrays and objects are left out, so related records cached inside a record are not sent with it.
// nestedSave adds the child collections itself, under their own keys.
Value plainFields(const Record& record) {
  Value out = Value::object();
  for (auto it = record.begin(); it != record.end(); ++it)
    if (isPlain(it.value())) out[it.key()] = it.value();
  return out;
}

// A new record sends all its plain fields, a modified one its identifying entry and what changed,
// an unchanged one the identifying entry alone. The last still has to be sent, as a saved child
// missing from the collection is deleted by the server.
Value nestedEntry(const EntityStore& store, std::string_view id, const Record& record) {
  if (store.isItemCreated(id)) return plainFields(record);
  if (store.isItemModified(id)) {
    RecordPtr original = store.data().originalItems.find(id);
    // Without the original there is nothing to compare with, so all plain fields are sent.
    if (!original) return plainFields(record);
    Value out = idEntry(record);
    auto changed = store::getAllModifiedProperties(*original, record);
    if (changed)
      for (auto& [field, value] : *changed) {
        // A field removed since the original is sent as null; left undefined, it would not pass
        // isPlain and the removal would be lost.
        if (isUndefined(value)) value = nullptr;
        if (isPlain(value)) out[field] = std::move(value);
      }
    return out;
  }
  return idEntry(record);
}

// Decides between the two ways of saveRecord: one pending child, be it new, modified or deleted,
// in a nested collection is enough to send the record and its collections as one request.
bool hasNestedPending(StorePlan& plan, const RelationConfig& config, std::string_view id) {
  for (const ChildRelation& child : config.children) {
    if (!child.flags.nestedSave) continue;
    EntityStore* childStore = plan.stores().getStoreByName(child.store);
    if (!childStore) continue;
    for (const RecordPtr& record : childrenOf(*childStore, child.fk, id))
      if (isPendingIn(*childStore, keyText(member(*record, "Id")))) return true;
  }
  return false;
}

// Writing and reading the loaded mark both go through this key, so they must agree on its form:
// store "Lines", fk "QuoteId" and parent 42 give "Lines:QuoteId:42".
std::string collectionKey(std::string_view childStore, std::string_view fk, std::string_view parentId) {
  return std::string(childStore) + ":" + std::string(fk) + ":" + std::string(parentId);
}

// The completeness guard of one collection: the server deletes every saved child missing
// from a sent collection, so a collection not known to be cached in full is checked against
// the server's count first, and a count that cannot be read stops the save.
Task<void> requireComplete(StorePlan& plan, std::string_view endpoint, const ChildRelation& child,
                           EntityStore& childStore, std::string parentId, std::size_t savedCount, bool parentNew) {
  if (parentNew) co_return;  // the server holds no child of a record it does not know
  const bool known = isCollectionLoaded(plan.stores(), child.store, child.fk, parentId);
  // The loaded mark is enough while fewer records than a page are held. With a page size of 50, 49
  // saved children pass without a request, and 50 are checked, since a full page may hide further
  // ones.
  if (known && static_cast<double>(savedCount) < child.pageSize()) co_return;
  store::QueryBuilder query = childStore.createQueryBuilder(HttpMethod::Get);
  query.setPage(1);
  // One row is enough, because the answer is read for its TotalItems and not for its records.
  query.setPageSize(1);
  query.setFilterTree(filters::flatAnd({filters::rule(child.fk, parentId)}));
  store::HttpAnswer answer = co_await plan.send(*query.request());
  store::SendOutcome outcome = store::readSendAnswer(HttpMethod::Get, std::move(answer));
  const std::string label = labels::getEntityLabel(endpoint);
  std::optional<double> total = outcome.ok ? numberOf(member(outcome.value, "TotalItems")) : std::nullopt;
  if (!total)
    throw SaveFailure{"Chargement incomplet — le nombre d'éléments de « " + label + " » n'a pas pu être vérifié" +
                          (outcome.ok ? std::string() : " : " + outcome.message) + ".",
                      {}};
  // savedCount leaves out new children but includes those marked for deletion, which the server
  // still holds. With 3 saved against 5 on the server the save stops and shows "(3/5)"; holding as
  // many as the server or more passes.
  if (static_cast<double>(savedCount) < *total) {
    throw SaveFailure{"Chargement incomplet (" + std::to_string(savedCount) + "/" +
                          std::to_string(static_cast<long long>(*total)) + ") — rechargez « " + label +
                          " » avant d'enregistrer.",
                      {}};
  }
}

Task<void> nestedSave(StorePlan& plan, EntityStore& store, const RelationConfig& config, std::string id) {
  struct Collection {
    const ChildRelation* child;
    EntityStore* store;
    std::vector<RecordPtr> kept;
    std::vector<std::string> keptIds, deletedIds;
  };
  std::vector<Collection> collections;
  const bool parentNew = store.isItemCreated(id);
  for (const ChildRelation& child : config.children) {
    if (!child.flags.nestedSave) continue;
    EntityStore& childStore = storeOf(plan, child.store);
    Collection collection{&child, &childStore, {}, {}, {}};
    std::size_t saved = 0;
    for (const RecordPtr& record : childrenOf(childStore, child.fk, id)) {
      const std::string childId = keyText(member(*record, "Id"));
      // With five cached children, one new and one marked for deletion, saved is 4, which is
      // compared with the server's count. Four are kept and sent, the new one included, and the
      // fifth is deleted by its absence.
      if (!childStore.isItemCreated(childId)) ++saved;
      if (childStore.isItemDeleted(childId)) {
        collection.deletedIds.push_back(childId);
      } else {
        collection.kept.push_back(record);
        collection.keptIds.push_back(childId);
      }
    }
    // A collection with no cached child is left out of the request, so the server's side is not
    // touched. One whose children are all marked for deletion is still sent, as an empty array.
    if (collection.kept.empty() && collection.deletedIds.empty()) continue;
    // Every collection is checked before the loop below creates new parents for the lines, so an
    // incomplete one stops the save before those are sent.
    co_await requireComplete(plan, store.endpoint(), child, childStore, id, saved, parentNew);
    collections.push_back(std::move(collection));
  }
  for (Collection& collection : collections)
    for (const RecordPtr& record : collection.kept) co_await saveNewParents(plan, collection.child->expand, record);

  // Taken after the parents were created, so that the entry is built from the record as it is now.
  // If it has left the cache there is nothing to send.
  RecordPtr record = store.getById(id);
  if (!record) throw SaveFailure{"Échec de la sauvegarde de « " + labels::getEntityLabel(store.endpoint()) + " ».", {}};
  Value entry = nestedEntry(store, id, *record);
  for (const Collection& collection : collections) {
    Value lines = Value::array();
    // The kept records as they are now: a new parent saved just before may have moved them.
    for (const auto& childId : collection.keptIds)
      if (RecordPtr now = collection.store->getById(childId))
        lines.push_back(nestedEntry(*collection.store, childId, *now));
    entry[collection.child->flags.nav] = std::move(lines);
  }
  Value body = Value::array();
  body.push_back(std::move(entry));
  store::QueryBuilder query = store.createQueryBuilder(HttpMethod::Patch);
  query.setBody(std::move(body));
  store::HttpAnswer answer = co_await plan.send(*query.request());
  Value value = requireAnswer(store, HttpMethod::Patch, std::move(answer));
  const Value& success = member(value, "IsSuccess");
  // The save counts as accepted when the answer says so or when it lists this id among the synced
  // models. Otherwise nothing is marked as persisted, and the pending changes stay for another
  // try.
  if (!(success.is_boolean() && success.get<bool>()) && !listsId(member(value, "SyncedModels"), id)) {
    std::vector<std::string> texts;
    if (const Value& skipped = member(value, "SkippedModels"); skipped.is_array())
      for (const auto& model : skipped)
        for (const auto& text : store::flattenErrorTexts(member(model, "Errors"))) addDistinct(texts, text);
    // The texts of the skipped models come first, then the answer's own message, then a general
    // sentence, so the failure is never without a message.
    std::string message = joined(texts, "\n");
    if (message.empty()) message = textOf(member(value, "Message")).value_or("");
    if (message.empty()) message = "Échec de la sauvegarde de « " + labels::getEntityLabel(store.endpoint()) + " ».";
    throw SaveFailure{message, {errorEntry(store.endpoint(), id, message)}};
  }
  // Reached after acceptance only. Sent children lose their pending state and deleted ones leave
  // the store; doing this earlier would lose the user's changes on a refusal.
  for (const Collection& collection : collections) {
    collection.store->markPersisted(collection.keptIds);
    collection.store->dropPersisted(collection.deletedIds);
    // What was sent is now the whole collection on the server.
    markCollectionLoaded(plan.stores(), collection.child->store, collection.child->fk, id);
  }
  store.markPersisted({id});
}

void emitSave(StorePlan& plan, const EntityStore& store, std::string_view id) {
  RecordPtr record = store.getById(id);
  plan.stores().emitEvent(
      Value{{"kind", "save"}, {"entity", store.endpoint()}, {"id", id}, {"item", record ? *record : Value(nullptr)}});
}

// One record with its aggregate; false when it was a delete (which ends the save there).
Task<bool> saveRecord(StorePlan& plan, std::string endpoint, std::string id) {
  EntityStore& store = storeOf(plan, endpoint);
  const RelationConfig* config = relations::relationConfig(endpoint);
  const std::vector<ParentLink> links = config ? relations::parentLinks(*config) : std::vector<ParentLink>{};
  // Read before anything is sent, since the delete itself changes the store's marks and the test
  // after the batch still needs the answer.
  const bool deleted = store.isItemDeleted(id);
  if (!deleted && config && hasNestedPending(plan, *config, id)) {
    // The new parents must exist first, because the nested request carries the record's foreign
    // keys to them.
    co_await saveNewParents(plan, links, store.getById(id));
    co_await nestedSave(plan, store, *config, id);
    co_await parentStoreDeletions(plan, config);
    emitSave(plan, store, id);
    co_return true;
  }
  co_await saveNewParents(plan, links, store.getById(id));
  // A record without changes of its own sends nothing here but still goes on to its children,
  // which may be pending.
  if (store.isItemCreated(id) || deleted || store.isItemModified(id)) co_await scoped(plan, store, single(id));
  // After a delete there is neither a cascade nor a save event.
  if (deleted) co_return false;
  co_await parentStoreDeletions(plan, config);
  if (config) {
    // The record's own store opens the visited list, so a cascade that leads back to it stops
    // there.
    co_await cascadeChildren(plan, config->children, id, single(endpoint));
    if (RecordPtr record = store.getById(id))
      for (const ParentLink& link : links) {
        const std::string parentId = keyText(member(*record, link.fkField));
        EntityStore* parentStore = plan.stores().getStoreByName(link.store);
        if (parentId.empty() || !parentStore) continue;
        // The marks are read at this point, after the cascade, so a parent that was already saved
        // along the way is not sent a second time.
        if (parentStore->isItemModified(parentId) || parentStore->isItemDeleted(parentId))
          co_await saveRecord(plan, link.store, parentId);
      }
  }
  emitSave(plan, store, id);
  co_return true;
}

Value invalidOutcome(const std::vector<std::string>& messages, const std::optional<RefusedRecord>& first = std::nullopt) {
  const std::string text = validationToastText(messages);
  Value toast = toastValue("Sauvegarde impossible", text);
  // Where the sheet puts the focus once the message is read: the first of these fields shown.
  if (first) {
    Value fields = Value::array();
    for (const auto& field : first->fields) fields.push_back(field);
    toast["focus"] = Value{{"store", first->store}, {"id", first->id}, {"fields", std::move(fields)}};
  }
  return Value{{"ok", false}, {"status", "invalid"}, {"message", text}, {"toast", std::move(toast)}};
}

Value failedOutcome(const SaveFailure& failure, std::string_view fallback, bool withToast) {
  // The fallback stands in for an empty message, so the outcome and its toast have a text in
  // either case.
  const std::string message = failure.message.empty() ? std::string(fallback) : failure.message;
  Value out = Value{{"ok", false}, {"status", "failed"}, {"message", message}};
  if (withToast) out["toast"] = toastValue("Erreur de sauvegarde", message);
  if (!failure.errors.empty()) {
    Value errors = Value::array();
    for (const auto& entry : failure.errors) errors.push_back(entry);
    out["errors"] = std::move(errors);
  }
  return out;
}

Value savedOutcome() { return Value{{"ok", true}, {"status", "saved"}}; }

// ---- saveAll.

bool hasPending(const EntityStore& store) { return store.getPendingCount() != 0; }

// Declared ahead because saveAllCascade and saveAllStore call each other.
Task<void> saveAllStore(StorePlan& plan, std::string endpoint);

// The cascade child stores with anything pending, and the parent stores with modified
// records, each saved whole.
Task<void> saveAllCascade(StorePlan& plan, const RelationConfig* config) {
  if (!config) co_return;
  for (const ChildRelation* child : relations::cascadeChildren(config->children)) {
    EntityStore* childStore = plan.stores().getStoreByName(child->store);
    // Any pending record makes a child store worth saving, whereas a parent store below is taken
    // up for modified records alone: saveAllStore sees to new parents and to parent deletions in
    // steps of its own.
    if (childStore && hasPending(*childStore)) co_await saveAllStore(plan, child->store);
  }
  for (const ParentLink& link : relations::parentLinks(*config)) {
    EntityStore* parentStore = plan.stores().getStoreByName(link.store);
    if (parentStore && !parentStore->data().modifiedItemIds.empty()) co_await saveAllStore(plan, link.store);
  }
}

Task<void> saveAllStore(StorePlan& plan, std::string endpoint) {
  auto& saving = plan.savingStores();
  // The list belongs to the plan and names the stores being saved at this moment. Two stores that
  // cascade to each other would otherwise call one another without end.
  if (std::find(saving.begin(), saving.end(), endpoint) != saving.end()) co_return;
  saving.push_back(endpoint);
  EntityStore& store = storeOf(plan, endpoint);
  const RelationConfig* config = relations::relationConfig(endpoint);
  // With nothing of its own to save, the store still passes the call on, as its child or parent
  // stores may have pending records.
  if (!hasPending(store)) {
    co_await saveAllCascade(plan, config);
    saving.erase(std::find(saving.begin(), saving.end(), endpoint));
    co_return;
  }
  store.setSaveState(true, std::nullopt);
  std::vector<std::string> messages;
  std::vector<Value> entries;
  // Copies, because the batches change the store's pending sets while these lists are in use.
  const std::vector<std::string> created = store.data().createdItemIds.ids();
  const std::vector<std::string> deleted = store.data().deletedItemIds.ids();
  try {
    CreateResult c = co_await createBatch(plan, store, created);
    for (const auto& [id, error] : c.errors) {
      messages.push_back(error);
      entries.push_back(errorEntry(endpoint, id, error));
    }
    DeleteResult d = co_await deleteBatch(plan, store, deleted);
    if (!d.failedIds.empty()) {
      if (d.reasons.empty())
        messages.push_back(std::to_string(d.failedIds.size()) + " suppression(s) en échec");
      else
        messages.insert(messages.end(), d.reasons.begin(), d.reasons.end());
    }
    // Read after the creations and deletions were applied, leaving out ids still marked as created
    // or deleted: those belong to the earlier batches and must not be sent again as changes.
    std::vector<std::string> modified;
    for (const auto& id : store.data().modifiedItemIds)
      if (!store.isItemCreated(id) && !store.isItemDeleted(id)) modified.push_back(id);
    const std::vector<ParentLink> links = config ? relations::parentLinks(*config) : std::vector<ParentLink>{};
    // Changes may point to parents that do not exist on the server yet, so these are created
    // before the change batch.
    for (const auto& id : modified) co_await saveNewParents(plan, links, store.getById(id));
    if (!modified.empty()) {
      ChangeResult m = co_await changeBatch(plan, store, modified);
      for (const auto& [id, error] : m.errors) {
        messages.push_back(error);
        entries.push_back(errorEntry(endpoint, id, error));
      }
    }
    co_await parentStoreDeletions(plan, config);
    // Reached even when some records were refused above: those errors are kept, the related stores
    // are still saved, and the failure is thrown at the end.
    co_await saveAllCascade(plan, config);
  } catch (SaveFailure& failure) {
    // Ends the saving state and takes the store off the plan's list before passing the failure on.
    // Otherwise the store would go on showing a save in progress, and a later call in this plan
    // would skip it.
    store.setSaveState(false, failure.message);
    saving.erase(std::find(saving.begin(), saving.end(), endpoint));
    throw;
  }
  saving.erase(std::find(saving.begin(), saving.end(), endpoint));
  // The store keeps the messages on one line, separated by "; ", while the thrown failure has them
  // as distinct lines.
  store.setSaveState(false, messages.empty() ? std::nullopt : std::optional<std::string>(joined(messages, "; ")));
  if (!messages.empty()) throw SaveFailure{distinctLines(messages), std::move(entries)};
  plan.stores().emitEvent(
      Value{{"kind", "saveAll"},
            {"entity", endpoint},
            {"count", static_cast<double>(created.size() + deleted.size() + store.data().modifiedItemIds.size())}});
}

// The store-wide gate: created or modified records of the store and of its cascade child
// stores (whole stores, recursively).
void gateStores(StorePlan& plan, const std::string& endpoint, std::vector<std::string>& visited,
                std::vector<std::string>& messages, bool& refused) {
  // Here the list is shared by the whole walk, not copied per branch, so a store reached by two
  // ways is validated once.
  if (std::find(visited.begin(), visited.end(), endpoint) != visited.end()) return;
  visited.push_back(endpoint);
  EntityStore* store = plan.stores().getStoreByName(endpoint);
  if (!store) return;
  // Created ids first, then the modified ones not already listed, which keeps a record with both
  // marks from being checked twice.
  std::vector<std::string> ids = store->data().createdItemIds.ids();
  for (const auto& id : store->data().modifiedItemIds) addDistinct(ids, id);
  // gateMessages resets the flag it is given, so a separate one keeps a clean store from wiping
  // out the refusal of an earlier store.
  bool here = false;
  for (const auto& message : gateMessages(*store, ids, here)) addDistinct(messages, message);
  refused = refused || here;
  if (const RelationConfig* config = relations::relationConfig(endpoint))
    for (const ChildRelation* child : relations::cascadeChildren(config->children))
      gateStores(plan, child->store, visited, messages, refused);
}

}  // namespace

std::string validationToastText(const std::vector<std::string>& messages) {
  std::string text;
  // Messages "A" and "B" give "• A\n• B". With no message at all a general sentence is returned,
  // so a refusal still shows something.
  for (const auto& message : messages) text += (text.empty() ? "" : "\n") + ("• " + message);
  return text.empty() ? "Erreurs de validation détectées" : text;
}

void markCollectionLoaded(store::StoreRegistry& stores, std::string_view childStore, std::string_view fk,
                          std::string_view parentId) {
  // Marks the collection as cached in full. Both the relation loader and a finished nested save
  // set this, and requireComplete reads it to spare a request to the server.
  stores.loadedCollections().insert(collectionKey(childStore, fk, parentId));
}

bool isCollectionLoaded(const store::StoreRegistry& stores, std::string_view childStore, std::string_view fk,
                        std::string_view parentId) {
  const auto& loaded = stores.loadedCollections();
  return loaded.find(collectionKey(childStore, fk, parentId)) != loaded.end();
}

Task<Value> save(StorePlan& plan, std::string endpoint, std::string id) {
  try {
    EntityStore& store = storeOf(plan, endpoint);
    // The gate: the record, then the rest of its aggregate.
    bool refused = false;
    // The record's own gate runs first, so when it is invalid it becomes the first refused record
    // and takes the focus before any relative.
    std::vector<std::string> messages = gateMessages(store, {id}, refused);
    std::optional<RefusedRecord> first;
    if (refused) first = RefusedRecord{std::string(endpoint), id, invalidFields(store, id)};
    // A record about to be deleted does not have its relatives validated, as its save ends with
    // the delete.
    if (!store.isItemDeleted(id)) {
      // The aggregate's messages name their records, so that the user knows which line or
      // link of the sheet to correct.
      bool treeRefused = false;
      for (const auto& message : aggregateGate(plan.stores(), endpoint, id, treeRefused, first)) addDistinct(messages, message);
      refused = refused || treeRefused;
    }
    // Up to here nothing has been sent: a refusal by the gate leaves the server and the pending
    // changes as they were.
    if (refused) co_return invalidOutcome(messages, first);
    // The returned bool is not needed here: a completed delete is reported as saved too.
    co_await saveRecord(plan, endpoint, id);
    co_return savedOutcome();
  } catch (const ValidationRefusal& refusal) {
    // Raised by a scoped step in the middle of the save. Batches accepted before it are not
    // undone.
    co_return invalidOutcome(refusal.messages);
  } catch (const SaveFailure& failure) {
    co_return failedOutcome(failure, "Erreur lors de la sauvegarde", true);
  }
}

Task<Value> saveAll(StorePlan& plan, std::string endpoint) {
  try {
    EntityStore& store = storeOf(plan, endpoint);
    std::vector<std::string> visited, messages;
    bool refused = false;
    gateStores(plan, endpoint, visited, messages, refused);
    if (refused) {
      // The refusal is already decided; this adds the tree's messages to those of the stores,
      // without repeating any.
      for (const auto& message : collectTreeValidationErrors(plan.stores(), endpoint)) addDistinct(messages, message);
      co_return invalidOutcome(messages);
    }
    (void)store;
    co_await saveAllStore(plan, endpoint);
    co_return savedOutcome();
  } catch (const ValidationRefusal& refusal) {
    co_return invalidOutcome(refusal.messages);
  } catch (const SaveFailure& failure) {
    co_return failedOutcome(failure, "Erreur lors de la sauvegarde globale", true);
  }
}

Task<Value> saveScoped(StorePlan& plan, std::string endpoint, std::vector<std::string> ids) {
  try {
    // Saves just the given ids, without the aggregate's gate, the cascade or the save event.
    co_await scoped(plan, storeOf(plan, endpoint), std::move(ids));
    co_return savedOutcome();
  } catch (const ValidationRefusal& refusal) {
    co_return invalidOutcome(refusal.messages);
  } catch (const SaveFailure& failure) {
    // No toast is asked for on a failure, so the caller has to show the message itself; a
    // validation refusal above does carry one.
    co_return failedOutcome(failure, "Erreur lors de la sauvegarde", false);
  }
}

}  // namespace vorlane::save
