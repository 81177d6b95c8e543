// The price chain of every priced record (articles, components, quotation, invoice,
// delivery-note and appointment lines): public price, supplier discount, purchase price,
// overhead rate, cost price, margin and markup rates, sale price, discount, net price,
// quantity and amount. An entry re-derives the rate just upstream of the entered value and
// pushes the prices downstream at constant rates; reconciling keeps every price and
// re-derives the rates, the net price and the amount.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vorlane/model/value.hpp"

namespace vorlane::calc {

// The entity's field for each role of the chain; an unmapped role is neither read (it counts
// as 0) nor written.
struct PriceChainFieldMap {
  std::optional<std::string> publicPrice;       // PP
  std::optional<std::string> supplierDiscount;  // SD, %
  std::optional<std::string> purchasePrice;     // PA
  std::optional<std::string> overheadCost;      // FG, %
  std::optional<std::string> costPrice;         // PR
  std::optional<std::string> marginRate;        // % on cost
  std::optional<std::string> markUpRate;        // % on sale
  std::optional<std::string> salePrice;         // PV, gross
  std::optional<std::string> discount;          // customer discount, %
  std::optional<std::string> netPrice;
  std::optional<std::string> quantity;
  std::optional<std::string> amount;
  // Fields whose change recomputes PV from PR (the labour inputs of a quotation line).
  std::vector<std::string> labourFields;
};

struct PriceChainOptions {
  double labourCost = 0;  // labour sale amount included in PV
  std::string currencyCode = "EUR";
  // The record before the edit; only its PR and PV are read, to imply the margin of a
  // record that has no margin field.
  const Record* previous = nullptr;
};

// The maps of the price-chain rules.
const PriceChainFieldMap& articlePriceChainFields();        // UCL_ARTICLE_007_ArticlePriceChain
const PriceChainFieldMap& componentPriceChainFields();      // UCL_ARTICLE_002_ComposantPriceCalculation
const PriceChainFieldMap& quotationLinePriceChainFields();  // UCL_DEVIS_052_QuotationLinePriceChain
// A composite quotation line (type "O") takes its prices from its components: only PR, PV,
// discount, net, quantity and amount.
const PriceChainFieldMap& quotationCompositeLinePriceChainFields();
// Appointment, invoice and delivery-note lines: no margin field, the margin is implied by
// the prices.
const PriceChainFieldMap& documentLinePriceChainFields();
// One of the maps above by the name of its rule (both composite and plain quotation lines
// answer to the quotation rule's name with the suffix ":composite" for the former).
const PriceChainFieldMap* priceChainFieldMapByName(std::string_view ruleName);

// The fields to write after `changedField` was entered on `record` (only the fields the
// chain sets); an empty object for a field that is not a role of the chain.
Record applyPriceChain(const Record& record, std::string_view changedField, const PriceChainFieldMap& fields,
                       const PriceChainOptions& options = {});
// The rates, net price and amount implied by the record's prices; no price is written.
Record reconcilePriceChainRates(const Record& record, const PriceChainFieldMap& fields,
                                const PriceChainOptions& options = {});
// The mapped fields among PP, PA, PR and PV, in that order.
std::vector<std::string> priceChainPriceFields(const PriceChainFieldMap& fields);

// Rates between prices, rounded to 2 decimals; 0 where the base is 0.
double marginRateFromPrices(double sale, double cost);
double overheadRateFromPrices(double cost, double purchase);
double markupRateFromPrices(double sale, double cost);
double saleFromMargin(double cost, double margin, double labourCost = 0, std::string_view currency = "EUR");

}  // namespace vorlane::calc
