// The frame every selection report is built in: typed cells, report tables and the rows they
// print as, the report document the page lays out, the defensive reading of parameter
// values, the agency name of the header, the shared label tables and the two orderings.
// A report is then a load plan and a pure builder over the store caches.
#pragma once

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vorlane/model/value.hpp"
#include "vorlane/store/entity_store.hpp"

namespace vorlane::reports {

// A cell as the builder gives it; the page formats it (money in euros, dates day/month/year,
// quantities with two decimals, rates and VAT percents, minutes as HH:MM).
enum class CellKind { Text, Money, Quantity, Rate, VatPercent, Date, Minutes, Entries };

struct CellEntry;

struct Cell {
  CellKind kind = CellKind::Text;
  std::string text;  // Text, and Date as "YYYY-MM-DD..." (empty: no date); before a number, its prefix
  double number = 0;
  std::vector<CellEntry> entries;

  static Cell ofText(std::string t) { return {CellKind::Text, std::move(t), 0, {}}; }
  static Cell money(double v) { return {CellKind::Money, {}, v, {}}; }
  static Cell quantity(double v) { return {CellKind::Quantity, {}, v, {}}; }
  static Cell rate(double v) { return {CellKind::Rate, {}, v, {}}; }
  static Cell vatPercent(double v, std::string prefix = {}) { return {CellKind::VatPercent, std::move(prefix), v, {}}; }
  static Cell date(std::string iso) { return {CellKind::Date, std::move(iso), 0, {}}; }
  static Cell minutes(double v) { return {CellKind::Minutes, {}, v, {}}; }
  static Cell list(std::vector<CellEntry> e);
  // An entry list's value or a text that prints nothing.
  bool isEmptyText() const { return (kind == CellKind::Text || kind == CellKind::Date) && text.empty(); }
};

struct CellEntry {
  std::optional<std::string> label;
  Cell value;
};

inline Cell Cell::list(std::vector<CellEntry> e) { return {CellKind::Entries, {}, 0, std::move(e)}; }

// The entries that print: those whose value is not the empty text (a 0 stays).
std::vector<CellEntry> nonEmptyEntries(std::vector<CellEntry> entries);

// Builders whose lists always print some entries add those with `optional` false and the
// others only when they are not empty.
void addEntry(std::vector<CellEntry>& entries, std::string label, Cell value, bool optional);

using Cells = std::vector<std::pair<std::string, Cell>>;  // column key → cell, absent prints empty

struct ReportColumn {
  std::string key;
  std::string label;
  std::optional<double> widthMm;
  std::string align;  // "", "right" or "center"
};

struct ReportRow {
  std::string id;
  Cells cells;
};

struct ReportGroup {
  std::string id;
  std::optional<std::string> headerLabel;
  std::vector<ReportRow> rows;
  std::optional<Cells> totals;
  std::optional<std::string> totalLabel;
  // The header as a typed cell (a number written in the interface language), beside its text.
  std::optional<Cell> headerCell = {};
};

struct ReportTable {
  std::vector<ReportColumn> columns;
  std::vector<ReportGroup> groups;
  std::optional<Cells> grandTotals;
  std::optional<std::string> grandTotalLabel;
  std::optional<std::string> groupId;
};

// One printed row of a table item.
enum class TableRowKind { GroupHeader, Data, GroupTotals, GrandTotals };
struct TableRow {
  std::string id;
  TableRowKind kind = TableRowKind::Data;
  std::string label;  // the header's or the totals' label
  Cells cells;
  std::optional<Cell> labelCell = {};  // the header's label as a typed cell
};

// The row-group print item of a table: its header is the columns' head.
struct TableItem {
  std::string id;
  std::vector<ReportColumn> columns;
  std::vector<TableRow> rows;
};

// Group by group: "<group>__header" when it has a header label, its rows, "<group>__totals"
// when it has totals (label "Total" by default); then "__grandTotals" when the table has
// grand totals (label "Total général" by default). The item's id is groupId, else "report".
TableItem buildReportTableItems(const ReportTable& table);
// The same, taking the table's rows instead of copying them.
TableItem buildReportTableItems(ReportTable&& table);

struct ReportHeaderItem {
  std::string agencyName;
  std::string title;
  std::string subtitle;
  std::string printedDate;  // today, "YYYY-MM-DD"
};

// An item of the report: the header first ("report-header"), titles of per-record sections,
// tables.
struct ReportItem {
  enum class Kind { Header, Title, Table } kind = Kind::Table;
  std::string id;
  ReportHeaderItem header;
  std::string title;
  std::vector<std::string> lines;  // a title's lines under it (a client's identity)
  TableItem table;
};

struct ReportDocument {
  std::vector<ReportItem> items;
};

ReportItem headerItem(ReportHeaderItem header);
ReportItem tableItem(const ReportTable& table);
ReportItem tableItem(ReportTable&& table);

// {items: [{kind "header", id, agencyName, title, subtitle, printedDate} | {kind "title", id,
// text, lines?} | {kind "table", id, columns, rows: [{id, kind, label?, labelCell?, cells}]}]};
// a cell is {t: "text"|"money"|"quantity"|"rate"|"vat"|"date"|"minutes"|"entries", v, p?}, p
// the text printed before a number.
Value documentJson(const ReportDocument& document);
Value cellJson(const Cell& cell);

// ---- Parameter values, read defensively.

// A choice: the value when it is a non-empty text, else the default.
std::string choiceParam(const Value& params, std::string_view key, std::string_view fallback);
// A boolean counts only when it is exactly true.
bool booleanParam(const Value& params, std::string_view key);
// A date counts only as a non-empty text.
std::optional<std::string> dateParam(const Value& params, std::string_view key);

// ---- Display conventions.

// "dd/mm/yyyy" of a local date or date-time text; empty when it does not start with a date.
std::string reportDate(std::string_view iso);
// The amount a member holds, 0 when it is not a number or not finite.
inline double amountValue(const Value& value) {
  const auto n = numberOf(value);
  return n && std::isfinite(*n) ? *n : 0;
}
// The amount of a record's field, 0 when missing or not a number.
double amountOf(const Value& record, std::string_view field);
// A text field, empty when missing or not a text.
std::string textField(const Value& record, std::string_view field);

// ---- Agency name of the header.

// First-record rule: the Name of the agency of the first selected record the main store holds.
std::string firstRecordAgencyName(store::StoreRegistry& stores, std::string_view mainStore,
                                  const std::vector<std::string>& entityIds);
// Only-agency rule: the Name of the only cached agency, else "".
std::string onlyAgencyName(store::StoreRegistry& stores);

// ---- Shared label tables.

// B "Carte bancaire", C "Chèque", E "Espèces", P "Prélèvement", R "Régularisation", T "TIP",
// V "Virement"; another code prints as stored, or as `other` when one is given.
std::string paymentTypeLabel(std::string_view code, std::optional<std::string_view> other = std::nullopt);
// The receipt types handed to the bank: C, S, H, T, and E with the cash discount.
std::vector<std::string> depositableReceiptTypes(bool cashDiscount);

// ---- Orderings.

// The selection's cached records, in selection order (ids not cached are skipped).
std::vector<store::RecordPtr> selectedRecords(store::StoreRegistry& stores, std::string_view storeName,
                                              const std::vector<std::string>& entityIds);

// A stable sort by keys read once per element; ties keep the input order.
template <typename T, typename Key, typename Compare>
void stableSortByKey(std::vector<T>& items, Key keyOf, Compare compare) {
  using K = decltype(keyOf(items.front()));
  if (items.size() < 2) return;
  std::vector<std::pair<K, std::size_t>> keyed;
  keyed.reserve(items.size());
  for (std::size_t i = 0; i < items.size(); ++i) keyed.emplace_back(keyOf(items[i]), i);
  std::stable_sort(keyed.begin(), keyed.end(), [&](const auto& a, const auto& b) { return compare(a.first, b.first) < 0; });
  std::vector<T> sorted;
  sorted.reserve(items.size());
  for (auto& k : keyed) sorted.push_back(std::move(items[k.second]));
  items = std::move(sorted);
}

}  // namespace vorlane::reports
