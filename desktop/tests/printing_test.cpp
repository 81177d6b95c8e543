// Silent printing without a print engine: the printer list's collection, the outcome mapping,
// the outcome channel and the two command bodies on a fake platform.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <mutex>

#include "vorlane/desktop/commands.hpp"
#include "vorlane/desktop/platform.hpp"
#include "vorlane/desktop/printing.hpp"

namespace vorlane::desktop::printing_test {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;

// Names go through collectPrinterInfos and then printersJson, and the dumped text is compared
// whole. That fixes the key order too: name stands before isDefault, the reverse of the sorted
// order a plain nlohmann json object keeps.
TEST(PrinterList, CollectionMarksOnlyTheExactDefault) {
  struct Case {
    const char* what;
    std::vector<std::string> names;
    std::optional<std::string> defaultName;
    std::string expected;
  };
  // The match is exact: "atelier" or "Atelier " marks nothing, and of "b", "a", "b" both entries
  // equal to the default are marked. Names in invalid UTF-8 have to go before the text is made,
  // because nlohmann's default dump throws on them.
  const Case cases[] = {
      {"second is the default", {"Bureau", "Atelier"}, "Atelier",
       R"([{"name":"Bureau","isDefault":false},{"name":"Atelier","isDefault":true}])"},
      {"default differs by case", {"Bureau", "Atelier"}, "atelier",
       R"([{"name":"Bureau","isDefault":false},{"name":"Atelier","isDefault":false}])"},
      {"default with a trailing blank", {"Atelier"}, "Atelier ", R"([{"name":"Atelier","isDefault":false}])"},
      {"no default", {"Bureau"}, std::nullopt, R"([{"name":"Bureau","isDefault":false}])"},
      {"no printer", {}, "Atelier", "[]"},
      {"order kept, duplicates kept", {"b", "a", "b"}, "b",
       R"([{"name":"b","isDefault":true},{"name":"a","isDefault":false},{"name":"b","isDefault":true}])"},
      {"invalid UTF-8 left out", {"ok", "bad\xff", "\xc0\xaf", "Étage/bureau"}, "Étage/bureau",
       R"([{"name":"ok","isDefault":false},{"name":"Étage/bureau","isDefault":true}])"},
  };
  for (const Case& c : cases) EXPECT_EQ(printersJson(collectPrinterInfos(c.names, c.defaultName)).dump(), c.expected) << c.what;
}

TEST(PrintOutcome, MappingOfTheEngineReport) {
  const PrintFailure failure{"WebKitPrintError", 0, "Le travail a échoué"};
  struct Case {
    std::optional<PrintFailure> error;
    PrintStatus status;
    PrintOutcome expected;
  };
  // Precedence: an unavailable printer wins over a reported error, a reported error fails the job
  // even when the status says Succeeded, and OtherError alone still fails, with hr=0. No text at
  // all means success. An empty engine message leaves out its blank as well, as in
  // "GtkPrintError:3".
  const Case cases[] = {
      {std::nullopt, PrintStatus::Succeeded, std::nullopt},
      {std::nullopt, PrintStatus::PrinterUnavailable, "Imprimante indisponible ou introuvable"},
      {failure, PrintStatus::PrinterUnavailable, "Imprimante indisponible ou introuvable"},
      {failure, PrintStatus::Succeeded, "Échec de l'impression (hr=WebKitPrintError:0 Le travail a échoué, status=0)"},
      {failure, PrintStatus::OtherError, "Échec de l'impression (hr=WebKitPrintError:0 Le travail a échoué, status=2)"},
      {std::nullopt, PrintStatus::OtherError, "Échec de l'impression (hr=0, status=2)"},
      {PrintFailure{"GtkPrintError", 3, ""}, PrintStatus::OtherError, "Échec de l'impression (hr=GtkPrintError:3, status=2)"},
  };
  for (const Case& c : cases) EXPECT_EQ(printOutcome({c.error, c.status}), c.expected) << static_cast<int>(c.status);
}

// Runs the wait on another thread; "stuck" when it has not answered after 10 s (the waits
// under test end long before, or only after an hour).
std::string answerOf(const PrintOutcomeReceiver& receiver, std::chrono::nanoseconds timeout) {
  // The task captures the parameters by reference, which holds because a future from std::async
  // waits for its task on destruction.
  auto answer = std::async(std::launch::async, [&] {
    Result<json> r = awaitPrintAnswer(receiver, timeout);
    return r ? r->dump() : "error: " + r.error().message;
  });
  if (answer.wait_for(10s) != std::future_status::ready) return "stuck";
  return answer.get();
}

TEST(PrintOutcomeChannel, ShortTimeOutStillSays120Seconds) {
  auto [sender, receiver] = makePrintOutcomeChannel();
  // The text is fixed, not built from the time-out: 20 ms pass and it still says 120 seconds. The
  // sender stays in scope during the wait, so it is the time-out that ends it.
  EXPECT_EQ(answerOf(receiver, 20ms), "error: Aucune réponse de l'imprimante après 120 secondes");
  sender.send(std::nullopt);  // a late outcome is never read by the finished wait
}

TEST(PrintOutcomeChannel, DroppedSendersEndTheWaitAtOnce) {
  auto [sender, receiver] = makePrintOutcomeChannel();
  // The lambda is mutable so that its copy can be moved out, and join() makes sure that this
  // sender is gone before the next line drops the original.
  std::thread([copy = sender]() mutable { PrintOutcomeSender gone = std::move(copy); }).join();
  { PrintOutcomeSender last = std::move(sender); }
  // The moved-from sender is still in scope here, so it must not count as live, or the wait would
  // outlast the ten seconds that answerOf allows.
  EXPECT_EQ(answerOf(receiver, 1h), "error: Aucune réponse de l'imprimante après 120 secondes");
}

TEST(PrintOutcomeChannel, FirstOutcomeWins) {
  auto [sender, receiver] = makePrintOutcomeChannel();
  // A copy sends into the same channel. Both outcomes are sent before the wait starts, so the
  // channel has to keep the first and ignore the later success.
  PrintOutcomeSender other = sender;
  other.send(std::string("Imprimante indisponible ou introuvable"));
  sender.send(std::nullopt);
  EXPECT_EQ(answerOf(receiver, 1h), "error: Imprimante indisponible ou introuvable");
  auto [okSender, okReceiver] = makePrintOutcomeChannel();
  // nullopt is a real outcome, success, and reads as JSON null; it must not be taken for a channel
  // with no outcome.
  okSender.send(std::nullopt);
  EXPECT_EQ(answerOf(okReceiver, 1h), "null");
}

// ---- the command bodies on a fake platform

enum class Engine { Succeeds, Unavailable, Holds, Drops, FailsToStart };

class FakeWindow final : public NativeWindow {
 public:
  FakeWindow(std::string label, Engine engine) : label_(std::move(label)), engine_(engine) {}
  const std::string& label() const override { return label_; }
  WindowState state() const override { return {}; }
  void show() override {}
  void hide() override {}
  void setFocus() override {}
  void minimize() override {}
  void unminimize() override {}
  void maximize() override {}
  void unmaximize() override {}
  void toggleMaximize() override {}
  void startDragging() override {}
  void requestClose() override {}
  void destroy() override {}
  void setPosition(int, int) override {}
  void setSize(int, int) override {}
  void toggleDevtools() override {}
  bool devtoolsOpen() const override { return false; }
  void setIcon(std::string_view) override {}
  void evaluate(const std::string&, std::function<void(Result<std::string>)>) override {}
  // Records the settings before the engine is consulted, so started also counts a job that then
  // fails to start. Succeeds and Unavailable report before this method returns, so the caller must
  // be ready for an outcome by then.
  Status startSilentPrint(const SilentPrintSettings& settings, std::function<void(const PrintCompletion&)> completed) override {
    started.push_back(settings);
    switch (engine_) {
      case Engine::Succeeds: completed({std::nullopt, PrintStatus::Succeeded}); break;
      case Engine::Unavailable: completed({PrintFailure{"WebKitPrintError", 1, "Printer not found"}, PrintStatus::PrinterUnavailable}); break;
      // Keeping the handler alive keeps the channel open, so the command's wait runs to its
      // time-out.
      case Engine::Holds: held = std::move(completed); break;
      // The handler is never called and is destroyed with the parameter when the call ends, which
      // is what releases the outcome's sender.
      case Engine::Drops: break;
      case Engine::FailsToStart: return internalError("la vue web est fermée");
    }
    return okStatus();
  }

