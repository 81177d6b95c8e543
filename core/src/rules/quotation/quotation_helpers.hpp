// What the quotation area's rule modules share beyond the common value readings.
#pragma once

#include "../shared/record_values.hpp"
#include "vorlane/engine/engine.hpp"
#include "vorlane/engine/rule.hpp"
#include "vorlane/model/value.hpp"
#include "vorlane/store/entity_store.hpp"

namespace vorlane::rules::quotation {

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
using shared::paramText;
using shared::refOf;
using shared::refOrNull;
using shared::text;

inline constexpr const char* LINES = "quotationLine";

}  // namespace vorlane::rules::quotation
