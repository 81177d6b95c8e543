// The state a driver of the core (corectl, the page's binding) keeps between calls.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "vorlane/params/parameters.hpp"

namespace vorlane::store {
class CoreRuntime;
}
namespace vorlane::save {
class PlanBook;
}
namespace vorlane::params {
class ParameterSearchIndex;
}

namespace vorlane::api {

struct Session {
  // Injected clock: UTC milliseconds since the epoch and the local offset in minutes.
  double nowMs = 0;
  int utcOffsetMinutes = 0;
  std::string language = "fr";
  // The company's Parameter records, read by name.
  params::ParameterSet parameters;
  // The rule engine and the entity stores, made on first use (vorlane/store/runtime.hpp).
  std::shared_ptr<store::CoreRuntime> core;
  // The plans (saves, relation loads) waiting for the driver's answers (vorlane/save/plan.hpp).
  std::shared_ptr<save::PlanBook> plans;
  // The parameter page's labels folded for its search (parameterPageLabels), kept while they hold.
  std::shared_ptr<const params::ParameterSearchIndex> parameterSearch;
};

}  // namespace vorlane::api
