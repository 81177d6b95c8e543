// The article line table of the printed documents and their VAT breakdown.
#include "vorlane/reports/document_lines.hpp"

#include <algorithm>
#include <unordered_map>

#include "vorlane/calc/money.hpp"

namespace vorlane::reports {
namespace {

// One column of the printed table. The order of the entries in COLUMNS is the order in which
// visible columns are listed.
struct Column {
  const char* key;
  double widthMm;  // 0: the designation, which takes the rest
};

constexpr Column COLUMNS[] = {{"Reference", 18}, {"Designation", 0}, {"Quantity", 17}, {"PriceBrut", 20},
                              {"PriceNet", 20},  {"Amount", 24},     {"Vat", 12}};

// Decides whether a column appears. Gross price and VAT need their own option as well as
// showPrices, so turning prices off hides all four money columns whatever the other options say.
bool shown(std::string_view key, const LineTableOptions& o) {
  if (key == "Reference") return o.showReference;
  if (key == "PriceBrut") return o.showPrices && o.showGross;
  if (key == "PriceNet" || key == "Amount") return o.showPrices;
  if (key == "Vat") return o.showPrices && o.showVat;
  return true;  // designation and quantity
}

// Compares bytes directly, so the result depends neither on the locale nor on the sign of char,
// and bytes of multi-byte UTF-8 characters are not taken for spaces.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

struct Listed {
  const LineDescriptor* line;
  int depth;
};

// Depth first from the roots, siblings by position as plain text; children only when asked.
std::vector<Listed> treeOrder(const std::vector<LineDescriptor>& lines, bool detailComponents) {
  // The keys here and in children are views of the ids held by the lines, which must stay in place
  // while the maps are in use.
  std::unordered_map<std::string_view, std::size_t> byId;
  for (std::size_t i = 0; i < lines.size(); ++i) byId.emplace(lines[i].id, i);
  std::vector<const LineDescriptor*> roots;
  std::unordered_map<std::string_view, std::vector<const LineDescriptor*>> children;
  for (const auto& l : lines) {
    // A line whose parent is not in the list becomes a root, so it is still printed.
    if (l.parentId && byId.contains(*l.parentId))
      children[*l.parentId].push_back(&l);
    else
      roots.push_back(&l);
  }
  const auto byPosition = [](const LineDescriptor* a, const LineDescriptor* b) { return a->position < b->position; };
  // The sort is stable, so siblings with equal positions keep their input order.
  std::stable_sort(roots.begin(), roots.end(), byPosition);
  for (auto& [_, list] : children) std::stable_sort(list.begin(), list.end(), byPosition);
  std::vector<Listed> out;
  out.reserve(lines.size());
  // An explicit stack: a deep composite tree cannot exhaust the WebAssembly stack.
  std::vector<Listed> stack;
  // Pushed in reverse, because the stack hands back the last entry first; children are pushed the
  // same way below. Roots A and B, with A1 under A, come out as A, A1, B.
  for (auto it = roots.rbegin(); it != roots.rend(); ++it) stack.push_back({*it, 0});
  while (!stack.empty()) {
    const Listed at = stack.back();
    stack.pop_back();
    out.push_back(at);
    if (!detailComponents) continue;
    const auto kids = children.find(at.line->id);
    if (kids == children.end()) continue;
    for (auto it = kids->second.rbegin(); it != kids->second.rend(); ++it) stack.push_back({*it, at.depth + 1});
  }
  return out;
}

}  // namespace

// Tells whether the markup would show no text: tags are skipped, and white space and entities
// count as blank. "<p>&nbsp;</p>" is blank, "<p>x</p>" is not, and empty input is blank.
bool isBlankHtml(std::string_view html) {
  bool inTag = false;
  for (std::size_t i = 0; i < html.size(); ++i) {
    const char c = html[i];
    if (inTag) {
      if (c == '>') inTag = false;
      continue;
    }
    if (c == '<') {
      inTag = true;
      continue;
    }
    if (c == '&') {
      // A character entity reads as a blank.
      const auto end = html.find(';', i);
      // The closing semicolon must be within 32 bytes; otherwise the ampersand is ordinary text
      // and the markup is not blank.
      if (end != std::string_view::npos && end - i <= 32) {
        i = end;
        continue;
      }
      return false;
    }
    if (!isSpace(c)) return false;
  }
  return true;
}

// Builds the table in three steps: choose the columns and derive the designation width, turn the
// lines in tree order into rows, then drop a trailing blank row. Cells are filled from the line's
// own flags, without checking visibleColumns, so a row may hold a cell for a column that is not
// listed.
LineTableGroup buildArticleLinesGroup(const std::vector<LineDescriptor>& lines, const LineTableOptions& options) {
  LineTableGroup group;
  group.id = options.groupId;
  double others = 0;
  for (const auto& c : COLUMNS) {
    if (!shown(c.key, options)) continue;
    group.visibleColumns.emplace_back(c.key);
    others += c.widthMm;
  }
  // The designation takes what the fixed columns leave. With all seven columns shown, the others
  // use 18 + 17 + 20 + 20 + 24 + 12 = 111 mm.
  group.designationWidthMm = LINE_TABLE_WIDTH_MM - others;
  group.dense = group.designationWidthMm < DENSE_DESIGNATION_BELOW_MM;
  // Captures group by reference and reads dense, so it must be called after dense is set. A
  // missing value gives no cell, which differs from a zero.
  const auto moneyCell = [&](std::optional<double> v) -> std::optional<Cell> {
    if (!v) return std::nullopt;
    return group.dense ? Cell::quantity(*v) : Cell::money(*v);
  };

  for (const auto& [line, depth] : treeOrder(lines, options.detailComponents)) {
    const LineDescriptor& l = *line;
    // A subtotal takes precedence over type C: such a line goes on to the normal path and keeps
    // its amount.
    const bool comment = l.type == "C" && !l.subTotal;
    LineTableRow row;
    row.id = l.id;
    row.forcePageBreak = l.pageBreakBefore;
    if (comment) {
      const bool spacer = isBlankHtml(l.designationHtml);
      if (spacer) {
        // Runs of blank comments collapse into one blank row, none first.
        if (group.rows.empty() || group.rows.back().trimAtBreak) continue;
        row.rowClass = "comment spacer";
        row.trimAtBreak = true;
      } else {
        row.rowClass = "comment";
        row.designationHtml = l.designationHtml;
        row.chunkable = true;
      }
      group.rows.push_back(std::move(row));
      continue;
    }
    if (l.subTotal)
      row.rowClass = "subtotal";
    else if (depth > 0)
      row.rowClass = "component component-" + std::to_string(std::min(depth, 3));
    row.designationHtml = l.designationHtml;
    row.chunkable = true;
    // The eco amount follows the same switch as the prices, and a zero or negative one is left
    // out.
    if (l.ecoAmount && *l.ecoAmount > 0 && l.showAmounts) row.ecoAmount = l.ecoAmount;
    if (!l.reference.empty()) row.cells.emplace_back("Reference", Cell::ofText(l.reference));
    if (l.showQuantity && !l.subTotal && l.quantity) {
      row.cells.emplace_back("Quantity", Cell::quantity(*l.quantity));
      if (options.showUnit && !l.unit.empty()) row.quantityUnit = l.unit;
    }
    if (l.showAmounts) {
      // A subtotal row carries an amount but no quantity, unit prices or VAT rate.
      if (!l.subTotal) {
        if (auto c = moneyCell(l.priceBrut)) row.cells.emplace_back("PriceBrut", std::move(*c));
        if (auto c = moneyCell(l.priceNet)) row.cells.emplace_back("PriceNet", std::move(*c));
      }
      if (auto c = moneyCell(l.amount)) row.cells.emplace_back("Amount", std::move(*c));
      if (!l.subTotal && l.vatRate) row.cells.emplace_back("Vat", Cell::vatPercent(*l.vatRate));
    }
    group.rows.push_back(std::move(row));
  }
  while (!group.rows.empty() && group.rows.back().trimAtBreak) group.rows.pop_back();
  return group;
}

// Each object is given its members' room before they are set: a JSON object's members are
// pairs with a const key, which its vector copies, values and all, whenever it grows.
Value linesGroupJson(const LineTableGroup& group) {
  Value rows = Value::array();
  rows.get_ref<Value::array_t&>().reserve(group.rows.size());
  for (const auto& r : group.rows) {
    Value j = Value::object();
    // Nine is the number of members a row can have, optional ones included; raise it when adding a
    // member.
    j.get_ref<Value::object_t&>().reserve(9);
    j["id"] = r.id;
    j["rowClass"] = r.rowClass;
    j["designationHtml"] = r.designationHtml;
    if (r.ecoAmount) j["eco"] = *r.ecoAmount;
    if (!r.quantityUnit.empty()) j["unit"] = r.quantityUnit;
    Value cells = Value::object();
    cells.get_ref<Value::object_t&>().reserve(r.cells.size());
    for (const auto& [key, cell] : r.cells) cells[key] = cellJson(cell);
    j["cells"] = std::move(cells);
    if (r.forcePageBreak) j["forcePageBreak"] = true;
    if (r.trimAtBreak) j["trimAtBreak"] = true;
    if (r.chunkable) j["chunkable"] = true;
    rows.push_back(std::move(j));
  }
  // Assigned, not listed: a braced list would copy every row once more.
  Value out = Value::object();
  out.get_ref<Value::object_t&>().reserve(5);
  out["kind"] = "lines";
  out["id"] = group.id;
  out["visibleColumns"] = group.visibleColumns;
  out["dense"] = group.dense;
  out["rows"] = std::move(rows);
  return out;
}

// Files an amount under its VAT rate, a missing rate counting as 0. Zero or missing amounts open
// no bucket, so they cannot add an empty rate to the breakdown or affect the single-rate test in
// getSums.
void VatBuckets::add(std::optional<double> rate, std::optional<double> amount) {
  if (!amount || *amount == 0) return;
  amounts_[rate.value_or(0)].push_back(amount);
}

std::map<double, VatShare> VatBuckets::shares() const {
  std::map<double, VatShare> out;
  for (const auto& [rate, list] : amounts_) {
    const double ht = calc::sumMoney(list);
    // VAT is computed on the sum for the rate, not line by line: three amounts of 0.33 at 20 %
    // give 0.99 and a VAT of 0.20, where rounding each line would give 0.21.
    out[rate] = {ht, calc::round2(ht * rate / 100)};
  }
  return out;
}

// Totals the per-rate shares, so the sums agree with the breakdown: 100 at 20 % and 50 at 10 %
// give 150 before tax, 25 of VAT and 175 in all.
VatBuckets::Sums VatBuckets::getSums() const {
  std::vector<calc::Amount> hts, vats;
  for (const auto& [_, share] : shares()) {
    hts.emplace_back(share.ht);
    vats.emplace_back(share.vat);
  }
  Sums sums;
  sums.ht = calc::sumMoney(hts);
  sums.vat = calc::sumMoney(vats);
  sums.ttc = calc::sumMoney({sums.ht, sums.vat});
  // Set when all the amounts share one rate; with none or several, the field keeps its initial
  // value.
  if (amounts_.size() == 1) sums.singleTauxRate = amounts_.begin()->first;
  return sums;
}

std::vector<double> VatBuckets::getRates() const {
  std::vector<double> out;
  for (const auto& [rate, _] : amounts_) out.push_back(rate);
  return out;
}

// Breaks down the top lines by rate. Components are skipped because their composite's amount
// stands for them, and any non-empty parent id is enough to skip a line, even if that parent is
// not in the list.
std::map<double, VatShare> vatBreakdownByRate(const std::vector<LineDescriptor>& lines) {
  VatBuckets buckets;
  for (const auto& l : lines) {
    if ((l.parentId && !l.parentId->empty()) || l.type == "C" || l.type == "S" || l.noTotal || l.subTotal) continue;
    buckets.add(l.vatRate, l.amount);
  }
  return buckets.shares();
}

}  // namespace vorlane::reports
