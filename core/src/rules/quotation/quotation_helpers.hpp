// What the quotation area's rule modules share beyond the common value readings.
#pragma once

#include "../shared/rule_names.hpp"
#include "vorlane/engine/engine.hpp"
#include "vorlane/engine/rule.hpp"
#include "vorlane/model/value.hpp"
#include "vorlane/store/entity_store.hpp"

namespace vorlane::rules::quotation {

using namespace shared::rule_names;

inline constexpr const char* LINES = "quotationLine";

}  // namespace vorlane::rules::quotation
