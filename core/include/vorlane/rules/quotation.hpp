// Quotation rules: the header's defaults and what follows its client, sale type, agency and
// payer; the line price chain with its labour part and total margin; the totals engine
// (composites from their members, VAT breakdown, subtotals); line defaults, article
// hydration and composite components; deposit, retention and invoicing progress.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// ---- Recomputation of the lines' prices ("recompute-quotation").

// The command's options; anything of the wrong kind takes the default.
struct RecomputeQuotationOptions {
  bool refreshPurchasePrice = false;  // purchase price from the article
  bool refreshCostPrice = false;      // cost price from the article
  bool atPurchasePrice = false;       // with refreshCostPrice: the article's purchase price
  int pvMode = 0;                     // sale-price mode 0 to 5
  std::optional<double> marginPiecesRate, marginLabourRate, overheadPiecesRate, overheadLabourRate;
  bool piecesOnly = false;        // article options only on "P" lines
  bool labourTravelOnly = false;  // article options only on "M" and "D" lines
  bool replaceVat = false;
  std::optional<std::string> vatSourceId, vatNewId;

  // A refresh, a sale-price mode or a VAT replacement is asked for (the filters alone are
  // not options).
  bool hasOption() const;
  // The article options apply to a line of that type.
  bool passesFilters(std::string_view lineType) const;
};
RecomputeQuotationOptions parseRecomputeQuotationOptions(const Value& params);

// ---- Screens.

// The article is a composite, the line's article and the line has no parent.
bool canAddOuvrageComponents(const Record& line, const Record& article);

// The commands that make a document from a quotation: an appointment and a duplicate need a
// saved quotation (an Id); an advance invoice also a customer order.
bool canCreateAppointmentFromQuotation(const Record& quotation);
bool canDuplicateQuotation(const Record& quotation);
bool canCreateAdvanceInvoiceFromQuotation(const Record& quotation);
// Lines can be copied into a quotation that has an Id.
bool canAddLinesFromQuotation(const Record& quotation);

// The advance invoice a quotation's lines may deduct: over the quotation's invoices, credit
// notes left out, the advance invoices' AdvanceInvoiceAmount less the other invoices'; above 0,
// the first advance invoice met is offered, for its amount excluding tax. Nothing otherwise.
struct QuotationDepositOffer {
  double amount = 0;
  Value invoiceNumber;
};
std::optional<QuotationDepositOffer> quotationDepositOffer(const std::vector<Value>& invoices,
                                                           std::string_view quotationId);

// Sets the flags a new quotation line starts with (all false) and its invoiced quantity and
// percentage (0), after the members the line already has: the saved line shows them in
// this order.
void appendQuotationLineFlags(Record& line);

// The values a new line of a document of that kind ("quotation") starts with, tied to the
// document; nothing for a kind that has no line table here. The caller's own fields override
// them, and a chosen article is set afterwards, as a change, so that its rules price the line.
std::optional<Record> newLineDefaults(std::string_view documentKind, std::string_view documentId);

inline constexpr std::string_view QUOTATION_RECALC_COMMAND = "quotation-recalc-totals-recursive";

}  // namespace vorlane::rules
