// The key-value store plugin: named stores of JSON values under text keys, each kept as one
// JSON file in the application's data folder and replaced whole when it is saved. The page
// makes no use of it; its commands are granted as the plugin's own (the "store" family).
#pragma once

#include <nlohmann/json.hpp>

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "vorlane/desktop/commands.hpp"

namespace vorlane::desktop {

struct KeyValueStoreOptions {
  // The folder of the stores, resolved when a store is first opened.
  std::function<Result<std::string>()> dataDir;
  // One line for each store file set aside.
  std::function<void(const std::string&)> log;
  // Tests: runs once half of a store's new file is written.
  std::function<void()> halfWritten;
};

class KeyValueStores {
 public:
  explicit KeyValueStores(KeyValueStoreOptions options);
  ~KeyValueStores();
  KeyValueStores(const KeyValueStores&) = delete;
  KeyValueStores& operator=(const KeyValueStores&) = delete;

  // One command of the family ("set", "get", ...) with the call's arguments, answered at once.
  Result<nlohmann::json> run(std::string_view command, const CommandCall& call);
  // The same, queued: the calls are answered in the order they came, off the calling thread.
  void post(std::string_view command, CommandCall call);

  // The family's commands, in the order of the manifest.
  static const std::vector<std::string>& commands();

 private:
  struct Store {
    nlohmann::json entries = nlohmann::json::object();
    nlohmann::json defaults = nlohmann::json::object();
    bool autoSave = true;
  };
  Result<Store*> open(const std::string& name);
  Status read(const std::string& name, Store& store);
  Status write(const std::string& name, const nlohmann::json& entries);
  Result<std::string> filePath(const std::string& name);
  void work();

  KeyValueStoreOptions options_;
  std::map<std::string, Store> stores_;  // by file name; touched only under mutex_
  std::mutex mutex_;
  std::mutex queueMutex_;
  std::condition_variable queued_;
  std::deque<std::function<void()>> jobs_;
  bool stopping_ = false;
  std::thread worker_;
};

// Adds the family's commands ("store|set", ...) to the router.
void registerKeyValueStore(CommandRouter& router, KeyValueStoreOptions options);

}  // namespace vorlane::desktop