  std::vector<SilentPrintSettings> started;
  std::function<void(const PrintCompletion&)> held;

 private:
  std::string label_;
  Engine engine_;
};

class FakePlatform final : public Platform {
 public:
  Result<NativeWindow*> createWindow(const WindowConfig&) override { return internalError("no"); }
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
  std::vector<MonitorInfo> monitors() override { return {}; }
  std::optional<MonitorInfo> monitorOfWindow(std::string_view) override { return std::nullopt; }
  std::optional<MonitorInfo> monitorAt(int, int) override { return std::nullopt; }
  std::pair<int, int> cursorPosition() override { return {0, 0}; }
  // The interface's thread is the caller's here; a closed loop drops the job unrun.
  void postToUi(std::function<void()> job) override {
    // The lock is held while the job runs and std::mutex is not recursive, so a job must not post
    // another one from inside.
    std::lock_guard lock(mutex_);
    ++posted;
    if (!loopClosed) job();
  }
  Status openUrl(const std::string&) override { return okStatus(); }
  void fileDialog(bool, const json&, std::function<void(Result<json>)>) override {}
  void exitApplication(int) override {}
  void restartApplication() override {}
  Result<std::vector<PrinterInfo>> enumeratePrinters() override { return printers; }

  // The reference stays good when more windows are added, because the vector holds pointers and
  // not the windows themselves.
  FakeWindow& add(std::string label, Engine engine) {
    windows_.push_back(std::make_unique<FakeWindow>(std::move(label), engine));
    return *windows_.back();
  }

