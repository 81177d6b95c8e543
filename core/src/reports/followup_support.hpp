// What the follow-up reports (quotations, stock, purchasing, interventions, periodic plans,
// statistics and reference lists) share: reading the caches, label lookups, the orderings
// with several keys and the common cells.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "vorlane/params/parameters.hpp"
#include "vorlane/reports/followup.hpp"
#include "vorlane/rules/display_names.hpp"
#include "vorlane/text/collation.hpp"

namespace vorlane::reports::followup {

// A text field viewed in the cached record, which outlives the build.
inline std::string_view view(const Value& record, std::string_view field) {
  const auto t = textOf(member(record, field));
  return t ? *t : std::string_view();
}

inline bool isTrue(const Value& v) { return v.is_boolean() && v.get<bool>(); }
inline bool flag(const Value& record, std::string_view field) { return isTrue(member(record, field)); }

// Every cached record of a store, in cache order.
template <typename Fn>
void forEachCached(store::StoreRegistry& stores, std::string_view endpoint, Fn&& fn) {
  store::EntityStore* s = stores.getStoreByName(endpoint);
  if (!s) return;
  for (const auto& entry : s->data().itemsCache)
    if (entry.record) fn(*entry.record);
}

// The cached record of an id, null when absent.
inline const Value* recordOf(store::StoreRegistry& stores, std::string_view endpoint, std::string_view id) {
  if (id.empty()) return nullptr;
  store::EntityStore* s = stores.getStoreByName(endpoint);
  return s ? s->data().itemsCache.get(id) : nullptr;
}

// A field of the record of an id ("" when either is missing).
inline std::string fieldOf(store::StoreRegistry& stores, std::string_view endpoint, std::string_view id, std::string_view field) {
  const Value* r = recordOf(stores, endpoint, id);
  return r ? textField(*r, field) : std::string();
}

// The selected records, in selection order, each once.
inline std::vector<const Value*> selection(store::StoreRegistry& stores, std::string_view endpoint,
                                           const std::vector<std::string>& ids) {
  std::vector<const Value*> out;
  std::unordered_set<std::string_view> seen;
  for (const auto& id : ids) {
    if (!seen.insert(id).second) continue;
    if (const Value* r = recordOf(stores, endpoint, id)) out.push_back(r);
  }
  return out;
}

// The client of a site client, "" when none.
inline std::string clientIdOfSiteClient(store::StoreRegistry& stores, std::string_view siteClientId) {
  return fieldOf(stores, "siteClient", siteClientId, "ClientId");
}
// The display name of the client of a site client; "—" when there is none.
inline std::string clientNameOfSiteClient(store::StoreRegistry& stores, std::string_view siteClientId) {
  return labels::clientLabelById(stores, clientIdOfSiteClient(stores, siteClientId));
}

// Orderings over several keys: each key is compared plainly ('p') or naturally ('n').
struct SortKey {
  std::vector<text::TextKey> parts;
};
inline SortKey sortKey(std::initializer_list<std::string_view> parts) {
  SortKey k;
  k.parts.reserve(parts.size());
  for (auto p : parts) k.parts.push_back(text::textKey(p));
  return k;
}
template <typename T, typename KeyFn>
void sortBy(std::vector<T>& items, std::string_view kinds, KeyFn keyOf) {
  stableSortByKey(items, keyOf, [kinds](const SortKey& a, const SortKey& b) {
    for (std::size_t i = 0; i < a.parts.size() && i < b.parts.size(); ++i) {
      const int c = (i < kinds.size() && kinds[i] == 'n') ? text::compareTextKeysNatural(a.parts[i], b.parts[i])
                                                           : text::compareTextKeys(a.parts[i], b.parts[i]);
      if (c != 0) return c;
    }
    return 0;
  });
}

// Cells.
inline Cell text(std::string_view t) { return Cell::ofText(std::string(t)); }
inline Cell moneyOrEmpty(double v) { return v == 0 ? Cell::ofText("") : Cell::money(v); }
inline Cell quantityOrEmpty(double v) { return v == 0 ? Cell::ofText("") : Cell::quantity(v); }
inline Cell countCell(long long n) { return Cell::ofText(std::to_string(n)); }
inline Cell countOrEmpty(long long n) { return n == 0 ? Cell::ofText("") : countCell(n); }
inline Cell minutesOrEmpty(double v) { return v == 0 ? Cell::ofText("") : Cell::minutes(v); }
// A multi-line cell of the entries that are not empty.
inline Cell lines(std::vector<CellEntry> entries) { return Cell::list(nonEmptyEntries(std::move(entries))); }
inline CellEntry entry(Cell value) { return {std::nullopt, std::move(value)}; }
inline CellEntry entry(std::string label, Cell value) { return {std::move(label), std::move(value)}; }
inline CellEntry entry(std::string_view value) { return {std::nullopt, text(value)}; }

// "<n> <noun>", with an "s" after the noun when n exceeds 1.
inline std::string counted(std::size_t n, std::string_view noun) {
  std::string out = std::to_string(n);
  out.append(" ").append(noun);
  if (n > 1) out.push_back('s');
  return out;
}

// "HH:mm" as minutes: hours and minutes read as leading integers, a missing or invalid part
// counting 0, an empty text 0.
long long parseDurationMinutes(std::string_view text);

// The header and the one table of a report.
ReportDocument document(std::string agency, std::string title, std::string subtitle, const ReportInput& input,
                        ReportTable&& table);

// The first page of a label table and of the agencies.
inline LoadSpec table(std::string store) {
  return {"", std::move(store), LoadSpec::Mode::Table, "Id", "", LABEL_TABLE_PAGE_SIZE};
}
inline LoadSpec agencies() { return {"", "agency", LoadSpec::Mode::Table, "Id", "", AGENCIES_PAGE_SIZE}; }
inline LoadSpec byId(std::string name, std::string store, std::string from) {
  return {std::move(name), std::move(store), LoadSpec::Mode::ByValue, "Id", std::move(from), 0};
}
inline LoadSpec children(std::string name, std::string store, std::string field, std::string from) {
  return {std::move(name), std::move(store), LoadSpec::Mode::Children, std::move(field), std::move(from), 0};
}

}  // namespace vorlane::reports::followup
