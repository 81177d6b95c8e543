// A quotation's disbursement: the purchase, cost and sale totals of its pieces, labour and
// travel, and its labour time, from the prices its lines carry.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "vorlane/model/value.hpp"

namespace vorlane::reports {

struct DisbursementKind {
  double purchase = 0;
  double cost = 0;
  double sale = 0;
};

struct Disbursement {
  DisbursementKind pieces, labour, travel;
  double totalTimeMinutes = 0;
};

// Over the lines of one quotation, in their stored order: components count at their own
// prices times their composite's quantity; comments, "S" and no-total lines count nothing.
Disbursement computeDisbursement(const std::vector<const Value*>& lines);
DisbursementKind disbursementTotal(const Disbursement& d);
// (sale − cost) / cost × 100; 0 when the cost is 0.
double markupRate(const DisbursementKind& total);

// Minutes of an "HH:mm" text; 0 for an empty text, a part that is not a number counts 0.
double parseDurationMinutes(std::string_view text);
// "HH:MM" of rounded minutes, with a leading "-" when negative.
std::string formatSignedMinutes(double minutes);

}  // namespace vorlane::reports
