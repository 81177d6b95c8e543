// The bridge's contract: the registry and the grants agree with the command manifest, and every
// call the page makes, sent as the page sends it through the host's dispatcher, is answered
// with the manifest's answer type (from which the page's own types are generated).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <map>
#include <set>

#include "vorlane/desktop/manifest.hpp"
#include "vorlane/desktop/shell.hpp"
#include "vorlane/desktop/updater.hpp"
#include "vorlane/desktop/vault.hpp"

namespace vorlane::desktop {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// A window without a screen: the setters change fields of state_, and state() hands back a copy,
// so a command that changes the window can be followed by one that reads it.
class FakeWindow final : public NativeWindow {
 public:
  explicit FakeWindow(std::string label) : label_(std::move(label)) {
    state_.width = state_.outerWidth = 1600;
    state_.height = state_.outerHeight = 1000;
    state_.x = state_.innerX = 160;
    state_.y = state_.innerY = 100;
    state_.title = "Vorlane2";
  }
  const std::string& label() const override { return label_; }
  WindowState state() const override { return state_; }
  void show() override { state_.visible = true; }
  void hide() override { state_.visible = false; }
  void setFocus() override { state_.focused = true; }
  void minimize() override { state_.minimized = true; }
  void unminimize() override { state_.minimized = false; }
  void maximize() override { state_.maximized = true; }
  void unmaximize() override { state_.maximized = false; }
  void toggleMaximize() override { state_.maximized = !state_.maximized; }
  void startDragging() override {}
  void requestClose() override {}
  // Destroying leaves the window in the platform's list, so later calls that name it or come from
  // it still find it.
  void destroy() override {}
  void setPosition(int x, int y) override { state_.x = x, state_.y = y; }
  void setSize(int w, int h) override { state_.width = w, state_.height = h; }
  void toggleDevtools() override { devtools_ = !devtools_; }
  bool devtoolsOpen() const override { return devtools_; }
  void setIcon(std::string_view) override {}
  // Scripts are not run: a given callback gets the JSON text null before evaluate returns.
  void evaluate(const std::string&, std::function<void(Result<std::string>)> done) override {
    if (done) done(std::string("null"));
  }
  // Refuses at once and leaves the completion callback uncalled, so a caller has to act on the
  // returned status.
  Status startSilentPrint(const SilentPrintSettings&, std::function<void(const PrintCompletion&)>) override {
    return internalError("no printing here");
  }

 private:
  std::string label_;
  WindowState state_;
  bool devtools_ = false;
};

// Two windows ("main" and "detached-1") on one 1920x1200 monitor; the save dialog answers
// `saveAnswer`, the opener and the process record what they were asked.
class FakePlatform final : public Platform {
 public:
  FakePlatform() {
    for (const char* label : {"main", "detached-1"}) windows_.push_back(std::make_unique<FakeWindow>(label));
    monitor_.name = "Virtual-1";
    monitor_.width = monitor_.workWidth = 1920;
    monitor_.height = monitor_.workHeight = 1200;
  }
  // The list holds pointers to the windows, so the address returned here stays valid when later
  // windows make the vector grow.
  Result<NativeWindow*> createWindow(const WindowConfig& config) override {
    windows_.push_back(std::make_unique<FakeWindow>(config.label));
    return windows_.back().get();
  }
  // An unknown label gives a null pointer, which monitorOfWindow turns into "no monitor".
  NativeWindow* window(std::string_view label) override {
    for (auto& w : windows_)
      if (w->label() == label) return w.get();
    return nullptr;
  }
  std::vector<NativeWindow*> windows() override {
    std::vector<NativeWindow*> out;
    for (auto& w : windows_) out.push_back(w.get());
    return out;
  }
  std::vector<MonitorInfo> monitors() override { return {monitor_}; }
  std::optional<MonitorInfo> monitorOfWindow(std::string_view label) override {
    return window(label) ? std::optional(monitor_) : std::nullopt;
  }
  // The right and bottom edges lie outside: (1919, 1199) is on the monitor, (1920, 0) is not.
  std::optional<MonitorInfo> monitorAt(int x, int y) override {
    return x >= 0 && y >= 0 && x < monitor_.width && y < monitor_.height ? std::optional(monitor_) : std::nullopt;
  }
  std::pair<int, int> cursorPosition() override { return {400, 300}; }
  // There is no UI thread here: the job runs on the caller's thread and is finished when postToUi
  // returns.
  void postToUi(std::function<void()> job) override { job(); }
  Status openUrl(const std::string& url) override {
    opened.push_back(url);
    return okStatus();
  }
  // Every dialog, to open or to save, gets the scripted answer at once; the options are not looked
  // at.
  void fileDialog(bool, const json&, std::function<void(Result<json>)> done) override { done(saveAnswer); }
  void exitApplication(int) override {}
  // Counts the requests instead of ending the process, so the test can go on and check the number.
  void restartApplication() override { ++restarts; }
  Result<std::vector<PrinterInfo>> enumeratePrinters() override { return std::vector<PrinterInfo>{{"PDF", true}}; }
  void setPreferredLanguages(const std::vector<std::string>& given) override { languages = given; }

