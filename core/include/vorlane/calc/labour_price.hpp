// The sale price of the labour built into a document line, in the company's pricing mode.
// Quotation pricing and the pricing summaries read it from here so that both agree.
#pragma once

#include "vorlane/model/value.hpp"

namespace vorlane::services {

// The company setting `brandMargin`: "Q" prices labour by markup on the sale price, any
// other value (or none) by margin on the cost.
enum class LabourPricingMode { Margin, Markup };
LabourPricingMode labourPricingMode(const Value& brandMargin);

// LabourTime ("HH:MM") as hours × HourlyCost, raised by LabourMarginRate (margin mode) or
// taken to LabourMarkUpRate of the price (markup mode; 0 at a markup of 100, which has no
// price). 0 without labour time; missing numbers count as 0. Not rounded.
double computeLabourSalePrice(const Record& line, LabourPricingMode mode);

}  // namespace vorlane::services
