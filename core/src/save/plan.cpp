// The driver side of plans.
#include "vorlane/save/plan.hpp"

#include <algorithm>

namespace vorlane::save {

Value toValue(const PlanRequest& request) {
  Value out = store::toValue(request.request);
  out["ticket"] = request.ticket;
  return out;
}

// The coroutine stops here until answer() is called with this ticket. The entry keeps a pointer to
// the awaiter, which lives in the suspended frame and so stays valid until the handle is resumed.
void SendAwaiter::await_suspend(coro::coroutine_handle<> waiting) {
  Plan::Waiting entry;
  entry.request.ticket = ++plan_.nextTicket_;
  entry.request.request = std::move(request_);
  entry.handle = waiting;
  entry.awaiter = this;
  plan_.waiting_.push_back(std::move(entry));
}

void Plan::start(Task<Value> root) {
  root_.emplace(std::move(root));
  root_->handle().resume();
  finishIfDone();
}

void Plan::finishIfDone() {
  // A missing outcome_ means the end has not been recorded yet, so this can run after every resume
  // and settles the plan once.
  if (!done() || !isMissing(outcome_)) return;
  auto& promise = root_->handle().promise();
  if (promise.failure) {
    std::string message = "unexpected failure";
    try {
      std::rethrow_exception(promise.failure);
    } catch (const std::exception& e) {
      message = e.what();
    } catch (...) {
    }
    outcome_ = Value{{"ok", false}, {"message", message}, {"internal", true}};
  } else if (promise.value) {
    outcome_ = std::move(*promise.value);
  } else {
    outcome_ = Value::object();
  }
}

std::vector<PlanRequest> Plan::takeRequests() {
  std::vector<PlanRequest> out;
  for (Waiting& entry : waiting_)
    if (!entry.handedOut) {
      // The entry stays in waiting_ until it is answered; the flag keeps a second call from
      // handing out the same request again.
      entry.handedOut = true;
      out.push_back(entry.request);
    }
  return out;
}

std::vector<PlanRequest> Plan::waiting() const {
  std::vector<PlanRequest> out;
  out.reserve(waiting_.size());
  for (const Waiting& entry : waiting_) out.push_back(entry.request);
  return out;
}

Status Plan::answer(std::uint64_t ticket, store::HttpAnswer answer) {
  auto it = std::find_if(waiting_.begin(), waiting_.end(), [&](const Waiting& w) { return w.request.ticket == ticket; });
  if (it == waiting_.end()) return notFound("no request of this plan waits for ticket " + std::to_string(ticket));
  // The handle is copied and the entry erased before the resume, because the resumed coroutine may
  // send again and grow waiting_, which would invalidate the iterator.
  coro::coroutine_handle<> handle = it->handle;
  it->awaiter->answer_ = std::move(answer);
  waiting_.erase(it);
  handle.resume();
  finishIfDone();
  return okStatus();
}

}  // namespace vorlane::save