  json saveAnswer = nullptr;
  std::vector<std::string> languages;
  std::vector<std::string> opened;
  int restarts = 0;

 private:
  std::vector<std::unique_ptr<FakeWindow>> windows_;
  MonitorInfo monitor_;
};

// Stands in for the desktop's secret service by holding the secret in memory: what store receives,
// lookup gives back.
class StoredSecret final : public InstallSecretStore {
 public:
  std::optional<std::string> lookup() override { return held; }
  bool store(const std::string& secret) override {
    held = secret;
    return true;
  }
  std::string held;
};

// The answer of one call: its JSON value, or the refusal text.
struct Answer {
  bool ok = false;
  json value;
  std::string refusal;
};

// A shell with every command registered, as the program's set-up step leaves it, on a home
// folder of its own.
class Bridge : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's own name is part of the folder's name, so the tests of this fixture do not find
    // each other's files.
    home = fs::temp_directory_path() / ("vorlane-contract-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(home);
    // All four variables point into the test's folder, so XDG_CONFIG_HOME, for one, becomes its
    // "config" subfolder and the user's real folders are left alone. The paths are absolute, as
    // configHome requires before it accepts one.
    for (const auto& [key, sub] : {std::pair{"HOME", ""}, {"XDG_DATA_HOME", "data"}, {"XDG_CONFIG_HOME", "config"}, {"XDG_CACHE_HOME", "cache"}}) {
      const char* old = std::getenv(key);
      // The old value is copied before setenv, which may invalidate the pointer getenv returned.
      // An unset variable is remembered as nullopt, so that TearDown removes it rather than
      // setting it to an empty text.
      saved[key] = old ? std::optional<std::string>(old) : std::nullopt;
      setenv(key, (home / sub).lexically_normal().string().c_str(), 1);
    }
    // The shell is built after the environment is changed: registerVault reads XDG_CONFIG_HOME
    // when it is called, to place the install secret.
    shell = std::make_unique<Shell>(platform, applicationContext(embeddedAssetTable()));
    // The vault takes the salt file's parent as its data folder, the same folder in which the
    // tests put their snapshot.
    ASSERT_TRUE(registerVault(*shell, (home / "data" / shell->context().configuration.identifier / "salt.txt").string(), &secret).ok());
    ASSERT_TRUE(registerUpdater(*shell, UpdaterOptions{}).ok());
  }
  void TearDown() override {
    // The shell goes first, while its folder and environment are still in place, because its
    // handlers hold the vault.
    shell.reset();
    for (const auto& [key, value] : saved) {
      if (value) setenv(key.c_str(), value->c_str(), 1);
      else unsetenv(key.c_str());
    }
    fs::remove_all(home);
  }

