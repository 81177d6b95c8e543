/*
 * Turns a dashboard tile's id into a query description, and turns the records such a query yields
 * into the values a tile draws. dashboardTileQuery looks the id up in queryOf, which gives the
 * store, the filter rules and the references whose labels the tile needs, then adds the paging.
 * The other functions work on plain record arrays: they sum a field, count per day or per key, or
 * build rows of absent technicians, taking labels from reference records indexed by id. An input
 * that is not an array is treated as an empty one. No state is kept between calls apart from
 * constant palettes.
 */
#include "vorlane/board/tiles.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <unordered_map>

#include "vorlane/dates/dates.hpp"
#include "vorlane/filters/filter.hpp"
#include "vorlane/model/text.hpp"
#include "vorlane/model/utf8.hpp"

namespace vorlane::board {
namespace {

using filters::Comparison;
using filters::FilterNode;
using filters::RuleOptions;

FilterNode is(std::string_view field, Value value) { return filters::rule(field, value); }
FilterNode isNull(std::string_view field) { return filters::rule(field, nullptr); }
// Passes the same null value as isNull; the options alone tell the two rules apart.
FilterNode notNull(std::string_view field) { return filters::rule(field, nullptr, RuleOptions{true, true}); }
// The value is handed over as text, so numeric limits are written as "0" and dates as ISO text.
FilterNode compare(std::string_view field, Comparison c, const std::string& value) {
  return filters::rule(field, value, RuleOptions{true, false, c});
}

// With items true the tile reads the records themselves, page by page; with false it only wants
// their count. The references name the stores needed to turn ids into labels.
struct Query {
  std::string store;
  bool items;
  std::vector<FilterNode> rules;
  Value references = Value::array();
};

// Links an id held in the item's field to a record of the store, and names the member of that
// record to show.
Value reference(const char* store, const char* field, const char* label) {
  return Value{{"store", store}, {"field", field}, {"label", label}};
}

// Keeps the first ten characters, the YYYY-MM-DD part. The 30-day and three-month windows and the
// day buckets all start from this day, not from the caller's today.
std::string referenceDay() { return std::string(DASHBOARD_REFERENCE_DATE.substr(0, 10)); }

std::optional<Query> queryOf(std::string_view id, const std::string& today) {
  using C = Comparison;
  // Both bounds are inclusive, so a range from startOfDay to endOfDay covers the whole of today.
  const std::string startOfDay = today + "T00:00:00", endOfDay = today + "T23:59:59";
  // Thirty days back is also the oldest bucket of dashboardDayBuckets, so the filter and the chart
  // begin on the same day.
  const std::string last30 = dates::addDaysIso(referenceDay(), -30).value_or(referenceDay());
  std::string threeMonths = dates::addMonthsToDateIso(referenceDay(), -3).value_or(referenceDay());
  // Moves back to the first of the month so that the oldest month is complete: a reference day of
  // 2024-05-17 gives 2024-02-17, then 2024-02-01.
  threeMonths = threeMonths.substr(0, 8) + "01";
  if (id == "annualRevenue") return Query{"invoice", true, {compare("Date", C::GreaterOrEqual, today.substr(0, 4) + "-01-01")}};
  if (id == "callsToProcess") return Query{"call", false, {is("Processed", false)}};
  if (id == "urgentAppointments") return Query{"appointment", false, {is("Urgent", true), is("Validated", false)}};
  if (id == "revenueLast30Days") return Query{"invoice", true, {compare("Date", C::GreaterOrEqual, last30)}};
  if (id == "unbilledQuotations") return Query{"quotation", false, {isNull("InvoiceId"), is("Completed", true)}};
  if (id == "unassignedAppointments")
    return Query{"appointment", false, {isNull("TechnicianId"), is("Archived", false)}};
  if (id == "quotationsByState")
    return Query{"quotation", true, {compare("Date", C::GreaterOrEqual, threeMonths)},
                 Value::array({reference("quotationState", "QuotationStateId", "Label")})};
  if (id == "unpaidInvoices") return Query{"invoice", true, {compare("NetToPay", C::Greater, "0")}};
  if (id == "appointmentsByTechnician")
    return Query{"appointment", true,
                 {compare("StartDatetime", C::GreaterOrEqual, startOfDay), compare("StartDatetime", C::LessOrEqual, endOfDay)},
                 Value::array({reference("technician", "TechnicianId", "Name")})};
  if (id == "quotationsToEstimate") return Query{"quotation", false, {is("Completed", false)}};
  if (id == "pendingInterventions") return Query{"appointment", false, {is("Pending", true)}};
  if (id == "quotationsLast30Days") return Query{"quotation", true, {compare("Date", C::GreaterOrEqual, last30)}};
  if (id == "expiredContracts") return Query{"contract", false, {compare("Deadline", C::Less, today), is("Active", true)}};
  if (id == "outOfStockArticles") return Query{"articleDepot", false, {compare("Available", C::Less, "0")}};
  if (id == "appointmentsWithoutDate")
    return Query{"appointment", false, {isNull("StartDatetime"), is("Archived", false)}};
  // Two periods overlap when one starts before the other ends and ends after it starts. An absence
  // from yesterday to tomorrow therefore matches, although neither of its ends falls on today.
  if (id == "unavailableTechnicians")
    return Query{"technicianUnavailability", true,
                 {compare("StartDatetime", C::LessOrEqual, endOfDay), compare("EndDatetime", C::GreaterOrEqual, startOfDay)},
                 Value::array({reference("technician", "TechnicianId", "Name"),
                               reference("unavailabilityReason", "UnavailabilityReasonId", "Label")})};
  if (id == "quotationsToRelaunch")
    return Query{"quotation", false, {is("Completed", true), compare("Relaunch", C::Less, today)}};
  if (id == "invoicesToTransfer") return Query{"invoice", false, {is("TransferredToAccounting", false)}};
  // A contract whose deadline is today already counts here, while expiredContracts waits until the
  // day after; this tile also requires a cancellation date.
  if (id == "contractsToDeactivate")
    return Query{"contract", false,
                 {notNull("CancellationDate"), compare("Deadline", C::LessOrEqual, today), is("Active", true)}};
  if (id == "articlesOnOrder") return Query{"articleDepot", false, {compare("InOrder", C::Greater, "0")}};
  if (id == "reservationsToPrepare")
    return Query{"movement", false, {is("Reserved", true), is("PreparedReservation", false)}};
  if (id == "reinforcedFollowupClients") return Query{"client", false, {is("RequiresFollowUp", true)}};
  // An unknown id is no error here; dashboardTileQuery passes the empty result on to its caller.
  return std::nullopt;
}

const char* const kFrenchMonths[] = {"janv.", "févr.", "mars", "avr.", "mai", "juin",
                                     "juil.", "août", "sept.", "oct.", "nov.", "déc."};

// The month must be 1 to 12, which monthDay ensures, because it indexes the table directly: month
// 2 and day 5 give "5 févr.".
std::string dayKey(int month, int day) { return std::to_string(day) + " " + kFrenchMonths[month - 1]; }

// Month and day of a text that starts with "YYYY-MM-DD".
std::optional<std::pair<int, int>> monthDay(const Value& v) {
  if (!v.is_string()) return std::nullopt;
  const std::string& s = v.get_ref<const std::string&>();
  // The length test comes first because the separators and the digits are then read by index.
  if (s.size() < 10 || s[4] != '-' || s[7] != '-') return std::nullopt;
  auto digits = [&](std::size_t from, std::size_t n) -> int {
    int out = 0;
    for (std::size_t i = from; i < from + n; ++i) {
      // A non-digit yields -1, which the range tests below reject along with real values that are
      // too small.
      if (s[i] < '0' || s[i] > '9') return -1;
      out = out * 10 + (s[i] - '0');
    }
    return out;
  };
  int month = digits(5, 2), day = digits(8, 2);
  // The year must be digits but is not returned. The day is only held to 31, so 31 February passes
  // here and simply finds no bucket later.
  if (digits(0, 4) < 0 || month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
  return std::make_pair(month, day);
}

// Anything that is not a number counts as 0, so a null field leaves a sum unchanged.
double numberOf(const Value& v) { return v.is_number() ? v.get<double>() : 0; }

// The record's member as a key text: ids are texts; null stays null.
Value keyOf(const Value& record, std::string_view field) {
  const Value& v = member(record, field);
  // Missing values become one null key, so records without a value end up in the same group.
  if (isMissing(v)) return nullptr;
  return v;
}

std::string keyText(const Value& key) { return key.is_string() ? key.get<std::string>() : toJsonText(key); }

// The index holds pointers into records, so the array must outlive it and stay unmodified while it
// is in use.
std::unordered_map<std::string, const Value*> indexById(const Value& records) {
  std::unordered_map<std::string, const Value*> byId;
  if (records.is_array())
    for (const auto& r : records) {
      const Value& id = member(r, "Id");
      // emplace keeps the first record when two share an Id; records without an Id are left out.
      if (!isMissing(id)) byId.emplace(keyText(id), &r);
    }
  return byId;
}

// Gives nothing for a null key, an id not in the index, or a label that is not text, so callers
// have a single case to handle.
std::optional<std::string> labelOf(const std::unordered_map<std::string, const Value*>& index, const Value& key,
                                   std::string_view labelField) {
  if (key.is_null()) return std::nullopt;
  auto it = index.find(keyText(key));
  if (it == index.end()) return std::nullopt;
  const Value& label = member(*it->second, labelField);
  if (!label.is_string()) return std::nullopt;
  return rules::trimText(label.get_ref<const std::string&>());
}

// Any name other than "technicians" selects the states palette. The lists are static, so the
// returned reference stays valid after the call.
const std::vector<std::string>& paletteOf(std::string_view name) {
  static const std::vector<std::string> technicians = {"#7c3aed", "#2563eb", "#0891b2", "#059669",
                                                       "#ca8a04", "#ea580c", "#dc2626"};
  static const std::vector<std::string> states = {"#7c3aed", "#2563eb", "#0891b2", "#059669", "#65a30d",
                                                  "#ca8a04", "#ea580c", "#dc2626", "#db2777", "#6366f1"};
  return name == "technicians" ? technicians : states;
}

// Code points of a UTF-8 text (an invalid byte reads as U+FFFD).
std::vector<char32_t> codePoints(std::string_view s) {
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The leading bits of the first byte give the sequence length; 0 marks a byte that cannot
    // start a sequence.
    int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    // The second test catches a sequence cut off by the end of the text, before its later bytes
    // are read. Only one byte is skipped, so decoding resumes at the next one.
    if (n == 0 || i + n > s.size()) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    // The mask strips the length bits: two bytes leave 0x1F, three 0x0F and four 0x07. For "é", C3
    // A9, this gives 3, and the loop then makes (3 << 6) | 0x29 = 0xE9.
    char32_t cp = n == 1 ? c : (c & (0x7F >> n));
    for (int k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out.push_back(cp);
    i += n;
  }
  return out;
}

std::string utf8Of(char32_t cp) {
  std::string out;
  appendUtf8(out, cp);
  return out;
}

// Same set as the white space of JavaScript's \s: the no-break space and U+FEFF count as blanks,
// U+0085 does not.
bool isBlank(char32_t cp) {
  return cp == ' ' || cp == '\t' || cp == '\n' || cp == '\r' || cp == '\f' || cp == '\v' || cp == 0xA0 ||
         cp == 0x2028 || cp == 0x2029 || cp == 0xFEFF || cp == 0x1680 || (cp >= 0x2000 && cp <= 0x200A) ||
         cp == 0x202F || cp == 0x205F || cp == 0x3000;
}

}  // namespace

std::optional<Value> dashboardTileQuery(std::string_view tileId, std::string_view today) {
  auto query = queryOf(tileId, std::string(today));
  if (!query) return std::nullopt;
  // A count tile needs no more than one page of one record, as its records are not shown.
  const int pageSize = query->items ? DASHBOARD_PAGE_SIZE : 1;
  const int maxPages = query->items ? entityItemsPagePlan(DASHBOARD_MAX_ITEMS, DASHBOARD_MAX_PAGES).maxPages : 1;
  return Value{{"tile", std::string(tileId)},
               {"store", query->store},
               {"data", query->items ? "items" : "count"},
               {"filter", filters::flatAnd(std::move(query->rules))},
               {"pageSize", pageSize},
               {"maxPages", maxPages},
               {"references", std::move(query->references)}};
}

// Rounds the page count up: if a page held 50 records, 120 items would want (120 + 49) / 50 = 3
// pages. The result is capped at DASHBOARD_MAX_PAGES, and the last member also at the pages that
// exist, never going below 0.
ItemsPagePlan entityItemsPagePlan(int maxItems, int totalPages) {
  const int wanted = maxItems <= 0 ? 0 : (maxItems + DASHBOARD_PAGE_SIZE - 1) / DASHBOARD_PAGE_SIZE;
  const int maxPages = std::min(DASHBOARD_MAX_PAGES, wanted);
  return {DASHBOARD_PAGE_SIZE, maxPages, std::max(0, std::min(maxPages, totalPages))};
}

double dashboardSum(const Value& items, std::string_view field) {
  double sum = 0;
  if (items.is_array())
    for (const auto& item : items) sum += numberOf(member(item, field));
  return sum;
}

// Returns 31 buckets, oldest first and ending on the reference day. Days without items stay in the
// list with 0, so the axis has no gaps.
Value dashboardDayBuckets(const Value& items, std::optional<std::string_view> valueField) {
  const std::string last = referenceDay();
  std::vector<std::pair<std::string, double>> buckets;
  // Month and day are enough as a key because 31 consecutive days cannot repeat one.
  std::map<std::pair<int, int>, std::size_t> slot;
  for (int back = 30; back >= 0; --back) {
    // Both results are dereferenced without a test, so DASHBOARD_REFERENCE_DATE has to start with
    // a real date.
    auto day = dates::addDaysIso(last, -back);
    auto md = monthDay(Value(*day));
    // The size is taken before the push and is therefore the index of the bucket added next.
    slot[*md] = buckets.size();
    buckets.push_back({dayKey(md->first, md->second), 0});
  }
  if (items.is_array())
    for (const auto& item : items) {
      auto md = monthDay(member(item, "Date"));
      if (!md) continue;
      auto it = slot.find(*md);
      if (it == slot.end()) continue;
      // Without a value field the buckets count items; with one they add up its numbers.
      buckets[it->second].second += valueField ? numberOf(member(item, *valueField)) : 1;
    }
  Value out{{"buckets", Value::array()}, {"total", 0}};
  double total = 0;
  // The total covers only what landed in a bucket, so items outside the window or without a
  // readable date are not in it.
  for (const auto& [key, value] : buckets) {
    out["buckets"].push_back(Value{{"key", key}, {"value", value}});
    total += value;
  }
  out["total"] = total;
  return out;
}

// Counts items per key, orders the groups by size, and only then assigns labels and colours, so a
// colour follows the rank of a group rather than its key.
Value dashboardRingGroups(const Value& items, std::string_view keyField, const Value& references,
                          std::string_view labelField, std::string_view palette) {
  struct Group {
    Value key;
    int count;
  };
  std::vector<Group> groups;
  std::unordered_map<std::string, std::size_t> at;
  int total = 0;
  if (items.is_array())
    for (const auto& item : items) {
      Value key = keyOf(item, keyField);
      // The prefixes keep a null key apart from a real key whose text is "null": ordinary keys
      // start with "=", the null one does not.
      std::string k = key.is_null() ? std::string("\x01null") : "=" + keyText(key);
      auto it = at.find(k);
      if (it == at.end()) {
        at.emplace(k, groups.size());
        groups.push_back({key, 1});
      } else {
        ++groups[it->second].count;
      }
      ++total;
    }
  // Stable, so groups of equal size keep the order in which they were first met. The positions
  // stored in the map no longer hold after this.
  std::stable_sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) { return a.count > b.count; });
  const auto index = indexById(references);
  const auto& colors = paletteOf(palette);
  Value out{{"groups", Value::array()}, {"total", total}};
  for (std::size_t i = 0; i < groups.size(); ++i) {
    auto label = labelOf(index, groups[i].key, labelField);
    // Percentages are rounded one by one and need not add up to 100: three groups of one item show
    // 33 each. The total cannot be 0 here, since a group exists only if an item was counted.
    // Colours start over when there are more groups than colours.
    out["groups"].push_back(Value{{"key", groups[i].key},
                                  {"label", label ? Value(*label) : Value(nullptr)},
                                  {"count", groups[i].count},
                                  {"percent", std::round(100.0 * groups[i].count / total)},
                                  {"color", colors[i % colors.size()]}});
  }
  return out;
}

