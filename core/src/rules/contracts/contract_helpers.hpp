// The contract rule modules read values as every rule area does.
#pragma once

#include "../shared/record_values.hpp"

namespace vorlane::rules::contracts {

using engine::BusinessRule;
using engine::RuleContext;
using engine::TransactionContext;
using namespace shared;

// The typed value of a setting: a switch is on only when it is the boolean true.
inline bool settingOn(const RuleContext& ctx, std::string_view key) { return isTrue(ctx.getTypedValue(key)); }
// A numeric setting, 0 when absent.
inline double settingNumber(const RuleContext& ctx, std::string_view key) { return num(ctx.getTypedValue(key)); }

}  // namespace vorlane::rules::contracts
