// The helpers the reports over invoices, receipts and commissions share.
#include "invoice_report_support.hpp"

#include <cmath>

#include "vorlane/params/parameters.hpp"
#include "vorlane/rules/display_names.hpp"
#include "vorlane/text/collation.hpp"

namespace vorlane::reports::inv {

// Returns a view and not a copy, so the record must outlive the result. A field without text gives
// an empty view, the same as an empty text.
std::string_view sv(const Value& record, std::string_view field) {
  const auto t = textOf(member(record, field));
  return t ? *t : std::string_view();
}

// Strict on the type: the number 1 or the text "true" is not true here.
bool isTrue(const Value& v) { return v.is_boolean() && v.get<bool>(); }

// Returns a borrowed pointer into the store's cache, so it must not be kept past a change to that
// store. It is null for an empty id or an unknown store, and the callers here test it before
// reading.
const Value* rec(store::StoreRegistry& stores, std::string_view endpoint, std::string_view id) {
  if (id.empty()) return nullptr;
  store::EntityStore* s = stores.getStoreByName(endpoint);
  return s ? s->data().itemsCache.get(id) : nullptr;
}

// Copies the text out, so unlike sv the result may outlive the record. A missing record and an
// empty field both give an empty string.
std::string fieldOf(store::StoreRegistry& stores, std::string_view endpoint, std::string_view id, std::string_view field) {
  const Value* r = rec(stores, endpoint, id);
  return r ? std::string(sv(*r, field)) : std::string();
}

void forEachCached(store::StoreRegistry& stores, std::string_view endpoint, const std::function<void(const Value&)>& fn) {
  store::EntityStore* s = stores.getStoreByName(endpoint);
  if (!s) return;
  // Cache entries may hold no record, so they are tested before the call. An unknown store calls
  // fn for nothing.
  for (const auto& entry : s->data().itemsCache)
    if (entry.record) fn(*entry.record);
}

// Groups a store's records by the owner id in the given field, in one pass over the cache. The
// keys are views into the records and the values point at them, so the map is valid only while the
// cache keeps those records. Records with no owner, or one that wanted refuses, are left out, and
// an owner without children has no entry.
std::unordered_map<std::string_view, std::vector<const Value*>> childrenBy(
    store::StoreRegistry& stores, std::string_view endpoint, std::string_view field,
    const std::function<bool(std::string_view)>& wanted) {
  std::unordered_map<std::string_view, std::vector<const Value*>> out;
  forEachCached(stores, endpoint, [&](const Value& r) {
    const std::string_view owner = sv(r, field);
    if (!owner.empty() && wanted(owner)) out[owner].push_back(&r);
  });
  return out;
}

Selection selection(store::StoreRegistry& stores, std::string_view endpoint, const std::vector<std::string>& ids) {
  Selection out;
  // held owns the records and records points at the same ones in the same order, so the pointers
  // are good as long as held is kept with them.
  out.held = selectedRecords(stores, endpoint, ids);
  for (const auto& r : out.held) out.records.push_back(r.get());
  return out;
}

bool companyFlag(store::StoreRegistry& stores, std::string_view name) {
  return stores.parameters() && isTrue(stores.parameters()->getTypedValue(name));
}

// Reads a number, or a text that starts with one: std::stod stops at the first character it cannot
// use, so "12.5 %" gives 12.5. It throws when it finds no number or one out of range, and the
// catch turns that into 0. A caller cannot tell a parameter of 0 from a missing one.
double companyNumber(store::StoreRegistry& stores, std::string_view name) {
  if (!stores.parameters()) return 0;
  const Value v = stores.parameters()->getTypedValue(name);
  if (const auto n = numberOf(v); n && std::isfinite(*n)) return *n;
  if (const auto t = textOf(v)) {
    try {
      return std::stod(std::string(*t));
    } catch (...) {
      return 0;
    }
  }
  return 0;
}

// A number is converted to text; other types, such as a boolean, give an empty string.
std::string companyText(store::StoreRegistry& stores, std::string_view name) {
  if (!stores.parameters()) return {};
  const Value v = stores.parameters()->getTypedValue(name);
  if (const auto t = textOf(v)) return std::string(*t);
  if (v.is_number()) return toText(v);
  return {};
}

const Value* clientOfSiteClient(store::StoreRegistry& stores, std::string_view siteClientId) {
  const Value* sc = rec(stores, "siteClient", siteClientId);
  return sc ? rec(stores, "client", sv(*sc, "ClientId")) : nullptr;
}

// Only the Id is taken from the record, and the label is then found again through the stores. A
// null client is passed on as an empty id.
std::string clientName(store::StoreRegistry& stores, const Value* client) {
  return labels::clientLabelById(stores, client ? sv(*client, "Id") : std::string_view());
}

// An unknown VAT id gives 0, the same as a rate of zero.
double vatRateOf(store::StoreRegistry& stores, std::string_view vatId) {
  const Value* vat = rec(stores, "vat", vatId);
  return vat ? amountOf(*vat, "Vat1") : 0;
}

// The result is the position of the type in a Kinds array and in KIND_LABELS. Any other type gives
// -1, which must be tested before it is used as an index.
int kindIndex(std::string_view type) {
  if (type == "P") return 0;
  if (type == "M") return 1;
  if (type == "D") return 2;
  if (type == "O") return 3;
  if (type == "E") return 4;
  return -1;
}

// The order argument holds positions from 0 to 4 and sets the order of the entries; they are not
// checked before indexing. With all set, zero amounts are listed too; otherwise they are dropped
// and the list may be empty.
Cell ventilation(const Kinds& kinds, bool all, const std::array<int, 5>& order) {
  std::vector<CellEntry> list;
  for (int k : order)
    if (all || kinds[k] != 0) list.push_back({std::string(KIND_LABELS[k]), Cell::money(kinds[k])});
  return Cell::list(std::move(list));
}

double sumOf(const Kinds& kinds) { return calc::sumMoney({kinds[0], kinds[1], kinds[2], kinds[3], kinds[4]}); }

void addTo(Kinds& into, const Kinds& from) {
  for (std::size_t k = 0; k < 5; ++k) into[k] += from[k];
}

// The "s" comes only above one, as in French: 0 and 1 keep the singular. It is added at the very
// end, so the noun must be one that takes a final "s".
std::string plural(std::size_t n, std::string_view noun) {
  std::string out = std::to_string(n);
  out.push_back(' ');
  out.append(noun);
  if (n > 1) out.push_back('s');
  return out;
}

Cell moneyOrEmpty(double v) { return v == 0 ? empty() : Cell::money(v); }

// The zero test avoids a division by zero. A margin of 25 on a base of 200 gives a rate of 12.5.
Cell rateOrEmpty(double margin, double base) { return base == 0 ? empty() : Cell::rate(margin / base * 100); }

std::string keyId(std::string_view key) { return key.empty() ? std::string("__none__") : std::string(key); }

// Empty parts keep their place: {"a", "", "b"} gives "a|__none__|b". That is why ("a", "") and
// ("", "a") do not end up with the same id.
std::string joinIds(std::initializer_list<std::string_view> parts) {
  std::string out;
  bool first = true;
  for (auto p : parts) {
    if (!first) out.push_back('|');
    out.append(keyId(p));
    first = false;
  }
  return out;
}

void sortKeysNatural(std::vector<std::string>& keys) {
  // The first half of the pair is false for an empty key, and the comparison puts false first, so
  // the empty key leads. The others follow in the natural order of their text keys.
  stableSortByKey(keys, [](const std::string& k) { return std::make_pair(!k.empty(), text::textKey(k)); },
                  [](const auto& a, const auto& b) {
                    if (a.first != b.first) return a.first ? 1 : -1;
                    return text::compareTextKeysNatural(a.second, b.second);
                  });
}

std::vector<CellEntry> entries(std::initializer_list<std::pair<std::optional<std::string>, Cell>> list) {
  std::vector<CellEntry> out;
  for (const auto& [label, cell] : list) out.push_back({label, cell});
  return out;
}

ReportColumn col(std::string key, std::string label, std::optional<double> width, std::string align) {
  return {std::move(key), std::move(label), width, std::move(align)};
}

ReportColumn rcol(std::string key, std::string label, double width) { return {std::move(key), std::move(label), width, "right"}; }

Period Period::of(const Value& params) {
  // Bounds are days: a bound given with a time compares by its date.
  const auto day = [](std::optional<std::string> bound) {
    // Keeps the ten characters of the date: "2024-03-31T23:59" becomes "2024-03-31". Without this,
    // the day comparison in keepsDate would rank the shorter text "2024-03-31" below a bound that
    // carries a time.
    if (bound && bound->size() > 10) bound->resize(10);
    return bound;
  };
  return {day(dateParam(params, "periodFrom")), day(dateParam(params, "periodTo"))};
}

bool Period::keeps(const Value& invoice) const { return (!from && !to) || keepsDate(sv(invoice, "Date")); }

// Both bounds are inclusive and either may be missing. With an upper bound of "2024-03-31",
// "2024-03-31T18:00" is cut to its day and kept. An undated record is kept only when no bound is
// set. Comparing as text is right only for dates written year first.
bool Period::keepsDate(std::string_view date) const {
  if (!from && !to) return true;
  if (date.empty()) return false;
  const std::string_view day = date.substr(0, 10);
  if (from && day < std::string_view(*from)) return false;
  if (to && day > std::string_view(*to)) return false;
  return true;
}

std::string Period::subtitle(std::size_t count) const {
  // The word is fixed in the plural, whatever the count. The period follows only when a bound is
  // set, and each bound adds its own part, so a single one reads "du" or "au" alone.
  std::string out = std::to_string(count) + " factures";
  if (!from && !to) return out;
  out += " · ";
  if (from) out += "du " + reportDate(*from);
  if (from && to) out += " ";
  if (to) out += "au " + reportDate(*to);
  return out;
}

LoadSpec byId(std::string name, std::string store, std::string from) {
  return {std::move(name), std::move(store), LoadSpec::Mode::ByValue, "Id", std::move(from), 0};
}

LoadSpec children(std::string name, std::string store, std::string field, std::string from) {
  return {std::move(name), std::move(store), LoadSpec::Mode::Children, std::move(field), std::move(from), 0};
}

LoadSpec labelTable(std::string store) { return {"", std::move(store), LoadSpec::Mode::Table, "Id", "", LABEL_TABLE_PAGE_SIZE}; }

// Attaches a condition that sees the record and the stores, and returns the load so that the call
// can wrap a spec inside a plan.
LoadSpec keeping(LoadSpec load, std::function<bool(const Value&, store::StoreRegistry&)> keep) {
  load.keep = std::move(keep);
  return load;
}

LoadSpec agencies() { return {"", "agency", LoadSpec::Mode::Table, "Id", "", AGENCIES_PAGE_SIZE}; }

ReportDocument document(ReportHeaderItem header, ReportTable&& table) {
  ReportDocument doc;
  // The default label must be set before the table is moved into its item below. A label the
  // caller has already given is kept.
  if (!table.grandTotalLabel) table.grandTotalLabel = "Total général";
  doc.items.push_back(headerItem(std::move(header)));
  doc.items.push_back(tableItem(std::move(table)));
  return doc;
}

}  // namespace vorlane::reports::inv

