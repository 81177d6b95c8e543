// The economics of a set of document lines: purchase, cost and sale totals (PA, PR, PV)
// split into pieces, labour and travel, the same per group of lines, the ratios the
// calculation panels show, and the margin of a document.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "vorlane/calc/labour_price.hpp"
#include "vorlane/model/value.hpp"

namespace vorlane::services {

struct PriceTriple {
  double pa = 0;
  double pr = 0;
  double pv = 0;
};

// pv − pr; the margin on cost, the margin on sale and the overhead on purchase in percent
// (0 on a zero base). Not rounded: the screens format them.
double marginAmount(const PriceTriple& t);
double marginRateOnCost(const PriceTriple& t);
double marginRateOnSale(const PriceTriple& t);
double overheadRate(const PriceTriple& t);

struct PricingSummary {
  PriceTriple pieces;
  PriceTriple labour;
  PriceTriple travel;
  PriceTriple total;
  double totalMinutes = 0;  // labour time × quantity, whole minutes per line
  double commission = 0;    // salesperson commission amount
};

// Adds one line (comment lines and NoTotal lines add nothing). A piece line's labour goes
// to the labour row: its cost is hours × HourlyCost and its sale price is taken out of the
// piece's Amount. Sums are not rounded.
void addLineToSummary(PricingSummary& summary, const Record& line, LabourPricingMode mode);
PricingSummary summarizeLines(const std::vector<Value>& lines, LabourPricingMode mode);
// A composite's discount applies to the sale side of its members' aggregate.
void applyCompositeDiscount(PricingSummary& summary, const Value& discount);
void mergeSummary(PricingSummary& into, const PricingSummary& from);

inline constexpr const char* OUT_OF_GROUP_KEY = "outOfGroup";

struct PricingGroup {
  Value key;    // the group line's Id, or "outOfGroup"
  Value label;  // the group line's Label; null for "outOfGroup"
  PricingSummary aggregate;
};

struct PricingSummaryTree {
  // "outOfGroup" (top-level lines without children) first, then every group line in
  // depth-first order, nested groups before the group that holds them. Composites are
  // not listed: their discounted aggregate counts in their parent.
  std::vector<PricingGroup> groups;
  PricingSummary total;
};
PricingSummaryTree buildPricingSummaryTree(const std::vector<Value>& lines, LabourPricingMode mode);

struct LinesPricingSummary {
  PricingSummary summary;
  std::string labourTime;  // "HH:MM:00", empty when there is no line
};
// The quotation lines (composites left out, as their members carry the prices) of the
// quotations of a construction site, priced in margin mode.
LinesPricingSummary computeLinesPricingSummary(const Value& constructionSiteId, const std::vector<Value>& quotations,
                                               const std::vector<Value>& quotationLines);

struct MarginOptions {
  bool labourIncludedInSalePrice = false;
  bool marginOnSale = false;
};
struct DocumentMargin {
  double margin = 0;
  double marginPercent = 0;
};
DocumentMargin marginFromPrices(const std::vector<Value>& lines, double saleAmount, const MarginOptions& options);

Value toValue(const PriceTriple& t);
Value toValue(const PricingSummary& s);
Value toValue(const PricingSummaryTree& tree);

}  // namespace vorlane::services
