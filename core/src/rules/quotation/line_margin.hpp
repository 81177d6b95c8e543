// The real margin of a quotation line, shared by the line's price chain and the totals engine.
#pragma once

#include <optional>

#include "vorlane/model/value.hpp"

namespace vorlane::params {
class ParameterSet;
}

namespace vorlane::rules::quotation {

// brandMargin is "Q": rates on the sale price.
bool isMarkupMode(params::ParameterSet* parameters);
// The margin left on the net price after labour and cost, in percent with one decimal: on
// the net price in markup mode, on cost + labour otherwise; none when the sale or cost price
// or the base is 0.
std::optional<double> totalMarginRateOf(double discount, double labour, double sale, double cost, bool markupMode);
// LabourTime read as minutes, 0 without one.
double labourMinutesOf(const Record& line);

}  // namespace vorlane::rules::quotation
