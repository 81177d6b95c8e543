/*
 * Pins money rounding, and the sums, rates and discounts built on it, to exact double results.
 * Rounding to a currency's decimals depends on the digit table checked at the end and on a tie
 * rule that goes towards positive infinity. Missing inputs have their own expected results: some
 * count as zero, others leave no result.
 */
#include "vorlane/calc/money.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vorlane::calc {
namespace {

// The tie is judged after scaling in double: 1.005 * 100 is 100.49999999999999 and gives 1, while
// 2.675 * 100 is exactly 267.5 and gives 2.68.
TEST(Money, RoundsTiesTowardsPositiveInfinityOnTheDoubleProduct) {
  struct Case {
    double x;
    const char* currency;
    double expected;
  };
  const Case cases[] = {
      {1.005, "EUR", 1},       {1.015, "EUR", 1.01},    {2.675, "EUR", 2.68},  {0.125, "EUR", 0.13},
      {-0.125, "EUR", -0.12},  {0.025, "EUR", 0.03},    {-0.025, "EUR", -0.02}, {-0.005, "EUR", 0},
      {1.2345, "JPY", 1},      {1.5, "JPY", 2},         {-1.5, "JPY", -1},     {1.2345, "XYZ", 1.23},
      {1.0005, "BHD", 1.001},  {1234567.891, "EUR", 1234567.89},
  };
  for (const Case& c : cases) EXPECT_EQ(roundMoney(c.x, c.currency), c.expected) << c.x << " " << c.currency;
  EXPECT_EQ(round2(std::nullopt), 0);
  EXPECT_EQ(roundToDecimal(std::nullopt, 4), 0);
}

TEST(Money, MathRoundIsNotFloorOfHalfMore) {
  EXPECT_EQ(jsRound(0.49999999999999994), 0);  // floor(x + 0.5) gives 1
  EXPECT_EQ(jsRound(-0.49999999999999994), 0);
  // Negative zero compares equal to 0, so the sign has to be tested by itself.
  EXPECT_TRUE(std::signbit(jsRound(-0.5)));
  EXPECT_TRUE(std::signbit(jsRound(-0.2)));
  EXPECT_EQ(jsRound(-0.5000000000000001), -1);
  EXPECT_EQ(jsRound(2.5), 3);
  EXPECT_EQ(jsRound(-2.5), -2);
  EXPECT_EQ(jsRound(4503599627370495.5), 4503599627370496);
  EXPECT_EQ(jsRound(-4503599627370495.5), -4503599627370495);
  // At this size the spacing of doubles is 1, so adding 0.5 would round up to 9007199254740992.
  EXPECT_EQ(jsRound(9007199254740991), 9007199254740991);
  // NaN is unequal to itself, so EXPECT_EQ could not pass here.
  EXPECT_TRUE(std::isnan(jsRound(std::nan(""))));
  EXPECT_EQ(jsRound(-std::numeric_limits<double>::infinity()), -std::numeric_limits<double>::infinity());
}

TEST(Money, SumsRoundOnceAtTheEnd) {
  EXPECT_EQ(sumMoney({33.6, 16.8}), 50.4);
  EXPECT_EQ(sumMoney({std::nullopt, 10.005, 0.005}), 10.01);
  EXPECT_EQ(sumMoney({}), 0);
  // Rounding each term first would give 0.
  EXPECT_EQ(sumMoney({0.004, 0.004, 0.004}), 0.01);
}

TEST(Money, RatesAndTheirMissingInputs) {
  EXPECT_EQ(applyVat(100, 20), 120);
  EXPECT_EQ(applyVat(std::nullopt, 20), 0);
  EXPECT_EQ(applyVat(100, std::nullopt), 100);
  EXPECT_EQ(applyRateMarkup(12.34, 35), 16.66);
  EXPECT_EQ(applyDiscount(80, 12.5), 70);
  EXPECT_EQ(multiplyQuantity(3.35, 3), 10.05);
  EXPECT_EQ(multiplyQuantity(std::nullopt, 3), 0);
  // An empty optional never equals a number, so this also proves that a result exists.
  EXPECT_EQ(removeRateMarkup(120, 20), 100);
  // A rate of -100 makes the divisor 1 + rate / 100 zero, so there is no price to return.
  EXPECT_FALSE(removeRateMarkup(120, -100).has_value());
  EXPECT_EQ(backCalcRate(120, 100), 20);
  EXPECT_FALSE(backCalcRate(120, 0).has_value());
  EXPECT_FALSE(backCalcRate(120, std::nullopt).has_value());
  // The missing amount counts as 0: (0 / 50 - 1) * 100 = -100. A missing base, by contrast, gives
  // no rate.
  EXPECT_EQ(backCalcRate(std::nullopt, 50), -100);
}

TEST(Money, CurrencyDigitsFromTheLocaleData) {
  EXPECT_EQ(getCurrencyFractionDigits(), 2);
  EXPECT_EQ(getCurrencyFractionDigits("EUR"), 2);
  EXPECT_EQ(getCurrencyFractionDigits("JPY"), 0);
  EXPECT_EQ(getCurrencyFractionDigits("krw"), 0);
  EXPECT_EQ(getCurrencyFractionDigits("KWD"), 3);
  EXPECT_EQ(getCurrencyFractionDigits("UYW"), 4);
  EXPECT_EQ(getCurrencyFractionDigits("ZZZ"), 2);
  EXPECT_EQ(getCurrencyFractionDigits(""), 2);
  EXPECT_EQ(getCurrencyFractionDigits("JP1"), 2);
  // The ends of the table, and codes around them.
  EXPECT_EQ(getCurrencyFractionDigits("ADP"), 0);
  EXPECT_EQ(getCurrencyFractionDigits("zwd"), 0);
  EXPECT_EQ(getCurrencyFractionDigits("AAA"), 2);
  EXPECT_EQ(getCurrencyFractionDigits("ZWE"), 2);
  // A byte above 127 is negative where char is signed; such a code must still end in the default
  // of 2.
  EXPECT_EQ(getCurrencyFractionDigits("J\xC3Y"), 2);
}

}  // namespace
}  // namespace vorlane::calc
