// How amounts are rounded and rates applied, so that every rule produces the same cents as
// the page. Amounts, rates and quantities are doubles; a rate of 20 means 20 %. A missing
// input (std::nullopt: the page's null or undefined) counts as 0 unless said otherwise.
// The arithmetic is the page's, operation for operation, so results agree to the bit.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "vorlane/model/value.hpp"

namespace vorlane::calc {

using Amount = std::optional<double>;

// JavaScript's Math.round: nearest integer, ties towards positive infinity (2.5 → 3,
// -2.5 → -2, 0.49999999999999994 → 0). Not floor(x + 0.5), whose sum rounds up wrongly.
double jsRound(double x);

// Fraction digits of a currency in the "fr-FR" locale (EUR 2, JPY 0, KWD 3); 2 for a code
// the locale data do not know. Codes are matched without regard to case, as the page does.
int getCurrencyFractionDigits(std::string_view currency = "EUR", std::string_view locale = "fr-FR");

// x × 10^n rounded with jsRound, divided by 10^n.
double roundToDecimal(Amount x, int decimals);
double round2(Amount x);
double roundMoney(Amount x, std::string_view currency = "EUR");
// Non-missing values summed in list order without rounding, then rounded once.
double sumMoney(const std::vector<Amount>& values, std::string_view currency = "EUR");
double applyVat(Amount x, Amount rate, std::string_view currency = "EUR");
double applyRateMarkup(Amount x, Amount rate, std::string_view currency = "EUR");
double applyDiscount(Amount x, Amount rate, std::string_view currency = "EUR");
// Nothing when 1 + rate / 100 is 0.
std::optional<double> removeRateMarkup(Amount x, Amount rate, std::string_view currency = "EUR");
double multiplyQuantity(Amount price, Amount quantity, std::string_view currency = "EUR");
// The rate that takes base to price, in percent, rounded to 2 decimals; nothing when base
// is 0 or missing.
std::optional<double> backCalcRate(Amount price, Amount base);

// A record member or standalone value as an amount: its number, nothing otherwise.
inline Amount amountOf(const Value& v) { return numberOf(v); }

}  // namespace vorlane::calc