  // Sends one command through the dispatcher and waits for its answer, which may come from another
  // thread. A refusal gives ok = false with its message; a success gives the parsed JSON.
  Answer call(const std::string& name, const json& args, const std::string& window = "main") {
    // The promise is shared because a call can be copied with its responder, as the vault's
    // handlers do, and because a late answer may arrive after the wait below has given up. A
    // second answer to the same call would throw from set_value.
    auto answer = std::make_shared<std::promise<Result<std::string>>>();
    std::future<Result<std::string>> done = answer->get_future();
    CommandCall c;
    c.name = name;
    c.args = args;
    c.windowLabel = window;
    c.localPage = true;
    c.responder = Responder([answer](Result<std::string> r) { answer->set_value(std::move(r)); });
    shell->handle(std::move(c));
    // The wait is bounded, so a command that does not answer fails its test with "no answer"
    // instead of hanging the run.
    if (done.wait_for(std::chrono::seconds(20)) != std::future_status::ready) return {false, nullptr, "no answer"};
    Result<std::string> r = done.get();
    if (!r) return {false, nullptr, r.error().message};
    // The page's bridge reads an empty answer as null.
    return {true, r->empty() ? json(nullptr) : json::parse(*r), ""};
  }

  fs::path home;
  std::map<std::string, std::optional<std::string>> saved;
  FakePlatform platform;
  StoredSecret secret;
  std::unique_ptr<Shell> shell;
};

TEST_F(Bridge, TheRegistryAndTheGrantsMatchTheManifest) {
  const std::vector<std::string> problems = manifestProblems(shell->router());
  // The lambda joins the problems into one text, one per line; it runs only when the expectation
  // fails.
  EXPECT_TRUE(problems.empty()) << [&] {
    std::string all;
    for (const std::string& p : problems) all += p + "\n";
    return all;
  }();
}

TEST(Manifest, ACommandRegisteredButNotListedOrListedButNotRegisteredIsReported) {
  CommandRouter router;
  // Registers the manifest's names that contain a bar, except window|show, which gives the "listed
  // but not registered" case. Names without a bar are not registered, and the expected list below
  // does not mention them.
  for (const auto& [name, entry] : commandManifest()["commands"].items())
    if (name.find('|') != std::string::npos && name != "window|show") router.add(name, [](CommandCall&) {});
  // The opposite case: a name the manifest does not list.
  router.add("window|set_title", [](CommandCall&) {});
  const std::vector<std::string> problems = manifestProblems(router);
  // The whole list is compared, so its order counts (unlisted commands before unregistered ones)
  // and any further problem fails the test.
  EXPECT_EQ(problems, (std::vector<std::string>{"window|set_title: registered but not in the manifest",
                                                "window|show: in the manifest but not registered"}));
}

TEST(Manifest, TypesFitOnlyTheirValues) {
  // A manifest type is itself JSON: a text names a type, an array of one element describes a list,
  // an object describes a record, and a key ending in "?" may be absent. A mismatch of nullopt
  // means that the value fits.
  struct Case { json type; json value; std::optional<std::string> mismatch; };
  // The cases sit on the edges: 4294967295 is the largest value 32 unsigned bits hold, while -1
  // and 1.5 are numbers that do not fit. A record is refused for a missing key and for an extra
  // one.
  const Case cases[] = {
      {"string", "main", std::nullopt},
      {"string", 3, "the value: expected string, got integer 3"},
      {"u32", 4294967295ull, std::nullopt},
      {"u32", -1, "the value: expected u32, got integer -1"},
      {"u32", 1.5, "the value: expected u32, got number 1.5"},
      {"monitor|null", nullptr, std::nullopt},
      {"position", {{"x", 1}}, "the value: missing key y"},
      {"position", {{"x", 1}, {"y", 2}, {"z", 3}}, "the value: unexpected key z"},
      {json::array({"string"}), json::array({"main", "detached-1"}), std::nullopt},
      // The page's former reading of the window list: records with a label, where the host
      // answers the labels themselves.
      {json::array({{{"label", "string"}}}), json::array({"main", "detached-1"}), "[0]: expected an object, got string"},
      {{{"label?", "string"}}, json::object(), std::nullopt},
      {{{"label?", "string"}}, {{"label", 7}}, "label: expected string, got integer 7"},
      {"nothing", 1, "the value: the manifest names no type nothing"},
  };
  for (const Case& c : cases) EXPECT_EQ(typeMismatch(c.type, c.value), c.mismatch) << c.type.dump() << " " << c.value.dump();
}

