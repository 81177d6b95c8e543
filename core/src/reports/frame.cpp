// Report tables, their print rows, the report document's JSON and the frame's helpers.
#include "vorlane/reports/frame.hpp"

#include <cmath>

namespace vorlane::reports {
namespace {

// Flattens a grouped report table into one list of print rows and turns a whole report document
// into JSON. A builder's table passes through tableItem, which flattens it, and documentJson later
// walks the items and writes the cells through cellJson. Beside this path stand small readers for
// parameters, record fields, agency names and payment labels, which answer a missing value with a
// fallback, an empty result or false. Nothing here keeps state between calls.
const char* kindName(CellKind kind) {
  switch (kind) {
    case CellKind::Text: return "text";
    case CellKind::Money: return "money";
    case CellKind::Quantity: return "quantity";
    case CellKind::Rate: return "rate";
    case CellKind::VatPercent: return "vat";
    case CellKind::Date: return "date";
    case CellKind::Minutes: return "minutes";
    case CellKind::Entries: return "entries";
  }
  return "text";
}

const char* rowKindName(TableRowKind kind) {
  switch (kind) {
    case TableRowKind::GroupHeader: return "header";
    case TableRowKind::Data: return "row";
    case TableRowKind::GroupTotals: return "totals";
    case TableRowKind::GrandTotals: return "grandTotals";
  }
  return "row";
}

Value cellsJson(const Cells& cells) {
  Value out = Value::object();
  for (const auto& [key, cell] : cells) out[key] = cellJson(cell);
  return out;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// The kept entries are moved in their original order; the test looks at the value alone, so an
// entry with a label but an empty value is dropped too.
std::vector<CellEntry> nonEmptyEntries(std::vector<CellEntry> entries) {
  std::vector<CellEntry> out;
  out.reserve(entries.size());
  for (auto& e : entries)
    if (!e.value.isEmptyText()) out.push_back(std::move(e));
  return out;
}

// Only an optional entry is dropped when empty; otherwise the label is kept with its empty value.
void addEntry(std::vector<CellEntry>& entries, std::string label, Cell value, bool optional) {
  if (optional && value.isEmptyText()) return;
  entries.push_back({std::move(label), std::move(value)});
}

// Works on a copy, because the overload it calls empties the table it is given.
TableItem buildReportTableItems(const ReportTable& table) {
  ReportTable copy = table;
  return buildReportTableItems(std::move(copy));
}

// Each group gives its header, its data rows and then its totals, and the grand totals close the
// list. Header and totals rows appear only when the group sets them, so a group without either
// adds just its data rows.
TableItem buildReportTableItems(ReportTable&& table) {
  TableItem item;
  item.id = table.groupId.value_or("report");
  item.columns = std::move(table.columns);
  // An upper bound on the rows: one for the grand totals and two per group for header and totals.
  // Groups of 3 and 4 rows give 1 + 5 + 6 = 12.
  std::size_t count = 1;
  for (const auto& group : table.groups) count += group.rows.size() + 2;
  item.rows.reserve(count);
  for (auto& group : table.groups) {
    // The header cell travels with the header row, so a group that sets headerCell without
    // headerLabel prints neither.
    if (group.headerLabel)
      item.rows.push_back({group.id + "__header", TableRowKind::GroupHeader, std::move(*group.headerLabel), {}, std::move(group.headerCell)});
    for (auto& row : group.rows) item.rows.push_back({std::move(row.id), TableRowKind::Data, {}, std::move(row.cells)});
    if (group.totals)
      item.rows.push_back({group.id + "__totals", TableRowKind::GroupTotals, group.totalLabel.value_or("Total"), std::move(*group.totals)});
  }
  if (table.grandTotals)
    item.rows.push_back({"__grandTotals", TableRowKind::GrandTotals, table.grandTotalLabel.value_or("Total général"), std::move(*table.grandTotals)});
  return item;
}

ReportItem headerItem(ReportHeaderItem header) {
  ReportItem item;
  item.kind = ReportItem::Kind::Header;
  item.id = "report-header";
  item.header = std::move(header);
  return item;
}

ReportItem tableItem(const ReportTable& table) {
  ReportTable copy = table;
  return tableItem(std::move(copy));
}

// The item takes its id from the flattened table, so the id is read only after the table is built:
// the table's groupId, or "report" when it has none.
ReportItem tableItem(ReportTable&& table) {
  ReportItem item;
  item.kind = ReportItem::Kind::Table;
  item.table = buildReportTableItems(std::move(table));
  item.id = item.table.id;
  return item;
}

// "t" names the kind and "v" holds the value. An Entries cell calls this function again for each
// entry's value, so lists can nest.
Value cellJson(const Cell& cell) {
  Value out = Value::object();
  out.get_ref<Value::object_t&>().reserve(2);  // room first: no growth
  out["t"] = kindName(cell.kind);
  switch (cell.kind) {
    case CellKind::Text:
    case CellKind::Date: out["v"] = cell.text; break;
    case CellKind::Entries: {
      Value list = Value::array();
      for (const auto& e : cell.entries) {
        Value entry = Value::object();
        if (e.label) entry["label"] = *e.label;
        entry["value"] = cellJson(e.value);
        list.push_back(std::move(entry));
      }
      out["v"] = std::move(list);
      break;
    }
    // The remaining kinds carry a number in "v"; their text, when there is one, goes out beside it
    // as "p".
    default:
      out["v"] = cell.number;
      if (!cell.text.empty()) out["p"] = cell.text;
  }
  return out;
}

Value documentJson(const ReportDocument& document) {
  Value items = Value::array();
  for (const auto& item : document.items) {
    Value j = Value::object();
    switch (item.kind) {
      case ReportItem::Kind::Header:
        j["kind"] = "header";
        j["id"] = item.id;
        j["agencyName"] = item.header.agencyName;
        j["title"] = item.header.title;
        j["subtitle"] = item.header.subtitle;
        j["printedDate"] = item.header.printedDate;
        break;
      case ReportItem::Kind::Title:
        j["kind"] = "title";
        j["id"] = item.id;
        j["text"] = item.title;
        // Optional parts such as these lines, a column's width or its alignment are left out of
        // the JSON when unset, so a reader must accept missing keys.
        if (!item.lines.empty()) j["lines"] = item.lines;
        break;
      case ReportItem::Kind::Table: {
        j["kind"] = "table";
        j["id"] = item.id;
        Value columns = Value::array();
        for (const auto& c : item.table.columns) {
          Value col = Value::object();
          col["key"] = c.key;
          col["label"] = c.label;
          if (c.widthMm) col["widthMm"] = *c.widthMm;
          if (!c.align.empty()) col["align"] = c.align;
          columns.push_back(std::move(col));
        }
        j["columns"] = std::move(columns);
        Value rows = Value::array();
        for (const auto& r : item.table.rows) {
          Value row = Value::object();
          row["id"] = r.id;
          row["kind"] = rowKindName(r.kind);
          // Data rows have no label of their own, so the key is written for header and totals rows
          // only.
          if (r.kind != TableRowKind::Data) row["label"] = r.label;
          if (r.labelCell) row["labelCell"] = cellJson(*r.labelCell);
          row["cells"] = cellsJson(r.cells);
          rows.push_back(std::move(row));
        }
        j["rows"] = std::move(rows);
        break;
      }
    }
    items.push_back(std::move(j));
  }
  return Value{{"items", std::move(items)}};
}

// A value that is missing, not a string or empty gives the fallback; any other string is returned
// as it is, without a check against known choices.
std::string choiceParam(const Value& params, std::string_view key, std::string_view fallback) {
  const Value& v = member(params, key);
  if (v.is_string() && !v.get_ref<const std::string&>().empty()) return v.get<std::string>();
  return std::string(fallback);
}

bool booleanParam(const Value& params, std::string_view key) {
  const Value& v = member(params, key);
  return v.is_boolean() && v.get<bool>();
}

// The text is passed on unchecked: a string that is not a date is returned as well.
std::optional<std::string> dateParam(const Value& params, std::string_view key) {
  const Value& v = member(params, key);
  if (v.is_string() && !v.get_ref<const std::string&>().empty()) return v.get<std::string>();
  return std::nullopt;
}

// "2024-03-05T08:30" gives "05/03/2024". Only the positions of the digits and dashes are checked,
// not the ranges of month and day, and what follows the tenth character is ignored.
std::string reportDate(std::string_view iso) {
  // The length test must come first, since the tests after it index up to position 9.
  if (iso.size() < 10 || iso[4] != '-' || iso[7] != '-') return {};
  for (std::size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u})
    if (!isDigit(iso[i])) return {};
  std::string out;
  out.append(iso.substr(8, 2)).push_back('/');
  out.append(iso.substr(5, 2)).push_back('/');
  out.append(iso.substr(0, 4));
  return out;
}

double amountOf(const Value& record, std::string_view field) { return amountValue(member(record, field)); }

std::string textField(const Value& record, std::string_view field) {
  const auto t = textOf(member(record, field));
  return t ? std::string(*t) : std::string();
}

// The first id that has a record decides. If that record has no agency, or its agency is not
// found, the result is empty and later ids are not tried.
std::string firstRecordAgencyName(store::StoreRegistry& stores, std::string_view mainStore,
                                  const std::vector<std::string>& entityIds) {
  store::EntityStore* main = stores.getStoreByName(mainStore);
  store::EntityStore* agencies = stores.getStoreByName("agency");
  if (!main || !agencies) return {};
  for (const auto& id : entityIds) {
    const store::RecordPtr record = main->getById(id);
    if (!record) continue;
    const std::string agencyId = textField(*record, "AgencyId");
    if (agencyId.empty()) return {};
    const store::RecordPtr agency = agencies->getById(agencyId);
    return agency ? textField(*agency, "Name") : std::string();
  }
  return {};
}

std::string onlyAgencyName(store::StoreRegistry& stores) {
  store::EntityStore* agencies = stores.getStoreByName("agency");
  if (!agencies) return {};
  const auto all = agencies->getItems();
  // With several agencies no single name would fit the report, so the name is given only when
  // there is exactly one.
  return all.size() == 1 ? textField(*all.front(), "Name") : std::string();
}

// A known code wins over the other text: "V" gives "Virement" even when other is set. An unknown
// code gives other, or the code itself when other is absent.
std::string paymentTypeLabel(std::string_view code, std::optional<std::string_view> other) {
  static const std::pair<std::string_view, std::string_view> LABELS[] = {
      {"B", "Carte bancaire"}, {"C", "Chèque"}, {"E", "Espèces"}, {"P", "Prélèvement"},
      {"R", "Régularisation"}, {"T", "TIP"},    {"V", "Virement"}};
  for (const auto& [c, label] : LABELS)
    if (c == code) return std::string(label);
  return std::string(other.value_or(code));
}

std::vector<std::string> depositableReceiptTypes(bool cashDiscount) {
  std::vector<std::string> out = {"C", "S", "H", "T"};
  if (cashDiscount) out.emplace_back("E");
  return out;
}

// Ids without a record are skipped, so the result can be shorter than the id list and its
// positions do not match it. A repeated id gives its record again.
std::vector<store::RecordPtr> selectedRecords(store::StoreRegistry& stores, std::string_view storeName,
                                              const std::vector<std::string>& entityIds) {
  std::vector<store::RecordPtr> out;
  store::EntityStore* s = stores.getStoreByName(storeName);
  if (!s) return out;
  for (const auto& id : entityIds)
    if (store::RecordPtr r = s->getById(id)) out.push_back(std::move(r));
  return out;
}

}  // namespace vorlane::reports
