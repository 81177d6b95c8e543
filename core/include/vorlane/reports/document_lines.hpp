// The article line table of the printed documents (invoice, delivery note, quotation,
// supplier order, intervention order): the lines in a document-independent form, the rows
// the table prints (tree order, blank comments collapsed, visible columns and the dense
// layout), and the VAT breakdown by rate.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "vorlane/model/value.hpp"
#include "vorlane/reports/frame.hpp"

namespace vorlane::reports {

// One line of a document as the line table prints it.
struct LineDescriptor {
  std::string id;
  std::string type;  // P piece, M labour, O composite, D travel, E contract, C comment, S
  std::optional<std::string> parentId;
  std::string position;  // order among siblings, compared as plain text
  bool pageBreakBefore = false;
  std::string designationHtml;
  std::string reference;
  std::string unit;
  std::optional<double> quantity, priceBrut, priceNet, amount;
  std::optional<double> vatRate;
  bool showQuantity = true;
  bool showAmounts = true;
  bool noTotal = false;
  bool subTotal = false;
  std::optional<double> ecoAmount;
};

struct LineTableOptions {
  bool showReference = false;
  bool showUnit = false;
  bool showGross = false;
  bool showVat = false;
  bool showPrices = false;
  bool detailComponents = false;
  std::string groupId = "lines";
};

// The printable width of a page and the narrowest designation of the normal layout.
inline constexpr double LINE_TABLE_WIDTH_MM = 178;
inline constexpr double DENSE_DESIGNATION_BELOW_MM = 70;

// One printed row. Cells are keyed by column ("Reference", "Quantity", "PriceBrut",
// "PriceNet", "Amount", "Vat"); an absent cell prints empty. Money cells are Money in the
// normal layout and Quantity (two decimals, no sign) in the dense one.
struct LineTableRow {
  std::string id;
  std::string rowClass;  // "comment", "comment spacer", "subtotal", "component component-<d>" or ""
  std::string designationHtml;
  std::optional<double> ecoAmount;  // printed under the designation, when above 0 and priced
  std::string quantityUnit;         // printed after the quantity
  Cells cells;
  bool forcePageBreak = false;
  bool trimAtBreak = false;  // a spacer: dropped where it would start or end a page
  bool chunkable = false;    // may be cut into continuation rows when taller than a page
};

struct LineTableGroup {
  std::string id;
  std::vector<std::string> visibleColumns;  // in column order, the designation included
  bool dense = false;
  double designationWidthMm = LINE_TABLE_WIDTH_MM;
  std::vector<LineTableRow> rows;
};

// Whether the HTML prints nothing: no text once tags are removed and entities read as blanks.
bool isBlankHtml(std::string_view html);

// The line table of the descriptors, as one row group.
LineTableGroup buildArticleLinesGroup(const std::vector<LineDescriptor>& lines, const LineTableOptions& options);

// {kind "lines", id, visibleColumns, dense, rows: [{id, rowClass, designationHtml, eco?,
// unit?, cells, forcePageBreak?, trimAtBreak?, chunkable?}]}.
Value linesGroupJson(const LineTableGroup& group);

struct VatShare {
  double ht = 0;
  double vat = 0;
};

// Amounts by VAT rate (a missing rate counts as 0), a missing or zero amount filed nowhere.
class VatBuckets {
 public:
  void add(std::optional<double> rate, std::optional<double> amount);
  struct Sums {
    double ht = 0;
    double vat = 0;
    double ttc = 0;
    std::optional<double> singleTauxRate;  // the rate when exactly one rate holds amounts
  };
  Sums getSums() const;
  std::vector<double> getRates() const;
  // Rate → {ht, vat}, in increasing rate.
  std::map<double, VatShare> shares() const;

 private:
  std::map<double, std::vector<std::optional<double>>> amounts_;
};

// The breakdown of the printed documents: top-level priced lines only (no component,
// comment, "S", noTotal or subtotal line), by increasing rate.
std::map<double, VatShare> vatBreakdownByRate(const std::vector<LineDescriptor>& lines);

}  // namespace vorlane::reports
