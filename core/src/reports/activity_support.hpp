// What the reports over appointments, clients, articles and contracts share: reading the
// store caches without copying handles, label lookups, client names through site clients,
// periods, hours and durations, and the ordering of texts.
#pragma once

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "vorlane/calc/money.hpp"
#include "vorlane/dates/dates.hpp"
#include "vorlane/params/parameters.hpp"
#include "vorlane/reports/frame.hpp"
#include "vorlane/reports/reports.hpp"
#include "vorlane/rules/display_names.hpp"
#include "vorlane/text/collation.hpp"

namespace vorlane::reports::act {

// A text member, viewed in the cached record (empty when missing or not a text).
inline std::string_view sv(const Value& record, std::string_view field) {
  const auto t = textOf(member(record, field));
  return t ? *t : std::string_view();
}
// A member printed as text: a text as it is, a number in its shortest form.
inline std::string textOrNumber(const Value& record, std::string_view field) {
  const Value& v = member(record, field);
  if (auto t = textOf(v)) return std::string(*t);
  if (v.is_number()) return toText(v);
  return {};
}
inline bool isTrue(const Value& v) { return v.is_boolean() && v.get<bool>(); }
inline bool flag(const Value& record, std::string_view field) { return isTrue(member(record, field)); }
inline std::optional<double> numberField(const Value& record, std::string_view field) {
  const auto n = numberOf(member(record, field));
  if (n && std::isfinite(*n)) return n;
  return std::nullopt;
}
// A member read over many records of one store: their members come in the same order, so
// the place where it was last found is tried first, before a search.
class Field {
 public:
  explicit Field(std::string_view name) : name_(name) {}
  const Value& of(const Value& record) const {
    if (record.is_object()) {
      const auto& members = record.get_ref<const Value::object_t&>();
      if (hint_ < members.size()) {
        const auto& entry = *(members.begin() + static_cast<std::ptrdiff_t>(hint_));
        if (entry.first == name_) return entry.second;
      }
      std::size_t i = 0;
      for (const auto& entry : members) {
        if (entry.first == name_) {
          hint_ = i;
          return entry.second;
        }
        ++i;
      }
    }
    return member(record, name_);
  }
  std::string_view text(const Value& record) const {
    const auto t = textOf(of(record));
    return t ? *t : std::string_view();
  }
  bool flag(const Value& record) const {
    const Value& v = of(record);
    return v.is_boolean() && v.get<bool>();
  }
  double amount(const Value& record) const {
    const auto n = numberOf(of(record));
    return n && std::isfinite(*n) ? *n : 0;
  }

 private:
  std::string_view name_;
  mutable std::size_t hint_ = 0;
};

// The date part of a date or date-time text.
inline std::string_view dayOf(std::string_view text) { return text.substr(0, std::min<std::size_t>(10, text.size())); }

// One store's cache, looked up by id.
class Table {
 public:
  Table(store::StoreRegistry& stores, std::string_view endpoint) : store_(stores.getStoreByName(endpoint)) {}
  const Value* get(std::string_view id) const { return store_ && !id.empty() ? store_->data().itemsCache.get(id) : nullptr; }
  std::string_view text(std::string_view id, std::string_view field) const {
    const Value* r = get(id);
    return r ? sv(*r, field) : std::string_view();
  }
  std::string_view label(std::string_view id) const { return text(id, "Label"); }
  std::string_view name(std::string_view id) const { return text(id, "Name"); }
  template <typename Fn>
  void each(Fn&& fn) const {
    if (!store_) return;
    for (const auto& entry : store_->data().itemsCache)
      if (entry.record) fn(*entry.record);
  }
  // The cached records whose `field` is one of `keys`, grouped by that value, in cache order.
  template <typename Set>
  std::unordered_map<std::string_view, std::vector<const Value*>> groupBy(std::string_view field, const Set& keys) const {
    std::unordered_map<std::string_view, std::vector<const Value*>> out;
    each([&](const Value& r) {
      const std::string_view k = sv(r, field);
      if (!k.empty() && keys.contains(k)) out[k].push_back(&r);
    });
    return out;
  }