// Takes the first code point of the first two words, so an accented letter stays whole. "Jean Paul
// Marie" gives "JP", while "Jean-Paul" gives "J" because a hyphen does not end a word. A blank
// name gives "?".
std::string avatarInitials(std::string_view name) {
  std::string initials;
  int words = 0;
  bool inWord = false;
  for (char32_t cp : codePoints(name)) {
    if (isBlank(cp)) {
      inWord = false;
      continue;
    }
    if (!inWord && words < 2) {
      initials += utf8Of(cp);
      ++words;
    }
    inWord = true;
  }
  return initials.empty() ? "?" : rules::toUpperCase(initials);
}

// Hashes the name to a palette index, so the same spelling gets the same colour on every call.
// "AB" gives 65 * 31 + 66 = 2081, and 2081 % 10 selects entry 1; an empty name gets entry 0.
std::string avatarColor(std::string_view name) {
  static const std::vector<std::string> palette = {"#7c3aed", "#2563eb", "#0891b2", "#059669", "#65a30d",
                                                   "#ca8a04", "#ea580c", "#dc2626", "#db2777", "#9333ea"};
  std::int32_t h = 0;
  auto step = [&h](std::uint32_t unit) {
    // Computed unsigned, because long names exceed 32 bits and signed overflow is undefined.
    h = static_cast<std::int32_t>(static_cast<std::uint32_t>(h) * 31u + unit);
  };
  for (char32_t cp : codePoints(name)) {
    // The hash runs over UTF-16 units, so code points above U+FFFF are split into their surrogate
    // pair: U+1F600 goes in as D83D, then DE00.
    if (cp >= 0x10000) {
      step(0xD800 + ((cp - 0x10000) >> 10));
      step(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
      step(cp);
    }
  }
  // Widened first, since the smallest 32-bit value has no positive counterpart in 32 bits.
  const long long magnitude = std::llabs(static_cast<long long>(h));
  return palette[static_cast<std::size_t>(magnitude % static_cast<long long>(palette.size()))];
}

// Compares the exact text, including case and accents; labels not listed, and null, give
// "neutral".
std::string unavailabilityBadge(const Value& label) {
  if (!label.is_string()) return "neutral";
  const std::string& text = label.get_ref<const std::string&>();
  if (text == "Congé" || text == "Conges") return "info";
  if (text == "Formation") return "primary";
  if (text == "Mission") return "secondary";
  if (text == "Maladie") return "error";
  return "neutral";
}

Value dashboardUnavailableRows(const Value& items, const Value& technicians, const Value& reasons) {
  const auto byTechnician = indexById(technicians);
  const auto byReason = indexById(reasons);
  Value rows = Value::array();
  if (!items.is_array()) return rows;
  for (const auto& item : items) {
    auto name = labelOf(byTechnician, keyOf(item, "TechnicianId"), "Name");
    auto reason = labelOf(byReason, keyOf(item, "UnavailabilityReasonId"), "Label");
    // An unknown technician is hashed as an empty name, so the row shows a dash, the initials "?"
    // and the first palette colour.
    const std::string shown = name ? *name : std::string();
    Value reasonValue = reason ? Value(*reason) : Value(nullptr);
    rows.push_back(Value{{"id", member(item, "Id").is_discarded() ? Value(nullptr) : member(item, "Id")},
                         {"name", name ? Value(*name) : Value("—")},
                         {"initials", avatarInitials(shown)},
                         {"color", avatarColor(shown)},
                         {"reason", reasonValue},
                         {"badge", unavailabilityBadge(reasonValue)}});
  }
  return rows;
}

}  // namespace vorlane::board
