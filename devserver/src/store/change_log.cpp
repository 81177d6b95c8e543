// What one batch changed, as the ModelChanged events carry it.
#include "store/entity_store.hpp"

namespace vorlane::devserver {

// Finds or creates the lists of a model type. A new type is also noted in order_, so that events
// come out in the order the types were first touched.
ChangeLog::Lists& ChangeLog::lists(const std::string& modelType) {
  auto it = byType_.find(modelType);
  if (it == byType_.end()) {
    order_.push_back(modelType);
    it = byType_.emplace(modelType, Lists{}).first;
  }
  return it->second;
}
void ChangeLog::created(const std::string& t, Value r) { lists(t).created.push_back(std::move(r)); }
void ChangeLog::updated(const std::string& t, Value r) { lists(t).updated.push_back(std::move(r)); }
void ChangeLog::deleted(const std::string& t, const std::string& id) { lists(t).deleted.push_back(id); }
// Kept apart from the lists above: events() doesn't include these, and they must be asked for
// through serverGivenEvents.
void ChangeLog::serverGiven(const std::string& t, Value partial) { serverGiven_.emplace_back(t, std::move(partial)); }

// One update event per recorded partial, in order and unmerged, so two changes of one row give two
// events.
std::vector<Value> ChangeLog::serverGivenEvents(const std::string& modifiedBy) const {
  std::vector<Value> out;
  for (const auto& [t, partial] : serverGiven_)
    out.push_back(Value{{"modelType", t}, {"created", Value::array()}, {"updated", Value::array({partial})},
                        {"deleted", Value::array()}, {"modifiedBy", modifiedBy}});
  return out;
}

// Each type in order_ got its entry in lists(), so at() finds it. The lists are copied and the log
// stays as it was.
std::vector<Value> ChangeLog::events(const std::string& modifiedBy) const {
  std::vector<Value> out;
  for (const auto& t : order_) {
    const Lists& l = byType_.at(t);
    Value e = Value::object();
    e["modelType"] = t;
    e["created"] = l.created;
    e["updated"] = l.updated;
    e["deleted"] = l.deleted;
    e["modifiedBy"] = modifiedBy;
    out.push_back(std::move(e));
  }
  return out;
}

}  // namespace vorlane::devserver