// A call the page makes: from where, the command, the arguments as the page sends them and the
// window it is sent from. `refused` names the refusal a call gets by design here (an update
// that was never offered, a client not yet created).
struct PageCall {
  // Used in the failure trace only, to tell which part of the page a failing call belongs to.
  const char* caller;
  std::string command;
  json args;
  std::string window = "main";
  // A piece of the refusal's text, searched for within the message. Left empty, the call has to
  // succeed.
  std::string refused = {};
};

// The same point that FakePlatform reports as the cursor's position, well inside its monitor.
const json kMonitorPoint = {{"x", 400}, {"y", 300}};

// The calls run in this order on one shell, and some depend on earlier ones: the vault is
// initialized before its clients are used, load_client is refused because create_client comes
// after it, the record is saved before it is read, detached-2 is created before it is destroyed,
// and the save dialog precedes the file write.
std::vector<PageCall> pageCalls(const std::string& snapshot, const std::string& saved) {
  const json client = "vorlane_auth";
  return {
      {"desktop bridge script", "event|listen", {{"event", "vorlane://close-requested"}}},
      {"desktop bridge script", "event|unlisten", {{"event", "vorlane://close-requested"}, {"eventId", 1}}},
      {"desktop bridge script", "event|emit", {{"event", "vorlane://sync"}, {"payload", {{"n", 1}}}}},
      {"desktop bridge script", "event|emit_to", {{"target", "detached-1"}, {"event", "vorlane://sync"}, {"payload", nullptr}}},
      {"desktop bridge script", "webview|internal_toggle_devtools", json::object()},
      {"AppRoot", "window|maximize", json::object(), "detached-1"},
      {"AppRoot", "window|show", json::object()},
      {"AppRoot", "window|set_focus", json::object()},
      {"WindowTitleBar", "app|version", json::object()},
      {"followHostLanguage", "set_interface_language", {{"language", "es"}}},
      {"WindowTitleBar", "window|is_maximized", json::object()},
      {"WindowTitleBar", "window|minimize", json::object()},
      {"WindowTitleBar", "window|unmaximize", json::object()},
      {"WindowTitleBar", "window|start_dragging", json::object()},
      {"WindowTitleBar", "window|close", json::object()},
      {"windowGeometry", "window|is_minimized", json::object()},
      {"windowGeometry", "window|current_monitor", json::object()},
      {"windowGeometry", "window|inner_size", json::object()},
      {"windowGeometry", "window|outer_position", json::object()},
      {"windowGeometry", "window|available_monitors", json::object()},
      {"windowGeometry", "window|set_position", {{"x", 140.5}, {"y", 90}}},
      {"windowGeometry", "window|set_size", {{"width", 1180}, {"height", 740}}},
      {"windowTabRegistry", "window|get_all_windows", json::object()},
      {"windowTabRegistry", "window|unminimize", {{"label", "detached-1"}}},
      {"windowTabRegistry", "window|set_focus", {{"label", "detached-1"}}},
      {"windowTabRegistry", "window|unminimize", json::object(), "detached-1"},
      {"WindowManager", "window|cursor_position", json::object()},
      {"WindowManager", "window|monitor_from_point", kMonitorPoint},
      {"WindowManager", "window|outer_position", {{"label", "detached-1"}}},
      {"WindowManager", "window|inner_size", {{"label", "detached-1"}}},
      {"WindowManager", "webview|create_webview_window",
       {{"options", {{"label", "detached-2"}, {"url", "/?detached=2&maximize=1&tab=clients&title=Clients"}, {"title", "Vorlane2"},
                     {"width", 1280}, {"height", 800}, {"decorations", false}, {"visible", false}, {"x", 40}, {"y", 40}}}}},
      {"WindowManager", "window|destroy", {{"label", "detached-2"}}},
      {"DetachedWorkspace", "window|destroy", json::object(), "detached-1"},
      {"VaultStorageAdapter", "path|resolve_directory", {{"directory", "appLocalData"}}},
      {"VaultStorageAdapter", "path|join", {{"paths", {"/home/u/.local/share/app", "credentials.hold"}}}},
      {"VaultStorageAdapter", "vault|initialize", {{"snapshotPath", snapshot}, {"password", "page-password"}}},
      {"VaultStorageAdapter", "vault|load_client", {{"snapshotPath", snapshot}, {"client", client}}, "main", "introuvable dans le coffre"},
      {"VaultStorageAdapter", "vault|create_client", {{"snapshotPath", snapshot}, {"client", client}}},
      {"VaultStorageAdapter", "vault|save_store_record",
       {{"snapshotPath", snapshot}, {"client", client}, {"key", "auth"}, {"value", {123, 125}}}},
      {"VaultStorageAdapter", "vault|get_store_record", {{"snapshotPath", snapshot}, {"client", client}, {"key", "auth"}}},
      {"VaultStorageAdapter", "vault|save", {{"snapshotPath", snapshot}}},
      {"saveTextFile", "dialog|save", {{"options", {{"defaultPath", "export.json"}, {"filters", {{{"name", "JSON"}, {"extensions", {"json"}}}}}}}}},
      {"writeTextFile", "fs|write_text_file", {{"path", saved}, {"contents", "{}"}}},
      {"openExternalUrl", "opener|open_url", {{"url", "https://example.org/"}}},
      {"useUpdater", "updater|check", json::object()},
      {"useUpdater", "updater|download_and_install", {{"rid", 1}}, "main", "mise à jour inconnue"},
      {"useUpdater", "process|restart", json::object()},
  };
}

