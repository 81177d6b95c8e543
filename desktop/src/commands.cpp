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

// Takes a page's command from the router to its handler and one answer back to the sink.
// CommandRouter::handle sends a name without '|' to dispatchAppCommand, which posts the work to a
// worker thread; other names pass the grant check and run their handler on the calling thread.
// Copies of a Responder share this state, so a job that outlives the call can still answer, and
// the first answer from any copy is the one delivered.
struct Responder::State {
  Sink sink;
  std::atomic<bool> answered{false};
};

Responder::Responder(Sink sink) : state_(std::make_shared<State>()) { state_->sink = std::move(sink); }

namespace {
template <typename Json>
std::string jsonText(const Json& value) {
  // By default dump throws on invalid UTF-8; replace writes U+FFFD instead, so the answer still
  // goes out.
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}
}  // namespace

void Responder::answer(Result<json> result) const {
  // exchange sets the flag and returns its old value in one atomic step, so if two threads answer
  // at once one reaches the sink and the other is dropped.
  if (state_->answered.exchange(true)) return;
  if (!result) return state_->sink(result.error());
  state_->sink(jsonText(*result));
}
void Responder::resolve(json value) const { answer(std::move(value)); }
// Keeps the caller's key order, which a conversion to json would lose by sorting the keys.
void Responder::resolveOrdered(const nlohmann::ordered_json& value) const {
  if (state_->answered.exchange(true)) return;
  state_->sink(jsonText(value));
}
void Responder::reject(std::string message) const { answer(Error{ErrorCode::InvalidArgument, std::move(message)}); }

Error invalidArgs(const CommandCall& call, const std::string& key, const std::string& reason) {
  return invalidArgument("invalid args `" + key + "` for command `" + call.name + "`: " + reason);
}

template <>
Result<std::string> argument(const CommandCall& call, const char* key) {
  // find on a value that is not an object gives end(), so such arguments read as a missing key, as
  // null does.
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
  // The value is within 0 to 4294967295 here, so the signed read loses nothing. A float such as
  // 3.0 is of neither integer kind and was refused.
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
    // hardware_concurrency may be 0 when unknown: 0 gives 2 threads, 3 gives 3 and 16 gives 4.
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
      // Run without the lock, so others can post and take jobs meanwhile. An exception must not
      // leave a job: it would end the process through std::terminate.
      job();
    }
  }
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<std::function<void()>> jobs_;
};

// Threads for blocking work: an idle one takes the job, else a new one is started; threads
// stay for later jobs. Jobs wait at most as long as their own bounded waits.
class BlockingPool {
 public:
  // With one idle thread, a first post makes one job and wakes it; a second post before that job
  // is taken makes two jobs against idle_ 1, so a thread is started.
  void post(std::function<void()> job) {
    std::unique_lock lock(mutex_);
    jobs_.push_back(std::move(job));
    // Each idle thread takes one queued job: start a thread when the jobs outnumber them.
    if (jobs_.size() <= idle_) {
      lock.unlock();
      ready_.notify_one();
      return;
    }
    ++idle_;  // counted idle until it takes its first job
    lock.unlock();
    std::thread([this] { work(); }).detach();
  }

 private:
  void work() {
    std::unique_lock lock(mutex_);
    for (;;) {
      ready_.wait(lock, [this] { return !jobs_.empty(); });
      std::function<void()> job = std::move(jobs_.front());
      jobs_.pop_front();
      --idle_;
      lock.unlock();
      job();
      job = nullptr;  // what the job holds goes before the thread is idle again
      lock.lock();
      ++idle_;
    }
  }
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<std::function<void()>> jobs_;
  unsigned idle_ = 0;
};

}  // namespace

void runOnWorker(std::function<void()> job) {
  // Never deleted, because the detached threads go on using its mutex and queue.
  static TaskRuntime* runtime = new TaskRuntime();  // lives as long as the process
  runtime->post(std::move(job));
}

void runBlocking(std::function<void()> job) {
  static BlockingPool* pool = new BlockingPool();  // lives as long as the process
  pool->post(std::move(job));
}

// False means the name is not one of these and call was not moved from; true means the call has
// been refused or queued.
bool dispatchAppCommand(CommandCall&& call, const AppCommandServices& services) {
  void (*body)(CommandCall, const AppCommandServices&) = nullptr;
  if (call.name.size() == 12 && call.name == "print_silent") body = printSilentBody;
  else if (call.name.size() == 13 && call.name == "list_printers") body = listPrintersBody;
  else if (call.name == "set_interface_language") body = setInterfaceLanguageBody;
  if (!body) return false;
  // Printing reads a page's content and reaches the printers, the language is the app's own:
  // never for a remote page.
  if (!call.localPage) {
    call.responder.reject("Command " + call.name + " not allowed by ACL");
    return true;
  }
  // services is copied, since the job may run after the caller's reference is gone.
  runOnWorker([body, services, moved = std::move(call)]() mutable { body(std::move(moved), services); });
  return true;
}

std::vector<std::string> appCommandNames() { return {"list_printers", "print_silent", "set_interface_language"}; }

std::vector<std::string> CommandRouter::registeredCommands() const {
  std::vector<std::string> names = appCommandNames();
  for (const auto& [key, handler] : handlers_) names.push_back(key);
  return names;
}

void CommandRouter::add(const std::string& key, Handler handler) { handlers_[key] = std::move(handler); }

void CommandRouter::handle(CommandCall call) const {
  if (call.name.find('|') == std::string::npos) {
    const std::string name = call.name;
    Responder responder = call.responder;
    if (!dispatchAppCommand(std::move(call), appServices_)) responder.reject("Command " + name + " not found");
    return;
  }
  if (!isKnownCommand(call.name)) return call.responder.reject("Command " + call.name + " not found");
  // Checked before the handler lookup, so a command that is not granted gets this refusal whether
  // or not a handler exists.
  if (auto refusal = checkGrant(call.name, call.windowLabel, call.localPage)) return call.responder.reject(*refusal);
  auto it = handlers_.find(call.name);
  if (it == handlers_.end())
    return call.responder.reject("La commande " + call.name + " n'est pas prise en charge par cet hôte");
  // A handler may reject by throwing, as window|set_position does; if it had answered already,
  // this reject is dropped.
  try {
    it->second(call);
  } catch (const std::exception& e) {
    call.responder.reject(e.what());
  }
}

}  // namespace vorlane::desktop
