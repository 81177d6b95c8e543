// The figures that some catalogue cells show, computed from the row: the article's sale
// margin and purchase discount, its stock level and the markers of its quantities, the
// margin and mark of the article sheet, and a quotation's deposit and discount cells. The
// page only lays them out. An empty number counts as 0 unless said otherwise.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "vorlane/model/value.hpp"

namespace vorlane::catalogues {

// ---- Stock.

enum class StockLevel { Low, High, Warning, Ok };
std::string_view stockLevelName(StockLevel level);  // "low", "high", "warning", "ok"

// Available and MinimumQuantity (0 when empty); MaximumStock, where empty means no maximum
// while 0 is one. Low when available < minimum; high when a maximum exists and available
// exceeds it; warning when available <= minimum × 1.2; ok otherwise.
StockLevel stockLevelOf(const Record& row);

// The tone of a quantity cell: None shows "-" (muted), the others the number in that colour.
enum class QuantityTone { None, Error, Warning, Info, Secondary, Muted };
std::string_view quantityToneName(QuantityTone tone);

struct AvailableStockCell {
  double available = 0;
  StockLevel level = StockLevel::Ok;
  // "Disponible: <available>", then "Min: <minimum>" when the minimum is above 0, then
  // "Max: <maximum>" when the maximum is neither empty nor 0, joined by " | ".
  std::string tooltip;
};
AvailableStockCell availableStockCell(const Record& row);
// A minimum of 0 or empty: None; else Error (with the alert icon) when available < minimum,
// Warning when available <= minimum × 1.2, Muted otherwise.
QuantityTone minimumQuantityTone(const Record& row);
// An empty or 0 maximum: None; else Info (with the rising icon) when available > maximum,
// Muted otherwise.
QuantityTone maximumStockTone(const Record& row);
// A reserved quantity of 0 or empty: None; else Warning (tooltip "Reserve superieur au
// disponible") when it exceeds the available quantity, Secondary otherwise.
QuantityTone reservedStockTone(const Record& row);

// ---- Article prices.

enum class MarginTone { Success, Warning, Orange, Error };
std::string_view marginToneName(MarginTone tone);

struct SaleMargin {
  double sale = 0;
  double cost = 0;    // CostPrice, else (empty or 0) PurchaseUnitPrice, else 0
  double margin = 0;  // sale − cost; 0 when the sale price is 0
  double rate = 0;    // margin / cost × 100 when the cost is above 0; 0 when the sale is 0
  bool showBadge = false;  // only with a cost above 0
  MarginTone tone = MarginTone::Error;  // 30 or more success, 15 or more warning, above 0 orange
};
SaleMargin saleMarginOf(const Record& row);

struct PurchaseDiscount {
  double purchase = 0;
  double publicPrice = 0;
  // (public − purchase) / public × 100, when the public price is above 0 and the purchase
  // price below it; nothing otherwise (no badge).
  std::optional<double> discount;
};
PurchaseDiscount purchaseDiscountOf(const Value& purchaseUnitPrice, const Record& row);

// The article sheet's margin group: margin = sale − cost rounded to 2 decimals; mark = 0 when
// the sale price is 0 or empty, else (sale − cost) / sale × 100 rounded to 2 decimals.
struct MarginAndMark {
  double margin = 0;
  double mark = 0;
};
MarginAndMark articleMarginAndMark(const Record& article);

// ---- Quotation cells.

struct DepositCell {
  bool none = false;  // requested deposit and deposit both 0: "Aucun"
  double deposit = 0;
  // "Attendu: <requested>€" (no decimals) when a requested deposit above 0 is not reached.
  std::optional<std::string> expected;
  // "(<percentage>%)" (no decimals) when DepositPercentage is above 0.
  std::optional<std::string> percentage;
};
DepositCell quotationDepositCell(const Value& deposit, const Record& row);

struct DiscountCell {
  bool none = true;  // neither a rate nor an amount above 0: "Aucune"
  std::optional<std::string> rate;    // "<rate>%" with one decimal
  std::optional<std::string> amount;  // "-<amount>€" with two decimals
};
DiscountCell quotationDiscountCell(const Value& rate, const Record& row);

// JavaScript's Number.prototype.toFixed for 0 to 20 digits (ties away from zero on the exact
// binary value), with a point as decimal separator.
std::string toFixedText(double x, int digits);

// The JSON forms the page reads.
Value toValue(const AvailableStockCell& cell);
Value toValue(const SaleMargin& margin);
Value toValue(const PurchaseDiscount& discount);
Value toValue(const MarginAndMark& figures);
Value toValue(const DepositCell& cell);
Value toValue(const DiscountCell& cell);

}  // namespace vorlane::catalogues