// Sends the whole list through one shell and checks both directions against the manifest: the
// arguments before each call and the answer after it.
TEST_F(Bridge, EveryCallOfThePageIsAnsweredWithItsManifestType) {
  const std::string snapshot = (home / "data" / shell->context().configuration.identifier / "credentials.hold").string();
  const std::string saved = (home / "export.json").string();
  // The dialog has to answer the very path that the list later writes to, since fs|write_text_file
  // accepts a path the save dialog returned.
  platform.saveAnswer = saved;
  std::set<std::string> covered;
  for (const PageCall& c : pageCalls(snapshot, saved)) {
    SCOPED_TRACE(std::string(c.caller) + ": " + c.command + " " + c.args.dump());
    // Recorded before the outcome is known, so commands refused by design count as covered too.
    covered.insert(c.command);
    // What the page sends is what the manifest lists...
    EXPECT_EQ(argumentMismatch(c.command, c.args), std::nullopt);
    const Answer a = call(c.command, c.args, c.window);
    // A refusal carries no value, so the check of the answer's type is skipped for it.
    if (!c.refused.empty()) {
      EXPECT_FALSE(a.ok) << a.value.dump();
      EXPECT_NE(a.refusal.find(c.refused), std::string::npos) << a.refusal;
      continue;
    }
    // ... and what the host answers is what the page reads.
    ASSERT_TRUE(a.ok) << a.refusal;
    // Compares the answer with the manifest's type for this command. For get_store_record the
    // bytes saved just before, [123, 125], come back as an array.
    EXPECT_EQ(answerMismatch(c.command, a.value), std::nullopt) << a.value.dump();
  }
  // The platform's records show that the commands reached it, once each: one address opened and
  // one restart asked for.
  EXPECT_EQ(platform.opened, std::vector<std::string>{"https://example.org/"});
  EXPECT_EQ(platform.restarts, 1);
  // A guard against the list shrinking unnoticed: its 47 calls use 42 different commands, because
  // several, such as window|set_focus, are sent more than once.
  EXPECT_GE(covered.size(), 40u);
}

