// The figures of the article, stock and quotation cells.
#include "vorlane/catalogues/cells.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "vorlane/calc/money.hpp"

namespace vorlane::catalogues {
namespace {

// The page's `Number(x) || 0` for record members: numbers as they are, numeric texts read,
// anything else (null, absent, NaN, other texts) 0.
double numberOr0(const Value& v) {
  // NaN becomes 0 here, but infinities pass through unchanged.
  if (std::optional<double> n = numberOf(v)) return std::isnan(*n) ? 0.0 : *n;
  if (v.is_boolean()) return v.get<bool>() ? 1.0 : 0.0;
  if (v.is_string()) {
    const std::string& s = v.get_ref<const std::string&>();
    // Surrounding blanks are cut first, because the check below demands that strtod consume the
    // whole text. " 12.5 " reads as 12.5, while "12 kg" stops at the space and gives 0.
    const std::size_t begin = s.find_first_not_of(" \t\n\r");
    if (begin == std::string::npos) return 0.0;
    const std::size_t end = s.find_last_not_of(" \t\n\r");
    const std::string trimmed = s.substr(begin, end - begin + 1);
    char* stop = nullptr;
    const double parsed = std::strtod(trimmed.c_str(), &stop);
    if (stop != trimmed.c_str() + trimmed.size() || std::isnan(parsed)) return 0.0;
    return parsed;
  }
  return 0.0;
}

bool isEmpty(const Value& v) { return isMissing(v) || (v.is_string() && v.get_ref<const std::string&>().empty()); }

double field(const Record& row, std::string_view name) { return numberOr0(member(row, name)); }

// The maximum stock, nothing when empty (0 is a maximum).
std::optional<double> maximumOf(const Record& row) {
  const Value& v = member(row, "MaximumStock");
  // Tested before the conversion, since numberOr0 would turn an empty value into 0, which is a
  // real limit.
  if (isEmpty(v)) return std::nullopt;
  return numberOr0(v);
}

// Adds one unit in the last place of a string of decimal digits; true when it overflowed.
bool incrementDigits(std::string& digits) {
  // Carries from the right: "1299" becomes "1300" and returns false, while "999" becomes "000" and
  // returns true, leaving the caller to put the leading 1 in front.
  for (std::size_t i = digits.size(); i-- > 0;) {
    if (digits[i] != '9') {
      ++digits[i];
      return false;
    }
    digits[i] = '0';
  }
  return true;
}

}  // namespace

std::string toFixedText(double x, int digits) {
  if (digits < 0) digits = 0;
  if (digits > 20) digits = 20;
  // This limit also keeps the expansion within the buffer: at most 21 whole digits, a point and
  // 1100 decimals, plus the terminator, stay under 1200.
  if (!std::isfinite(x) || std::fabs(x) >= 1e21) return numberToText(x);
  // The sign is taken before rounding, so -0.001 with 2 digits gives "-0.00", while negative zero
  // itself gets no sign.
  const bool negative = x < 0;
  // The exact binary value in decimal: every double below 1e21 has at most 1074 fraction
  // digits, so this expansion decides ties exactly.
  std::vector<char> buffer(1200);
  std::snprintf(buffer.data(), buffer.size(), "%.1100f", std::fabs(x));
  const std::string exact(buffer.data());
  const std::size_t dot = exact.find('.');
  std::string whole = exact.substr(0, dot);
  const std::string fraction = exact.substr(dot + 1);
  std::string kept = whole + fraction.substr(0, static_cast<std::size_t>(digits));
  // The larger of two equally near candidates, as toFixed picks it.
  if (fraction[static_cast<std::size_t>(digits)] >= '5' && incrementDigits(kept)) kept.insert(kept.begin(), '1');
  // Counted from the end because a carry may have lengthened the number: 9.99 with 1 digit keeps
  // "99", rounds to "100" and splits into "10" and "0".
  const std::size_t wholeLength = kept.size() - static_cast<std::size_t>(digits);
  std::string out = negative ? "-" : "";
  out += kept.substr(0, wholeLength);
  if (digits > 0) out += "." + kept.substr(wholeLength);
  return out;
}

std::string_view stockLevelName(StockLevel level) {
  switch (level) {
    case StockLevel::Low: return "low";
    case StockLevel::High: return "high";
    case StockLevel::Warning: return "warning";
    case StockLevel::Ok: return "ok";
  }
  return "ok";
}

// The order of the tests decides overlaps: Low wins over High, and High over Warning. With a
// minimum of 10 and no maximum, 9 is Low, 12 is still Warning (10 * 1.2) and 13 is Ok. With a
// minimum of 0, an available quantity of 0 is Warning.
StockLevel stockLevelOf(const Record& row) {
  const double available = field(row, "Available");
  const double minimum = field(row, "MinimumQuantity");
  const std::optional<double> maximum = maximumOf(row);
  if (available < minimum) return StockLevel::Low;
  if (maximum && available > *maximum) return StockLevel::High;
  if (available <= minimum * 1.2) return StockLevel::Warning;
  return StockLevel::Ok;
}

std::string_view quantityToneName(QuantityTone tone) {
  switch (tone) {
    case QuantityTone::None: return "none";
    case QuantityTone::Error: return "error";
    case QuantityTone::Warning: return "warning";
    case QuantityTone::Info: return "info";
    case QuantityTone::Secondary: return "secondary";
    case QuantityTone::Muted: return "muted";
  }
  return "none";
}

AvailableStockCell availableStockCell(const Record& row) {
  AvailableStockCell out;
  out.available = field(row, "Available");
  out.level = stockLevelOf(row);
  out.tooltip = "Disponible: " + numberToText(out.available);
  const double minimum = field(row, "MinimumQuantity");
  if (minimum > 0) out.tooltip += " | Min: " + numberToText(minimum);
  // A maximum of 0 is left out of the tooltip, although stockLevelOf still applies it: 5 available
  // then gives High without a Max part.
  if (std::optional<double> maximum = maximumOf(row); maximum && *maximum != 0)
    out.tooltip += " | Max: " + numberToText(*maximum);
  return out;
}

// Uses the same 1.2 band as stockLevelOf but ignores the maximum, so a row that is High there can
// be Warning here. Keep the two factors equal if either changes.
QuantityTone minimumQuantityTone(const Record& row) {
  const double minimum = field(row, "MinimumQuantity");
  if (minimum == 0) return QuantityTone::None;
  const double available = field(row, "Available");
  if (available < minimum) return QuantityTone::Error;
  if (available <= minimum * 1.2) return QuantityTone::Warning;
  return QuantityTone::Muted;
}

QuantityTone maximumStockTone(const Record& row) {
  const std::optional<double> maximum = maximumOf(row);
  // Unlike in stockLevelOf, a maximum of 0 is treated as none.
  if (!maximum || *maximum == 0) return QuantityTone::None;
  return field(row, "Available") > *maximum ? QuantityTone::Info : QuantityTone::Muted;
}

// Warns only when the reserved quantity exceeds the available one; equal quantities stay
// Secondary.
QuantityTone reservedStockTone(const Record& row) {
  const double reserved = field(row, "Reserved");
  if (reserved == 0) return QuantityTone::None;
  return reserved > field(row, "Available") ? QuantityTone::Warning : QuantityTone::Secondary;
}

std::string_view marginToneName(MarginTone tone) {
  switch (tone) {
    case MarginTone::Success: return "success";
    case MarginTone::Warning: return "warning";
    case MarginTone::Orange: return "orange";
    case MarginTone::Error: return "error";
  }
  return "error";
}

SaleMargin saleMarginOf(const Record& row) {
  SaleMargin out;
  out.sale = field(row, "SaleUnitPrice");
  const double costPrice = field(row, "CostPrice");
  // A missing or zero cost price falls back to the purchase price, as in articleMarginAndMark.
  out.cost = costPrice != 0 ? costPrice : field(row, "PurchaseUnitPrice");
  if (out.sale != 0) {
    out.margin = out.sale - out.cost;
    // The rate is relative to cost: a sale at 120 with a cost of 100 gives 20, hence Warning.
    // Without a positive cost the rate is 0, which avoids the division, and showBadge is false.
    out.rate = out.cost > 0 ? (out.sale - out.cost) / out.cost * 100 : 0;
  }
  out.showBadge = out.cost > 0;
  // Tested from the highest threshold down, so each bound belongs to the better tone: exactly 15
  // is Warning, not Orange.
  out.tone = out.rate >= 30   ? MarginTone::Success
             : out.rate >= 15 ? MarginTone::Warning
             : out.rate > 0   ? MarginTone::Orange
                              : MarginTone::Error;
  return out;
}

// The discount is set only when the purchase price is below a positive public price: 150 against
// 200 gives 25. Otherwise it stays unset and toValue writes null.
PurchaseDiscount purchaseDiscountOf(const Value& purchaseUnitPrice, const Record& row) {
  PurchaseDiscount out;
  out.purchase = numberOr0(purchaseUnitPrice);
  out.publicPrice = field(row, "PublicPrice");
  if (out.publicPrice > 0 && out.purchase < out.publicPrice)
    out.discount = (out.publicPrice - out.purchase) / out.publicPrice * 100;
  return out;
}

MarginAndMark articleMarginAndMark(const Record& article) {
  const double sale = field(article, "SaleUnitPrice");
  const double costPrice = field(article, "CostPrice");
  const double cost = costPrice != 0 ? costPrice : field(article, "PurchaseUnitPrice");
  MarginAndMark out;
  out.margin = calc::round2(sale - cost);
  // The mark is relative to the sale price, unlike the rate in saleMarginOf. Selling at 150 with a
  // cost of 100 gives a mark of about 33.33, where that rate would be 50. A zero sale price gives
  // 0 to avoid the division.
  out.mark = sale == 0 ? 0 : calc::round2((sale - cost) / sale * 100);
  return out;
}

DepositCell quotationDepositCell(const Value& deposit, const Record& row) {
  DepositCell out;
  out.deposit = numberOr0(deposit);
  const double requested = field(row, "RequestedDeposit");
  const double percentage = field(row, "DepositPercentage");
  // The percentage alone does not make a deposit: with nothing requested or paid the cell is none,
  // even if a percentage is set.
  if (requested == 0 && out.deposit == 0) {
    out.none = true;
    return out;
  }
  // Shown only while the deposit falls short: 100 paid of 300 requested gives "Attendu: 300€".
  if (requested > 0 && out.deposit < requested) out.expected = "Attendu: " + toFixedText(requested, 0) + "€";
  if (percentage > 0) out.percentage = "(" + toFixedText(percentage, 0) + "%)";
  return out;
}

DiscountCell quotationDiscountCell(const Value& rate, const Record& row) {
  DiscountCell out;
  const double r = numberOr0(rate);
  const double amount = field(row, "DiscountAmount");
  // Either figure is enough, and each is formatted only if positive: a rate of 12.5 gives "12.5%",
  // an amount of 40 gives "-40.00€".
  if (r > 0 || amount > 0) {
    out.none = false;
    if (r > 0) out.rate = toFixedText(r, 1) + "%";
    if (amount > 0) out.amount = "-" + toFixedText(amount, 2) + "€";
  }
  return out;
}

Value toValue(const AvailableStockCell& cell) {
  return Value{{"available", cell.available},
               {"level", std::string(stockLevelName(cell.level))},
               {"tooltip", cell.tooltip}};
}

Value toValue(const SaleMargin& m) {
  return Value{{"sale", m.sale},           {"cost", m.cost},
               {"margin", m.margin},       {"rate", m.rate},
               {"showBadge", m.showBadge}, {"tone", std::string(marginToneName(m.tone))}};
}

Value toValue(const PurchaseDiscount& d) {
  Value out{{"purchase", d.purchase}, {"publicPrice", d.publicPrice}};
  // Optional figures are written as null rather than left out, so the object has the same keys for
  // each row.
  out["discount"] = d.discount ? Value(*d.discount) : Value(nullptr);
  return out;
}

Value toValue(const MarginAndMark& figures) { return Value{{"margin", figures.margin}, {"mark", figures.mark}}; }

Value toValue(const DepositCell& cell) {
  Value out{{"none", cell.none}, {"deposit", cell.deposit}};
  out["expected"] = cell.expected ? Value(*cell.expected) : Value(nullptr);
  out["percentage"] = cell.percentage ? Value(*cell.percentage) : Value(nullptr);
  return out;
}

Value toValue(const DiscountCell& cell) {
  Value out{{"none", cell.none}};
  out["rate"] = cell.rate ? Value(*cell.rate) : Value(nullptr);
  out["amount"] = cell.amount ? Value(*cell.amount) : Value(nullptr);
  return out;
}

}  // namespace vorlane::catalogues
