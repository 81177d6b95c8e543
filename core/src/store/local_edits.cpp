// The local edits of a store: records created, changed, marked for deletion and unmarked, new
// records reverted, and where new records are inserted. Each runs the rules the edit calls
// for; a failure restores the store.
#include "vorlane/store/entity_store.hpp"

#include <algorithm>
#include <exception>

namespace vorlane::store {
namespace {

// A value that is not an object gives an empty list. The post-cascade calls below take this list
// as the fields to treat as changed.
std::vector<std::string> fieldNames(const Record& record) {
  std::vector<std::string> names;
  if (!record.is_object()) return names;
  names.reserve(record.size());
  for (auto it = record.begin(); it != record.end(); ++it) names.push_back(it.key());
  return names;
}

// The exception is thrown again to learn its type. Anything not derived from std::exception gets a
// fixed text, so a message can be built for every failure.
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

// Decides whether an edit changes a field. The tests run from strict equality, through "no value"
// on both sides, to a comparison by JSON text. A string "5" against the number 5 stops at the type
// test and counts as a change.
bool sameFieldValue(const Value& current, const Value& value) {
  if (strictEquals(current, value)) return true;
  // null and absent are both "no value" (the page's `== null`).
  if (isMissing(current) && isMissing(value)) return true;
  // The JSON library keeps signed, unsigned and floating numbers as different types, so two
  // numbers skip the type test and are judged by their text.
  const bool bothNumbers = current.is_number() && value.is_number();
  if (!bothNumbers && current.type() != value.type()) return false;
  return sameJsonText(current, value);
}

// Turns an exception from the body into an error status when no rule is running. Code that edits a
// store from inside a rule must expect the exception itself instead.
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

Result<std::string> EntityStore::createItemLocally(Record record, TransactionContext* txn, LocalOptions options) {
  std::vector<Record> records;
  records.push_back(std::move(record));
  auto ids = createItemsLocally(std::move(records), txn, options);
  if (!ids) return ids.error();
  // A successful call returns one id for each given record, so the list holds exactly one here.
  return ids->front();
}

// Stores, announces and runs the creation rules of one record after another, then posts a single
// sync for the batch. Later records therefore see what the rules of earlier ones did.
Result<std::vector<std::string>> EntityStore::createItemsLocally(std::vector<Record> records, TransactionContext*,
                                                                 LocalOptions options) {
  std::vector<std::string> ids;
  ids.reserve(records.size());
  // The whole batch is checked before the first record is stored, so a wrong entry rejects the
  // call with nothing changed. A null entry is accepted and becomes a record made of the defaults
  // alone.
  for (Record& given : records)
    if (!given.is_object() && !given.is_null()) return invalidArgument(endpoint_ + ": a created record is an object");
  engine::RuleEngine& engine = registry_.engine();
  Status status = guarded([&] {
    for (Record& given : records) {
      Record record = registry_.hooks().creationDefaults ? registry_.hooks().creationDefaults(endpoint_) : Value::object();
      if (!record.is_object()) record = Value::object();
      if (given.is_object()) overlay(record, given);
      // An Id from the caller or from the defaults is kept; a new one is made just for a record
      // that has none.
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
          // Listeners and rules may have changed the stored record since it was put in the cache.
          // Laying the updates over the local copy would undo those changes, so the stored one is
          // read again.
          RecordPtr stored = getById(id);
          Record merged = stored ? *stored : record;
          overlay(merged, result.updates);
          StoreData& data = mutableData();
          cacheSet(data, id, std::make_shared<const Record>(merged));
          validateInto(data, id, merged);
          changed();
        }
      } catch (...) {
        // The record and its id both go before the failure travels on. An id left in the list
        // would name a record that is no longer in the store.
        dropCreated(mutableData(), id);
        changed();
        ids.pop_back();
        throw;
      }
    }
  });
  if (!status) return status.error();
  std::vector<std::pair<std::string, RecordPtr>> items;
  // Gathered after every creation rule has run, so the sync carries the records as the rules left
  // them. A record that has gone by then is left out of the sync, though its id is still returned.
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

// Each record is compared, announced, put through the rules and stored; one sync then covers the
// batch, and a root call finishes with the post-cascade pass. Unknown ids, and edits that change
// nothing, are skipped without an error unless recompute asks for the latter to run.
Status EntityStore::updateItemsLocally(const std::vector<ItemUpdate>& items, TransactionContext* txn,
                                       LocalOptions options) {
  for (const ItemUpdate& item : items)
    if (!item.updates.is_object()) return invalidArgument(endpoint_ + ": updates are an object");
  engine::RuleEngine& engine = registry_.engine();
  // Owns the transaction that t points to, so it must live until the post-cascade pass is over. It
  // stays empty when the caller brings a transaction, which remains the caller's.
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
    // Lets the engine put its working record into this store while the rules are still running.
    // That is why a failure needs restore, and why store reads the record again before it writes.
    const engine::CommitFn commit = [this, &id](const Record& working) { putRecord(id, working); };
    return engine.applyBusinessRules(endpoint_, before, item.updates, t, &commit).mergedUpdates;
  };
  // Nothing of a failed edit stays: the record is as it was before it.
  auto restore = [&](const std::string& id, const RecordPtr& before, bool hadOriginal, bool wasModified)
                     __attribute__((noinline)) {
    // The two flags describe the record before the rules ran. If it already had an original and a
    // Modified mark from an earlier edit, both stay and just the cached content goes back.
    StoreData& data = mutableData();
    cacheSet(data, id, before);
    if (!hadOriginal) data.originalItems.erase(id);
    if (!wasModified) setErase(data, SetKind::Modified, id);
    validateInto(data, id, *before);
    changed();
  };
  auto store = [&](const std::string& id, const RecordPtr& before, const Record& merged, bool hadOriginal)
                   __attribute__((noinline)) {
    // The rules may have written to this record through the commit or through edits of their own.
    // The merged fields go over the latest copy, so that fields changed that way are not lost.
    RecordPtr latest = getById(id);
    Record next = latest ? *latest : *before;
    overlay(next, merged);
    StoreData& data = mutableData();
    auto stored = std::make_shared<const Record>(std::move(next));
    cacheSet(data, id, stored);
    // The original is the state before the first unsaved edit: a field changed from 1 to 2 and
    // then to 3 keeps 1. Because the flag was read before the rules ran, an original that a nested
    // edit recorded meanwhile is replaced by the earlier one.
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
      // Records are replaced in the cache rather than changed in place, so this pointer still
      // shows the old content after the rules have run.
      const RecordPtr before = getById(item.id);
      if (!before) continue;
      bool changesSomething = false;
      for (auto it = item.updates.begin(); it != item.updates.end() && !changesSomething; ++it)
        changesSomething = !sameFieldValue(member(*before, it.key()), it.value());
      // With recompute, an edit that equals the present values still goes through the rules and is
      // stored, but it is not announced as an update.
      if (!changesSomething && !options.recompute) continue;

      // Announced before the rules run, so that the changes they cause follow it. Without
      // listeners the event is not built at all.
      if (changesSomething && engine.bus().hasListeners()) announceUpdate(item, *before);

      // Both flags must be read before applyRules, since a nested edit of the same record can set
      // the original and the mark.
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
      // Edits that come with a transaction are not noted as the user's. What is noted is the
      // fields given by the caller, without those the rules added.
      if (!txn) noteUserEdit(item.id, item.updates);
      // The names come from the merged result, so the post-cascade pass also covers fields that
      // the rules set.
      changedRecords.push_back({item.id, fieldNames(merged)});
    }
    if (!changedRecords.empty()) {
      std::vector<std::pair<std::string, RecordPtr>> records;
      // The records are read again after the loop, so one that appears twice in the batch is
      // posted in its final state.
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

// Treats every field as changed, because removing a record or bringing it back concerns the whole
// record and not single fields.
void EntityStore::postCascadeAllFields(const std::vector<RecordPtr>& records, TransactionContext& txn) {
  for (const RecordPtr& record : records)
    registry_.engine().runPostCascadeRules(endpoint_, *record, fieldNames(*record), txn);
}

// Carries deletion marks from parents to the children in other stores. Marking remembers, under a
// key such as "Orders:7", which children it marked; unmarking follows that list and does not
// search again. A child that was already marked on its own is not in the list and so stays marked.
void EntityStore::cascadeDeleteMarks(const std::vector<std::string>& ids, bool mark) {
  const auto& children = registry_.hooks().cascadeDeleteChildren;
  if (!children || ids.empty()) return;
  auto& marks = registry_.cascadeMarks();
  if (!mark) {
    for (const auto& id : ids) {
      auto it = marks.find(endpoint_ + ":" + id);
      if (it == marks.end()) continue;
      // The list is moved out and its entry erased before the children are unmarked, because their
      // own unmarking comes back here and edits the same map.
      auto marked = std::move(it->second);
      marks.erase(it);
      for (const auto& [storeName, childId] : marked)
        if (EntityStore* store = registry_.getStoreByName(storeName))
          // Without rules an unmark cannot fail: it only takes the ids out of the deleted set.
          (void)store->unmarkItemsForDeletion({childId}, {.skipRules = true});
    }
    return;
  }
  for (const CascadeDeleteChild& child : children(endpoint_)) {
    EntityStore* store = registry_.getStoreByName(child.store);
    if (!store) continue;
    for (const auto& id : ids) {
      // The ids are collected first, since marking can drop a new record from the very cache this
      // loop walks through.
      std::vector<std::string> toMark;
      for (const auto& entry : store->data().itemsCache) {
        // A child matches when its key field is a string equal to the parent's id; a number does
        // not match. Children already deleted are passed over, which also ends the recursion when
        // records refer to each other in a circle.
        const Value& fk = member(*entry.record, child.fk);
        if (fk.is_string() && fk.get_ref<const std::string&>() == id && !store->isItemDeleted(entry.id))
          toMark.push_back(entry.id);
      }
      if (toMark.empty()) continue;
      auto& list = marks[endpoint_ + ":" + id];
      for (const auto& childId : toMark) list.emplace_back(child.store, childId);
      // Without rules a mark cannot fail: it only puts the ids into the deleted set.
      (void)store->markItemsForDeletion(toMark, {.skipRules = true});
    }
  }
}

Status EntityStore::markForDeletion(std::string_view id, LocalOptions options) {
  return markItemsForDeletion({std::string(id)}, options);
}

// A record created here and not yet saved is dropped at once, while any other is kept and marked.
// Unknown or already marked ids are skipped, so an id given twice is handled once.
Status EntityStore::markItemsForDeletion(const std::vector<std::string>& ids, LocalOptions options) {
  struct Marked {
    RecordPtr record;
    const char* kind;
    std::string id;
  };
  std::vector<Marked> marked;
  std::vector<std::string> removedIds, markedIds;
  for (const std::string& id : ids) {
    // Holds the record for the event and the rules below, which still need its content after
    // dropCreated.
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
  // The cascade comes before this return, so the nested calls, which skip the rules, still reach
  // the children of children. The delete events are sent further down and are therefore not
  // emitted for those calls.
  if (options.skipRules) return okStatus();
  engine::RuleEngine& engine = registry_.engine();
  return guarded([&] {
    engine::RuleEngine::OpenTransaction opened = engine.openTransaction();
    for (const Marked& m : marked) {
      emit(m.kind, m.id, *m.record);
      // Deletion rules run in a transaction of their own; their updates are not applied.
      (void)engine.applyDeletionRules(endpoint_, *m.record);
      // Past the nesting limit no transaction is opened: the deletion rules still run, but the
      // post-cascade pass is left out.
      if (opened) engine.runPostCascadeRules(endpoint_, *m.record, fieldNames(*m.record), *opened);
    }
  });
}

Status EntityStore::unmarkForDeletion(std::string_view id, LocalOptions options) {
  return unmarkItemsForDeletion({std::string(id)}, options);
}

// Takes the marks away, posts the sync and unmarks the children remembered for these ids before
// any rule runs. Ids that are not marked are ignored. The undelete event is emitted even when the
// rules are skipped.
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
    // Fetched before dropCreated, because the event and the post-cascade pass need the content of
    // a record that has left the store.
    RecordPtr record = getById(id);
    dropCreated(mutableData(), id);
    changed();
    // Listed even when no record was found, so the sync still reports the removal of the id.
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
  // The ids are collected first because clearInsertion erases from the entries being walked. A
  // position is kept for as long as its record is in the Created set.
  std::vector<std::string> saved;
  for (const auto& [id, after] : data_->insertionPositions.entries())
    if (!isItemCreated(id)) saved.push_back(id);
  for (const auto& id : saved) clearInsertion(id);
}

}  // namespace vorlane::store
