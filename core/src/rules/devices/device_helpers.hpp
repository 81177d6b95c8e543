// The device rule modules read values as every rule area does.
#pragma once

#include "../shared/record_values.hpp"

namespace vorlane::rules::devices {

using engine::BusinessRule;
using engine::RuleContext;
using engine::TransactionContext;
using namespace shared;

}  // namespace vorlane::rules::devices
