// The three batches of a save (created, deleted and changed records): the request each sends
// and how its answer is applied to the store, and the reading of an answer the saves share.
#include "save/save_batches.hpp"

#include <algorithm>
#include <map>

#include "save/aggregate.hpp"

namespace vorlane::save {

using relations::ChildRelation;
using relations::RelationConfig;
using store::RecordPtr;

namespace saving {

// Skips empty text and text already in the list, so the first-seen order is kept. The scan is
// linear, which suits the short lists it gets here.
void addDistinct(std::vector<std::string>& out, const std::string& text) {
  if (!text.empty() && std::find(out.begin(), out.end(), text) == out.end()) out.push_back(text);
}

// The separator goes in only once some text has been written, so leading empty parts leave no
// trace: {"", "a"} gives "a", while {"a", "", "b"} keeps both separators around the gap.
std::string joined(const std::vector<std::string>& parts, std::string_view separator) {
  std::string out;
  for (const auto& part : parts) {
    if (!out.empty()) out += separator;
    out += part;
  }
  return out;
}

Value idEntry(const Record& record) {
  Value out = Value::object();
  setMember(out, "Id", member(record, "Id"));
  return out;
}

// The message goes both to the store and into the exception; the error list stays empty because
// the request failed as a whole and no single record is to blame. On success the value is moved
// out, so the outcome is not read again.
Value requireAnswer(EntityStore& store, HttpMethod method, store::HttpAnswer answer) {
  store::SendOutcome outcome = store::readSendAnswer(method, std::move(answer));
  if (!outcome.ok) {
    store.setSaveState(false, outcome.message);
    throw SaveFailure{outcome.message, {}};
  }
  return std::move(outcome.value);
}

// Entries may be whole records or bare ids, even mixed in one list. Both are compared by their key
// text, and anything but an array names no record.
bool listsId(const Value& models, std::string_view id) {
  if (!models.is_array()) return false;
  for (const auto& model : models)
    if ((model.is_object() ? keyText(member(model, "Id")) : keyText(model)) == id) return true;
  return false;
}

namespace {

// The local records of the cascade-delete children of deleted parents, and theirs, dropped.
void dropCascadeChildren(StorePlan& plan, std::string_view endpoint, const std::vector<std::string>& parentIds,
                         std::vector<std::string>& visited) {
  // An endpoint without relations or an empty parent list ends the recursion.
  const RelationConfig* config = relations::relationConfig(endpoint);
  if (!config || parentIds.empty()) return;
  for (const ChildRelation& child : config->children) {
    if (!child.flags.cascadeDelete) continue;
    if (std::find(visited.begin(), visited.end(), child.store) != visited.end()) continue;
    // Marked before going deeper, so relations that lead back to this store cannot recurse without
    // end.
    visited.push_back(child.store);
    EntityStore* childStore = plan.stores().getStoreByName(child.store);
    if (!childStore) continue;
    // The ids are gathered before the drop, so the cache is not altered while it is walked. They
    // are needed again below, as the parents of the next level.
    std::vector<std::string> ids;
    for (const auto& entry : childStore->data().itemsCache)
      if (std::find(parentIds.begin(), parentIds.end(), keyText(member(*entry.record, child.fk))) != parentIds.end())
        ids.push_back(entry.id);
    childStore->dropPersisted(ids);
    dropCascadeChildren(plan, child.store, ids, visited);
  }
}

}  // namespace

Task<CreateResult> createBatch(StorePlan& plan, EntityStore& store, std::vector<std::string> ids) {
  CreateResult result;
  Value body = Value::array();
  std::vector<std::string> sent;
  // The record pointers taken before the request, handed to applyCreated later because the store
  // may hold other records for these ids by the time the answer arrives.
  std::map<std::string, RecordPtr, std::less<>> asSent;
  for (const auto& id : ids) {
    RecordPtr record = store.getById(id);
    if (!record) {
      plan.stores().engine().console().warn("[API] Item " + id + " not found in cache, skipping");
      continue;
    }
    body.push_back(*record);
    sent.push_back(id);
    asSent.emplace(id, record);
  }
  // When none of the ids is in the cache, no request goes out and the result stays empty.
  if (sent.empty()) co_return result;
  store::QueryBuilder query = store.createQueryBuilder(HttpMethod::Post);
  query.setBody(std::move(body));
  store::HttpAnswer answer = co_await plan.send(*query.request());
  Value value = requireAnswer(store, HttpMethod::Post, std::move(answer));

  std::vector<Record> created;
  // Only objects that carry an Id are applied. They are moved out of CreatedModels alone, so
  // SkippedModels can still be read from the same value further down.
  if (Value* models = findMember(value, "CreatedModels"); models && models->is_array())
    for (auto& model : *models)
      if (model.is_object() && !isMissing(member(model, "Id"))) created.push_back(std::move(model));
  result.successCount = store.applyCreated(std::move(created), &asSent).size();

  // A refused record stays as the user left it, still created, so the input is not lost and
  // a corrected save can send it again; the other windows already hold it as created.
  const auto byId = store::collectErrorsById(member(value, "SkippedModels"));
  // Errors come out in sending order, and only for ids that were sent. An id the server reports
  // without any message gets a general text; several messages are joined one per line.
  for (const auto& id : sent) {
    auto it = std::find_if(byId.begin(), byId.end(), [&](const auto& entry) { return entry.first == id; });
    if (it == byId.end()) continue;
    std::string error = it->second.empty() ? "Erreur inconnue" : joined(it->second, "\n");
    result.errors.emplace_back(id, std::move(error));
  }
  // The loading flag is passed back as it stands, so only the message is the batch's own: two
  // refusals give "2 item(s) non crees", none gives no message.
  store.setSaveState(store.data().isLoading,
                     result.errors.empty() ? std::nullopt
                                           : std::optional<std::string>(std::to_string(result.errors.size()) +
                                                                        " item(s) non crees"));
  co_return result;
}

// The ids are held by value in the coroutine's frame because they are read again after the wait.
// The plan and the store are references and must outlive the task.
Task<DeleteResult> deleteBatch(StorePlan& plan, EntityStore& store, std::vector<std::string> ids) {
  DeleteResult result;
  if (ids.empty()) co_return result;
  store::QueryBuilder query = store.createQueryBuilder(HttpMethod::Delete);
  query.addIdsToDelete(ids);
  query.setDeleteRelations(relations::deleteRelations(store.endpoint()));
  store::HttpAnswer answer = co_await plan.send(*query.request());
  Value value;
  // A failed request deletes nothing here, so the cascade marks of all the ids are released before
  // the failure goes on to stop the save.
  try {
    value = requireAnswer(store, HttpMethod::Delete, std::move(answer));
  } catch (const SaveFailure&) {
    store.releaseCascadeMarks(ids);
    throw;
  }
  const Value& success = member(value, "IsSuccess");
  const bool overall = success.is_boolean() && success.get<bool>();
  // The outcome for each id comes in one of two shapes: a Data array of {Id, IsSuccess}, or a
  // Result object keyed by id. Data wins when it is an array, and anything but a boolean true
  // counts as a refusal.
  std::vector<std::pair<std::string, bool>> flags;
  if (const Value& data = member(value, "Data"); data.is_array()) {
    for (const auto& entry : data) {
      const Value& flag = member(entry, "IsSuccess");
      flags.emplace_back(keyText(member(entry, "Id")), flag.is_boolean() && flag.get<bool>());
    }
  } else if (const Value& map = member(value, "Result"); map.is_object()) {
    for (auto it = map.begin(); it != map.end(); ++it)
      flags.emplace_back(it.key(), it.value().is_boolean() && it.value().get<bool>());
  }
  for (const auto& id : ids) {
    auto it = std::find_if(flags.begin(), flags.end(), [&](const auto& f) { return f.first == id; });
    // An id without a flag of its own follows the overall IsSuccess. With ids 1 and 2, an overall
    // true and Data listing only 1 as false, 1 fails and 2 succeeds.
    const bool ok = it == flags.end() ? overall : it->second;
    (ok ? result.successIds : result.failedIds).push_back(id);
  }
  // Reasons are pooled for the whole batch, not tied to an id, and one shared by several blocking
  // items is kept once.
  if (const Value& blocking = member(value, "BlockingItems"); blocking.is_array())
    for (const auto& item : blocking)
      if (const Value& reasons = member(item, "Reasons"); reasons.is_array())
        for (const auto& reason : reasons)
          if (reason.is_string()) addDistinct(result.reasons, reason.get<std::string>());

  store.dropPersisted(result.successIds);
  // Seeded with the store's own endpoint so the cascade does not come back to it. The walk needs
  // only the parent ids, which is why it can run after the parents are dropped.
  std::vector<std::string> visited{store.endpoint()};
  dropCascadeChildren(plan, store.endpoint(), result.successIds, visited);
  // Refused records stay in the store, so their cascade marks must go.
  store.releaseCascadeMarks(result.failedIds);
  store.setSaveState(store.data().isLoading,
                     result.failedIds.empty() ? std::nullopt
                                              : std::optional<std::string>(std::to_string(result.failedIds.size()) +
                                                                           " item(s) non supprimes"));
  co_return result;
}

Task<ChangeResult> changeBatch(StorePlan& plan, EntityStore& store, std::vector<std::string> ids) {
  ChangeResult result;
  Value body = Value::array();
  std::vector<std::string> sent, unchanged;
  std::vector<std::pair<std::string, RecordPtr>> asSent;
  for (const auto& id : ids) {
    RecordPtr record = store.getById(id);
    RecordPtr original = store.data().originalItems.find(id);
    // A change can only be worked out against an original, so an id lacking either record is left
    // out of the request.
    if (!record || !original) continue;
    auto changed = store::getAllModifiedProperties(*original, *record);
    if (!changed || changed->empty()) {
      unchanged.push_back(id);
      continue;
    }
    // The entry holds the Id and the modified fields only. An undefined value is sent as null,
    // since JSON has no undefined: a field removed from record 5 goes out as {"Id": 5, "Label":
    // null}.
    Value entry = idEntry(*record);
    for (auto& [field, value] : *changed) entry[field] = isUndefined(value) ? Value(nullptr) : std::move(value);
    body.push_back(std::move(entry));
    sent.push_back(id);
    asSent.emplace_back(id, record);
  }
  // Edited and set back by hand: nothing to send, and no longer changed.
  store.markPersisted(unchanged);
  // Unchanged ids are reported as successes only on this path, when no request is needed. Once
  // something is sent, the result covers the sent ids alone.
  if (sent.empty()) {
    store.markPersisted(ids);
    result.successIds = ids;
    co_return result;
  }
  store::QueryBuilder query = store.createQueryBuilder(HttpMethod::Patch);
  query.setBody(std::move(body));
  store::HttpAnswer answer = co_await plan.send(*query.request());
  Value value = requireAnswer(store, HttpMethod::Patch, std::move(answer));
  const Value& synced = member(value, "SyncedModels");
  // An answer that lists no synced model is judged by its overall flag; once it lists one, each id
  // must be named. Having sent 1 and 2, an IsSuccess of true with [] saves both, but with [1]
  // record 2 fails.
  const bool noneListed = !synced.is_array() || synced.empty();
  const Value& success = member(value, "IsSuccess");
  const bool overall = success.is_boolean() && success.get<bool>();
  const auto byId = store::collectErrorsById(member(value, "SkippedModels"));
  for (const auto& id : sent) {
    if (listsId(synced, id) || (noneListed && overall)) {
      result.successIds.push_back(id);
      continue;
    }
    result.failedIds.push_back(id);
    auto it = std::find_if(byId.begin(), byId.end(), [&](const auto& entry) { return entry.first == id; });
    result.errors.emplace_back(id, it == byId.end() || it->second.empty() ? "Échec de la sauvegarde d'un élément."
                                                                           : joined(it->second, "\n"));
  }
  // A record changed here while the batch was on its way keeps those changes to save.
  std::vector<std::pair<std::string, RecordPtr>> saved;
  // Only accepted records are marked as persisted, so the refused ones keep their changes pending.
  const engine::StringSet succeeded(result.successIds.begin(), result.successIds.end());
  for (const auto& entry : asSent)
    if (succeeded.find(entry.first) != succeeded.end()) saved.push_back(entry);
  store.markPersistedAsSent(saved);
  store.setSaveState(store.data().isLoading,
                     result.failedIds.empty() ? std::nullopt
                                              : std::optional<std::string>(std::to_string(result.failedIds.size()) +
                                                                           " item(s) failed to save"));
  co_return result;
}

}  // namespace saving
}  // namespace vorlane::save
