// The store's values as the page reads them: page answers, toasts, query starts, deltas and
// the "store-sync" messages.
#include "vorlane/store/entity_store.hpp"

#include <unordered_map>

#include "model/json_text.hpp"
#include "store/records_by_id.hpp"

namespace vorlane::store {
namespace {

Value idArray(const std::vector<std::string>& ids) {
  Value out = Value::array();
  for (const auto& id : ids) out.push_back(id);
  return out;
}

// The {id: record} object of shared records, copied.
Value copiesById(const std::vector<std::pair<std::string, RecordPtr>>& records) {
  // The shared records are read-only, so the object gets copies of its own. Each pointer is
  // dereferenced unchecked and must not be null.
  std::vector<std::pair<std::string, Value>> copies;
  copies.reserve(records.size());
  for (const auto& [id, record] : records) copies.emplace_back(id, *record);
  return recordsById(std::move(copies));
}

// The same object as text. Ids repeat only where a record went out twice: the first place
// and the last record, as recordsById keeps them.
void appendRecordsById(std::string& out, const std::vector<std::pair<std::string, RecordPtr>>& records) {
  // Maps each id to the index of its last record. The keys are views into the ids of the given
  // list, which must stay unchanged until the object is written.
  std::unordered_map<std::string_view, std::size_t> last;
  last.reserve(records.size());
  bool repeats = false;
  for (std::size_t i = 0; i < records.size(); ++i) {
    // A repeated id overwrites its index, so the map ends with the last one. For ids a, b, a it
    // holds a at 2 and b at 1, and the text becomes a with record 2, then b with record 1; index 2
    // is skipped.
    auto [it, added] = last.emplace(records[i].first, i);
    if (!added) {
      it->second = i;
      repeats = true;
    }
  }
  out.push_back('{');
  bool first = true;
  for (std::size_t i = 0; i < records.size(); ++i) {
    const auto& [id, record] = records[i];
    std::size_t from = i;
    if (repeats) {
      auto it = last.find(id);
      if (it->second == records.size()) continue;  // written at its first place already
      from = it->second;
      // The list's size is no valid index, so it marks the id as written.
      it->second = records.size();
    }
    if (!first) out.push_back(',');
    first = false;
    appendJsonString(out, id);
    out.push_back(':');
    // The qualified name reaches the writer for plain values; the overloads defined in this
    // namespace write messages and deltas.
    vorlane::appendJsonText(out, *records[from].second);
  }
  out.push_back('}');
}

void appendIds(std::string& out, const std::vector<std::string>& ids) {
  out.push_back('[');
  for (std::size_t i = 0; i < ids.size(); ++i) {
    if (i > 0) out.push_back(',');
    appendJsonString(out, ids[i]);
  }
  out.push_back(']');
}

// An absent or missing list reads as an empty one, which matches the writers leaving empty lists
// out. One element that is not a string fails the whole list, so no partial list is returned.
Result<std::vector<std::string>> readIds(const Value& value, const char* key) {
  std::vector<std::string> out;
  const Value* list = findMember(value, key);
  if (!list || isMissing(*list)) return out;
  if (!list->is_array()) return invalidArgument(std::string("tracking.") + key + " must be a list of ids");
  for (const auto& id : *list) {
    if (!id.is_string()) return invalidArgument(std::string("tracking.") + key + " must be a list of ids");
    out.push_back(id.get<std::string>());
  }
  return out;
}

}  // namespace

// A list added to the tracking has to be added here too, and to both writers and the reader below,
// or it would be lost without an error.
bool SyncTracking::empty() const {
  return addModified.empty() && addCreated.empty() && addDeleted.empty() && originals.empty() &&
         removeDeleted.empty() && removeFromCache.empty() && clearTracking.empty();
}

// Empty lists are left out, so a tracking without changes becomes an empty object, and
// syncTrackingFromValue reads that back as empty lists.
Value toValue(const SyncTracking& tracking) {
  Value out = Value::object();
  auto put = [&](const char* key, const std::vector<std::string>& ids) {
    if (!ids.empty()) out[key] = idArray(ids);
  };
  put("addModified", tracking.addModified);
  put("addCreated", tracking.addCreated);
  put("addDeleted", tracking.addDeleted);
  if (!tracking.originals.empty()) {
    out["originals"] = copiesById(tracking.originals);
  }
  put("removeDeleted", tracking.removeDeleted);
  put("removeFromCache", tracking.removeFromCache);
  put("clearTracking", tracking.clearTracking);
  return out;
}

// Reads what the tracking writers produce. A missing value gives an empty tracking, members with
// other names are ignored, and the first malformed member ends the reading with its error.
Result<SyncTracking> syncTrackingFromValue(const Value& value) {
  SyncTracking tracking;
  if (isMissing(value)) return tracking;
  if (!value.is_object()) return invalidArgument("tracking must be an object");
  // The plain id lists share one reader through pointers to members; originals is read separately
  // because it maps ids to records.
  struct Member {
    const char* key;
    std::vector<std::string> SyncTracking::*ids;
  } members[] = {{"addModified", &SyncTracking::addModified},     {"addCreated", &SyncTracking::addCreated},
                 {"addDeleted", &SyncTracking::addDeleted},       {"removeDeleted", &SyncTracking::removeDeleted},
                 {"removeFromCache", &SyncTracking::removeFromCache}, {"clearTracking", &SyncTracking::clearTracking}};
  for (const auto& m : members) {
    auto ids = readIds(value, m.key);
    if (!ids) return ids.error();
    tracking.*m.ids = std::move(*ids);
  }
  if (const Value* originals = findMember(value, "originals"); originals && !isMissing(*originals)) {
    if (!originals->is_object()) return invalidArgument("tracking.originals must map ids to records");
    for (auto it = originals->begin(); it != originals->end(); ++it) {
      if (!it.value().is_object()) return invalidArgument("tracking.originals must map ids to records");
      // Each original is copied into a shared record of its own, so the tracking does not depend
      // on the given value afterwards.
      tracking.originals.emplace_back(it.key(), std::make_shared<const Record>(it.value()));
    }
  }
  return tracking;
}

// Has the same members as the text form below, so a change to one belongs in the other. Tracking
// is written even when it is empty.
Value toValue(const SyncMessage& message) {
  Value out = Value::object();
  out["entity"] = message.entity;
  out["action"] = message.action;
  out["items"] = copiesById(message.items);
  out["deletedIds"] = idArray(message.deletedIds);
  out["source"] = message.source;
  out["tracking"] = toValue(message.tracking);
  return out;
}

// Appends the message straight to the text, without first copying its records into a value as
// toValue does. What is already in the string stays in front.
void appendJsonText(std::string& out, const SyncMessage& message) {
  out += R"({"entity":)";
  appendJsonString(out, message.entity);
  out += R"(,"action":)";
  appendJsonString(out, message.action);
  out += R"(,"items":)";
  appendRecordsById(out, message.items);
  out += R"(,"deletedIds":)";
  appendIds(out, message.deletedIds);
  out += R"(,"source":)";
  appendJsonString(out, message.source);
  out += R"(,"tracking":{)";
  const SyncTracking& tracking = message.tracking;
  bool first = true;
  // Writes the comma before each member but the first. Any of the lists may be left out, so the
  // first one written is known only while running.
  auto name = [&](const char* key) {
    if (!first) out.push_back(',');
    first = false;
    appendJsonString(out, key);
    out.push_back(':');
  };
  auto ids = [&](const char* key, const std::vector<std::string>& list) {
    if (list.empty()) return;
    name(key);
    appendIds(out, list);
  };
  ids("addModified", tracking.addModified);
  ids("addCreated", tracking.addCreated);
  ids("addDeleted", tracking.addDeleted);
  if (!tracking.originals.empty()) {
    name("originals");
    appendRecordsById(out, tracking.originals);
  }
  ids("removeDeleted", tracking.removeDeleted);
  ids("removeFromCache", tracking.removeFromCache);
  ids("clearTracking", tracking.clearTracking);
  // Closes the tracking object and then the message.
  out += "}}";
}

Value toValue(const PageAnswer& answer) {
  Value out = Value::object();
  out["itemIds"] = idArray(answer.itemIds);
  out["currentPage"] = answer.currentPage;
  out["totalPages"] = answer.totalPages;
  out["totalItems"] = answer.totalItems;
  return out;
}

Value toValue(const Toast& toast) {
  return Value{{"kind", "error"}, {"title", toast.title}, {"message", toast.message}};
}

// The ticket goes out only together with a request; a start that has just an answer or a toast
// carries none.
Value toValue(const QueryStart& start) {
  Value out = Value::object();
  if (start.answer) out["answer"] = toValue(*start.answer);
  if (start.toast) out["toast"] = toValue(*start.toast);
  if (start.request) {
    // A double holds whole numbers exactly up to 2^53, which bounds the tickets that can be told
    // apart.
    out["ticket"] = static_cast<double>(start.ticket);
    out["request"] = toValue(*start.request);
  }
  return out;
}

Value toValue(const QueryEnd& end) {
  Value out = Value::object();
  out["answer"] = toValue(end.answer);
  if (end.toast) out["toast"] = toValue(*end.toast);
  return out;
}

namespace {

// The members before the records: entity, version, cleared, removed.
Value deltaHead(const StoreDelta& delta) {
  // Entity and version are written unconditionally, so this object is never empty; the text form
  // relies on that when it adds commas.
  Value out = Value::object();
  out["entity"] = delta.entity;
  out["version"] = static_cast<double>(delta.version);
  if (delta.cleared) out["cleared"] = true;
  if (!delta.removed.empty()) out["removed"] = idArray(delta.removed);
  return out;
}

// The set moves and insertion positions, after the records.
Value deltaTail(const StoreDelta& delta) {
  Value out = Value::object();
  // A side without ids is left out. A set that is present but has no moves still gives an empty
  // object, unlike an absent set, which gives no member.
  auto moves = [](const StoreDelta::SetMoves& m) {
    Value v = Value::object();
    if (!m.removed.empty()) v["removed"] = idArray(m.removed);
    if (!m.added.empty()) v["added"] = idArray(m.added);
    return v;
  };
  if (delta.createdItemIds) out["createdItemIds"] = moves(*delta.createdItemIds);
  if (delta.modifiedItemIds) out["modifiedItemIds"] = moves(*delta.modifiedItemIds);
  if (delta.deletedItemIds) out["deletedItemIds"] = moves(*delta.deletedItemIds);
  if (delta.insertionPositions) {
    Value positions = Value::array();
    // Pairs in a list keep the order of the positions, which an object keyed by id might not.
    for (const auto& [id, after] : *delta.insertionPositions) positions.push_back(Value::array({id, after}));
    out["insertionPositions"] = std::move(positions);
  }
  return out;
}

// The state, last.
Value deltaState(const StoreDelta& delta) {
  // Error and total are written as null when unset, so a reader can tell a value that was cleared
  // from a state that was not sent.
  Value state = Value::object();
  state["isLoading"] = delta.isLoading;
  state["error"] = delta.error ? Value(*delta.error) : Value(nullptr);
  state["lastKnownTotalItems"] = delta.lastKnownTotalItems ? Value(*delta.lastKnownTotalItems) : Value(nullptr);
  return state;
}

// For each validation pair, the position of the earlier pair holding the same entry (records
// loaded together share one, and the page is handed it once), or npos.
std::vector<std::size_t> sharedEntries(const StoreDelta& delta) {
  std::vector<std::size_t> out(delta.validation.size(), std::string::npos);
  std::unordered_map<const Value*, std::size_t> first;
  for (std::size_t i = 0; i < delta.validation.size(); ++i) {
    // Entries are compared by address, not by content: equal entries held separately are each
    // written in full.
    const Value* entry = delta.validation[i].second.get();
    if (!entry) continue;
    auto [it, added] = first.emplace(entry, i);
    // The map keeps the first position, so a reference leads straight to a full entry and never to
    // another reference. For entries E, F, E, none, E the result is npos, npos, 0, npos, 0.
    if (!added) out[i] = it->second;
  }
  return out;
}

}  // namespace

// Builds the delta as a value. The text form below repeats its conditions and its encoding of
// shared entries, so the two have to change together.
Value toValue(const StoreDelta& delta) {
  Value out = deltaHead(delta);
  if (!delta.upserted.empty()) {
    // Pairs, not an object: the page's objects would put integer-like ids first.
    Value upserted = Value::array();
    for (const auto& [id, record] : delta.upserted) upserted.push_back(Value::array({id, *record}));
    out["upserted"] = std::move(upserted);
  }
  // The tail's names differ from those already in the object, so merging replaces nothing.
  overlay(out, deltaTail(delta));
  if (!delta.validation.empty()) {
    const std::vector<std::size_t> shared = sharedEntries(delta);
    Value validation = Value::array();
    for (std::size_t i = 0; i < delta.validation.size(); ++i) {
      const auto& [id, entry] = delta.validation[i];
      // The second element has three forms: null for no entry, a number for the position in this
      // same list of the pair that holds the entry, or the entry itself. The null test comes first
      // because sharedEntries leaves npos for an empty pointer too, which would otherwise be
      // dereferenced.
      validation.push_back(Value::array({id, !entry                          ? Value(nullptr)
                                             : shared[i] != std::string::npos ? Value(static_cast<double>(shared[i]))
                                                                              : *entry}));
    }
    out["validation"] = std::move(validation);
  }
  if (delta.stateChanged) out["state"] = deltaState(delta);
  return out;
}

// Writes the records and validation entries directly from the shared ones, without gathering them
// in one large value. Only the small parts (head, tail and state) are built as values first.
void appendJsonText(std::string& out, const StoreDelta& delta) {
  std::string head = toJsonText(deltaHead(delta));
  // This needs the brace to be the very last character of the head's text. As the head has
  // members, each part that follows can begin with a comma unconditionally.
  head.pop_back();  // the closing brace: the other members follow
  out += head;
  if (!delta.upserted.empty()) {
    out += R"(,"upserted":[)";
    bool first = true;
    for (const auto& [id, record] : delta.upserted) {
      if (!first) out.push_back(',');
      first = false;
      out.push_back('[');
      vorlane::appendJsonText(out, Value(id));
      out.push_back(',');
      vorlane::appendJsonText(out, *record);
      out.push_back(']');
    }
    out.push_back(']');
  }
  const Value tail = deltaTail(delta);
  // The tail's members are spliced into the open object one at a time; an empty tail adds nothing,
  // not even a comma.
  for (auto it = tail.begin(); it != tail.end(); ++it) {
    out.push_back(',');
    vorlane::appendJsonText(out, Value(it.key()));
    out.push_back(':');
    vorlane::appendJsonText(out, it.value());
  }
  if (!delta.validation.empty()) {
    // The numbers are positions in the list written below, so each pair must be written, in order.
    // Skipping one would shift the later positions and point references at the wrong entry.
    const std::vector<std::size_t> shared = sharedEntries(delta);
    out += R"(,"validation":[)";
    for (std::size_t i = 0; i < delta.validation.size(); ++i) {
      const auto& [id, entry] = delta.validation[i];
      if (i > 0) out.push_back(',');
      out.push_back('[');
      vorlane::appendJsonText(out, Value(id));
      out.push_back(',');
      if (!entry)
        out += "null";
      else if (shared[i] != std::string::npos)
        out += std::to_string(shared[i]);
      else
        vorlane::appendJsonText(out, *entry);
      out.push_back(']');
    }
    out.push_back(']');
  }
  // Without a state change the member is absent, which differs from a state whose values are null.
  if (delta.stateChanged) {
    out += R"(,"state":)";
    vorlane::appendJsonText(out, deltaState(delta));
  }
  out.push_back('}');
}

}  // namespace vorlane::store
