// The store event bus: the stores and the rule entry points announce what they do
// ("create", "update", "delete", "undelete", "revert", "revertAll", "revertCreate", "save",
// "saveAll", "ws", "ruleApplied", "parameterMissing"); the action log listens.
#pragma once

#include <functional>
#include <vector>

#include "vorlane/model/value.hpp"

namespace vorlane::engine {

class StoreEventBus {
 public:
  using Listener = std::function<void(const Value& event)>;

  // Calls every listener in subscription order; an error thrown by a listener is ignored.
  void emit(const Value& event) const;
  // Returns the token that unsubscribe takes.
  int subscribe(Listener listener);
  void unsubscribe(int token);
  // Lets emitters skip building an event nobody hears.
  bool hasListeners() const { return !listeners_.empty(); }

 private:
  std::vector<std::pair<int, Listener>> listeners_;
  int nextToken_ = 1;
};

}  // namespace vorlane::engine
