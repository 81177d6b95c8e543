// ModelChanged bus.
#include "hubs/model_bus.hpp"

#include <vector>

namespace vorlane::devserver {

int ModelBus::subscribe(Listener listener) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Both kinds of listener draw from one counter, so an id belongs to a single listener and
  // unsubscribe() can erase it from both maps.
  int id = next_++;
  listeners_[id] = std::move(listener);
  return id;
}

int ModelBus::subscribeBatches(BatchListener listener) {
  std::lock_guard<std::mutex> lock(mutex_);
  int id = next_++;
  batchListeners_[id] = std::move(listener);
  return id;
}

void ModelBus::unsubscribe(int id) {
  std::lock_guard<std::mutex> lock(mutex_);
  listeners_.erase(id);
  batchListeners_.erase(id);
}

void ModelBus::publish(const ModelChangedEvent& event) { publish(std::vector<ModelChangedEvent>{event}); }

// Each single-event listener gets the whole batch in order before the next one starts; batch
// listeners follow. Because copies are called, a listener removed by another thread meanwhile may
// still hear this batch.
void ModelBus::publish(const std::vector<ModelChangedEvent>& batch) {
  if (batch.empty()) return;
  std::vector<Listener> copy;
  std::vector<BatchListener> batchCopy;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& [id, l] : listeners_) copy.push_back(l);
    for (auto& [id, l] : batchListeners_) batchCopy.push_back(l);
  }
  // Called outside the lock so that a listener may unsubscribe.
  for (auto& l : copy) {
    for (const auto& event : batch) l(event);
  }
  for (auto& l : batchCopy) l(batch);
}

}  // namespace vorlane::devserver
