// The key-value store plugin (see key_value_store.hpp). Every command names its store by
// `path`, a file name of the data folder ending in ".json"; a store not opened yet is opened
// by its first command, from its file or empty. `load` may give the store's defaults (what
// `reset` returns to, and what a new store starts with) and turn its automatic saving off:
// by default every change is written at once, otherwise on `save`.
#include "vorlane/desktop/key_value_store.hpp"

#include <algorithm>

#include "vorlane/desktop/files.hpp"

namespace vorlane::desktop {

using nlohmann::json;

namespace {

constexpr std::size_t kMaxNameLength = 200;

// Letters, digits, '.', '_' and '-', not beginning with a dot, ending in ".json": a store is a
// file of the data folder and of no other folder, and can never be the vault's salt or
// snapshot nor a file set aside.
bool storeNameOk(std::string_view name) {
  constexpr std::string_view suffix = ".json";
  if (name.size() <= suffix.size() || name.size() > kMaxNameLength || name.front() == '.') return false;
  if (name.substr(name.size() - suffix.size()) != suffix) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
  });
}

Result<json> required(const CommandCall& call, const char* key) {
  auto it = call.args.find(key);
  if (it == call.args.end()) return invalidArgs(call, key, std::string("missing required key ") + key);
  return *it;
}

}  // namespace

KeyValueStores::KeyValueStores(KeyValueStoreOptions options) : options_(std::move(options)), worker_([this] { work(); }) {}

KeyValueStores::~KeyValueStores() {
  {
    std::lock_guard lock(queueMutex_);
    stopping_ = true;
  }
  queued_.notify_one();
  worker_.join();  // the calls already queued are answered first
}

const std::vector<std::string>& KeyValueStores::commands() {
  static const std::vector<std::string> names = {"load",   "get_store", "set",  "get",    "has",    "delete", "clear",
                                                 "reset",  "keys",      "values", "entries", "length", "reload", "save"};
  return names;
}

void KeyValueStores::post(std::string_view command, CommandCall call) {
  {
    std::lock_guard lock(queueMutex_);
    jobs_.push_back([this, name = std::string(command), moved = std::move(call)] { moved.responder.answer(run(name, moved)); });
  }
  queued_.notify_one();
}

void KeyValueStores::work() {
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock lock(queueMutex_);
      queued_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      if (jobs_.empty()) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    job();
  }
}

Result<std::string> KeyValueStores::filePath(const std::string& name) {
  if (!options_.dataDir) return failedPrecondition("could not resolve app local data path");
  auto dir = options_.dataDir();
  if (!dir) return dir.error();
  return *dir + "/" + name;
}

Status KeyValueStores::read(const std::string& name, Store& store) {
  auto path = filePath(name);
  if (!path) return path.error();
  removeInterruptedWrites(*path);
  auto text = readWholeFile(*path);
  if (!text) return text.error();
  if (!*text) {
    store.entries = store.defaults;
    return okStatus();
  }
  json parsed = json::parse(**text, nullptr, false);
  if (!parsed.is_discarded() && parsed.is_object()) {
    store.entries = std::move(parsed);
    return okStatus();
  }
  // Left in place, the file would be overwritten by the next save: it is kept under another
  // name and the store starts again from its defaults. The other stores are not touched.
  const std::string reason = parsed.is_discarded() ? "not JSON" : std::string("a JSON ") + parsed.type_name() + ", not an object";
  auto aside = setAside(*path);
  if (!aside) return internalError(systemError("Le magasin " + name + " est illisible et n'a pas pu être mis de côté :", *path));
  if (options_.log) options_.log("store: " + *path + " could not be read (" + reason + "); kept as " + *aside + ", a new store is started");
  store.entries = store.defaults;
  return okStatus();
}

Status KeyValueStores::write(const std::string& name, const json& entries) {
  auto path = filePath(name);
  if (!path) return path.error();
  return replaceFile(*path, entries.dump(-1, ' ', false, json::error_handler_t::replace), options_.halfWritten);
}

