// The device rule modules read values as every rule area does.
#pragma once

#include "../shared/record_values.hpp"

namespace vorlane::rules::devices {

using engine::BusinessRule;
using engine::RuleContext;
using engine::TransactionContext;
using shared::command;
using shared::creation;
using shared::find;
using shared::idOf;
using shared::isEmptyRef;
using shared::isTrue;
using shared::makeRule;
using shared::num;
using shared::orNull;
using shared::refOf;
using shared::refOrNull;
using shared::text;

}  // namespace vorlane::rules::devices
