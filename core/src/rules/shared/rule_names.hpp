// The names a rule area writes its rules with: the engine's rule and its two contexts, and
// the shared readings of record values. An area brings them in once, in its own helper
// header or at the top of a file, with `using namespace shared::rule_names;`.
#pragma once

#include "record_values.hpp"

namespace vorlane::rules::shared::rule_names {

using engine::BusinessRule;
using engine::RuleContext;
using engine::TransactionContext;
using shared::command;
using shared::creation;
using shared::find;
using shared::idOf;
using shared::isEmptyRef;
using shared::isNewIn;
using shared::isTrue;
using shared::makeRule;
using shared::num;
using shared::orNull;
using shared::paramIds;
using shared::paramText;
using shared::refIs;
using shared::refOf;
using shared::refOrNull;
using shared::text;

}  // namespace vorlane::rules::shared::rule_names
