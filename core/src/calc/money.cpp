// Rounding and rate helpers. Each formula keeps the page's order of operations (x × (1 +
// rate / 100), not x + x × rate / 100), since a different order changes the last bit and
// with it, at a tie, the cent.
#include "vorlane/calc/money.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string_view>

namespace vorlane::calc {
namespace {

double orZero(Amount x) { return x.value_or(0.0); }

// Currencies whose digits differ from 2 in the locale data the page formats with (CLDR,
// "fr-FR"), withdrawn codes included since the data still know them. In code order.
struct CurrencyDigits {
  std::string_view code;
  int digits;
};
constexpr CurrencyDigits kCurrencyDigits[] = {
    {"ADP", 0}, {"AFN", 0}, {"ALL", 0}, {"BHD", 3}, {"BIF", 0}, {"BYR", 0}, {"CLF", 4}, {"CLP", 0},
    {"COP", 0}, {"DJF", 0}, {"ESP", 0}, {"GNF", 0}, {"HUF", 0}, {"IDR", 0}, {"IQD", 0}, {"IRR", 0},
    {"ISK", 0}, {"ITL", 0}, {"JOD", 3}, {"JPY", 0}, {"KMF", 0}, {"KPW", 0}, {"KRW", 0}, {"KWD", 3},
    {"LAK", 0}, {"LBP", 0}, {"LUF", 0}, {"LYD", 3}, {"MGA", 0}, {"MGF", 0}, {"MMK", 0}, {"MRO", 0},
    {"OMR", 3}, {"PKR", 0}, {"PYG", 0}, {"RWF", 0}, {"SLL", 0}, {"SOS", 0}, {"STD", 0}, {"SYP", 0},
    {"TMM", 0}, {"TND", 3}, {"TRL", 0}, {"UGX", 0}, {"UYI", 0}, {"UYW", 4}, {"VND", 0}, {"VUV", 0},
    {"XAF", 0}, {"XOF", 0}, {"XPF", 0}, {"YER", 0}, {"ZMK", 0}, {"ZWD", 0},
};

// 10^n for the digits money uses, exact; other n as pow gives them.
double powerOfTen(int n) {
  static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                       1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  if (n >= 0 && n <= 22) return kPowers[n];
  return std::pow(10.0, n);
}

}  // namespace

double jsRound(double x) {
  if (!std::isfinite(x) || x == 0) return x;
  if (x > 0 && x < 0.5) return 0.0;
  if (x < 0 && x >= -0.5) return -0.0;
  // For |x| ≥ 0.5, x − floor(x) is exact (the operands are within a factor of two), so
  // the tie test sees the true fraction.
  const double floor = std::floor(x);
  const double rounded = x - floor >= 0.5 ? floor + 1 : floor;
  return rounded == 0 && x < 0 ? -0.0 : rounded;
}

int getCurrencyFractionDigits(std::string_view currency, std::string_view /*locale*/) {
  // Digits depend on the currency alone in the locale data; the locale is kept in the
  // signature because the page's helper takes it.
  // Every amount rounded goes through here, most of them in euros, which the table does not
  // hold: the sorted table is searched by halves rather than compared code by code.
  if (currency.size() != 3) return 2;
  // Euros, nearly every amount, without the search.
  if (currency[0] == 'E' && currency[1] == 'U' && currency[2] == 'R') return 2;
  char code[3];
  for (std::size_t i = 0; i < 3; ++i) {
    const unsigned char c = static_cast<unsigned char>(currency[i]);
    const unsigned char upper = c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 'a' + 'A') : c;
    if (upper < 'A' || upper > 'Z') return 2;
    code[i] = static_cast<char>(upper);
  }
  const std::string_view key(code, 3);
  const auto* end = std::end(kCurrencyDigits);
  const auto* found = std::lower_bound(std::begin(kCurrencyDigits), end, key,
                                       [](const CurrencyDigits& entry, std::string_view k) { return entry.code < k; });
  return found != end && found->code == key ? found->digits : 2;
}

double roundToDecimal(Amount x, int decimals) {
  if (!x) return 0;
  const double factor = powerOfTen(decimals);
  return jsRound(*x * factor) / factor;
}

double round2(Amount x) { return roundToDecimal(x, 2); }

double roundMoney(Amount x, std::string_view currency) {
  return roundToDecimal(x, getCurrencyFractionDigits(currency));
}

double sumMoney(const std::vector<Amount>& values, std::string_view currency) {
  double sum = 0;
  for (const Amount& v : values)
    if (v) sum += *v;
  return roundMoney(sum, currency);
}

double applyVat(Amount x, Amount rate, std::string_view currency) {
  return roundMoney(orZero(x) * (1 + orZero(rate) / 100), currency);
}

double applyRateMarkup(Amount x, Amount rate, std::string_view currency) {
  return roundMoney(orZero(x) * (1 + orZero(rate) / 100), currency);
}

double applyDiscount(Amount x, Amount rate, std::string_view currency) {
  return roundMoney(orZero(x) * (1 - orZero(rate) / 100), currency);
}

std::optional<double> removeRateMarkup(Amount x, Amount rate, std::string_view currency) {
  const double divisor = 1 + orZero(rate) / 100;
  if (divisor == 0) return std::nullopt;
  return roundMoney(orZero(x) / divisor, currency);
}

double multiplyQuantity(Amount price, Amount quantity, std::string_view currency) {
  return roundMoney(orZero(price) * orZero(quantity), currency);
}

std::optional<double> backCalcRate(Amount price, Amount base) {
  if (!base || *base == 0) return std::nullopt;
  return round2((orZero(price) - *base) / *base * 100);
}

}  // namespace vorlane::calc
