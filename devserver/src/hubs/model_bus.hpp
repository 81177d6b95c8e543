// The in-process bus on which every create, change and delete batch is published as
// ModelChanged events; the live-data hub subscribes to it and forwards each event to the
// customer's connections other than the one that made the change.
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "vorlane/model/value.hpp"

namespace vorlane::devserver {

struct ModelChangedEvent {
  Value payload;                   // {modelType, created, updated, deleted, modifiedBy}
  std::string originConnectionId;  // X-SignalR-ConnectionId of the sender; skipped by the hub
  std::string customerId;          // whose connections hear it; empty: every customer's
};

class ModelBus {
 public:
  using Listener = std::function<void(const ModelChangedEvent&)>;
  // The events of one request, together: the hub sends them as one batched ModelChanged.
  using BatchListener = std::function<void(const std::vector<ModelChangedEvent>&)>;
  int subscribe(Listener listener);
  int subscribeBatches(BatchListener listener);
  void unsubscribe(int id);
  void publish(const ModelChangedEvent& event);
  void publish(const std::vector<ModelChangedEvent>& batch);

 private:
  std::mutex mutex_;
  std::map<int, Listener> listeners_;
  std::map<int, BatchListener> batchListeners_;
  int next_ = 1;
};

}  // namespace vorlane::devserver
