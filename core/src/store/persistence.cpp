// What saving and reverting do to a store: records marked saved or dropped, the server's
// created records taken in, the state of a store-wide save, and the reverts of local edits.
#include "vorlane/engine/engine.hpp"
#include "vorlane/store/entity_store.hpp"

namespace vorlane::store {

// Keeps the records as they are and forgets that they were new or changed. With the originals gone
// a later revert has nothing to go back to, so ids of records edited during the save do not belong
// here; markPersistedAsSent sorts those out. Deletion marks are not touched.
void EntityStore::markPersisted(const std::vector<std::string>& ids) {
  if (ids.empty()) return;
  StoreData& data = mutableData();
  for (const auto& id : ids) {
    setErase(data, SetKind::Created, id);
    setErase(data, SetKind::Modified, id);
    data.originalItems.erase(id);
    forgetHubMarks(id);
  }
  changed();
  SyncTracking tracking;
  tracking.clearTracking = ids;
  postSync("update", {}, {}, tracking);
}

// Removes the records along with everything kept about them: marks, originals, insertion positions
// and validation results.
void EntityStore::dropPersisted(const std::vector<std::string>& ids) {
  if (ids.empty()) return;
  StoreData& data = mutableData();
  for (const auto& id : ids) {
    cacheErase(data, id);
    setErase(data, SetKind::Created, id);
    setErase(data, SetKind::Modified, id);
    setErase(data, SetKind::Deleted, id);
    data.originalItems.erase(id);
    forgetHubMarks(id);
    if (data.insertionPositions.erase(id)) noteInsertions();
    validationErase(data, id);
    // Drops just the list of children marked along with this record. The children's own deletion
    // marks stay as they are.
    registry_.cascadeMarks().erase(endpoint_ + ":" + id);
  }
  changed();
  SyncTracking tracking;
  tracking.clearTracking = ids;
  postSync("delete", {}, ids, tracking);
}

namespace {

// The record changed here since it was sent: another copy, with other content.
bool changedSince(const RecordPtr& current, const RecordPtr& sent) {
  // The pointer test comes first and spares a full comparison when the copy is the same. If either
  // copy is missing the record counts as unchanged.
  return current && sent && current != sent && !(*current == *sent);
}

}  // namespace

// Takes the server's records in as saved and returns the ids of those it used, in order. Entries
// without an Id are skipped. With no sent map, the server's record replaces the local one as it
// stands.
std::vector<std::string> EntityStore::applyCreated(std::vector<Record> records,
                                                   const std::map<std::string, RecordPtr, std::less<>>* sent) {
  std::vector<std::string> ids;
  std::vector<std::pair<std::string, RecordPtr>> items;
  SyncTracking since;
  StoreData* data = nullptr;
  for (Record& record : records) {
    if (!record.is_object() || isMissing(member(record, "Id"))) continue;
    std::string id = engine::itemIdOf(record);
    setMember(record, "Id", id);
    // Fetched at the first usable record, so a call without one leaves the store untouched and
    // returns early below.
    if (!data) data = &mutableData();
    RecordPtr asSent = nullptr;
    if (sent)
      if (auto it = sent->find(id); it != sent->end()) asSent = it->second;
    RecordPtr current = data->itemsCache.find(id);
    auto stored = std::make_shared<const Record>(std::move(record));
    // Both pointers stay the same unless local changes are merged in; the comparison further down
    // relies on this.
    RecordPtr kept = stored;
    if (changedSince(current, asSent)) {
      // The user's changes made during the save go over the server's record, still to be saved.
      Record mine = *stored;
      // Compares what was sent with what is here now and lays the difference over the server's
      // record. Sent {a:1, b:2}, now {a:5, b:2}, server {a:1, b:2, c:9} gives {a:5, b:2, c:9}. A
      // field removed meanwhile is set to null.
      if (auto changed = getAllModifiedProperties(*asSent, *current); changed.ok())
        for (auto& [field, value] : *changed) setMember(mine, field, isUndefined(value) ? Value(nullptr) : value);
      kept = std::make_shared<const Record>(std::move(mine));
    }
    cacheSet(*data, id, kept);
    setErase(*data, SetKind::Created, id);
    setErase(*data, SetKind::Modified, id);
    data->originalItems.erase(id);
    forgetHubMarks(id);
    if (kept != stored) {
      // The server's copy becomes the original, so what remains to be saved is the difference made
      // during the save: in the example above, a from 1 to 5.
      data->originalItems.set(id, stored);
      setInsert(*data, SetKind::Modified, id);
      since.addModified.push_back(id);
      since.originals.emplace_back(id, stored);
    }
    validateInto(*data, id, *kept);
    items.emplace_back(id, kept);
    ids.push_back(std::move(id));
  }
  if (!data) return ids;
  changed();
  SyncTracking tracking;
  tracking.clearTracking = ids;
  postSync("update", items, {}, tracking);
  // Must follow the first sync, which clears the tracking of all these ids; in the other order the
  // marks set here would be wiped out again.
  if (!since.addModified.empty()) postSync("update", {}, {}, since);
  return ids;
}

// Splits the saved records by whether they were edited after sending. For an edited one the sent
// copy becomes the new original: with 1 before the edit, 2 sent and 3 now, the record stays
// modified and a revert goes back to 2.
void EntityStore::markPersistedAsSent(const std::vector<std::pair<std::string, RecordPtr>>& sent) {
  std::vector<std::string> saved;
  SyncTracking since;
  for (const auto& [id, record] : sent) {
    if (changedSince(getById(id), record)) {
      since.addModified.push_back(id);
      since.originals.emplace_back(id, record);
    } else {
      saved.push_back(id);
    }
  }
  markPersisted(saved);
  if (since.addModified.empty()) return;
  StoreData& data = mutableData();
  for (const auto& [id, record] : since.originals) {
    setInsert(data, SetKind::Modified, id);
    data.originalItems.set(id, record);
    noteRecord(id);
  }
  changed();
  postSync("update", {}, {}, since);
}

void EntityStore::setSaveState(bool isLoading, std::optional<std::string> error) {
  // Setting the same state again raises no change.
  if (data_->isLoading == isLoading && data_->error == error) return;
  StoreData& data = mutableData();
  data.isLoading = isLoading;
  data.error = std::move(error);
  noteState();
  changed();
}

// Undoes deletion marks and edits for the given ids and returns those where something was undone.
// Created records are not removed here; revertCreates does that.
std::vector<std::string> EntityStore::revertItemsInStore(const std::vector<std::string>& ids) {
  std::vector<std::string> reverted, unmarked, unmarkedOnly;
  std::vector<std::pair<std::string, RecordPtr>> restored;
  SyncTracking tracking;
  for (const auto& id : ids) {
    bool touched = false;
    const bool wasDeleted = data_->deletedItemIds.contains(id);
    if (wasDeleted) {
      setErase(mutableData(), SetKind::Deleted, id);
      unmarked.push_back(id);
      touched = true;
    }
    RecordPtr original = data_->modifiedItemIds.contains(id) ? data_->originalItems.find(id) : nullptr;
    if (original) {
      StoreData& data = mutableData();
      cacheSet(data, id, original);
      setErase(data, SetKind::Modified, id);
      data.originalItems.erase(id);
      forgetHubMarks(id);
      validateInto(data, id, *original);
      restored.emplace_back(id, original);
      tracking.clearTracking.push_back(id);
      // An id restored from its original has its tracking cleared as a whole, so it is not listed
      // again as a removed deletion. This branch is for records that were marked and had no edit
      // to undo.
      touched = true;
    } else if (wasDeleted) {
      tracking.removeDeleted.push_back(id);
    }
    if (touched) reverted.push_back(id);
  }
  if (reverted.empty()) return reverted;
  changed();
  postSync("update", restored, {}, tracking);
  cascadeDeleteMarks(unmarked, false);
  return reverted;
}

// Undoes every local edit of the store and reports each one with its kind. A record that was both
// edited and marked for deletion appears twice, once for each.
std::vector<EntityStore::RevertedItem> EntityStore::revertAllInStore() {
  std::vector<RevertedItem> reverted;
  if (getPendingCount() == 0) return reverted;
  // The lists are copied because the sets are emptied below, while the ids are still needed for
  // the sync and for unmarking children.
  const std::vector<std::string> modified = data_->modifiedItemIds.ids();
  const std::vector<std::string> created = data_->createdItemIds.ids();
  const std::vector<std::string> deleted = data_->deletedItemIds.ids();
  StoreData& data = mutableData();
  std::vector<std::pair<std::string, RecordPtr>> restored;
  SyncTracking tracking;
  for (const auto& id : modified) {
    // A new record that was edited later is in both sets. It is dropped with the created ones
    // below, so restoring it would be pointless and would report it twice.
    if (data.createdItemIds.contains(id)) continue;
    if (RecordPtr original = data.originalItems.find(id)) {
      cacheSet(data, id, original);
      validateInto(data, id, *original);
      restored.emplace_back(id, original);
      reverted.push_back({id, "modified", original});
    }
  }
  for (const auto& id : created) {
    RecordPtr record = data.itemsCache.find(id);
    cacheErase(data, id);
    if (data.insertionPositions.erase(id)) noteInsertions();
    validationErase(data, id);
    reverted.push_back({id, "created", record});
  }
  // Marked records are still in the cache, so clearing the mark brings them back. This runs after
  // the restore loop and so reports the restored content.
  for (const auto& id : deleted) reverted.push_back({id, "deleted", data.itemsCache.find(id)});
  setClear(data, SetKind::Modified);
  setClear(data, SetKind::Created);
  setClear(data, SetKind::Deleted);
  data.originalItems.clear();
  hubMarks_.clear();
  changed();
  for (const auto& ids : {modified, created, deleted})
    for (const auto& id : ids)
      if (std::find(tracking.clearTracking.begin(), tracking.clearTracking.end(), id) == tracking.clearTracking.end())
        tracking.clearTracking.push_back(id);
  tracking.removeFromCache = created;
  postSync("update", restored, {}, tracking);
  // Reaches the children marked in other stores. Those in this store lost their marks with the
  // sets above and are skipped.
  cascadeDeleteMarks(deleted, false);
  return reverted;
}

}  // namespace vorlane::store
