// The store event bus.
#include "vorlane/engine/event_bus.hpp"

#include <algorithm>

namespace vorlane::engine {

void StoreEventBus::emit(const Value& event) const {
  // A listener may unsubscribe while being called: walk a copy.
  const auto listeners = listeners_;
  for (const auto& entry : listeners) {
    try {
      entry.second(event);
    } catch (...) {
    }
  }
}

int StoreEventBus::subscribe(Listener listener) {
  const int token = nextToken_++;
  listeners_.emplace_back(token, std::move(listener));
  return token;
}

void StoreEventBus::unsubscribe(int token) {
  listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                  [token](const auto& entry) { return entry.first == token; }),
                   listeners_.end());
}

}  // namespace vorlane::engine
