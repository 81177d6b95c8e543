// Changes that reach a store from elsewhere: other users through the live-data hub, and the
// other windows of the session through their "store-sync" messages and snapshots. None of
// them posts a message of its own, so nothing is echoed back.
#include <algorithm>
#include <cctype>

#include "vorlane/store/entity_store.hpp"

namespace vorlane::store {
namespace {

Value wsEvent(const char* wsKind, std::string_view entity, std::string_view id, Value item, Value changes) {
  Value event = Value::object();
  event["kind"] = "ws";
  event["wsKind"] = wsKind;
  event["entity"] = entity;
  event["id"] = id;
  event["item"] = std::move(item);
  event["changes"] = std::move(changes);
  return event;
}

}  // namespace

const EntityStore::HubMarks* EntityStore::hubMarksOf(std::string_view id) const {
  auto it = hubMarks_.find(id);
  if (it == hubMarks_.end()) return nullptr;
  if (!data_->modifiedItemIds.contains(id) || data_->originalItems.find(id) != it->second.original) return nullptr;
  return &it->second;
}

void EntityStore::syncFromWebSocket(
    const std::vector<std::pair<std::string, std::vector<std::pair<std::string, Value>>>>& changes,
    const HubAuthor& author) {
  std::vector<Value> events;
  StoreData* data = nullptr;
  for (const auto& [id, fields] : changes) {
    RecordPtr before = getById(id);
    Value listed = Value::array();
    if (!before) {
      // Never loaded here: it stays unknown (nothing is fetched).
      for (const auto& [field, value] : fields) listed.push_back(Value{{"field", field}, {"after", value}});
      events.push_back(wsEvent("update-unknown", endpoint_, id, nullptr, std::move(listed)));
      continue;
    }
    // A record being edited here: the fields the user changed keep the user's values.
    RecordPtr original =
        !author.own && data_->modifiedItemIds.contains(id) ? data_->originalItems.find(id) : nullptr;
    HubMarks* marks = nullptr;
    if (original) {
      marks = &hubMarks_[id];
      if (marks->original != original) *marks = HubMarks{original, {}, {}, {}};
    }
    Record next = *before;
    for (const auto& [field, value] : fields) {
      const Value& current = member(*before, field);
      if (marks) {
        auto followed = marks->followed.find(field);
        const bool usersOwn = marks->edited.find(field) != marks->edited.end() &&
                              !sameFieldValue(member(*original, field), current) &&
                              !(followed != marks->followed.end() && sameFieldValue(followed->second, current));
        if (usersOwn) {
          auto& conflicts = marks->conflicts;
          const std::string& name = field;
          auto kept = std::find_if(conflicts.begin(), conflicts.end(), [&name](const FieldConflict& c) { return c.field == name; });
          if (kept != conflicts.end()) conflicts.erase(kept);
          // The other user chose the same value, or left the field as it was before the
          // user's edit (a hub that sends whole records): nothing to settle.
          if (sameFieldValue(current, value) || sameFieldValue(member(*original, field), value)) continue;
          conflicts.push_back(FieldConflict{field, value, author});
          Value change = Value::object();
          change["field"] = field;
          if (!isUndefined(current)) change["before"] = current;
          change["after"] = value;
          change["kept"] = true;
          listed.push_back(std::move(change));
          continue;
        }
        marks->followed[field] = value;
      }
      if (!strictEquals(current, value)) {
        Value change = Value::object();
        change["field"] = field;
        if (!isUndefined(current)) change["before"] = current;
        change["after"] = value;
        listed.push_back(std::move(change));
      }
      setMember(next, field, value);
    }
    // The other user's values replace the fields they changed; a record being edited here
    // keeps its modified mark and its pre-change copy.
    if (!data) data = &mutableData();
    cacheSet(*data, id, std::make_shared<const Record>(std::move(next)));
    if (!listed.empty()) events.push_back(wsEvent("update", endpoint_, id, *before, std::move(listed)));
  }
  // Marks of records no longer being edited go.
  for (auto it = hubMarks_.begin(); it != hubMarks_.end();) {
    if (data_->modifiedItemIds.contains(it->first) && data_->originalItems.find(it->first) == it->second.original)
      ++it;
    else
      it = hubMarks_.erase(it);
  }
  if (data) changed();
  for (const auto& event : events) registry_.emitEvent(event);
}

std::vector<FieldConflict> EntityStore::conflictsOf(std::string_view id) const {
  const HubMarks* marks = hubMarksOf(id);
  if (!marks) return {};
  // A field the user has since set to the other user's value, or back, is settled.
  std::vector<FieldConflict> out;
  RecordPtr current = getById(id);
  for (const auto& conflict : marks->conflicts) {
    if (!current) break;
    const Value& mine = member(*current, conflict.field);
    if (sameFieldValue(mine, conflict.theirs)) continue;
    out.push_back(conflict);
  }
  return out;
}

void EntityStore::noteUserEdit(std::string_view id, const Record& updates) {
  RecordPtr original = data_->originalItems.find(id);
  if (!original || !updates.is_object()) return;
  auto it = hubMarks_.find(id);
  if (it == hubMarks_.end()) it = hubMarks_.emplace(std::string(id), HubMarks{}).first;
  HubMarks& marks = it->second;
  if (marks.original != original) marks = HubMarks{original, {}, {}, {}};
  for (auto field = updates.begin(); field != updates.end(); ++field) marks.edited.emplace(field.key());
}

Status EntityStore::writeConflicted(std::string_view id, bool theirs) {
  std::vector<FieldConflict> conflicts = conflictsOf(id);
  if (conflicts.empty()) return okStatus();
  RecordPtr current = getById(id);
  Record mine = Value::object(), others = Value::object();
  for (const auto& conflict : conflicts) {
    setMember(mine, conflict.field, member(*current, conflict.field));
    setMember(others, conflict.field, conflict.theirs);
  }
  // Kept: the user's values written again, so that what follows from them is computed over
  // the fields that followed the other user.
  Status written = theirs ? updateItemLocally(id, others) : updateItemLocally(id, mine, nullptr, {.recompute = true});
  if (!written.ok()) return written;
  if (auto it = hubMarks_.find(id); it != hubMarks_.end()) {
    it->second.conflicts.clear();
    // Taken: those fields hold the server's values, later changes of the hub apply to them.
    if (theirs)
      for (const auto& conflict : conflicts) {
        it->second.followed[conflict.field] = conflict.theirs;
        if (auto edited = it->second.edited.find(conflict.field); edited != it->second.edited.end())
          it->second.edited.erase(edited);
      }
  }
  noteRecord(id);
  changed();
  return okStatus();
}

Status EntityStore::keepOwnValues(std::string_view id) { return writeConflicted(id, false); }

Status EntityStore::recomputeKept(std::string_view id) {
  std::vector<FieldConflict> conflicts = conflictsOf(id);
  RecordPtr current = getById(id);
  if (conflicts.empty() || !current) return okStatus();
  Record mine = Value::object();
  for (const auto& conflict : conflicts) setMember(mine, conflict.field, member(*current, conflict.field));
  return updateItemLocally(id, mine, nullptr, {.recompute = true});
}

Status EntityStore::takeOtherValues(std::string_view id) { return writeConflicted(id, true); }

void EntityStore::deleteFromWebSocket(const std::vector<std::string>& ids) {
  std::vector<Value> events;
  StoreData* data = nullptr;
  for (const auto& id : ids) {
    RecordPtr record = getById(id);
    if (!record) continue;
    if (!data) data = &mutableData();
    cacheErase(*data, id);
    data->originalItems.erase(id);
    forgetHubMarks(id);
    setErase(*data, SetKind::Modified, id);
    events.push_back(wsEvent("delete", endpoint_, id, *record, undefinedValue()));
  }
  if (data) changed();
  for (auto& event : events) {
    removeMember(event, "changes");
    registry_.emitEvent(event);
  }
}

void EntityStore::addFromWebSocket(const std::vector<Record>& records) {
  std::vector<Value> events;
  StoreData* data = nullptr;
  for (const Record& given : records) {
    if (!given.is_object()) continue;
    // The hub's keys may come in camel case: "id" is read as "Id".
    Record record = Value::object();
    for (auto it = given.begin(); it != given.end(); ++it) {
      std::string key = it.key();
      if (!key.empty()) key[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(key[0])));
      setMember(record, key, it.value());
    }
    const Value& id = member(record, "Id");
    if (!id.is_string()) continue;
    const std::string key = id.get<std::string>();
    if (!data) data = &mutableData();
    cacheSet(*data, key, std::make_shared<const Record>(record));
    events.push_back(wsEvent("create", endpoint_, key, std::move(record), undefinedValue()));
  }
  if (data) changed();
  for (auto& event : events) {
    removeMember(event, "changes");
    registry_.emitEvent(event);
  }
}

