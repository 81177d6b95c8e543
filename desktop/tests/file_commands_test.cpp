// The page writes files only where the user chose to save them: the save dialog's answer is
// the one path `fs|write_text_file` accepts afterwards.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>

#include "vorlane/desktop/shell.hpp"

namespace vorlane::desktop {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// A platform with no window whose save dialog answers what the test scripted.
class DialogPlatform final : public Platform {
 public:
  // Creating a window fails and the lookups find none, so the commands tested here have to work
  // without any window.
  Result<NativeWindow*> createWindow(const WindowConfig&) override { return internalError("no window"); }
  NativeWindow* window(std::string_view) override { return nullptr; }
  std::vector<NativeWindow*> windows() override { return {}; }
  std::vector<MonitorInfo> monitors() override { return {}; }
  std::optional<MonitorInfo> monitorOfWindow(std::string_view) override { return std::nullopt; }
  std::optional<MonitorInfo> monitorAt(int, int) override { return std::nullopt; }
  std::pair<int, int> cursorPosition() override { return {0, 0}; }
  // Runs the job on the calling thread before returning, so work posted to the UI needs no event
  // loop.
  void postToUi(std::function<void()> job) override { job(); }
  Status openUrl(const std::string&) override { return okStatus(); }
  // Notes what was asked before answering, so the test can check which kind of dialog the command
  // opened and with which options. The answer is given before the function returns.
  void fileDialog(bool save, const json& options, std::function<void(Result<json>)> done) override {
    seenOptions = options;
    wasSave = save;
    done(chosen);
  }
  void exitApplication(int) override {}
  void restartApplication() override {}
  Result<std::vector<PrinterInfo>> enumeratePrinters() override { return std::vector<PrinterInfo>{}; }

  // Null stands for a dialog the user cancelled.
  json chosen = nullptr;
  json seenOptions;
  bool wasSave = false;
};

// Folds both outcomes into one text: a success is the answer's JSON as it was sent, a refusal is
// its message after "error: ". The promise is shared so that an answer arriving after the ten
// seconds still has somewhere to go.
std::string call(Shell& shell, const std::string& name, json args) {
  auto answer = std::make_shared<std::promise<std::string>>();
  std::future<std::string> done = answer->get_future();
  CommandCall c;
  c.name = name;
  c.args = std::move(args);
  c.windowLabel = "main";
  c.localPage = true;
  c.responder = Responder([answer](Result<std::string> r) { answer->set_value(r ? *r : "error: " + r.error().message); });
  shell.handle(std::move(c));
  if (done.wait_for(std::chrono::seconds(10)) != std::future_status::ready) return "no answer";
  return done.get();
}

// Reads in binary mode, so the bytes are compared as written. A missing file also reads as empty
// text, so absence has to be tested with fs::exists.
std::string contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class FileCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each test writes in a folder that carries its own name, and TearDown removes it with
    // everything inside.
    dir = fs::temp_directory_path() / ("vorlane-files-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

TEST_F(FileCommands, WritesOnlyThePathTheSaveDialogReturned) {
  // The shell works on this very object, not a copy: the test sets its answer and reads back what
  // it saw. Declared first, it also outlives the shell.
  DialogPlatform platform;
  Shell shell(platform, ApplicationContext{});
  const fs::path chosen = dir / "vorlane2-config-2026-12-16.json";
  const fs::path other = dir / "autre.json";
  platform.chosen = chosen.string();

  const json options = {{"defaultPath", "vorlane2-config-2026-12-16.json"}, {"filters", {{{"name", "JSON"}, {"extensions", {"json"}}}}}};
  // The answer is JSON text, so the path comes back quoted and escaped; dumping the expected path
  // gives the same form.
  EXPECT_EQ(call(shell, "dialog|save", {{"options", options}}), json(chosen.string()).dump());
  EXPECT_TRUE(platform.wasSave);
  EXPECT_EQ(platform.seenOptions, options);

  // The dialog call above is what makes this write acceptable. The line breaks and the accented
  // letter check that the contents reach the file unchanged.
  EXPECT_EQ(call(shell, "fs|write_text_file", {{"path", chosen.string()}, {"contents", "{\n  \"é\": 1\n}"}}), "null");
  EXPECT_EQ(contents(chosen), "{\n  \"é\": 1\n}");

  const std::string refused = call(shell, "fs|write_text_file", {{"path", other.string()}, {"contents", "x"}});
  // Searching backwards from position 0 can match only at the start, so this tests the prefix and
  // leaves the rest of the message free.
  EXPECT_EQ(refused.rfind("error: Écriture refusée", 0), 0u) << refused;
  EXPECT_FALSE(fs::exists(other));
}

TEST_F(FileCommands, NeitherACancelledSaveNorAnOpenDialogGrantsAWrite) {
  DialogPlatform platform;
  Shell shell(platform, ApplicationContext{});
  const fs::path file = dir / "notes.txt";
  struct Case {
    const char* command;
    json answer;
  };
  // The open dialog returns the very path that is then written to, so the refusal depends on the
  // kind of dialog and not on the path.
  const Case cases[] = {{"dialog|save", nullptr}, {"dialog|open", file.string()}};
  for (const Case& c : cases) {
    platform.chosen = c.answer;
    EXPECT_EQ(call(shell, c.command, {{"options", json::object()}}), c.answer.dump()) << c.command;
    const std::string refused = call(shell, "fs|write_text_file", {{"path", file.string()}, {"contents", "x"}});
    EXPECT_EQ(refused.rfind("error: Écriture refusée", 0), 0u) << c.command << ": " << refused;
  }
  // Checked once after both cases: neither refused write may have created the file.
  EXPECT_FALSE(fs::exists(file));
}

}  // namespace
}  // namespace vorlane::desktop