 private:
  store::EntityStore* store_;
};

using IdSet = std::unordered_set<std::string_view>;

struct TextHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// Client names, made once per client: empty for no id, else the reports' client label.
class ClientNames {
 public:
  explicit ClientNames(store::StoreRegistry& stores) : stores_(stores), siteClients_(stores, "siteClient"), clients_(stores, "client") {}
  const std::string& of(std::string_view clientId) {
    static const std::string empty;
    if (clientId.empty()) return empty;
    auto it = names_.find(clientId);
    if (it == names_.end()) {
      std::string key(clientId);
      it = names_.emplace(std::move(key), labels::clientLabelById(stores_, clientId)).first;
    }
    return it->second;
  }
  // Site client → client.
  std::string_view clientIdOf(std::string_view siteClientId) const { return siteClients_.text(siteClientId, "ClientId"); }
  const std::string& ofSiteClient(std::string_view siteClientId) { return of(clientIdOf(siteClientId)); }
  const Value* client(std::string_view clientId) const { return clients_.get(clientId); }
  std::string_view reference(std::string_view clientId) const { return clients_.text(clientId, "Reference"); }

 private:
  store::StoreRegistry& stores_;
  Table siteClients_;
  Table clients_;
  std::unordered_map<std::string, std::string, TextHash, std::equal_to<>> names_;
};

// A company parameter's typed value (null when there is no parameter set).
inline Value companyValue(store::StoreRegistry& stores, std::string_view name) {
  return stores.parameters() ? stores.parameters()->getTypedValue(name) : Value();
}

// A bound is a non-empty date text; the tested date is the date part of the field; a bound set
// fails an empty date.
inline bool inPeriod(std::string_view date, const std::optional<std::string>& from, const std::optional<std::string>& to) {
  const std::string_view d = dayOf(date);
  if (from && (d.empty() || d < dayOf(*from))) return false;
  if (to && (d.empty() || d > dayOf(*to))) return false;
  return true;
}
// "du <from> au <to>", the bounds present.
inline std::string periodText(const std::optional<std::string>& from, const std::optional<std::string>& to) {
  std::string out;
  if (from) out = "du " + reportDate(*from);
  if (to) out += (out.empty() ? "au " : " au ") + reportDate(*to);
  return out;
}

// "HH:MM" of a date-time; empty when missing or invalid, and at midnight unless it prints.
inline std::string hourOf(std::string_view dateTime, bool midnightPrints = false) {
  const auto t = dates::isoTimePart(dateTime);
  if (!t) return {};
  if (!midnightPrints && *t == "00:00") return {};
  return *t;
}
// A duration field "HH:mm" in minutes (a part that does not read counts 0).
inline long long durationOfText(std::string_view t) {
  // The usual "H:mm" to "HHH:mm" read in place; anything else as the dates helper reads it.
  const auto colon = t.find(':');
  if (colon >= 1 && colon <= 3 && t.size() == colon + 3) {
    long long h = 0, m = 0;
    bool digits = true;
    for (std::size_t i = 0; i < t.size() && digits; ++i) {
      if (i == colon) continue;
      if (t[i] < '0' || t[i] > '9') digits = false;
      else if (i < colon) h = h * 10 + (t[i] - '0');
      else m = m * 10 + (t[i] - '0');
    }
    if (digits) return h * 60 + m;
  }
  return dates::timeToMinutes(t);
}
inline long long durationOf(const Value& record, std::string_view field) { return durationOfText(sv(record, field)); }
// Minutes as "HH:MM", at least two digits of hours; a negative value prints "00:00".
inline std::string hhmm(long long minutes) {
  if (minutes < 0) minutes = 0;
  const long long h = minutes / 60, m = minutes % 60;
  std::string out = h < 10 ? "0" + std::to_string(h) : std::to_string(h);
  out += m < 10 ? ":0" : ":";
  out += std::to_string(m);
  return out;
}

inline std::string joinNonEmpty(const std::vector<std::string>& parts, std::string_view separator) {
  std::string out;
  for (const auto& p : parts) {
    if (p.empty()) continue;
    if (!out.empty()) out.append(separator);
    out.append(p);
  }
  return out;
}
// "word value" when the value is set, else empty.
inline std::string labelled(std::string_view word, std::string_view value) {
  return value.empty() ? std::string() : std::string(word) + " " + std::string(value);
}
inline std::string plural(std::size_t n, std::string_view word) {
  return std::to_string(n) + " " + std::string(word) + (n > 1 ? "s" : "");
}

// An amount as the French currency format writes it inside a text: "1 234,50 €" (narrow
// no-break spaces between thousands, a no-break space before the symbol).
inline std::string moneyText(double amount) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.2f", calc::round2(amount));
  std::string digits(buffer);
  const auto dot = digits.find('.');
  std::string whole = digits.substr(0, dot);
  const std::string cents = dot == std::string::npos ? "00" : digits.substr(dot + 1);
  const bool negative = !whole.empty() && whole[0] == '-';
  if (negative) whole.erase(0, 1);
  std::string grouped;
  for (std::size_t i = 0; i < whole.size(); ++i) {
    if (i && (whole.size() - i) % 3 == 0) grouped += "\u202f";
    grouped += whole[i];
  }
  if (negative) grouped.insert(0, "-");
  return grouped + "," + cents + "\u00a0€";
}

