// The key-value store plugin through the router, as the page would call it: its commands, the
// stores kept over a restart, a save killed half-way, refused arguments and a damaged file.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>

#include "vorlane/desktop/key_value_store.hpp"

namespace vorlane::desktop::kv_store_test {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

std::string fileText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class KeyValueStore : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("vorlane-kv-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    start();
  }
  void TearDown() override {
    router.reset();
    fs::remove_all(dir);
  }

  KeyValueStoreOptions options() {
    KeyValueStoreOptions o;
    o.dataDir = [d = dir.string()]() -> Result<std::string> { return d; };
    o.log = [this](const std::string& line) { logged.push_back(line); };
    return o;
  }
  // A new process's plugin: nothing of the last one's memory is kept.
  void start() {
    router.reset();
    router = std::make_unique<CommandRouter>();
    registerKeyValueStore(*router, options());
  }

  // One call's answer: the value's JSON text, or "error: <text>".
  std::string call(const std::string& command, json args, const std::string& window = "main") {
    auto answer = std::make_shared<std::promise<std::string>>();
    std::future<std::string> done = answer->get_future();
    CommandCall c;
    c.name = "store|" + command;
    c.args = std::move(args);
    c.windowLabel = window;
    c.localPage = true;
    c.responder = Responder([answer](Result<std::string> r) { answer->set_value(r ? *r : "error: " + r.error().message); });
    router->handle(std::move(c));
    if (done.wait_for(std::chrono::seconds(10)) != std::future_status::ready) return "no answer";
    return done.get();
  }
  std::string onStore(const std::string& command, const char* store, json extra = json::object()) {
    extra["path"] = store;
    return call(command, std::move(extra));
  }

  fs::path dir;
  std::vector<std::string> logged;
  std::unique_ptr<CommandRouter> router;
};

TEST_F(KeyValueStore, EveryCommandOnOneStore) {
  struct Step { const char* command; json args; const char* answer; };
  const Step steps[] = {
      {"get_store", json::object(), "false"},
      {"get", {{"key", "theme"}}, "null"},
      {"length", json::object(), "0"},
      {"set", {{"key", "theme"}, {"value", "dark"}}, "null"},
      {"get_store", json::object(), "true"},
      {"set", {{"key", "zoom"}, {"value", {{"level", 1.25}, {"steps", {1, 2}}}}}, "null"},
      {"set", {{"key", "empty"}, {"value", nullptr}}, "null"},
      {"get", {{"key", "theme"}}, "\"dark\""},
      {"get", {{"key", "zoom"}}, R"({"level":1.25,"steps":[1,2]})"},
      {"has", {{"key", "empty"}}, "true"},
      {"has", {{"key", "nothing"}}, "false"},
      {"keys", json::object(), R"(["empty","theme","zoom"])"},
      {"values", json::object(), R"([null,"dark",{"level":1.25,"steps":[1,2]}])"},
      {"length", json::object(), "3"},
      {"delete", {{"key", "empty"}}, "true"},
      {"delete", {{"key", "empty"}}, "false"},
      {"entries", json::object(), R"([{"key":"theme","value":"dark"},{"key":"zoom","value":{"level":1.25,"steps":[1,2]}}])"},
      {"set", {{"key", "theme"}, {"value", "light"}}, "null"},
      {"get", {{"key", "theme"}}, "\"light\""},
      {"clear", json::object(), "null"},
      {"length", json::object(), "0"},
  };
  for (const Step& s : steps) EXPECT_EQ(onStore(s.command, "settings.json", s.args), s.answer) << s.command << " " << s.args.dump();
  // Each change was written at once, in one file of the data folder for the store.
  EXPECT_EQ(fileText(dir / "settings.json"), "{}");
  EXPECT_EQ(onStore("set", "other.json", {{"key", "a"}, {"value", 1}}), "null");
  EXPECT_EQ(json::parse(fileText(dir / "other.json")), json({{"a", 1}}));
  EXPECT_EQ(onStore("length", "settings.json"), "0");
}

TEST_F(KeyValueStore, StoresAreReopenedAfterARestart) {
  ASSERT_EQ(onStore("set", "settings.json", {{"key", "theme"}, {"value", "dark"}}), "null");
  ASSERT_EQ(onStore("set", "settings.json", {{"key", "zoom"}, {"value", 1.5}}), "null");
  ASSERT_EQ(onStore("delete", "settings.json", {{"key", "zoom"}}), "true");
  // Without automatic saving only `save` writes: what was not saved goes with the process.
  ASSERT_EQ(onStore("load", "manual.json", {{"autoSave", false}}), "null");
  ASSERT_EQ(onStore("set", "manual.json", {{"key", "saved"}, {"value", true}}), "null");
  ASSERT_EQ(onStore("save", "manual.json"), "null");
  ASSERT_EQ(onStore("set", "manual.json", {{"key", "unsaved"}, {"value", true}}), "null");
  start();
  EXPECT_EQ(onStore("get_store", "settings.json"), "false");
  EXPECT_EQ(onStore("entries", "settings.json"), R"([{"key":"theme","value":"dark"}])");
  EXPECT_EQ(onStore("keys", "manual.json"), R"(["saved"])");
  EXPECT_TRUE(logged.empty());
}