void EntityStore::setKnownTotalItems(std::optional<double> count) {
  mutableData().lastKnownTotalItems = count;
  noteState();
  changed();
}

void EntityStore::syncFromWindow(const std::vector<std::pair<std::string, Record>>& items,
                                 const SyncTracking& tracking) {
  StoreData& data = mutableData();
  for (const auto& [id, record] : items) cacheSet(data, id, std::make_shared<const Record>(record));
  for (const auto& id : tracking.addModified) setInsert(data, SetKind::Modified, id);
  for (const auto& id : tracking.addCreated) setInsert(data, SetKind::Created, id);
  for (const auto& id : tracking.addDeleted) setInsert(data, SetKind::Deleted, id);
  for (const auto& [id, original] : tracking.originals)
    if (!data.originalItems.contains(id)) data.originalItems.set(id, original);
  for (const auto& id : tracking.removeDeleted) setErase(data, SetKind::Deleted, id);
  for (const auto& id : tracking.removeFromCache) {
    cacheErase(data, id);
    setErase(data, SetKind::Created, id);
    validationErase(data, id);
  }
  for (const auto& id : tracking.clearTracking) {
    setErase(data, SetKind::Modified, id);
    setErase(data, SetKind::Created, id);
    setErase(data, SetKind::Deleted, id);
    data.originalItems.erase(id);
    forgetHubMarks(id);
  }
  for (const auto& [id, record] : items)
    if (RecordPtr cached = data.itemsCache.find(id)) validateInto(data, id, *cached);
  for (const auto& id : tracking.clearTracking)
    if (RecordPtr cached = data.itemsCache.find(id)) validateInto(data, id, *cached);
  changed();
}

