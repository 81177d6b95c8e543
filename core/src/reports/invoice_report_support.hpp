// What the reports over invoices, receipts and commissions share: reading the caches without
// copying, the period of the turnover analyses, the line kinds, the company parameters they
// read, the client of a document and the short forms of their load plans.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "vorlane/calc/money.hpp"
#include "vorlane/reports/reports.hpp"

namespace vorlane::reports::inv {

using Kinds = std::array<double, 5>;  // pieces, labour, travel, composite, contract

// The view of a text field of a cached record; empty when missing or not a text.
std::string_view sv(const Value& record, std::string_view field);
bool isTrue(const Value& v);
inline bool flag(const Value& record, std::string_view field) { return isTrue(member(record, field)); }
// The cached record of an endpoint, or null.
const Value* rec(store::StoreRegistry& stores, std::string_view endpoint, std::string_view id);
// The text field of a cached record found by id, "" when either is missing.
std::string fieldOf(store::StoreRegistry& stores, std::string_view endpoint, std::string_view id, std::string_view field);

// Every cached record of a store, in cache order.
void forEachCached(store::StoreRegistry& stores, std::string_view endpoint, const std::function<void(const Value&)>& fn);
// The cached records of a store whose `field` is one of the keys of `owners`, by that value.
std::unordered_map<std::string_view, std::vector<const Value*>> childrenBy(
    store::StoreRegistry& stores, std::string_view endpoint, std::string_view field,
    const std::function<bool(std::string_view)>& wanted);

// The selection's cached records, in selection order, held while the build reads them.
struct Selection {
  std::vector<store::RecordPtr> held;
  std::vector<const Value*> records;
};
Selection selection(store::StoreRegistry& stores, std::string_view endpoint, const std::vector<std::string>& ids);

// ---- Company parameters (absent: false, 0 or "").
bool companyFlag(store::StoreRegistry& stores, std::string_view name);
double companyNumber(store::StoreRegistry& stores, std::string_view name);
std::string companyText(store::StoreRegistry& stores, std::string_view name);

// ---- Documents.

// The client of a document through its site client, or null.
const Value* clientOfSiteClient(store::StoreRegistry& stores, std::string_view siteClientId);
// The display name of a client (legal entity, physical entity, reference, "Client #id").
std::string clientName(store::StoreRegistry& stores, const Value* client);
// The rate of a VAT record (Vat1), 0 without record.
double vatRateOf(store::StoreRegistry& stores, std::string_view vatId);

// ---- Line kinds: P pieces, M labour, D travel, O composite, E contract; -1 for the others.
int kindIndex(std::string_view type);
inline constexpr std::array<std::string_view, 5> KIND_LABELS = {"Pièces", "M.O.", "Déplac.", "Ouvrages", "Contrats"};
inline constexpr std::array<std::string_view, 5> KIND_KEYS = {"pieces", "mo", "travel", "composite", "contract"};
// The "Ventilation" cell: the five kinds in `order` (indexes), only the non-zero ones unless all.
Cell ventilation(const Kinds& kinds, bool all, const std::array<int, 5>& order = {0, 1, 2, 3, 4});
double sumOf(const Kinds& kinds);
void addTo(Kinds& into, const Kinds& from);

// ---- Formatting helpers.

// "<n> <noun>", with an "s" when n > 1.
std::string plural(std::size_t n, std::string_view noun);
// "" for 0, else a money cell.
Cell moneyOrEmpty(double v);
// The rate of a margin on a base, empty when the base is 0.
Cell rateOrEmpty(double margin, double base);
inline Cell empty() { return Cell::ofText({}); }
inline Cell textCell(std::string_view t) { return Cell::ofText(std::string(t)); }
inline Cell dateCell(std::string_view t) { return Cell::date(std::string(t)); }
// A key as a row id: "__none__" for the empty one.
std::string keyId(std::string_view key);
std::string joinIds(std::initializer_list<std::string_view> parts);
// The keys in natural order, the empty key first.
void sortKeysNatural(std::vector<std::string>& keys);
std::vector<CellEntry> entries(std::initializer_list<std::pair<std::optional<std::string>, Cell>> list);
ReportColumn col(std::string key, std::string label, std::optional<double> width = std::nullopt, std::string align = {});
ReportColumn rcol(std::string key, std::string label, double width);

// ---- Period of the turnover analyses: the first ten characters of Date within the bounds.
struct Period {
  std::optional<std::string> from;
  std::optional<std::string> to;
  static Period of(const Value& params);
  bool keeps(const Value& invoice) const;
  // The same over the invoice's Date, read already.
  bool keepsDate(std::string_view date) const;
  // "<n> factures", then " · du <from> au <to>" with the bounds given.
  std::string subtitle(std::size_t count) const;
};

// ---- Load plans.
LoadSpec byId(std::string name, std::string store, std::string from = "selection");
LoadSpec children(std::string name, std::string store, std::string field, std::string from = "selection");
LoadSpec labelTable(std::string store);
// The same load from only the records of its set that `keep` keeps.
LoadSpec keeping(LoadSpec load, std::function<bool(const Value&, store::StoreRegistry&)> keep);
LoadSpec agencies();

// The header and one table.
ReportDocument document(ReportHeaderItem header, ReportTable&& table);

// The report families over invoices, receipts and commissions.
std::vector<ReportDefinition> turnoverReports();
std::vector<ReportDefinition> turnoverDetailReports();
std::vector<ReportDefinition> documentListReports();
std::vector<ReportDefinition> unpaidReports();
std::vector<ReportDefinition> receiptReports();
std::vector<ReportDefinition> vatReports();
std::vector<ReportDefinition> commissionReports();

}  // namespace vorlane::reports::inv

namespace vorlane::reports::inv {

// An amount as the interface prints it in French: "1 234,56 €" (narrow no-break space between
// thousands, no-break space before the sign), for the texts of group headers.
std::string formatEuro(double amount);
// The whole days from a local date or date-time to another (truncated), nothing when either
// is not a date.
std::optional<long long> daysBetween(std::string_view from, std::string_view to);
// A date alone as the local midnight of that day.
std::string asDateTime(std::string_view dateOrDateTime);

}  // namespace vorlane::reports::inv