  Result<std::vector<PrinterInfo>> printers = std::vector<PrinterInfo>{};
  bool loopClosed = false;
  int posted = 0;

 private:
  std::mutex mutex_;
  std::vector<std::unique_ptr<FakeWindow>> windows_;
};

// Runs a command through a router bound to the fake platform. With the default time-out of an
// hour, an answer within the ten seconds waited here cannot come from the time-out, so the job
// must have ended by itself.
std::string call(FakePlatform& platform, const std::string& name, json args, std::chrono::nanoseconds timeout = 1h) {
  CommandRouter router;
  router.setAppServices({&platform, timeout});
  auto answer = std::make_shared<std::promise<std::string>>();
  std::future<std::string> done = answer->get_future();
  CommandCall c;
  c.name = name;
  c.args = std::move(args);
  c.windowLabel = "main";
  c.localPage = true;
  c.responder = Responder([answer](Result<std::string> r) { answer->set_value(r ? *r : "error: " + r.error().message); });
  router.handle(std::move(c));
  if (done.wait_for(10s) != std::future_status::ready) return "no answer";
  return done.get();
}

json printArgs(const std::string& label, const std::string& printer, std::uint32_t copies) {
  return {{"windowLabel", label}, {"printerName", printer}, {"copies", copies}};
}

TEST(PrintSilent, OutcomesOfTheJob) {
  struct Case {
    Engine engine;
    std::string expected;
  };
  const Case cases[] = {
      {Engine::Succeeds, "null"},
      {Engine::Unavailable, "error: Imprimante indisponible ou introuvable"},
      {Engine::FailsToStart, "error: la vue web est fermée"},
      // The engine released its handler without reporting: no wait for the time-out.
      {Engine::Drops, "error: Aucune réponse de l'imprimante après 120 secondes"},
  };
  for (const Case& c : cases) {
    FakePlatform platform;
    platform.add("print-host", c.engine);
    EXPECT_EQ(call(platform, "print_silent", printArgs("print-host", "Atelier", 1)), c.expected) << static_cast<int>(c.engine);
  }
}

TEST(PrintSilent, NoReportWithinTheTimeOutSays120Seconds) {
  FakePlatform platform;
  FakeWindow& host = platform.add("print-host", Engine::Holds);
  EXPECT_EQ(call(platform, "print_silent", printArgs("print-host", "", 1), 30ms),
            "error: Aucune réponse de l'imprimante après 120 secondes");
  ASSERT_TRUE(host.held);  // the job was not cancelled: its report may still come, unread
  // The router of that call was destroyed when call() returned, so the handler must not depend on
  // it to take this late report.
  host.held({std::nullopt, PrintStatus::Succeeded});
}

TEST(PrintSilent, StartDroppedUnrunAnswersAtOnce) {
  FakePlatform platform;
  // This engine would succeed, so if the job ran the answer would be "null"; the error proves that
  // it did not.
  FakeWindow& host = platform.add("print-host", Engine::Succeeds);
  platform.loopClosed = true;
  EXPECT_EQ(call(platform, "print_silent", printArgs("print-host", "", 1)),
            "error: Aucune réponse de l'imprimante après 120 secondes");
  // The job is counted before the loop's state is checked: posted once and never started means it
  // was dropped in the loop, not refused earlier.
  EXPECT_EQ(platform.posted, 1);
  EXPECT_TRUE(host.started.empty());
}

TEST(PrintSilent, CopiesAndPrinterReachTheEngine) {
  FakePlatform platform;
  FakeWindow& host = platform.add("print-host", Engine::Succeeds);
  ASSERT_EQ(call(platform, "print_silent", printArgs("print-host", "", 0)), "null");
  ASSERT_EQ(call(platform, "print_silent", printArgs("print-host", "Atelier", 3)), "null");
  ASSERT_EQ(host.started.size(), 2u);
  // A request for 0 copies is raised to 1 before it reaches the engine, while 3 passes unchanged.
  // An empty printer name is passed on as it is.
  EXPECT_EQ(host.started[0].copies, 1u);
  EXPECT_EQ(host.started[0].printerName, "");
  EXPECT_EQ(host.started[1].copies, 3u);
  EXPECT_EQ(host.started[1].printerName, "Atelier");
}

// The queue's job is named after the document the page gives; a page that gives none, or a
// name the queue cannot take, prints under the program's name.
TEST(PrintSilent, TheJobIsNamedAfterItsDocument) {
  struct Case {
    json given;  // the jobName argument, null when left out
    std::string name;
  };
  // "Facture " has 8 bytes and the x's 191, so the two-byte "é" starts at index 199. A cut at 200
  // bytes would split it; the whole character goes, leaving 199 bytes of valid UTF-8.
  const std::string longName = "Facture " + std::string(191, 'x') + "é suite";  // "é" on bytes 199 and 200
  // Control characters inside the name become blanks, so the escape before "[2J" turns into one,
  // while blanks and line ends at either end are trimmed. Invalid UTF-8 rejects the whole name
  // instead of being repaired.
  const Case cases[] = {
      {"Devis D2026001", "Devis D2026001"},
      {nullptr, "Vorlane2"},
      {"", "Vorlane2"},
      {"   ", "Vorlane2"},
      {"  T.V.A. Factures \n", "T.V.A. Factures"},
      {"Facture\tF2026002\x1b[2J", "Facture F2026002 [2J"},
      {longName, "Facture " + std::string(191, 'x')},
      {std::string("Devis \xff\xfe"), "Vorlane2"},
  };
  for (const Case& c : cases) {
    FakePlatform platform;
    FakeWindow& host = platform.add("print-host", Engine::Succeeds);
    json args = printArgs("print-host", "Atelier", 1);
    // The null case leaves the key out, so it checks a missing jobName and not one sent as null.
    if (!c.given.is_null()) args["jobName"] = c.given;
    ASSERT_EQ(call(platform, "print_silent", args), "null") << c.name;
    ASSERT_EQ(host.started.size(), 1u);
    // The replace handler is needed for the invalid UTF-8 case, where a default dump would throw
    // while the failure message is built.
    EXPECT_EQ(host.started[0].jobName, c.name) << c.given.dump(-1, ' ', false, json::error_handler_t::replace);
  }
}

TEST(PrintSilent, OnlyThePrintHostWindowIsPrinted) {
  FakePlatform platform;
  // This window exists and its engine would succeed, so the refusal below comes from the label
  // alone.
  FakeWindow& main = platform.add("main", Engine::Succeeds);
  EXPECT_EQ(call(platform, "print_silent", printArgs("main", "", 1)), "error: Fenêtre d'impression 'main' introuvable");
  EXPECT_EQ(call(platform, "print_silent", printArgs("Print-host", "", 1)), "error: Fenêtre d'impression 'Print-host' introuvable");
  EXPECT_EQ(platform.posted, 0);  // refused before anything reached the interface's thread
  EXPECT_TRUE(main.started.empty());
  // No print-host window was added, so the accepted label still fails, with the same text.
  EXPECT_EQ(call(platform, "print_silent", printArgs("print-host", "", 1)), "error: Fenêtre d'impression 'print-host' introuvable");
}

TEST(ListPrinters, AnswersTheListOrThePrefixedError) {
  FakePlatform platform;
  platform.printers = std::vector<PrinterInfo>{{"Bureau", false}, {"Atelier", true}};
  EXPECT_EQ(call(platform, "list_printers", json::object()),
            R"([{"name":"Bureau","isDefault":false},{"name":"Atelier","isDefault":true}])");
  // The platform's message is kept whole and the command puts its own prefix in front.
  platform.printers = internalError("Bad file descriptor (server-error-service-unavailable)");
  EXPECT_EQ(call(platform, "list_printers", json::object()),
            "error: EnumPrinters a échoué: Bad file descriptor (server-error-service-unavailable)");
}

}  // namespace
}  // namespace vorlane::desktop::printing_test