// The interface language rules the web views' forms of dates and numbers: each of the page's
// languages gives its country's tag, anything else is refused and changes nothing.
TEST_F(Bridge, TheInterfaceLanguageBecomesTheWebViewsLanguage) {
  // In order: a refused language leaves the last one given.
  struct Case { const char* language; bool ok; std::vector<std::string> tags; };
  // The refused cases follow "es" and so expect es-ES to remain. "FR" among them shows that the
  // match is case-sensitive.
  const Case cases[] = {{"fr", true, {"fr-FR"}},  {"en", true, {"en-GB"}},  {"es", true, {"es-ES"}},
                        {"de", false, {"es-ES"}}, {"FR", false, {"es-ES"}}, {"", false, {"es-ES"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    const Answer a = call("set_interface_language", {{"language", c.language}});
    EXPECT_EQ(a.ok, c.ok) << a.refusal;
    if (!c.ok) EXPECT_NE(a.refusal.find("unknown interface language"), std::string::npos) << a.refusal;
    // Checked after refusals as well: a refused language must not have reached the platform, whose
    // list would otherwise have been replaced.
    EXPECT_EQ(platform.languages, c.tags);
  }
}

// One wrong argument of each kind the manifest has: the refusal names the argument and the
// command, and nothing else is done.
TEST_F(Bridge, AMissingOrWronglyTypedArgumentIsRefusedByName) {
  // No vault is initialized in this test, so the refusals of the vault commands have to come from
  // the argument checks, ahead of any use of the snapshot.
  const std::string snapshot = (home / "data" / shell->context().configuration.identifier / "credentials.hold").string();
  struct Case { const char* kind; std::string command; json args; std::string argument; };
  // Each case has one wrong argument and names it last. In the vault cases, 300 is above the
  // largest byte, and the value "v" is text where only an array is taken, though the client "c"
  // and the key "k" may be text.
  const Case cases[] = {
      {"string", "path|resolve_directory", json::object(), "directory"},
      {"string, optional", "window|destroy", {{"label", 2}}, "label"},
      {"number", "window|monitor_from_point", {{"x", "400"}, {"y", 300}}, "x"},
      {"number", "window|set_size", {{"width", 1180}}, "height"},
      {"u32", "event|unlisten", {{"event", "e"}, {"eventId", -3}}, "eventId"},
      {"u32", "updater|download_and_install", {{"rid", "1"}}, "rid"},
      {"array of strings", "path|join", {{"paths", "/home/u"}}, "paths"},
      {"text or bytes", "vault|create_client", {{"snapshotPath", snapshot}, {"client", {300}}}, "client"},
      {"bytes", "vault|save_store_record", {{"snapshotPath", snapshot}, {"client", "c"}, {"key", "k"}, {"value", "v"}}, "value"},
      {"object", "webview|create_webview_window", {{"options", "detached-3"}}, "options"},
      {"u32 of the program's own", "print_silent", {{"windowLabel", "print-host"}, {"printerName", ""}, {"copies", "1"}}, "copies"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + ": " + c.command + " " + c.args.dump());
    // The manifest has to reject the same arguments as the host, so that the two descriptions of a
    // command cannot drift apart.
    EXPECT_NE(argumentMismatch(c.command, c.args), std::nullopt);
    const Answer a = call(c.command, c.args);
    EXPECT_FALSE(a.ok) << a.value.dump();
    // Both names are looked for in the message, so a refusal for another reason, or about another
    // argument, fails the case.
    EXPECT_NE(a.refusal.find("invalid args `" + c.argument + "` for command `" + c.command + "`"), std::string::npos) << a.refusal;
  }
  // Still the two windows the platform started with: the refused create_webview_window added none.
  EXPECT_EQ(platform.windows().size(), 2u);
}

}  // namespace
}  // namespace vorlane::desktop