void EntityStore::restoreFromWindow(const WindowState& state) {
  StoreData& data = mutableData();
  // A store that is empty here, and whose emptiness the page already holds (the starting
  // window's case), is filled without noting every id.
  if (data.itemsCache.empty() && data.validationState.empty() && delta_.touched.empty() && delta_.validation.empty())
    noteWholeStore();
  data.itemsCache.reserve(data.itemsCache.size() + state.records.size());
  for (const auto& [id, record] : state.records) cacheSet(data, id, record);
  for (const auto& id : state.modifiedIds) setInsert(data, SetKind::Modified, id);
  for (const auto& id : state.createdIds) setInsert(data, SetKind::Created, id);
  for (const auto& id : state.deletedIds) setInsert(data, SetKind::Deleted, id);
  for (const auto& [id, original] : state.originals)
    if (!data.originalItems.contains(id)) data.originalItems.set(id, original);
  // The sender's findings: a record it holds without any has none here either.
  if (!data.validationState.empty()) {
    engine::StringSet withFindings;
    for (const auto& [id, entry] : state.validation) withFindings.emplace(id);
    for (const auto& [id, record] : state.records)
      if (withFindings.find(id) == withFindings.end()) validationErase(data, id);
  }
  for (const auto& [id, entry] : state.validation)
    if (entry && data.itemsCache.contains(id)) validationSet(data, id, entry);
  changed();
}

void EntityStore::deleteFromWindow(const std::vector<std::string>& ids, const SyncTracking* tracking) {
  StoreData& data = mutableData();
  for (const auto& id : ids) {
    cacheErase(data, id);
    data.originalItems.erase(id);
    forgetHubMarks(id);
    setErase(data, SetKind::Modified, id);
    setErase(data, SetKind::Created, id);
    validationErase(data, id);
  }
  if (tracking)
    for (const auto& id : tracking->clearTracking) setErase(data, SetKind::Deleted, id);
  changed();
}

}  // namespace vorlane::store
