// The command bridge's native side: a call (name, JSON arguments, calling window, responder),
// the router that checks grants and finds the handler, the program's own dispatcher, and the
// small task runtime on which command bodies that may block run.
#pragma once

#include <nlohmann/json.hpp>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "vorlane/desktop/printing.hpp"
#include "vorlane/model/result.hpp"

namespace vorlane::desktop {

// Answers one call exactly once: a JSON value or one error text. Copies share the answer.
// The sink receives the value as JSON text.
class Responder {
 public:
  using Sink = std::function<void(Result<std::string>)>;
  explicit Responder(Sink sink);
  void resolve(nlohmann::json value) const;
  // For records whose keys the page reads in the order written.
  void resolveOrdered(const nlohmann::ordered_json& value) const;
  void reject(std::string message) const;
  void answer(Result<nlohmann::json> result) const;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

struct CommandCall {
  std::string name;  // "<family>|<command>" for the shell's families, a bare name for the program's own
  nlohmann::json args = nlohmann::json::object();
  std::string windowLabel;
  bool localPage = false;  // the calling page is served from the app's own scheme
  Responder responder{[](Result<std::string>) {}};
};

// Reads one argument by its camelCase key; the error text names the key and the command.
template <typename T>
Result<T> argument(const CommandCall& call, const char* key);

Error invalidArgs(const CommandCall& call, const std::string& key, const std::string& reason);

// Runs bodies on worker threads, created on first use. Bodies there never block for long.
void runOnWorker(std::function<void()> job);

// Runs work that blocks (the printer list, the wait for a print outcome) on a pool of its own
// that grows as needed, so that neither the workers nor the interface wait on it.
void runBlocking(std::function<void()> job);

class Platform;

// What the program's own commands reach: the platform (its windows and printers; none in
// tests of the routing alone) and how long a print job's outcome is awaited.
struct AppCommandServices {
  Platform* platform = nullptr;
  std::chrono::nanoseconds printTimeout = kPrintAnswerTimeout;
};

// The program's own commands: "print_silent", "list_printers" and "set_interface_language".
// Returns false, answering nothing, for every other name.
bool dispatchAppCommand(CommandCall&& call, const AppCommandServices& services);

// The names dispatchAppCommand takes.
std::vector<std::string> appCommandNames();

// The bodies of those commands (printing.cpp), run on a worker.
void listPrintersBody(CommandCall call, const AppCommandServices& services);
void printSilentBody(CommandCall call, const AppCommandServices& services);
// (interface_language.cpp) The interface language ("fr", "en" or "es") handed to the web
// views, as its country's tag; anything else is refused.
void setInterfaceLanguageBody(CommandCall call, const AppCommandServices& services);

class CommandRouter {
 public:
  using Handler = std::function<void(CommandCall&)>;
  // Handlers of family commands, keyed "<family>|<command>".
  void add(const std::string& key, Handler handler);
  // Checks the grants, then runs the handler; unknown names go to dispatchAppCommand and are
  // refused with "Command <name> not found" when it does not take them.
  void handle(CommandCall call) const;
  void setAppServices(AppCommandServices services) { appServices_ = services; }
  // Every command with a body: the family handlers added so far and the program's own.
  std::vector<std::string> registeredCommands() const;

 private:
  std::map<std::string, Handler, std::less<>> handlers_;
  AppCommandServices appServices_;
};

}  // namespace vorlane::desktop