Result<KeyValueStores::Store*> KeyValueStores::open(const std::string& name) {
  if (auto it = stores_.find(name); it != stores_.end()) return &it->second;
  Store store;
  if (Status s = read(name, store); !s) return s.error();
  return &stores_.emplace(name, std::move(store)).first->second;
}

Result<json> KeyValueStores::run(std::string_view command, const CommandCall& call) {
  auto name = argument<std::string>(call, "path");
  if (!name) return name.error();
  if (!storeNameOk(*name))
    return invalidArgs(call, "path", "a store is a file name of the data folder ending in .json (letters, digits, '.', '_' or '-')");
  std::lock_guard lock(mutex_);

  if (command == "get_store") return json(stores_.count(*name) > 0);
  if (command == "load") {
    auto defaults = call.args.find("defaults");
    const bool hasDefaults = defaults != call.args.end() && !defaults->is_null();
    if (hasDefaults && !defaults->is_object())
      return invalidArgs(call, "defaults", "invalid type: " + std::string(defaults->type_name()) + ", expected an object");
    auto autoSave = call.args.find("autoSave");
    const bool hasAutoSave = autoSave != call.args.end() && !autoSave->is_null();
    if (hasAutoSave && !autoSave->is_boolean())
      return invalidArgs(call, "autoSave", "invalid type: " + std::string(autoSave->type_name()) + ", expected a boolean");
    if (stores_.count(*name) == 0) {
      Store store;
      if (hasDefaults) store.defaults = *defaults;
      if (hasAutoSave) store.autoSave = autoSave->get<bool>();
      if (Status s = read(*name, store); !s) return s.error();
      stores_.emplace(*name, std::move(store));
    } else {
      Store& store = stores_.at(*name);
      if (hasDefaults) store.defaults = *defaults;
      if (hasAutoSave) store.autoSave = autoSave->get<bool>();
    }
    return json(nullptr);
  }

  auto opened = open(*name);
  if (!opened) return opened.error();
  Store& store = **opened;
  const json& entries = store.entries;
  // A change is made on a copy, written when the store saves itself, then kept: a failed
  // write leaves the store as the file has it.
  auto change = [&](const std::function<void(json&)>& edit, json answer) -> Result<json> {
    json next = store.entries;
    edit(next);
    if (store.autoSave) {
      if (Status s = write(*name, next); !s) return s.error();
    }
    store.entries = std::move(next);
    return answer;
  };

  if (command == "get" || command == "has" || command == "set" || command == "delete") {
    auto key = argument<std::string>(call, "key");
    if (!key) return key.error();
    auto found = entries.find(*key);
    if (command == "get") return found == entries.end() ? json(nullptr) : *found;
    if (command == "has") return json(found != entries.end());
    if (command == "delete") {
      if (found == entries.end()) return json(false);
      return change([&](json& e) { e.erase(*key); }, true);
    }
    auto value = required(call, "value");
    if (!value) return value.error();
    return change([&](json& e) { e[*key] = *value; }, nullptr);
  }
  if (command == "clear") return change([](json& e) { e = json::object(); }, nullptr);
  if (command == "reset") return change([&](json& e) { e = store.defaults; }, nullptr);
  if (command == "keys" || command == "values" || command == "entries") {
    json list = json::array();
    for (const auto& [key, value] : entries.items()) {
      if (command == "keys") list.push_back(key);
      else if (command == "values") list.push_back(value);
      else list.push_back({{"key", key}, {"value", value}});
    }
    return list;
  }
  if (command == "length") return json(entries.size());
  if (command == "reload") {
    if (Status s = read(*name, store); !s) return s.error();
    return json(nullptr);
  }
  if (command == "save") {
    if (Status s = write(*name, entries); !s) return s.error();
    return json(nullptr);
  }
  return notFound("Command store|" + std::string(command) + " not found");
}

void registerKeyValueStore(CommandRouter& router, KeyValueStoreOptions options) {
  auto stores = std::make_shared<KeyValueStores>(std::move(options));
  for (const std::string& command : KeyValueStores::commands())
    router.add("store|" + command, [stores, command](CommandCall& call) { stores->post(command, std::move(call)); });
}

}  // namespace vorlane::desktop
