// A plan: work of the core that needs the server, written as straight-line code that waits
// for HTTP answers, and driven from outside. The core never sends anything: a plan hands out
// request descriptors (each under a ticket), the driver (the page, corectl, a native test or
// a test against the devserver) performs them and hands each answer back; the plan applies
// it and goes on until it hands out the next requests or ends with its outcome.
//
// Plans are C++ coroutines. A step awaits `send(request)`, or another step (a `Task`); a
// plan's requests are answered one at a time, in any order when several are out together.
// The WebAssembly toolchain has the coroutine machinery only as <experimental/coroutine> and
// no tail calls, so a finished step resumes its waiting caller directly (never through
// symmetric transfer), and a step that finishes without waiting hands its result back
// without suspending its caller at all.
#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#if __has_include(<coroutine>)
#include <coroutine>
namespace vorlane::save::coro {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace vorlane::save::coro
#else
#include <experimental/coroutine>
// clang 14 warns at every co_await and co_return that the experimental traits will go; they
// are the only ones its library has.
#pragma clang diagnostic ignored "-Wdeprecated-experimental-coroutine"
namespace vorlane::save::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace vorlane::save::coro
#endif

#include "vorlane/model/result.hpp"
#include "vorlane/model/value.hpp"
#include "vorlane/store/query.hpp"

namespace vorlane::save {

namespace detail {

struct PromiseBase {
  coro::coroutine_handle<> continuation;
  bool continuationSuspended = false;
  std::exception_ptr failure;

  coro::suspend_always initial_suspend() noexcept { return {}; }
  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    template <typename Promise>
    void await_suspend(coro::coroutine_handle<Promise> self) noexcept {
      PromiseBase& promise = self.promise();
      if (promise.continuationSuspended) promise.continuation.resume();
    }
    void await_resume() noexcept {}
  };
  FinalAwaiter final_suspend() noexcept { return {}; }
  void unhandled_exception() { failure = std::current_exception(); }
};

template <typename T>
struct Promise : PromiseBase {
  std::optional<T> value;
  void return_value(T v) { value.emplace(std::move(v)); }
};

template <>
struct Promise<void> : PromiseBase {
  void return_void() {}
};

}  // namespace detail

// One step of a plan, started when it is awaited (or when a Plan runs it).
template <typename T>
class [[nodiscard]] Task {
 public:
  struct promise_type : detail::Promise<T> {
    Task get_return_object() { return Task(coro::coroutine_handle<promise_type>::from_promise(*this)); }
  };
  using Handle = coro::coroutine_handle<promise_type>;

  Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Task& operator=(Task&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task() {
    if (handle_) handle_.destroy();
  }

  bool await_ready() const noexcept { return false; }
  bool await_suspend(coro::coroutine_handle<> caller) {
    handle_.promise().continuation = caller;
    handle_.resume();
    if (handle_.done()) return false;  // finished without waiting: the caller goes on at once
    handle_.promise().continuationSuspended = true;
    return true;
  }
  T await_resume() {
    if (handle_.promise().failure) std::rethrow_exception(handle_.promise().failure);
    if constexpr (!std::is_void_v<T>) return std::move(*handle_.promise().value);
  }

  Handle handle() const { return handle_; }

 private:
  explicit Task(Handle handle) : handle_(handle) {}
  Handle handle_;
};

// A request handed out by a plan, and the ticket its answer comes back under.
struct PlanRequest {
  std::uint64_t ticket = 0;
  store::RequestDescriptor request;
};
Value toValue(const PlanRequest& request);

class Plan;

// What `co_await plan.send(request)` waits on: the page's answer to the request.
class SendAwaiter {
 public:
  SendAwaiter(Plan& plan, store::RequestDescriptor request) : plan_(plan), request_(std::move(request)) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(coro::coroutine_handle<> waiting);
  store::HttpAnswer await_resume() { return std::move(answer_); }

 private:
  friend class Plan;
  Plan& plan_;
  store::RequestDescriptor request_;
  store::HttpAnswer answer_;
};

// The driver side of a plan: its root step, the requests waiting for answers, its outcome.
class Plan {
 public:
  Plan() = default;
  Plan(const Plan&) = delete;
  Plan& operator=(const Plan&) = delete;

  // Runs the root step until it waits or ends. The outcome is a value (plans never fail
  // towards the driver: a step that throws ends the plan with an internal error outcome).
  void start(Task<Value> root);

  SendAwaiter send(store::RequestDescriptor request) { return SendAwaiter(*this, std::move(request)); }

  // The requests handed out since the last take, in the order the plan made them.
  std::vector<PlanRequest> takeRequests();
  // The requests still waiting for their answers.
  std::vector<PlanRequest> waiting() const;
  // The answer to a request; NotFound for a ticket that no request of this plan waits on.
  Status answer(std::uint64_t ticket, store::HttpAnswer answer);

  bool done() const { return root_ && root_->handle().done(); }
  // The outcome once done (undefined before).
  const Value& outcome() const { return outcome_; }
  // How many requests the plan has made.
  std::size_t requestCount() const { return nextTicket_; }

 private:
  friend class SendAwaiter;
  struct Waiting {
    PlanRequest request;
    coro::coroutine_handle<> handle;
    SendAwaiter* awaiter = nullptr;
    bool handedOut = false;
  };
  void finishIfDone();

  std::optional<Task<Value>> root_;
  std::vector<Waiting> waiting_;
  std::uint64_t nextTicket_ = 0;
  Value outcome_ = undefinedValue();
};

}  // namespace vorlane::save
