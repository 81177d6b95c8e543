// Quotation rules: the header's defaults and what follows its client, sale type, agency and
// payer; the line price chain with its labour part and total margin; the totals engine
// (composites from their members, VAT breakdown, subtotals); line defaults, article
// hydration and composite components; deposit, retention and invoicing progress.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "vorlane/engine/engine.hpp"
#include "vorlane/engine/registry.hpp"
#include "vorlane/model/value.hpp"

namespace vorlane::params {
class ParameterSet;
}

namespace vorlane::rules {

// Adds the quotation area's rule modules to the catalogue.
void registerQuotationRules(engine::RuleCatalogue& catalogue);

// ---- Header.

// Among the site's SiteClient rows paying quotations (PayingClientNumber > 0, Quotation
// true), the one with the lowest number, the first met on a tie.
std::optional<Record> pickQuotationPayer(const engine::RuleContext& context, std::string_view siteId);
// The analytic of a quotation line of that type (the line rules and the header's refresh).
std::optional<std::string> resolveLineAnalyticId(const engine::RuleContext& context, const Record& quotation,
                                                 std::string_view lineType);
// The site-client's client is blocked for input; a record missing from its store is not.
bool isSiteClientBlocked(const engine::RuleContext& context, std::string_view siteClientId);

// ---- Line pricing. `parameters` may be null: no parameter is set.

// The labour sale price built into the line's sale price: computeLabourSalePrice in the
// brandMargin mode when estimatedTimeOnQuote is on, else 0.
double computeLabourCost(const Record& line, params::ParameterSet* parameters);
// Labour time × hourly cost, without any labour margin.
double totalMarginLabourCost(const Record& line);
// The line's real margin on its net price, one decimal (on the net price in markup mode, on
// cost + labour in margin mode); none when a price or the base is 0.
std::optional<double> computeTotalMarginRate(const Record& line, double salePrice, double costPrice,
                                             params::ParameterSet* parameters);
// (net − labour − cost) × quantity, 0 when a price is 0 (shown as "Montant marge").
double computeTotalMarginAmount(const Record& line, double salePrice, double costPrice);
// The updates of one entered field; an empty object when the entry cannot be converted.
Record applyQuotationLinePriceChain(const Record& line, std::string_view changedField,
                                    params::ParameterSet* parameters);
// Prices kept, rates, net price, amount and total margin re-derived.
Record reconcileQuotationLineRates(const Record& line, params::ParameterSet* parameters);

// ---- Totals.

struct QuotationTotalsInput {
  const Record* quotation = nullptr;
  engine::TransactionContext* transaction = nullptr;
  // The line written by the rule that runs the engine, as that rule sees it (a new line
  // before its creation updates reach the store); may be null.
  const Record* triggeringLine = nullptr;
};
// Recomputes composites (deepest first), members' discounts, margin rates, the header totals,
// AmountToInvoice, the VAT breakdown and the subtotal lines, then writes the header once and
// the changed lines in one batch without rules.
void recalcQuotationTotals(const engine::RuleContext& context, const QuotationTotalsInput& input);

// ---- Deposit.

// The Amount of the quotation's Bonus rows, summed once.
double totalBonusForQuotation(const engine::RuleContext& context, std::string_view quotationId);

// ---- Screens.

// The article is a composite, the line's article and the line has no parent.
bool canAddOuvrageComponents(const Record& line, const Record& article);

inline constexpr std::string_view QUOTATION_RECALC_COMMAND = "quotation-recalc-totals-recursive";

}  // namespace vorlane::rules
