// ModelChanged bus.
#include "model_bus.hpp"

#include <vector>

namespace vorlane::devserver {

int ModelBus::subscribe(Listener listener) {
  std::lock_guard<std::mutex> lock(mutex_);
  int id = next_++;
  listeners_[id] = std::move(listener);
  return id;
}

void ModelBus::unsubscribe(int id) {
  std::lock_guard<std::mutex> lock(mutex_);
  listeners_.erase(id);
}

void ModelBus::publish(const ModelChangedEvent& event) {
  std::vector<Listener> copy;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& [id, l] : listeners_) copy.push_back(l);
  }
  // Called outside the lock so that a listener may unsubscribe.
  for (auto& l : copy) l(event);
}

}  // namespace vorlane::devserver
