// The quotation line's price chain: the shared chain with the labour part built into the
// sale price, the two labour modes and their reciprocal rates, the real margin on the net
// price, and the composite guard; the rule that owns the thirteen price fields and the one
// that hands a composite's discount down to its members.
#include <vector>

#include "line_margin.hpp"
#include "quotation_helpers.hpp"
#include "vorlane/calc/labour_price.hpp"
#include "vorlane/calc/money.hpp"
#include "vorlane/calc/price_chain.hpp"
#include "vorlane/calc/rule_origin.hpp"
#include "vorlane/dates/dates.hpp"
#include "vorlane/engine/written.hpp"
#include "vorlane/params/parameters.hpp"
#include "vorlane/rules/quotation.hpp"

namespace vorlane::rules {

using namespace quotation;

namespace quotation {

// Without a parameter set the answer is false, so the margin is then taken on cost and labour.
bool isMarkupMode(params::ParameterSet* parameters) {
  return parameters &&
         services::labourPricingMode(parameters->getTypedValue("brandMargin")) == services::LabourPricingMode::Markup;
}

// With a sale price of 100, no discount, labour of 20 and a cost of 50, the margin is 30: 30.0 in
// markup mode (30 / 100) and 42.9 otherwise (30 / 70). A loss comes back as a negative rate, not
// as an absent one.
std::optional<double> totalMarginRateOf(double discount, double labour, double sale, double cost, bool markupMode) {
  if (sale == 0 || cost == 0) return std::nullopt;
  const double net = calc::applyDiscount(sale, discount);
  const double margin = net - labour - cost;
  if (markupMode) {
    // The sale price is not 0 at this point, but the discount can still bring the net price to 0,
    // which cannot serve as a divisor.
    if (net == 0) return std::nullopt;
    return calc::roundToDecimal(100 * margin / net, 1);
  }
  const double base = cost + labour;
  if (base == 0) return std::nullopt;
  return calc::roundToDecimal(100 * margin / base, 1);
}

double labourMinutesOf(const Record& line) {
  const auto time = textOf(member(line, "LabourTime"));
  return time ? static_cast<double>(dates::timeToMinutes(*time)) : 0;
}

}  // namespace quotation

namespace {

// Turns a rate on the cost into the equal rate on the sale price: 25 gives 100 * 25 / 125 = 20. At
// -100 the divisor is 0, so there is no value.
std::optional<double> markupFromMargin(double m) {
  if (m == -100) return std::nullopt;
  return calc::round2(100 * m / (100 + m));
}
// The inverse of markupFromMargin: 20 gives 100 * 20 / 80 = 25. At 100 the divisor is 0. Both
// round to two decimals, so a round trip may differ slightly from the rate entered.
std::optional<double> marginFromMarkup(double k) {
  if (k == 100) return std::nullopt;
  return calc::round2(100 * k / (100 - k));
}

bool isComposite(const Record& line) { return text(member(line, "Type")) == "O"; }

// The reciprocal of an entered labour rate, put into the updates and the working copy;
// false when it has no value (the entry is not converted at all).
bool reciprocalLabourRate(std::string_view field, Record& working, Record& out) {
  // Any field other than the two labour rates passes through untouched and returns true, so the
  // caller can use this for every trigger.
  if (field == "LabourMarginRate") {
    auto markup = markupFromMargin(num(member(working, "LabourMarginRate")));
    if (!markup) return false;
    out["LabourMarkUpRate"] = *markup;
  } else if (field == "LabourMarkUpRate") {
    auto margin = marginFromMarkup(num(member(working, "LabourMarkUpRate")));
    if (!margin) return false;
    out["LabourMarginRate"] = *margin;
  }
  overlay(working, out);
  return true;
}

// The new values are laid over the working copy first, because the margin must be computed on the
// prices just obtained and not on those they replace.
void writeTotalMargin(const Record& working, Record& out, params::ParameterSet* parameters) {
  Record merged = working;
  overlay(merged, out);
  if (auto rate = computeTotalMarginRate(merged, num(member(merged, "SalePrice")), num(member(merged, "CostPrice")),
                                         parameters))
    out["TotalMarginRate"] = *rate;
}

// This list serves twice: as the triggers of UCL_DEVIS_052 and as the fields it hands to
// isRuleOriginatedChange. A field added to it takes on both roles.
const std::vector<std::string>& chainTriggers() {
  static const std::vector<std::string> t = {"PurchasePrice", "OverheadCost", "CostPrice",       "MarginRate",
                                             "MarkUpRate",    "SalePrice",    "HourlyCost",      "LabourTime",
                                             "LabourMarginRate", "LabourMarkUpRate", "Discount", "Quantity",
                                             "NetPrice"};
  return t;
}

}  // namespace

// The labour that goes into the sale price, counted only when estimatedTimeOnQuote is on. It is
// not the labour deducted from the margin, which totalMarginLabourCost computes whatever that
// parameter says.
double computeLabourCost(const Record& line, params::ParameterSet* parameters) {
  if (!parameters || !isTrue(parameters->getTypedValue("estimatedTimeOnQuote"))) return 0;
  return services::computeLabourSalePrice(line, services::labourPricingMode(parameters->getTypedValue("brandMargin")));
}

// Time at the plain hourly cost, without any labour margin: 90 minutes at 40 give 60. The minutes
// are a double, so part hours are not lost in the division.
double totalMarginLabourCost(const Record& line) { return labourMinutesOf(line) / 60 * num(member(line, "HourlyCost")); }

std::optional<double> computeTotalMarginRate(const Record& line, double salePrice, double costPrice,
                                             params::ParameterSet* parameters) {
  return totalMarginRateOf(num(member(line, "Discount")), totalMarginLabourCost(line), salePrice, costPrice,
                           isMarkupMode(parameters));
}

// Price, labour and cost are all per unit and the quantity multiplies their difference. A sale
// price of 100 without discount, labour of 20 and a cost of 50 give 90 for a quantity of 3.
double computeTotalMarginAmount(const Record& line, double salePrice, double costPrice) {
  if (salePrice == 0 || costPrice == 0) return 0;
  const double net = calc::applyDiscount(salePrice, calc::amountOf(member(line, "Discount")));
  return calc::roundMoney((net - totalMarginLabourCost(line) - costPrice) * num(member(line, "Quantity")));
}

// Returns only the fields to update and leaves the line itself as it was. The field names the
// value just entered, from which the chain computes the others.
Record applyQuotationLinePriceChain(const Record& line, std::string_view field, params::ParameterSet* parameters) {
  Record working = line;
  Record out = Value::object();
  if (isComposite(line)) {
    // A composite's purchase, cost and sale prices are its members' sums.
    if (field == "LabourMarginRate" || field == "LabourMarkUpRate") {
      // The result can be ignored here: when the rate has no reciprocal, out is still empty and
      // nothing is updated.
      reciprocalLabourRate(field, working, out);
      return out;
    }
    if (field == "SalePrice" || field == "Discount" || field == "NetPrice" || field == "Quantity") {
      overlay(out, calc::applyPriceChain(working, field, calc::quotationCompositeLinePriceChainFields()));
      // The margin rate is per unit, so a change of quantity leaves it as it is.
      if (field != "Quantity") writeTotalMargin(working, out, parameters);
      return out;
    }
    // These three change the margin but none of a composite's prices. The triggers left over, such
    // as MarginRate or PurchasePrice, update nothing on a composite.
    if (field == "CostPrice" || field == "LabourTime" || field == "HourlyCost") writeTotalMargin(working, out, parameters);
    return out;
  }
  // This has to come before the labour cost, which is computed from the working copy and needs
  // both labour rates in agreement. A margin of -100 or a markup of 100 stops the whole chain.
  if (!reciprocalLabourRate(field, working, out)) return Value::object();
  calc::PriceChainOptions options;
  options.labourCost = computeLabourCost(working, parameters);
  overlay(out, calc::applyPriceChain(working, field, calc::quotationLinePriceChainFields(), options));
  if (field != "Quantity") writeTotalMargin(working, out, parameters);
  return out;
}

Record reconcileQuotationLineRates(const Record& line, params::ParameterSet* parameters) {
  Record working = line;
  Record out = Value::object();
  // The labour margin is the reference and the markup follows it: a margin of 25 beside a stored
  // markup of 30 corrects the markup to 20. Equal values are not written again.
  if (auto markup = markupFromMargin(num(member(line, "LabourMarginRate")));
      markup && *markup != num(member(line, "LabourMarkUpRate")))
    out["LabourMarkUpRate"] = *markup;
  // The corrected markup must be in the working copy before the labour cost is computed from it.
  overlay(working, out);
  if (isComposite(line)) {
    overlay(out, calc::reconcilePriceChainRates(working, calc::quotationCompositeLinePriceChainFields()));
  } else {
    calc::PriceChainOptions options;
    options.labourCost = computeLabourCost(working, parameters);
    overlay(out, calc::reconcilePriceChainRates(working, calc::quotationLinePriceChainFields(), options));
  }
  writeTotalMargin(working, out, parameters);
  return out;
}

BusinessRule& UCL_DEVIS_052_QuotationLinePriceChain() {
  static BusinessRule rule = makeRule(
      LINES, chainTriggers(), 1,
      [](const Record& line, std::string_view field, RuleContext& ctx, TransactionContext& txn, const Value&) -> Record {
        // Prices another rule wrote (an article chosen) stay as written: only the rates follow.
        if (calc::isRuleOriginatedChange(&txn, LINES, idOf(line), field, chainTriggers()))
          return reconcileQuotationLineRates(line, ctx.parameters());
        return applyQuotationLinePriceChain(line, field, ctx.parameters());
      });
  return rule;
}

BusinessRule& UCL_DEVIS_054_QuotationLineNetPriceAndCompositePropagation() {
  static BusinessRule rule = makeRule(
      LINES, {"SalePrice", "Discount"}, 10,
      [](const Record& line, std::string_view, RuleContext& ctx, TransactionContext& txn, const Value&) -> Record {
        const std::string id = idOf(line);
        store::StoreState lines = ctx.getStore(LINES);
        // The id must not be empty: top-level lines have an empty parent reference and would all
        // match it as if they were members.
        if (!isComposite(line) || id.empty() || !lines) return Value::object();
        const double discount = num(member(line, "Discount"));
        std::vector<store::ItemUpdate> updates;
        for (const auto& entry : lines.itemsCache()) {
          const Record& child = *entry.record;
          // Lines marked for deletion are still in the cache, so they have to be left out
          // explicitly.
          if (refOf(child, "ParentId") != id || lines.deletedItemIds().contains(entry.id)) continue;
          // A member keeps its own sale price, while the composite's discount replaces the one it
          // had. Net price and amount are sent with it so that the three agree.
          const double net = calc::applyDiscount(calc::amountOf(member(child, "SalePrice")), discount);
          updates.push_back({entry.id, Record{{"Discount", discount},
                                              {"NetPrice", net},
                                              {"Amount", calc::multiplyQuantity(net, calc::amountOf(member(child, "Quantity")))}}});
        }
        // The updates are gathered first and written together after the loop, so the cache is not
        // changed while it is being walked. They join the transaction of the change that triggered
        // them.
        if (!updates.empty())
          engine::requireWritten(lines.updateItemsLocally(updates, &txn), "the component lines' prices");
        // The composite's own fields are not touched here, hence the empty result.
        return Value::object();
      });
  return rule;
}

}  // namespace vorlane::rules