#include "vorlane/dates/dates.hpp"

namespace vorlane::reports::inv {

std::string formatEuro(double amount) {
  // The amount is rounded before its sign is read, so -0.001 becomes zero and prints without a
  // minus.
  const double rounded = calc::round2(amount);
  const bool negative = rounded < 0;
  // llround is needed because a rounded amount times 100 may fall just below the whole number, and
  // a plain cast would then lose a cent. From here on the work is done on whole cents.
  const long long cents = static_cast<long long>(std::llround(std::fabs(rounded) * 100));
  std::string digits = std::to_string(cents / 100);
  std::string grouped;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A narrow no-break space goes in wherever the digits left are a multiple of three. For 1234.5
    // the cents are 123450 and the digits "1234"; at i = 1 three digits remain, so the result is
    // "1 234,50 €".
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += "\u202f";
    grouped.push_back(digits[i]);
  }
  const long long fraction = cents % 100;
  std::string out = negative ? "-" : "";
  // A fraction under ten gets its leading zero, so 5 cents prints as ",05" and not ",5".
  out += grouped + "," + (fraction < 10 ? "0" : "") + std::to_string(fraction) + "\u00a0€";
  return out;
}

// A bare date of ten characters gets midnight, and a space between date and time becomes "T".
// Other text passes through unchanged and is not checked.
std::string asDateTime(std::string_view text) {
  if (text.size() == 10) return std::string(text) + "T00:00:00";
  std::string out(text);
  if (out.size() > 10 && out[10] == ' ') out[10] = 'T';
  return out;
}

// Gives nothing when either date is not printable or the minutes cannot be worked out, so a caller
// can tell that from 0 days.
std::optional<long long> daysBetween(std::string_view from, std::string_view to) {
  if (reportDate(from).empty() || reportDate(to).empty()) return std::nullopt;
  const auto minutes = dates::minutesBetween(asDateTime(from), asDateTime(to));
  if (!minutes) return std::nullopt;
  // Counts full spans of 24 hours and not calendar days: from 18:00 to 08:00 the next day is 840
  // minutes, which gives 0. Two bare dates both start at midnight and give the difference in days.
  return *minutes / dates::MINUTES_PER_DAY;
}

}  // namespace vorlane::reports::inv
