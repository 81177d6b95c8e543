/*
 * Checks how an edit to one price or rate travels through a chain from purchase to cost, sale, net
 * price and amount. A field map tells the same code which names a kind of record uses, and
 * applyPriceChain returns just the fields to write, not the whole record. An edited price can also
 * re-derive the rate that leads to it, as a new cost does with the overhead. Further tests rebuild
 * rates from fixed prices, list the mapped price fields and check the rate formulas alone.
 */
#include "vorlane/calc/price_chain.hpp"

#include <gtest/gtest.h>

#include <string>

namespace price_chain_test {
namespace {

using vorlane::Record;
using vorlane::toJsonText;
using namespace vorlane::calc;

Record json(const char* text) { return Record::parse(text); }

struct ChainCase {
  const char* name;
  // Held by reference, so the map has to outlive the stored case.
  const PriceChainFieldMap& fields;
  const char* record;
  // The field taken as just edited. A name that plays no part in the map's chain, such as Label
  // for articles or PurchasePrice for the composite line, yields an empty result.
  const char* changed;
  const char* expected;  // the fields written, as JSON
  // Labour is added after the margin and left out of the rates: cost 100 at 20 percent is 120,
  // plus 30 gives a sale price of 150, and the markup is 20 / 120 = 16.67.
  double labourCost = 0;
  // The record before the edit, from which a map without a margin field can recover the margin.
  // With cost 100 and sale 150 before, the implied margin is 50 percent, so a new cost of 110
  // gives 165. When it is absent, or its cost is null, the edited record supplies both prices and
  // the sale price stays at 150.
  const char* previous = nullptr;
};

class PriceChainTable : public ::testing::TestWithParam<ChainCase> {};

TEST_P(PriceChainTable, WritesTheDownstreamFields) {
  const ChainCase& c = GetParam();
  PriceChainOptions options;
  options.labourCost = c.labourCost;
  // Declared outside the if because options keeps its address until applyPriceChain has run.
  Record previous;
  if (c.previous) {
    previous = json(c.previous);
    options.previous = &previous;
  }
  // Comparing JSON text also fixes the order of the written fields and the number format: 110 must
  // not appear as 110.0.
  EXPECT_EQ(toJsonText(applyPriceChain(json(c.record), c.changed, c.fields, options)), c.expected);
}

// A consistent article: 100 plus 10 percent is 110, plus 50 percent is 165. Editing its margin
// still returns the sale price of 165, so a recomputed field is reported even when its value has
// not changed.
const char* kArticle = R"({"PublicPrice":0,"SupplierDiscount":0,"PurchaseUnitPrice":100,"OverheadCost":10,"CostPrice":110,"MarginRate":50,"SaleUnitPrice":165})";

// With public price 200, a purchase price of 150 sets the supplier discount to 25. A cost of 121
// over a purchase of 100 sets the overhead to 21, then the sale to 121 * 1.5 = 181.5. Markup is
// measured on the sale price: 20 percent on cost 100 gives 100 / (1 - 0.2) = 125, hence margin 25
// and, for two pieces, 250. A markup of 100 would divide by zero, so nothing is written. Zero
// cost, purchase or sale prices likewise give a rate of 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, PriceChainTable,
    ::testing::Values(
        ChainCase{"articleFromPurchase", articlePriceChainFields(),
                  R"({"PurchaseUnitPrice":100,"OverheadCost":10,"MarginRate":50})", "PurchaseUnitPrice",
                  R"({"SupplierDiscount":0,"CostPrice":110,"SaleUnitPrice":165})"},
        ChainCase{"newPurchaseKeepsMargin", articlePriceChainFields(),
                  R"({"PublicPrice":0,"PurchaseUnitPrice":120,"OverheadCost":10,"CostPrice":110,"MarginRate":50,"SaleUnitPrice":165})",
                  "PurchaseUnitPrice", R"({"SupplierDiscount":0,"CostPrice":132,"SaleUnitPrice":198})"},
        ChainCase{"purchaseSetsSupplierDiscount", articlePriceChainFields(),
                  R"({"PublicPrice":200,"PurchaseUnitPrice":150,"OverheadCost":0,"MarginRate":0})", "PurchaseUnitPrice",
                  R"({"SupplierDiscount":25,"CostPrice":150,"SaleUnitPrice":150})"},
        ChainCase{"publicPriceGivesPurchase", articlePriceChainFields(),
                  R"({"PublicPrice":200,"SupplierDiscount":50,"OverheadCost":10,"MarginRate":50})", "SupplierDiscount",
                  R"({"PurchaseUnitPrice":100,"CostPrice":110,"SaleUnitPrice":165})"},
        ChainCase{"costRederivesOverhead", articlePriceChainFields(),
                  R"({"PurchaseUnitPrice":100,"OverheadCost":10,"CostPrice":121,"MarginRate":50,"SaleUnitPrice":165})",
                  "CostPrice", R"({"OverheadCost":21,"SaleUnitPrice":181.5})"},
        ChainCase{"costWithoutPurchaseZeroesOverhead", articlePriceChainFields(),
                  R"({"PurchaseUnitPrice":0,"OverheadCost":10,"CostPrice":80,"MarginRate":50})", "CostPrice",
                  R"({"OverheadCost":0,"SaleUnitPrice":120})"},
        ChainCase{"saleRederivesMarginOnly", articlePriceChainFields(),
                  R"({"PurchaseUnitPrice":100,"OverheadCost":10,"CostPrice":110,"MarginRate":50,"SaleUnitPrice":200})",
                  "SaleUnitPrice", R"({"MarginRate":81.82})"},
        ChainCase{"saleWithoutCostGivesMarginZero", articlePriceChainFields(), R"({"CostPrice":0,"SaleUnitPrice":50})",
                  "SaleUnitPrice", R"({"MarginRate":0})"},
        ChainCase{"marginPushesSale", articlePriceChainFields(), kArticle, "MarginRate", R"({"SaleUnitPrice":165})"},
        ChainCase{"overheadPushesCost", articlePriceChainFields(),
                  R"({"PurchaseUnitPrice":100,"OverheadCost":20,"MarginRate":50})", "OverheadCost",
                  R"({"CostPrice":120,"SaleUnitPrice":180})"},
        ChainCase{"fieldOutsideTheChain", articlePriceChainFields(), kArticle, "Label", "{}"},
        ChainCase{"markupOfHundredChangesNothing", quotationLinePriceChainFields(),
                  R"({"CostPrice":100,"MarkUpRate":100,"MarginRate":10,"SalePrice":110})", "MarkUpRate", "{}"},
        ChainCase{"markupGivesMarginAndSale", quotationLinePriceChainFields(),
                  R"({"CostPrice":100,"MarkUpRate":20,"Discount":0,"Quantity":2})", "MarkUpRate",
                  R"({"MarginRate":25,"SalePrice":125,"NetPrice":125,"Amount":250})"},
        ChainCase{"labourCostInSale", quotationLinePriceChainFields(),
                  R"({"CostPrice":100,"MarginRate":20,"Discount":0,"Quantity":1})", "LabourTime",
                  R"({"SalePrice":150,"MarkUpRate":16.67,"NetPrice":150,"Amount":150})", 30},
        ChainCase{"documentLineCostAtImpliedMargin", documentLinePriceChainFields(),
                  R"({"CostPrice":110,"UnitSalePrice":150,"Discount":0,"Quantity":1})", "CostPrice",
                  R"({"UnitSalePrice":165,"UnitNetPrice":165,"TotalAmount":165})", 0,
                  R"({"CostPrice":100,"UnitSalePrice":150})"},
        ChainCase{"documentLineCostWithoutPrevious", documentLinePriceChainFields(),
                  R"({"CostPrice":110,"UnitSalePrice":150,"Discount":0,"Quantity":1})", "CostPrice",
                  R"({"UnitSalePrice":150,"UnitNetPrice":150,"TotalAmount":150})"},
        ChainCase{"previousWithMissingCostFallsBackToRecord", documentLinePriceChainFields(),
                  R"({"CostPrice":110,"UnitSalePrice":150,"Discount":0,"Quantity":1})", "CostPrice",
                  R"({"UnitSalePrice":150,"UnitNetPrice":150,"TotalAmount":150})", 0, R"({"CostPrice":null})"},
        ChainCase{"componentQuantity", componentPriceChainFields(), R"({"SalePrice":12.5,"Quantity":3})", "Quantity",
                  R"({"SaleAmount":37.5})"},
        ChainCase{"netPriceGivesDiscount", quotationLinePriceChainFields(),
                  R"({"SalePrice":100,"NetPrice":90,"Quantity":4})", "NetPrice", R"({"Discount":10,"Amount":360})"},
        ChainCase{"netPriceOnZeroSale", quotationLinePriceChainFields(), R"({"SalePrice":0,"NetPrice":90,"Quantity":1})",
                  "NetPrice", R"({"Discount":0,"Amount":90})"},
        ChainCase{"discountPushesNet", documentLinePriceChainFields(),
                  R"({"UnitSalePrice":80,"Discount":12.5,"Quantity":3})", "Discount",
                  R"({"UnitNetPrice":70,"TotalAmount":210})"},
        ChainCase{"compositeLineIgnoresPurchase", quotationCompositeLinePriceChainFields(),
                  R"({"PurchasePrice":50,"CostPrice":100,"SalePrice":150})", "PurchasePrice", "{}"}),
    [](const auto& info) { return std::string(info.param.name); });

// Here the prices are the fixed side. Labour comes off first, 180 - 15 = 165, so the margin over
// cost 110 is 50 and the markup is 55 / 165 = 33.33. The net price is 180 less 10 percent, 162,
// and two pieces make 324.
TEST(ReconcilePriceChainRates, KeepsPricesAndRederivesRates) {
  const Record line = json(R"({"PurchasePrice":100,"OverheadCost":0,"CostPrice":110,"SalePrice":180,"Discount":10,"Quantity":2})");
  PriceChainOptions options;
  options.labourCost = 15;
  EXPECT_EQ(toJsonText(reconcilePriceChainRates(line, quotationLinePriceChainFields(), options)),
            R"({"OverheadCost":10,"MarginRate":50,"MarkUpRate":33.33,"NetPrice":162,"Amount":324})");
  // Without a net price role the amount is taken from the sale price.
  EXPECT_EQ(toJsonText(reconcilePriceChainRates(json(R"({"SalePrice":12.5,"CostPrice":10,"Quantity":3})"),
                                                componentPriceChainFields())),
            R"({"OverheadCost":0,"MarginRate":25,"SaleAmount":37.5})");
}

// Rates are left out, and so are the net price and the total, although the document line map
// writes both of them.
TEST(PriceChainPriceFields, ListsMappedPricesInChainOrder) {
  EXPECT_EQ(priceChainPriceFields(articlePriceChainFields()),
            (std::vector<std::string>{"PublicPrice", "PurchaseUnitPrice", "CostPrice", "SaleUnitPrice"}));
  EXPECT_EQ(priceChainPriceFields(documentLinePriceChainFields()),
            (std::vector<std::string>{"CostPrice", "UnitSalePrice"}));
}

TEST(RateHelpers, RoundAndGuardZeroBases) {
  // Margin is measured on cost: (200 - 110) / 110 = 81.82 percent.
  EXPECT_EQ(marginRateFromPrices(200, 110), 81.82);
  EXPECT_EQ(marginRateFromPrices(200, 0), 0);
  EXPECT_EQ(overheadRateFromPrices(121, 100), 21);
  EXPECT_EQ(overheadRateFromPrices(121, 0), 0);
  // Markup divides the same kind of difference by the sale price, (150 - 100) / 150, so its zero
  // guard is on the first argument.
  EXPECT_EQ(markupRateFromPrices(150, 100), 33.33);
  EXPECT_EQ(markupRateFromPrices(0, 100), 0);
  EXPECT_EQ(saleFromMargin(100, 20, 30), 150);
  EXPECT_EQ(saleFromMargin(1.005, 0), 1);  // rounded as money, the product formed in double
  // The optional currency sets the decimals; the yen has none.
  EXPECT_EQ(saleFromMargin(1.2345, 0, 0, "JPY"), 1);
}

}  // namespace
}  // namespace price_chain_test
