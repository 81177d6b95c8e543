/*
 * Prices a line's labour as hours times hourly cost, raised by the one of its two rates that the
 * mode selects, with no rounding here.
 */
#include "vorlane/calc/labour_price.hpp"

#include "vorlane/calc/money.hpp"
#include "vorlane/dates/dates.hpp"

namespace vorlane::services {

LabourPricingMode labourPricingMode(const Value& brandMargin) {
  const auto text = textOf(brandMargin);
  return text && *text == "Q" ? LabourPricingMode::Markup : LabourPricingMode::Margin;
}

double computeLabourSalePrice(const Record& line, LabourPricingMode mode) {
  const auto time = textOf(member(line, "LabourTime"));
  const long long minutes = time ? dates::timeToMinutes(*time) : 0;
  if (minutes == 0) return 0;
  const double base = static_cast<double>(minutes) / 60 * calc::amountOf(member(line, "HourlyCost")).value_or(0);
  if (mode == LabourPricingMode::Markup) {
    const double k = calc::amountOf(member(line, "LabourMarkUpRate")).value_or(0);
    if (k == 100) return 0;
    // This rate is a share of the sale price, not of the cost: 80 at 20 gives 100.
    return base * 100 / (100 - k);
  }
  return base * (1 + calc::amountOf(member(line, "LabourMarginRate")).value_or(0) / 100);
}

}  // namespace vorlane::services
