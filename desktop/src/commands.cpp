// Responder, argument decoding, task runtime, router and the program's own dispatcher.
#include "vorlane/desktop/commands.hpp"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "vorlane/desktop/grants.hpp"

namespace vorlane::desktop {

using nlohmann::json;

struct Responder::State {
  Sink sink;
  std::atomic<bool> answered{false};
};

Responder::Responder(Sink sink) : state_(std::make_shared<State>()) { state_->sink = std::move(sink); }

void Responder::answer(Result<json> result) const {
  if (state_->answered.exchange(true)) return;
  state_->sink(std::move(result));
}
void Responder::resolve(json value) const { answer(std::move(value)); }
void Responder::reject(std::string message) const { answer(Error{ErrorCode::InvalidArgument, std::move(message)}); }

Error invalidArgs(const CommandCall& call, const std::string& key, const std::string& reason) {
  return invalidArgument("invalid args `" + key + "` for command `" + call.name + "`: " + reason);
}

template <>
Result<std::string> argument(const CommandCall& call, const char* key) {
  auto it = call.args.find(key);
  if (it == call.args.end() || it->is_null()) return invalidArgs(call, key, std::string("missing required key ") + key);
  if (!it->is_string()) return invalidArgs(call, key, "invalid type: " + std::string(it->type_name()) + ", expected a string");
  return it->get<std::string>();
}

template <>
Result<std::uint32_t> argument(const CommandCall& call, const char* key) {
  auto it = call.args.find(key);
  if (it == call.args.end() || it->is_null()) return invalidArgs(call, key, std::string("missing required key ") + key);
  // JSON parsers give small non-negative integers the signed kind; both count.
  const bool inRange = it->is_number_unsigned() ? it->get<std::uint64_t>() <= 0xffffffffull
                       : it->is_number_integer() ? it->get<std::int64_t>() >= 0 && it->get<std::int64_t>() <= 0xffffffffll
                                                 : false;
  if (!inRange) return invalidArgs(call, key, "invalid type: " + std::string(it->type_name()) + ", expected u32");
  return static_cast<std::uint32_t>(it->get<std::int64_t>());
}

template <>
Result<double> argument(const CommandCall& call, const char* key) {
  auto it = call.args.find(key);
  if (it == call.args.end() || it->is_null()) return invalidArgs(call, key, std::string("missing required key ") + key);
  if (!it->is_number()) return invalidArgs(call, key, "invalid type: " + std::string(it->type_name()) + ", expected a number");
  return it->get<double>();
}

namespace {

class TaskRuntime {
 public:
  TaskRuntime() {
    const unsigned n = std::max(2u, std::min(4u, std::thread::hardware_concurrency()));
    for (unsigned i = 0; i < n; ++i) {
      std::thread([this] { work(); }).detach();
    }
  }
  void post(std::function<void()> job) {
    {
      std::lock_guard lock(mutex_);
      jobs_.push_back(std::move(job));
    }
    ready_.notify_one();
  }

 private:
  void work() {
    for (;;) {
      std::function<void()> job;
      {
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [this] { return !jobs_.empty(); });
        job = std::move(jobs_.front());
        jobs_.pop_front();
      }
      job();
    }
  }
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<std::function<void()>> jobs_;
};

// The printing bodies belong to the printing module; until it lands they decode their
// arguments as the real ones will and answer that printing is not available.
void printSilentBody(CommandCall call) {
  auto label = argument<std::string>(call, "windowLabel");
  if (!label) return call.responder.answer(label.error());
  auto printer = argument<std::string>(call, "printerName");
  if (!printer) return call.responder.answer(printer.error());
  auto copies = argument<std::uint32_t>(call, "copies");
  if (!copies) return call.responder.answer(copies.error());
  call.responder.reject("L'impression silencieuse n'est pas encore disponible dans cet hôte");
}

void listPrintersBody(CommandCall call) {
  call.responder.reject("La liste des imprimantes n'est pas encore disponible dans cet hôte");
}

}  // namespace

void runOnWorker(std::function<void()> job) {
  static TaskRuntime* runtime = new TaskRuntime();  // lives as long as the process
  runtime->post(std::move(job));
}

bool dispatchAppCommand(CommandCall&& call) {
  void (*body)(CommandCall) = nullptr;
  if (call.name.size() == 12 && call.name == "print_silent") body = printSilentBody;
  else if (call.name.size() == 13 && call.name == "list_printers") body = listPrintersBody;
  if (!body) return false;
  // Printing reads a page's content and reaches the printers: never for a remote page.
  if (!call.localPage) {
    call.responder.reject("Command " + call.name + " not allowed by ACL");
    return true;
  }
  runOnWorker([body, moved = std::move(call)]() mutable { body(std::move(moved)); });
  return true;
}

void CommandRouter::add(const std::string& key, Handler handler) { handlers_[key] = std::move(handler); }

void CommandRouter::handle(CommandCall call) const {
  if (call.name.find('|') == std::string::npos) {
    const std::string name = call.name;
    Responder responder = call.responder;
    if (!dispatchAppCommand(std::move(call))) responder.reject("Command " + name + " not found");
    return;
  }
  if (!isKnownCommand(call.name)) return call.responder.reject("Command " + call.name + " not found");
  if (auto refusal = checkGrant(call.name, call.windowLabel, call.localPage)) return call.responder.reject(*refusal);
  auto it = handlers_.find(call.name);
  if (it == handlers_.end())
    return call.responder.reject("La commande " + call.name + " n'est pas prise en charge par cet hôte");
  try {
    it->second(call);
  } catch (const std::exception& e) {
    call.responder.reject(e.what());
  }
}

}  // namespace vorlane::desktop
