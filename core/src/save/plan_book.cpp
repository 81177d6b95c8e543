// The plans a driver has begun and not yet seen to their end.
#include <algorithm>

#include "vorlane/save/save.hpp"

namespace vorlane::save {

std::uint64_t PlanBook::add(std::unique_ptr<StorePlan> plan) {
  // Numbers keep rising and are not taken back by drop(), so a driver holding an old number does
  // not reach a newer plan.
  const std::uint64_t number = ++last_;
  plans_.emplace_back(number, std::move(plan));
  return number;
}

StorePlan* PlanBook::find(std::uint64_t number) {
  for (auto& [n, plan] : plans_)
    if (n == number) return plan.get();
  return nullptr;
}

void PlanBook::drop(std::uint64_t number) {
  plans_.erase(std::remove_if(plans_.begin(), plans_.end(), [&](const auto& entry) { return entry.first == number; }),
               plans_.end());
}

Value planStep(std::uint64_t number, StorePlan& plan) {
  Value requests = Value::array();
  // takeRequests marks what it returns, so a step lists the requests added since the previous one,
  // not those already handed out and still unanswered.
  for (const PlanRequest& request : plan.takeRequests()) requests.push_back(toValue(request));
  Value out = Value::object();
  out["plan"] = number;
  out["done"] = plan.done();
  out["requests"] = std::move(requests);
  if (plan.done()) out["outcome"] = plan.outcome();
  return out;
}

}  // namespace vorlane::save
