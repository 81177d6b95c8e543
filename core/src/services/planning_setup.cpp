/*
 * Prepares planning settings: the hour labels of a day, sorted capacity and break rows, the
 * technicians who can be planned, and a check on certificates near their end. Clock texts are
 * turned into minutes since midnight for calculation and back into text for display. Technician
 * choices all pass through selectPlannableTechnicians, which applies the exclusions and the name
 * order. Input lists are copied before sorting, so the caller's own order is untouched.
 */
#include "vorlane/services/planning_setup.hpp"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <unordered_set>

#include "vorlane/dates/dates.hpp"
#include "vorlane/text/collation.hpp"

namespace vorlane::services {
namespace {

// Ids may be stored as text or as numbers; both become text so that they can be compared. Anything
// else reads as empty, meaning no id.
std::string planIdText(const Value& v) {
  if (const auto t = textOf(v)) return std::string(*t);
  if (numberOf(v)) return toText(v);
  return {};
}

// Minutes of "H:MM" or "HH:MM[:SS]"; nothing when it does not read as one.
std::optional<int> clockMinutes(std::string_view text) {
  const auto colon = text.find(':');
  // The length test guarantees two characters after the colon. What follows them, such as seconds,
  // is ignored.
  if (colon == std::string_view::npos || colon == 0 || colon > 2 || text.size() < colon + 3) return std::nullopt;
  int hours = 0;
  for (std::size_t i = 0; i < colon; ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    hours = hours * 10 + (text[i] - '0');
  }
  const char a = text[colon + 1];
  const char b = text[colon + 2];
  if (a < '0' || a > '9' || b < '0' || b > '9') return std::nullopt;
  // "8:30" gives 8 * 60 + 30 = 510.
  return hours * 60 + (a - '0') * 10 + (b - '0');
}

std::string clockText(int minutes) {
  char buffer[8];
  // The remainder by 100 holds the hours to two digits, so the text fits the buffer; 510 gives
  // "08:30".
  std::snprintf(buffer, sizeof buffer, "%02d:%02d", (minutes / 60) % 100, minutes % 60);
  return buffer;
}

// The fallback serves an unreadable time as well as an empty one.
int orDefault(const std::string& text, int fallback) {
  if (text.empty()) return fallback;
  return clockMinutes(text).value_or(fallback);
}

// An exclusion that leaves the field blank doesn't match on it, even if ids holds an empty text.
bool excludes(const Record& exclusion, std::string_view field, const std::vector<std::string>& ids) {
  const std::string value = planIdText(member(exclusion, field));
  return !value.empty() && std::find(ids.begin(), ids.end(), value) != ids.end();
}

}  // namespace

// Lists the start of each slot that fits in the morning or afternoon window. With all settings
// empty, slots of 30 minutes run from "08:00" to "11:30" and from "14:00" to "17:30", 16 labels in
// all.
std::vector<std::string> hourlyCapacityLabels(const ScheduleWindows& w) {
  const int step = w.graduation.empty() ? 30 : clockMinutes(w.graduation).value_or(0);
  std::vector<std::string> out;
  // An empty graduation means 30 minutes, but an unreadable one gives 0 and so no labels. A zero
  // step would also keep the loop below from ever ending.
  if (step <= 0) return out;
  const int windows[2][2] = {{orDefault(w.startMorning, 8 * 60), orDefault(w.endMorning, 12 * 60)},
                             {orDefault(w.startAfternoon, 14 * 60), orDefault(w.endAfternoon, 18 * 60)}};
  // A slot must end inside its window: with 45 minutes from 08:00 to 12:00 the last start is
  // 11:00. A window ending before it starts gives none.
  for (const auto& window : windows)
    for (int t = window[0]; t <= window[1] - step; t += step) out.push_back(clockText(t));
  return out;
}

// Sorts by minutes, so "9:00" precedes "10:00", which text order would reverse.
std::vector<Record> sortCapacityRows(const std::vector<Record>& rows) {
  std::vector<Record> out = rows;
  std::stable_sort(out.begin(), out.end(), [](const Record& a, const Record& b) {
    const auto x = clockMinutes(textOf(member(a, "Label")).value_or(""));
    const auto y = clockMinutes(textOf(member(b, "Label")).value_or(""));
    if (x && y) return *x < *y;
    // Rows with an unreadable label go last. Two of them compare as equal, which the sort requires
    // and which keeps their order.
    return x.has_value() && !y.has_value();
  });
  return out;
}

// Matching either a chosen area or a chosen intervention type excludes a technician. The rest come
// back as "value" and "label" options sorted by name.
std::vector<Record> selectPlannableTechnicians(const std::vector<Record>& technicians, const std::vector<Record>& exclusions,
                                               const std::vector<std::string>& areaIds,
                                               const std::vector<std::string>& interventionTypeIds) {
  std::unordered_set<std::string> excluded;
  for (const Record& e : exclusions)
    if (excludes(e, "GeographicalAreaId", areaIds) || excludes(e, "InterventionTypeId", interventionTypeIds))
      excluded.insert(planIdText(member(e, "TechnicianId")));
  struct Option {
    std::string id;
    std::string label;
    std::string key;
  };
  std::vector<Option> options;
  for (const Record& t : technicians) {
    const std::string id = planIdText(member(t, "Id"));
    if (id.empty() || excluded.count(id) > 0) continue;
    std::string label(textOf(member(t, "Name")).value_or(""));
    // A technician without a name gets a placeholder label and so can still be chosen.
    if (label.empty()) label = "\xE2\x80\x94";
    options.push_back({id, label, {}});
  }
  // Keys are computed once, before sorting. Names with the same primary key keep their given
  // order.
  for (auto& o : options) o.key = text::textKey(o.label).primary;
  std::stable_sort(options.begin(), options.end(), [](const Option& a, const Option& b) { return a.key < b.key; });
  std::vector<Record> out;
  out.reserve(options.size());
  for (auto& o : options) {
    Record r = Value::object();
    r["value"] = std::move(o.id);
    r["label"] = std::move(o.label);
    out.push_back(std::move(r));
  }
  return out;
}

// With no intervention types passed, only exclusions by area apply. The ids keep the name order.
std::vector<std::string> eligibleTechnicianIdsForZone(const std::vector<Record>& technicians,
                                                      const std::vector<Record>& exclusions, std::string_view areaId) {
  std::vector<std::string> out;
  for (const Record& option : selectPlannableTechnicians(technicians, exclusions, {std::string(areaId)}, {}))
    out.push_back(planIdText(member(option, "value")));
  return out;
}

std::vector<Record> sortBreakHours(const std::vector<Record>& breaks) {
  std::vector<Record> out = breaks;
  std::stable_sort(out.begin(), out.end(), [](const Record& a, const Record& b) {
    // Compared as texts, so hours need two digits to sort by time; breaks without a start come
    // first.
    return textOf(member(a, "StartBreakTime")).value_or("") < textOf(member(b, "StartBreakTime")).value_or("");
  });
  return out;
}

// Also true for a certificate that has already expired, but false when it expires exactly on the
// limit day.
bool certificateExpiresSoon(std::string_view expirationDate, std::string_view today) {
  // Adding zero days serves to check that the first ten characters are a real date.
  if (expirationDate.size() < 10 || !dates::addDaysIso(expirationDate.substr(0, 10), 0)) return false;
  const auto limit = dates::addDaysIso(today, CERTIFICATE_WARNING_DAYS);
  return limit && std::string(expirationDate.substr(0, 10)) < *limit;
}

}  // namespace vorlane::services
