// The store event bus: the stores and the rule entry points announce what they do
// ("create", "update", "delete", "undelete", "revert", "revertAll", "revertCreate", "save",
// "saveAll", "ws", "ruleApplied", "parameterMissing"); the action log listens.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "vorlane/model/value.hpp"

namespace vorlane::engine {

class StoreEventBus {
 public:
  using Listener = std::function<void(const Value& event)>;
  // A listener that keeps what it hears: it is handed the event itself, shared, so that
  // keeping it copies nothing (an update's event holds the whole record from before it).
  using SharedListener = std::function<void(const std::shared_ptr<const Value>& event)>;

  // Calls every listener in subscription order; an error thrown by a listener is ignored.
  // Shared listeners get one copy of the event between them.
  void emit(const Value& event) const;
  // The same for an event its emitter no longer changes: shared listeners get this one.
  void emit(std::shared_ptr<const Value> event) const;
  // Returns the token that unsubscribe takes.
  int subscribe(Listener listener);
  int subscribeShared(SharedListener listener);
  void unsubscribe(int token);
  // Lets emitters skip building an event nobody hears.
  bool hasListeners() const { return !listeners_.empty(); }

 private:
  struct Entry {
    int token = 0;
    Listener plain;  // one of the two is set
    SharedListener shared;
  };
  void call(const Value& event, std::shared_ptr<const Value> shared) const;

  std::vector<Entry> listeners_;
  int nextToken_ = 1;
};

}  // namespace vorlane::engine
