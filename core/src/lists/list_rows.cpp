// Scoped rows, client-side filters, cell sorting and cache paging of the generic tables.
#include "vorlane/lists/list_rows.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <unordered_set>

#include "entities/internal/text.hpp"
#include "vorlane/filters/filter_specs.hpp"
#include "vorlane/lines/numbering.hpp"
#include "vorlane/text/collation.hpp"

namespace vorlane::lists {
namespace {

// The result is a view, so a caller that keeps it past the value it was read from must copy it, as
// clientFilterPredicate does with the type and the field name.
std::string_view textOr(const Value& v, std::string_view fallback) {
  auto text = textOf(v);
  return text ? *text : fallback;
}

bool isEmptyValue(const Value& v) { return isMissing(v); }

// Number(x) for numbers and numeric texts; nothing otherwise.
std::optional<double> numeric(const Value& v) {
  // A NaN or infinite number counts as no number, so the filter comparisons downstream work on
  // finite values.
  if (auto n = numberOf(v)) return std::isfinite(*n) ? n : std::nullopt;
  if (auto text = textOf(v)) {
    // strtod needs a terminated string, which a view does not guarantee, hence the copy.
    const std::string trimmed(entities::internal::jsTrim(*text));
    if (trimmed.empty()) return std::nullopt;
    char* end = nullptr;
    const double n = std::strtod(trimmed.c_str(), &end);
    // The whole trimmed text must be consumed: " 12 " gives 12, while "12px" stops at "p" and
    // gives nothing.
    if (end != trimmed.c_str() + trimmed.size() || !std::isfinite(n)) return std::nullopt;
    return n;
  }
  return std::nullopt;
}

bool allDigits(std::string_view s) {
  // An empty text is refused on purpose: all_of alone would accept it, and calendarDay would then
  // take "2024--5" for a date.
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string twoDigits(std::string_view s) { return s.size() == 1 ? "0" + std::string(s) : std::string(s); }

// The parts are views into `s`, which must outlive them. Empty parts are kept, so "a." gives "a"
// and "", and an empty text gives one empty part; calendarDay relies on this when it counts parts.
std::vector<std::string_view> split(std::string_view s, char sep) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  // The loop runs one step past the last character so that the final part is pushed too; the size
  // test comes first and keeps s[i] in range.
  for (std::size_t i = 0; i <= s.size(); ++i)
    if (i == s.size() || s[i] == sep) {
      parts.push_back(s.substr(start, i - start));
      start = i + 1;
    }
  return parts;
}

std::string lower(std::string_view text) { return entities::internal::jsLowerCase(text); }

// The filter's own operator wins over the default of its spec, which wins over `fallback`. An
// empty text counts as absent at both levels.
std::string operatorOf(const Value& filter, const Value& spec, std::string_view fallback) {
  if (auto op = textOf(member(filter, "operator")); op && !op->empty()) return std::string(*op);
  if (auto op = textOf(member(spec, "defaultOperator")); op && !op->empty()) return std::string(*op);
  return std::string(fallback);
}

// A number filter's operator, read once per filter rather than compared as text per row.
enum class NumberOp { Equal, NotEqual, Greater, Less, GreaterOrEqual, LessOrEqual, Any };

NumberOp numberOp(std::string_view op) {
  if (op == "=") return NumberOp::Equal;
  if (op == "!=") return NumberOp::NotEqual;
  if (op == ">") return NumberOp::Greater;
  if (op == "<") return NumberOp::Less;
  if (op == ">=") return NumberOp::GreaterOrEqual;
  if (op == "<=") return NumberOp::LessOrEqual;
  // An unknown operator accepts whatever number the row holds, unlike compareDays, where it means
  // equality.
  return NumberOp::Any;
}

bool compareNumbers(NumberOp op, double a, double b) {
  switch (op) {
    case NumberOp::Equal: return a == b;
    case NumberOp::NotEqual: return a != b;
    case NumberOp::Greater: return a > b;
    case NumberOp::Less: return a < b;
    case NumberOp::GreaterOrEqual: return a >= b;
    case NumberOp::LessOrEqual: return a <= b;
    case NumberOp::Any: return true;
  }
  return true;
}

// Both days must be in the zero-padded form that calendarDay returns: text order is then date
// order, as in "2024-03-09" < "2024-03-10". Unpadded, "2024-3-9" would sort after "2024-3-10".
bool compareDays(std::string_view op, const std::string& a, const std::string& b) {
  if (op == ">") return a > b;
  if (op == "<") return a < b;
  if (op == ">=") return a >= b;
  if (op == "<=") return a <= b;
  if (op == "!=") return a != b;
  return a == b;
}

RowPredicate passAll() {
  return [](const Value&) { return true; };
}

using text::textKey;
using text::compareTextKeys;

constexpr std::size_t kNoKey = static_cast<std::size_t>(-1);

// `keys` holds the sort keys of both texts when a and b are texts, at ka and kb; without
// them the two keys are made here.
int compareValues(const Value& a, const Value& b, int direction, const text::TextKeys* keys, std::size_t ka,
                  std::size_t kb) {
  // Empties are settled before the types are looked at. With direction 1 they go last, with -1
  // first, since the result already carries the direction and skips the multiplication at the end.
  const bool emptyA = isEmptyValue(a), emptyB = isEmptyValue(b);
  if (emptyA && emptyB) return 0;
  if (emptyA) return direction;
  if (emptyB) return -direction;
  int order = 0;
  if (a.is_string() && b.is_string()) {
    order = keys && ka != kNoKey && kb != kNoKey ? keys->compare(ka, kb)
                                                 : compareTextKeys(textKey(*textOf(a)), textKey(*textOf(b)));
  } else if (a.is_number() && b.is_number()) {
    const double x = *numberOf(a), y = *numberOf(b);
    order = x < y ? -1 : x > y ? 1 : 0;
  } else if (a.is_boolean() && b.is_boolean()) {
    order = static_cast<int>(a.get<bool>()) - static_cast<int>(b.get<bool>());
  } else {
    // Values of different types, and those of types not handled above, are ordered by the bytes of
    // their text forms, without collation.
    const std::string x = toText(a), y = toText(b);
    order = x < y ? -1 : x > y ? 1 : 0;
  }
  return order * direction;
}

bool inScopeMatch(const Scope& scope, const Record& record) {
  // A scope without `matches` matches no record here, rather than all of them.
  return scope.matches && lines::inScope(record, *scope.matches);
}

}  // namespace

// Walks the path one segment at a time and stops at the first missing one, returning that missing
// value, so a broken relation needs no check by the caller. The reference can point into `record`,
// which must stay alive while it is used.
const Value& fieldAt(const Value& record, std::string_view path) {
  const Value* current = &record;
  std::size_t start = 0;
  while (true) {
    const auto dot = path.find('.', start);
    current = &member(*current, path.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
    if (dot == std::string_view::npos || isMissing(*current)) return *current;
    start = dot + 1;
  }
}

// Turns a timestamp in milliseconds or a date text into "YYYY-MM-DD", or nothing if it cannot be
// read. The offset applies to timestamps alone: 1704063600000 is 23:00 UTC on 2023-12-31, and with
// an offset of 60 it gives "2024-01-01". Texts are taken as calendar days already.
std::optional<std::string> calendarDay(const Value& v, int utcOffsetMinutes) {
  if (auto ms = numberOf(v)) {
    // Converting a NaN or an infinity to an integer is undefined, so they leave before the cast
    // below.
    if (!std::isfinite(*ms)) return std::nullopt;
    const double localMs = *ms + utcOffsetMinutes * 60000.0;
    // floor, not truncation, keeps instants before 1970 on their own day: -1 ms is day -1,
    // 1969-12-31, where truncation would give day 0.
    const long long days = static_cast<long long>(std::floor(localMs / 86400000.0));
    // Civil date from days since 1970-01-01.
    long long z = days + 719468;
    // Integer division rounds towards zero, so a negative z is shifted first to make the era round
    // down. Day 0 traces as z = 719468, era = 4, doe = 135080, yoe = 369, doy = 306, mp = 10,
    // which ends as 1970-01-01.
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    const long long d = doy - (153 * mp + 2) / 5 + 1;
    // The computed year starts in March: mp 0 to 9 are March to December, and mp 10 and 11 are
    // January and February, which belong to the next civil year. That is why y gains 1 when m <=
    // 2.
    const long long m = mp < 10 ? mp + 3 : mp - 9;
    const long long y = yoe + era * 400 + (m <= 2 ? 1 : 0);
    char out[64];  // room for any long long, so that GCC sees no truncation
    std::snprintf(out, sizeof out, "%04lld-%02lld-%02lld", y, m, d);
    return std::string(out);
  }
  auto text = textOf(v);
  if (!text) return std::nullopt;
  // A dash selects the year-first form, otherwise slashes select the day-first one: "2024-3-5" and
  // "5/3/2024" both give "2024-03-05". A text with a time after the day fails the digit test and
  // gives nothing. Lengths and digits are checked, not the range of the month or day.
  if (text->find('-') != std::string_view::npos) {
    const auto parts = split(*text, '-');
    if (parts.size() == 3 && parts[0].size() == 4 && allDigits(parts[0]) && allDigits(parts[1]) && allDigits(parts[2]) &&
        parts[1].size() <= 2 && parts[2].size() <= 2)
      return std::string(parts[0]) + "-" + twoDigits(parts[1]) + "-" + twoDigits(parts[2]);
    return std::nullopt;
  }
  const auto parts = split(*text, '/');
  if (parts.size() == 3 && allDigits(parts[0]) && allDigits(parts[1]) && allDigits(parts[2]) && parts[0].size() <= 2 &&
      parts[1].size() <= 2 && parts[2].size() == 4)
    return std::string(parts[2]) + "-" + twoDigits(parts[1]) + "-" + twoDigits(parts[0]);
  return std::nullopt;
}

namespace {

// A field read by its path, the path searched for dots once rather than at every row.
struct FieldReader {
  // `dotted` is computed from the member because the parameter of the same name has been moved
  // from. This needs `path` to be declared before `dotted`, as members are initialised in
  // declaration order.
  explicit FieldReader(std::string path) : path(std::move(path)), dotted(this->path.find('.') != std::string::npos) {}
  const Value& operator()(const Value& record) const { return dotted ? fieldAt(record, path) : member(record, path); }
  std::string path;
  bool dotted;
};

}  // namespace

// Builds the test of one filter. What can be prepared from the filter is prepared here, and the
// returned test captures it by value, so it may outlive `filter`. A filter with no usable value
// lets all rows pass instead of hiding them.
RowPredicate clientFilterPredicate(const Value& filter, std::vector<std::string>* warnings, int utcOffsetMinutes) {
  const Value& spec = member(filter, "spec");
  // Such a filter is skipped without a warning, unlike an unsupported type.
  if (strictEquals(member(spec, "isLocalFilter"), Value(true))) return passAll();
  const std::string type(textOr(member(spec, "type"), ""));
  const std::string field(textOr(member(spec, "fieldName"), ""));
  const Value& value = member(filter, "value");

  if (type == "text") {
    if (field.empty() || isMissing(value) || (value.is_string() && value.get_ref<const std::string&>().empty()))
      return passAll();
    // containsLowered and the find below lower the record's side only, so the needle must be
    // lowered here.
    const std::string needle = lower(toText(value));
    return [field = FieldReader(field), needle](const Value& record) {
      const Value& v = field(record);
      if (isMissing(v)) return false;
      // A text is searched where it lies (its text form is itself), lowered as it is read
      // when it is ASCII: no copy per row.
      if (v.is_string()) return entities::internal::containsLowered(v.get_ref<const std::string&>(), needle);
      return lower(toText(v)).find(needle) != std::string::npos;
    };
  }
  if (type == "number") {
    auto target = numeric(value);
    // A value that is not a number, such as "abc", disables the filter just as an empty one does.
    if (field.empty() || isMissing(value) || (value.is_string() && value.get_ref<const std::string&>().empty()) || !target)
      return passAll();
    const NumberOp op = numberOp(operatorOf(filter, spec, "="));
    const double wanted = *target;
    return [field = FieldReader(field), op, wanted](const Value& record) {
      // A row whose field is not numeric fails whatever the operator, "!=" included.
      auto n = numeric(field(record));
      return n && compareNumbers(op, *n, wanted);
    };
  }
  if (type == "select" || type == "boolean") {
    if (field.empty() || isMissing(value)) return passAll();
    // Both sides are compared through toText, so the filter value and the field are matched as
    // texts and not by type.
    const std::string wanted = toText(value);
    return [field = FieldReader(field), wanted](const Value& record) {
      const Value& v = field(record);
      return !isMissing(v) && toText(v) == wanted;
    };
  }
  if (type == "multiselect") {
    Value values = value;
    // A single value is treated as a list of one. An empty list selects nothing in particular and
    // so lets all rows pass.
    if (!isMissing(values) && !values.is_array()) values = Value::array({value});
    if (field.empty() || !values.is_array() || values.empty()) return passAll();
    std::unordered_set<std::string> wanted;
    for (const auto& each : values) wanted.insert(toText(each));
    return [field = FieldReader(field), wanted](const Value& record) {
      const Value& v = field(record);
      return !isMissing(v) && wanted.count(toText(v)) > 0;
    };
  }
  if (type == "date") {
    if (field.empty()) return passAll();
    const std::string op = operatorOf(filter, spec, "=");
    // Handled before the value is read, since this operator needs none, and it is the one date
    // test that accepts a missing field.
    if (op == "IsNull")
      return [field](const Value& record) {
        const Value& v = fieldAt(record, field);
        return isMissing(v) || (v.is_string() && v.get_ref<const std::string&>().empty());
      };
    // A record's date is a text (the server's); a number in a record is no date.
    auto dayOfField = [field, utcOffsetMinutes](const Value& record) -> std::optional<std::string> {
      const Value& v = fieldAt(record, field);
      if (!v.is_string()) return std::nullopt;
      return calendarDay(v, utcOffsetMinutes);
    };
    if (op == "Period") {
      // Both bounds are inclusive, and one that is absent or unreadable leaves its side open: with
      // low = "2024-03-01" and no high, that day and all later ones pass. A row without a readable
      // day fails.
      auto low = calendarDay(member(filter, "minValue"), utcOffsetMinutes);
      auto high = calendarDay(member(filter, "maxValue"), utcOffsetMinutes);
      if (!low && !high) return passAll();
      return [dayOfField, low, high](const Value& record) {
        auto day = dayOfField(record);
        return day && (!low || *day >= *low) && (!high || *day <= *high);
      };
    }
    auto wanted = calendarDay(value, utcOffsetMinutes);
    if (!wanted) return passAll();
    return [dayOfField, op, wanted](const Value& record) {
      auto day = dayOfField(record);
      return day && compareDays(op, *day, *wanted);
    };
  }
  // `warnings` may be null: queryCache passes nullptr and so drops the message.
  if (warnings)
    warnings->push_back("[clientFilterPredicate] Filter type \"" + type + "\" (key=\"" +
                        std::string(textOr(member(spec, "key"), "")) + "\") not supported client-side. Filter ignored.");
  return passAll();
}

// A row must pass all the filters. Ignored ones contribute a test that is always true, so they do
// not change the result.
RowPredicate combineRowFilters(const std::vector<Value>& filters, std::vector<std::string>* warnings, int utcOffsetMinutes) {
  if (filters.empty()) return passAll();
  if (filters.size() == 1) return clientFilterPredicate(filters.front(), warnings, utcOffsetMinutes);
  std::vector<RowPredicate> all;
  for (const auto& filter : filters) all.push_back(clientFilterPredicate(filter, warnings, utcOffsetMinutes));
  return [all](const Value& record) {
    return std::all_of(all.begin(), all.end(), [&record](const RowPredicate& p) { return p(record); });
  };
}

// compareValues multiplies by the direction, so it is reduced to 1 or -1 here; 0 counts as
// ascending.
int compareCellValues(const Value& a, const Value& b, int direction) {
  return compareValues(a, b, direction < 0 ? -1 : 1, nullptr, kNoKey, kNoKey);
}

// With scopedIds, the listed records come first in their given order, then the admitted created
// ones, then the inserted ones, each id once. Without them, the cache is walked in its own order
// and tested against `matches`. A scope with neither gives an empty list.
std::vector<store::RecordPtr> scopedStoreItems(const store::StoreData& data, const Scope& scope) {
  std::vector<store::RecordPtr> items;
  if (scope.scopedIds) {
    std::unordered_set<std::string> listed;
    for (const auto& id : *scope.scopedIds)
      if (auto record = data.itemsCache.find(id); record && listed.insert(id).second) items.push_back(record);
    // Takes a local record that the listed ids do not name, if the scope includes all created ones
    // or the record itself matches. An id without a cached record is skipped.
    auto admit = [&](const std::string& id) {
      if (listed.count(id)) return;
      auto record = data.itemsCache.find(id);
      if (!record || !(scope.includeAllCreated || inScopeMatch(scope, *record))) return;
      listed.insert(id);
      items.push_back(record);
    };
    for (const auto& id : data.createdItemIds) admit(id);
    // Only the ids of the insertion entries matter here; the position does not affect the order of
    // the result.
    for (const auto& [id, after] : data.insertionPositions.entries()) admit(id);
    return items;
  }
  if (scope.matches) {
    // Built once before the walk, so the scope's criteria are not prepared again for each cached
    // record.
    const lines::ScopeTest inScope(*scope.matches);
    for (const auto& entry : data.itemsCache)
      if (inScope(*entry.record)) items.push_back(entry.record);
  }
  return items;
}

// Returns the changed ids that belong to the scope, modified ones first, then created, then
// deleted. An id present in several sets appears once, at its first place.
std::vector<std::string> scopedDirtyIds(const store::StoreData& data, const Scope& scope) {
  std::unordered_set<std::string> listed;
  if (scope.scopedIds) listed.insert(scope.scopedIds->begin(), scope.scopedIds->end());
  auto belongs = [&](const std::string& id) {
    if (listed.count(id)) return true;
    if (scope.includeAllCreated && (data.createdItemIds.contains(id) || data.insertionPositions.find(id))) return true;
    // Matching needs the record's content, so an id that is no longer cached can belong only
    // through the listed ids or the created rule above.
    auto record = data.itemsCache.find(id);
    return record && inScopeMatch(scope, *record);
  };
  std::vector<std::string> out;
  std::unordered_set<std::string> seen;
  for (const store::IdSet* set : {&data.modifiedItemIds, &data.createdItemIds, &data.deletedItemIds})
    for (const auto& id : *set)
      if (belongs(id) && seen.insert(id).second) out.push_back(id);
  return out;
}

namespace {

// The related records a dotted path goes through, put in a copy of the record under each
// segment (nested objects already there are kept), so that the path reads as on a record
// loaded with its relations.
void joinPath(Value& root, const std::vector<std::string>& segments, const CacheQuery& query) {
  Value* current = &root;
  // The last segment is the field to read, not a relation, so the loop stops before it.
  for (std::size_t i = 0; i + 1 < segments.size(); ++i) {
    const std::string& segment = segments[i];
    if (!current->is_object()) return;
    if (auto nested = current->find(segment); nested != current->end() && nested->is_object()) {
      current = &*nested;
      continue;
    }
    // The foreign key is the segment with a capital first letter and "Id" appended: for
    // "client.name" the record's "ClientId" is read, and query.related is asked for "client" with
    // that id.
    std::string key = segment + "Id";
    if (key[0] >= 'a' && key[0] <= 'z') key[0] = static_cast<char>(key[0] - 'a' + 'A');
    auto fk = textOf(member(*current, key));
    // Without a key the path stays unresolved; fieldAt then finds a missing value and the filter
    // treats the row accordingly.
    if (!fk || fk->empty()) return;
    const Value* record = query.related(segment, *fk);
    if (!record) return;
    (*current)[segment] = *record;
    // Goes on inside the copy just stored, not in `record`, so that deeper joins write to the copy
    // and leave the related record unchanged.
    current = &(*current)[segment];
  }
}

}  // namespace

// Serves a list page from the store: takes the records in scope, keeps those that pass the
// filters, sorts them and cuts out the requested page. `ids` holds the full result and
// `displayedIds` the page.
CachePage queryCache(const store::StoreData& data, const CacheQuery& query) {
  CachePage page;
  // This filter replaces the whole query: the dirty ids are returned in scopedDirtyIds order,
  // without the other filters, the sort or paging. Ids without a cached record, such as a deleted
  // one that was evicted, are left out.
  if (filters::isModifiedRowsFilterActive(Value(query.filters))) {
    for (const auto& id : scopedDirtyIds(data, query.scope))
      if (data.itemsCache.contains(id)) page.ids.push_back(id);
    page.displayedIds = page.ids;
    page.totalItems = static_cast<int>(page.ids.size());
    return page;
  }
  // Each filter's own test, in order, called straight from the walk (not through the combined
  // test's call of each).
  std::vector<RowPredicate> tests;
  tests.reserve(query.filters.size());
  for (const auto& filter : query.filters) tests.push_back(clientFilterPredicate(filter, nullptr, query.utcOffsetMinutes));
  std::vector<std::vector<std::string>> joins;
  // Only dotted filter fields need related records, and only when the query can look them up;
  // otherwise `joins` stays empty and no row is copied.
  if (query.related)
    for (const auto& filter : query.filters) {
      const std::string_view field = textOr(member(member(filter, "spec"), "fieldName"), "");
      if (field.find('.') == std::string_view::npos) continue;
      auto& segments = joins.emplace_back();
      for (auto segment : split(field, '.')) segments.emplace_back(segment);
    }
  std::vector<store::RecordPtr> rows;
  for (auto& record : scopedStoreItems(data, query.scope)) {
    const Value* subject = record.get();
    Value joined;
    if (!joins.empty()) {
      // The joins write into the record, so they work on a copy. Paths that share a start reuse
      // the nested object which the first one placed there. The tests read the copy, but the
      // stored record is what goes into `rows`.
      joined = *record;
      for (const auto& segments : joins) joinPath(joined, segments, query);
      subject = &joined;
    }
    if (std::all_of(tests.begin(), tests.end(), [subject](const RowPredicate& test) { return test(*subject); }))
      rows.push_back(std::move(record));
  }
  if (query.sort && !query.sort->field.empty()) {
    const int direction = query.sort->direction == "DESC" ? -1 : 1;
    // Sort keys made once per row, not once per comparison, all in one buffer, and kept apart
    // from what the sort moves.
    text::TextKeys keys;
    // `value` points into a record that `rows` keeps alive, and `row` is its index there, so
    // `rows` must not change until the sorted list has been built.
    struct Keyed {
      const Value* value;
      std::size_t key;
      std::size_t row;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const Value& v = fieldAt(*rows[i], query.sort->field);
      // Values that are not texts get kNoKey, which compareValues checks before it uses the shared
      // keys.
      keyed.push_back({&v, v.is_string() ? keys.add(*textOf(v)) : kNoKey, i});
    }
    // Being stable, the sort leaves rows with equal values in their scope order, in both
    // directions.
    std::stable_sort(keyed.begin(), keyed.end(), [direction, &keys](const Keyed& a, const Keyed& b) {
      return compareValues(*a.value, *b.value, direction, &keys, a.key, b.key) < 0;
    });
    std::vector<store::RecordPtr> sorted;
    sorted.reserve(rows.size());
    for (const auto& k : keyed) sorted.push_back(rows[k.row]);
    rows = std::move(sorted);
  }
  page.ids.reserve(rows.size());
  // A record without a text "Id" still adds an empty entry, so that `ids` keeps one entry per row
  // and agrees with totalItems.
  for (const auto& record : rows) page.ids.push_back(std::string(textOr(member(*record, "Id"), "")));
  page.totalItems = static_cast<int>(rows.size());
  // Without pagination one page holds everything; the minimum of 1 avoids a division by zero below
  // when there are no rows.
  const int size = query.disablePagination ? std::max(1, page.totalItems) : LIST_PAGE_SIZE;
  // Rounds up, with at least one page: for a size of 50, 101 rows give 150 / 50 = 3 pages, and 0
  // rows give 1.
  page.totalPages = std::max(1, (page.totalItems + size - 1) / size);
  // A page out of range goes to the nearest one, so a list that shrank still shows rows. With 101
  // rows and a size of 50, page 9 becomes 3 and shows indexes 100 to 100.
  page.currentPage = std::clamp(query.page, 1, page.totalPages);
  const auto first = static_cast<std::size_t>((page.currentPage - 1) * size);
  const auto last = std::min(page.ids.size(), first + static_cast<std::size_t>(size));
  page.displayedIds.assign(page.ids.begin() + static_cast<std::ptrdiff_t>(first),
                           page.ids.begin() + static_cast<std::ptrdiff_t>(last));
  return page;
}

// Joins everything that distinguishes one page from another: endpoint "articles" with no filter or
// sort gives "articles|null|null|p2" for page 2. A missing tree or sort is written as "null" so
// that the key keeps its four parts.
std::string pageCacheKey(std::string_view endpoint, const Value& filterTree, const Value& sort, int page) {
  auto json = [](const Value& v) { return isMissing(v) ? std::string("null") : toJsonText(v); };
  return std::string(endpoint) + "|" + json(filterTree) + "|" + json(sort) + "|p" + std::to_string(page);
}

namespace {

std::string upperFirst(std::string_view s) {
  std::string out(s);
  if (!out.empty() && out[0] >= 'a' && out[0] <= 'z') out[0] = static_cast<char>(out[0] - 'a' + 'A');
  return out;
}

// Adds a path after its parents, so "client.address" gives "Client" and then "Client.Address".
// `seen` is shared between calls, which keeps a common parent from being added twice.
void addPrefixes(std::string_view path, std::vector<std::string>& out, std::unordered_set<std::string>& seen) {
  std::string prefix;
  for (auto segment : split(path, '.')) {
    if (!prefix.empty()) prefix += '.';
    prefix += upperFirst(segment);
    if (seen.insert(prefix).second) out.push_back(prefix);
  }
}

}  // namespace

// Gathers the relations that the visible columns need, in column order and without duplicates.
// They come from a dotted key, from a key ending in "Id", and from the column's needsRelations
// list.
std::vector<std::string> collectColumnRelations(const Value& relationChains, const std::vector<Value>& visibleColumns) {
  std::vector<std::string> out;
  std::unordered_set<std::string> seen;
  // Paths that are not keys of relationChains are dropped, so a column key that merely looks like
  // a relation adds nothing.
  auto hasChain = [&](std::string_view path) { return relationChains.is_object() && hasMember(relationChains, path); };
  for (const auto& column : visibleColumns) {
    const std::string key(textOr(member(column, "key"), ""));
    const auto dot = key.rfind('.');
    if (dot != std::string::npos) {
      // The part after the last dot is the field: "client.address.city" needs the relation
      // "client.address".
      const std::string path = key.substr(0, dot);
      if (hasChain(path)) addPrefixes(path, out, seen);
    } else if (key.size() > 2 && key.compare(key.size() - 2, 2, "Id") == 0) {
      // "ClientId" is looked up as "client", the case in which chains are keyed, and then added as
      // "Client". The size test above excludes a plain "Id", which names no relation.
      std::string relation = key.substr(0, key.size() - 2);
      if (!relation.empty() && relation[0] >= 'A' && relation[0] <= 'Z')
        relation[0] = static_cast<char>(relation[0] - 'A' + 'a');
      if (hasChain(relation)) addPrefixes(relation, out, seen);
    }
    const Value& needs = member(column, "needsRelations");
    if (needs.is_array())
      for (const auto& path : needs)
        if (auto text = textOf(path); text && hasChain(*text)) addPrefixes(*text, out, seen);
  }
  return out;
}

// Maps a relation's name to its store where the two differ: a chain "client" whose link has the
// store "customers" gives "Client" → "customers". Nothing is returned when no name differs, so the
// caller never gets an empty map.
std::optional<Value> buildNavigationToStore(const Value& relationChains) {
  if (!relationChains.is_object()) return std::nullopt;
  Value map = Value::object();
  for (auto it = relationChains.begin(); it != relationChains.end(); ++it) {
    const auto segments = split(it.key(), '.');
    const Value& links = it.value();
    if (!links.is_array()) continue;
    // Segments and links are paired by position, and the shorter of the two ends the walk. If a
    // segment recurs in several chains, the last differing store written is kept.
    for (std::size_t i = 0; i < segments.size() && i < links.size(); ++i) {
      auto store = textOf(member(links[i], "store"));
      if (store && *store != segments[i]) map[upperFirst(segments[i])] = std::string(*store);
    }
  }
  if (map.empty()) return std::nullopt;
  return map;
}

}  // namespace vorlane::lists