TEST_F(KeyValueStore, DefaultsResetAndReload) {
  ASSERT_EQ(onStore("load", "prefs.json", {{"defaults", {{"lang", "fr"}}}, {"autoSave", false}}), "null");
  EXPECT_EQ(onStore("get", "prefs.json", {{"key", "lang"}}), "\"fr\"");
  ASSERT_EQ(onStore("set", "prefs.json", {{"key", "lang"}, {"value", "es"}}), "null");
  ASSERT_EQ(onStore("save", "prefs.json"), "null");
  ASSERT_EQ(onStore("set", "prefs.json", {{"key", "lang"}, {"value", "en"}}), "null");
  // reload drops the unsaved change, reset goes back to the defaults.
  EXPECT_EQ(onStore("reload", "prefs.json"), "null");
  EXPECT_EQ(onStore("get", "prefs.json", {{"key", "lang"}}), "\"es\"");
  EXPECT_EQ(onStore("reset", "prefs.json"), "null");
  EXPECT_EQ(onStore("get", "prefs.json", {{"key", "lang"}}), "\"fr\"");
  EXPECT_EQ(json::parse(fileText(dir / "prefs.json")), json({{"lang", "es"}}));
}

// A save whose process is killed half-way through writing leaves the old file whole: the new
// one is written beside it and renamed over it only once complete.
TEST_F(KeyValueStore, ASaveKilledHalfWayLeavesTheOldFileReadable) {
  ASSERT_EQ(onStore("set", "settings.json", {{"key", "theme"}, {"value", "dark"}}), "null");
  const std::string before = fileText(dir / "settings.json");
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    KeyValueStoreOptions o = options();
    o.halfWritten = [] { ::raise(SIGKILL); };
    KeyValueStores stores(std::move(o));
    CommandCall c;
    c.name = "store|set";
    c.args = {{"path", "settings.json"}, {"key", "theme"}, {"value", std::string(100000, 'x')}};
    (void)stores.run("set", c);
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
  const std::string after = fileText(dir / "settings.json");
  EXPECT_TRUE(after == before) << "the store file now holds " << after.size() << " bytes";
  // The half-written file is the one beside.
  bool partial = false;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.path().filename().string().rfind("settings.json.tmp-", 0) == 0) partial = entry.file_size() > 0 && entry.file_size() < 100000;
  EXPECT_TRUE(partial);
  start();
  EXPECT_EQ(onStore("get", "settings.json", {{"key", "theme"}}), "\"dark\"");
  EXPECT_TRUE(logged.empty());
  // Opening the store again cleared what the killed save left.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST_F(KeyValueStore, ArgumentsOfTheWrongTypeAreRefusedByName) {
  struct Case { const char* command; json args; const char* refusal; };
  const Case cases[] = {
      {"set", {{"path", "s.json"}, {"key", 3}, {"value", 1}},
       "error: invalid args `key` for command `store|set`: invalid type: number, expected a string"},
      {"set", {{"path", "s.json"}, {"key", "a"}},
       "error: invalid args `value` for command `store|set`: missing required key value"},
      {"get", {{"path", "s.json"}, {"key", json::array()}},
       "error: invalid args `key` for command `store|get`: invalid type: array, expected a string"},
      {"delete", {{"path", "s.json"}}, "error: invalid args `key` for command `store|delete`: missing required key key"},
      {"keys", {{"path", 7}}, "error: invalid args `path` for command `store|keys`: invalid type: number, expected a string"},
      {"load", {{"path", "s.json"}, {"defaults", "fr"}},
       "error: invalid args `defaults` for command `store|load`: invalid type: string, expected an object"},
      {"load", {{"path", "s.json"}, {"autoSave", "yes"}},
       "error: invalid args `autoSave` for command `store|load`: invalid type: string, expected a boolean"},
  };
  for (const Case& c : cases) EXPECT_EQ(call(c.command, c.args), c.refusal) << c.args.dump();
  // A store is a file of the data folder, and only a .json one: never elsewhere, never the
  // vault's files.
  for (const char* path : {"", "../s.json", "/tmp/s.json", "sub/s.json", ".json", ".hidden.json", "salt.txt", "credentials.hold", "s.json.illisible-1"}) {
    const std::string answer = call("set", {{"path", path}, {"key", "a"}, {"value", 1}});
    EXPECT_EQ(answer.rfind("error: invalid args `path` for command `store|set`: a store is a file name of the data folder", 0), 0u)
        << path << ": " << answer;
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 0);
  // The family is the app's windows' alone.
  EXPECT_EQ(call("get", {{"path", "s.json"}, {"key", "a"}}, "other"), "error: Command store|get not allowed by ACL");
}

TEST_F(KeyValueStore, ADamagedFileIsSetAsideAndANewStoreStarted) {
  std::ofstream(dir / "damaged.json") << "{\"theme\": \"da";
  std::ofstream(dir / "array.json") << "[1, 2]";
  ASSERT_EQ(onStore("set", "kept.json", {{"key", "a"}, {"value", 1}}), "null");
  start();

  EXPECT_EQ(onStore("length", "damaged.json"), "0");
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_NE(logged[0].find("damaged.json could not be read (not JSON); kept as "), std::string::npos) << logged[0];
  EXPECT_EQ(onStore("set", "damaged.json", {{"key", "theme"}, {"value", "light"}}), "null");
  EXPECT_EQ(onStore("get", "array.json", {{"key", "x"}}), "null");
  ASSERT_EQ(logged.size(), 2u);
  EXPECT_NE(logged[1].find("array.json could not be read (a JSON array, not an object)"), std::string::npos) << logged[1];

  // The damaged bytes are kept beside the new store; the other store is untouched.
  std::vector<std::string> aside;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (name.find(".illisible-") != std::string::npos) aside.push_back(fileText(entry.path()));
  }
  std::sort(aside.begin(), aside.end());
  EXPECT_EQ(aside, (std::vector<std::string>{"[1, 2]", "{\"theme\": \"da"}));
  EXPECT_EQ(json::parse(fileText(dir / "damaged.json")), json({{"theme", "light"}}));
  EXPECT_EQ(onStore("get", "kept.json", {{"key", "a"}}), "1");
}

}  // namespace
}  // namespace vorlane::desktop::kv_store_test