// Entry helpers: a cell of stacked lines, the empty ones dropped.
inline CellEntry line(std::string_view text) { return {std::nullopt, Cell::ofText(std::string(text))}; }
inline CellEntry line(Cell value) { return {std::nullopt, std::move(value)}; }
inline CellEntry line(std::string label, std::string_view text) { return {std::move(label), Cell::ofText(std::string(text))}; }
inline CellEntry line(std::string label, Cell value) { return {std::move(label), std::move(value)}; }
inline Cell lines(std::vector<CellEntry> entries) { return Cell::list(nonEmptyEntries(std::move(entries))); }
inline Cell text(std::string_view t) { return Cell::ofText(std::string(t)); }
inline Cell integer(long long n) { return Cell::ofText(std::to_string(n)); }

// Orderings over texts, keys made once: locale and natural.
template <typename T, typename KeyFn>
void sortByText(std::vector<T>& items, KeyFn keyOf) {
  stableSortByKey(items, [&](const T& item) { return text::textKey(keyOf(item)); }, text::compareTextKeys);
}
template <typename T, typename KeyFn>
void sortNatural(std::vector<T>& items, KeyFn keyOf) {
  stableSortByKey(items, [&](const T& item) { return text::textKey(keyOf(item)); }, text::compareTextKeysNatural);
}
// Several text keys compared one after the other.
struct TextKeys {
  std::vector<text::TextKey> keys;
};
inline int compareKeys(const TextKeys& a, const TextKeys& b, bool natural) {
  for (std::size_t i = 0; i < a.keys.size() && i < b.keys.size(); ++i) {
    const int c = natural ? text::compareTextKeysNatural(a.keys[i], b.keys[i]) : text::compareTextKeys(a.keys[i], b.keys[i]);
    if (c) return c;
  }
  return 0;
}
template <typename T, typename KeysFn>
void sortByTexts(std::vector<T>& items, KeysFn keysOf, bool natural) {
  stableSortByKey(
      items,
      [&](const T& item) {
        TextKeys k;
        for (const auto& t : keysOf(item)) k.keys.push_back(text::textKey(t));
        return k;
      },
      [natural](const TextKeys& a, const TextKeys& b) { return compareKeys(a, b, natural); });
}

// The pieces of a load plan.
inline LoadSpec byId(std::string name, std::string store, std::string from) {
  return {std::move(name), std::move(store), LoadSpec::Mode::ByValue, "Id", std::move(from), 0};
}
inline LoadSpec children(std::string name, std::string store, std::string field, std::string from) {
  return {std::move(name), std::move(store), LoadSpec::Mode::Children, std::move(field), std::move(from), 0};
}
inline LoadSpec table(std::string store, int pageSize = LABEL_TABLE_PAGE_SIZE) {
  return {"", std::move(store), LoadSpec::Mode::Table, "Id", "", pageSize};
}
inline LoadSpec agencies() { return table("agency", AGENCIES_PAGE_SIZE); }

inline ReportDocument document(std::string agencyName, std::string title, std::string subtitle, const ReportInput& input) {
  ReportDocument doc;
  doc.items.push_back(headerItem({std::move(agencyName), std::move(title), std::move(subtitle), input.today}));
  return doc;
}
inline ReportItem titleItem(std::string id, std::string text) {
  ReportItem item;
  item.kind = ReportItem::Kind::Title;
  item.id = std::move(id);
  item.title = std::move(text);
  return item;
}

}  // namespace vorlane::reports::act
