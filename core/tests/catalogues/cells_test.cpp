// The figures of the article, stock and quotation cells.
#include <gtest/gtest.h>

#include "vorlane/catalogues/cells.hpp"

namespace {

using namespace vorlane::catalogues;
using vorlane::Value;

Value row(const char* json) { return Value::parse(json); }

// Low is strictly below the minimum, and Warning runs from the minimum up to 1.2 times it. With a
// minimum of 10, 9 is Low, 10 and 12 are Warning, and 13 is Ok. Missing quantities count as 0,
// numeric text is read as a number, and a null maximum sets no limit.
TEST(StockLevel, FollowsAvailableAgainstMinimumAndMaximum) {
  const struct {
    const char* row;
    StockLevel level;
  } cases[] = {
      {R"({"Available":10,"MinimumQuantity":10})", StockLevel::Warning},  // 10 <= 12
      {R"({"Available":9,"MinimumQuantity":10})", StockLevel::Low},
      {R"({"Available":5,"MaximumStock":0})", StockLevel::High},  // 0 is a maximum
      {R"({"Available":5,"MaximumStock":null})", StockLevel::Ok},
      {R"({"Available":13,"MinimumQuantity":10,"MaximumStock":20})", StockLevel::Ok},
      {R"({"Available":12,"MinimumQuantity":10})", StockLevel::Warning},
      {R"({"Available":25,"MinimumQuantity":10,"MaximumStock":20})", StockLevel::High},
      {R"({})", StockLevel::Warning},  // 0 <= 0
      {R"({"Available":"3","MinimumQuantity":"4"})", StockLevel::Low},
  };
  for (const auto& c : cases) EXPECT_EQ(stockLevelOf(row(c.row)), c.level) << c.row;
}

// The tones depend on the stock level but also on whether the figure itself is present: a null
// minimum and a reservation of 0 get no tone.
TEST(StockCells, GiveTheTonesAndTooltipOfTheQuantities) {
  const Value warning = row(R"({"Available":10,"MinimumQuantity":10,"Reserved":6})");
  EXPECT_EQ(minimumQuantityTone(warning), QuantityTone::Warning);
  EXPECT_EQ(minimumQuantityTone(row(R"({"Available":9,"MinimumQuantity":10})")), QuantityTone::Error);
  EXPECT_EQ(minimumQuantityTone(row(R"({"Available":20,"MinimumQuantity":10})")), QuantityTone::Muted);
  EXPECT_EQ(minimumQuantityTone(row(R"({"Available":20,"MinimumQuantity":null})")), QuantityTone::None);
  const Value overMaximum = row(R"({"Available":5,"MaximumStock":0})");
  EXPECT_EQ(maximumStockTone(overMaximum), QuantityTone::None);  // shows "-" though the level is high
  // A maximum of 0 raises the level yet is left out of the tooltip, as is the missing minimum.
  EXPECT_EQ(availableStockCell(overMaximum).tooltip, "Disponible: 5");
  EXPECT_EQ(maximumStockTone(row(R"({"Available":25,"MaximumStock":20})")), QuantityTone::Info);
  EXPECT_EQ(maximumStockTone(row(R"({"Available":15,"MaximumStock":20})")), QuantityTone::Muted);
  // Reserving 6 with 4 available is a warning, while 10 available covers the 6.
  EXPECT_EQ(reservedStockTone(row(R"({"Available":4,"Reserved":6})")), QuantityTone::Warning);
  EXPECT_EQ(reservedStockTone(row(R"({"Available":10,"Reserved":6})")), QuantityTone::Secondary);
  EXPECT_EQ(reservedStockTone(row(R"({"Available":10,"Reserved":0})")), QuantityTone::None);
  EXPECT_EQ(availableStockCell(row(R"({"Available":12.5,"MinimumQuantity":10,"MaximumStock":40})")).tooltip,
            "Disponible: 12.5 | Min: 10 | Max: 40");
}

TEST(SaleMargin, RatesTheMarginOnTheCost) {
  // The rate is the margin over the cost, 30 / 100, and not over the sale price, which would give
  // about 23.1.
  const SaleMargin m = saleMarginOf(row(R"({"SaleUnitPrice":130,"CostPrice":100})"));
  EXPECT_DOUBLE_EQ(m.margin, 30);
  EXPECT_DOUBLE_EQ(m.rate, 30);
  EXPECT_TRUE(m.showBadge);
  EXPECT_EQ(m.tone, MarginTone::Success);
  EXPECT_EQ(toFixedText(m.rate, 1), "30.0");
  // No cost and no purchase price: no badge.
  const SaleMargin none = saleMarginOf(row(R"({"SaleUnitPrice":130,"CostPrice":0,"PurchaseUnitPrice":null})"));
  EXPECT_FALSE(none.showBadge);
  EXPECT_DOUBLE_EQ(none.rate, 0);
  // The purchase price stands in for an empty cost.
  const SaleMargin purchase = saleMarginOf(row(R"({"SaleUnitPrice":115,"PurchaseUnitPrice":100})"));
  EXPECT_DOUBLE_EQ(purchase.cost, 100);
  // A rate of 15 gives Warning, between the Success of 30 above and the Orange of 5 below.
  EXPECT_EQ(purchase.tone, MarginTone::Warning);
  EXPECT_EQ(saleMarginOf(row(R"({"SaleUnitPrice":105,"CostPrice":100})")).tone, MarginTone::Orange);
  // Sold at 0 with a cost: rate 0, in the error colour.
  const SaleMargin free = saleMarginOf(row(R"({"SaleUnitPrice":0,"CostPrice":100})"));
  EXPECT_TRUE(free.showBadge);
  EXPECT_DOUBLE_EQ(free.margin, 0);
  EXPECT_EQ(free.tone, MarginTone::Error);
  EXPECT_EQ(saleMarginOf(row(R"({"SaleUnitPrice":80,"CostPrice":100})")).tone, MarginTone::Error);
}

TEST(PurchaseDiscount, ShowsTheDiscountOnThePublicPriceOnlyBelowIt) {
  // (100 - 80) / 100 gives 20 percent. With an equal or higher price, or without a public price,
  // the optional stays empty instead of holding 0 or a negative discount.
  const PurchaseDiscount d = purchaseDiscountOf(Value(80), row(R"({"PublicPrice":100})"));
  ASSERT_TRUE(d.discount.has_value());
  EXPECT_DOUBLE_EQ(*d.discount, 20);
  EXPECT_FALSE(purchaseDiscountOf(Value(100), row(R"({"PublicPrice":100})")).discount.has_value());
  EXPECT_FALSE(purchaseDiscountOf(Value(120), row(R"({"PublicPrice":100})")).discount.has_value());
  EXPECT_FALSE(purchaseDiscountOf(Value(80), row(R"({"PublicPrice":null})")).discount.has_value());
}

TEST(ArticleMarginAndMark, ComeFromTheSalePriceAndTheCost) {
  // The mark divides by the sale price, unlike the rate of saleMarginOf, which divides by the
  // cost.
  const MarginAndMark m = articleMarginAndMark(row(R"({"SaleUnitPrice":100,"CostPrice":60})"));
  EXPECT_DOUBLE_EQ(m.margin, 40);
  EXPECT_DOUBLE_EQ(m.mark, 40);
  // A null sale price counts as 0, so the margin is 0 - 60, and the mark is set to 0 since there
  // is no price to divide by.
  const MarginAndMark empty = articleMarginAndMark(row(R"({"SaleUnitPrice":null,"CostPrice":60})"));
  EXPECT_DOUBLE_EQ(empty.margin, -60);
  EXPECT_DOUBLE_EQ(empty.mark, 0);
  // 2 / 3 gives 66.67 after rounding to two decimals, with the purchase price used as the cost.
  EXPECT_DOUBLE_EQ(articleMarginAndMark(row(R"({"SaleUnitPrice":3,"PurchaseUnitPrice":1})")).mark, 66.67);
}

TEST(QuotationCells, DepositShowsWhatIsStillExpected) {
  EXPECT_TRUE(quotationDepositCell(Value(nullptr), row(R"({"RequestedDeposit":null})")).none);
  // The first argument is the deposit received and the row holds the one requested. 200 is short
  // of 500, so the expected amount is shown; at 500 it disappears.
  const DepositCell partly = quotationDepositCell(Value(200), row(R"({"RequestedDeposit":500,"DepositPercentage":30})"));
  EXPECT_FALSE(partly.none);
  EXPECT_EQ(partly.expected, "Attendu: 500€");
  EXPECT_EQ(partly.percentage, "(30%)");
  const DepositCell reached = quotationDepositCell(Value(500), row(R"({"RequestedDeposit":500})"));
  EXPECT_FALSE(reached.expected.has_value());
  EXPECT_FALSE(reached.percentage.has_value());
  // The expected amount is rounded to whole euros, with the half going up.
  EXPECT_EQ(quotationDepositCell(Value(0), row(R"({"RequestedDeposit":412.5})")).expected, "Attendu: 413€");
}

TEST(QuotationCells, DiscountShowsTheRateAndTheAmount) {
  // The rate keeps one decimal and the amount two, with a minus sign in front. Either part may be
  // missing, and the cell is empty when neither has a value other than 0.
  const DiscountCell both = quotationDiscountCell(Value(5), row(R"({"DiscountAmount":12.5})"));
  EXPECT_FALSE(both.none);
  EXPECT_EQ(both.rate, "5.0%");
  EXPECT_EQ(both.amount, "-12.50€");
  EXPECT_TRUE(quotationDiscountCell(Value(0), row(R"({"DiscountAmount":null})")).none);
  const DiscountCell amountOnly = quotationDiscountCell(Value(nullptr), row(R"({"DiscountAmount":7})"));
  EXPECT_FALSE(amountOnly.rate.has_value());
  EXPECT_EQ(amountOnly.amount, "-7.00€");
}

// Exact halves go away from zero, where printf would commonly give 2 for 2.5 and 0.12 for 0.125.
// 1.005 gives 1.00 because the nearest double lies just below it. A small negative number keeps
// its sign, and from 1e21 on the exponent form is used, as in JavaScript.
TEST(ToFixed, RoundsAsThePageDoes) {
  const struct {
    double x;
    int digits;
    const char* text;
  } cases[] = {
      {2.5, 0, "3"},      {1.005, 2, "1.00"}, {0.125, 2, "0.13"}, {-0.0001, 2, "-0.00"}, {12.5, 2, "12.50"},
      {999.96, 1, "1000.0"}, {0, 1, "0.0"},   {-2.5, 0, "-3"},    {1e21, 2, "1e+21"},
  };
  for (const auto& c : cases) EXPECT_EQ(toFixedText(c.x, c.digits), c.text) << c.x;
}

}  // namespace
