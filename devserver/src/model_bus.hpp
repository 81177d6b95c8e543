// The in-process bus on which every create, change and delete batch is published as
// ModelChanged events; the live-data hub subscribes to it and forwards each event to the
// customer's connections other than the one that made the change.
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>

#include "vorlane/model/value.hpp"

namespace vorlane::devserver {

struct ModelChangedEvent {
  Value payload;                   // {modelType, created, updated, deleted, modifiedBy}
  std::string originConnectionId;  // X-SignalR-ConnectionId of the sender; skipped by the hub
};

class ModelBus {
 public:
  using Listener = std::function<void(const ModelChangedEvent&)>;
  int subscribe(Listener listener);
  void unsubscribe(int id);
  void publish(const ModelChangedEvent& event);

 private:
  std::mutex mutex_;
  std::map<int, Listener> listeners_;
  int next_ = 1;
};

}  // namespace vorlane::devserver
