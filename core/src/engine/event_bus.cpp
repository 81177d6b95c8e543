// The store event bus.
#include "vorlane/engine/event_bus.hpp"

#include <algorithm>

namespace vorlane::engine {

// Delivers store events to listeners in the order they subscribed. Both emit forms end in call,
// which swallows a listener's exception so that the rest are still served.
void StoreEventBus::emit(const Value& event) const { call(event, nullptr); }

void StoreEventBus::emit(std::shared_ptr<const Value> event) const {
  // The reference is taken before the pointer is moved; the parameter `shared` then keeps the
  // value alive during the call.
  const Value& value = *event;
  call(value, std::move(event));
}

void StoreEventBus::call(const Value& event, std::shared_ptr<const Value> shared) const {
  // A listener may unsubscribe while being called: walk a copy.
  const auto listeners = listeners_;
  for (const auto& entry : listeners) {
    try {
      if (entry.plain) {
        entry.plain(event);
      } else {
        // The event is copied at most once, for the first shared listener, and the others receive
        // the same copy.
        if (!shared) shared = std::make_shared<const Value>(event);
        entry.shared(shared);
      }
    } catch (...) {
    }
  }
}

int StoreEventBus::subscribe(Listener listener) {
  const int token = nextToken_++;
  listeners_.push_back({token, std::move(listener), nullptr});
  return token;
}

int StoreEventBus::subscribeShared(SharedListener listener) {
  const int token = nextToken_++;
  listeners_.push_back({token, nullptr, std::move(listener)});
  return token;
}

void StoreEventBus::unsubscribe(int token) {
  listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                  [token](const auto& entry) { return entry.token == token; }),
                   listeners_.end());
}

}  // namespace vorlane::engine
