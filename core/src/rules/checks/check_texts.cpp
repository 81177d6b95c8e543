// Comparing check definitions and recorded checks: texts compared trimmed as the page's
// strings trim them, possible values in their order keys' order.
#include <algorithm>

#include "vorlane/calc/positions.hpp"
#include "vorlane/model/text.hpp"
#include "vorlane/rules/checks.hpp"
#include "../shared/record_values.hpp"

namespace vorlane::rules {
namespace {

using shared::isTrue;

// A Position that does not read as text gives an empty key, so such records tie with one another
// when sorted.
std::string positionText(const Value& record) {
  auto t = textOf(member(record, "Position"));
  return t ? std::string(*t) : std::string();
}

}  // namespace

// A missing value gives the same empty string as blank text, so sameNormalizedText treats the two
// as equal.
std::string trimmedText(const Value& v) {
  if (isMissing(v)) return {};
  if (auto t = textOf(v)) return trimText(*t);
  return trimText(toText(v));
}

bool sameNormalizedText(const Value& a, const Value& b) { return trimmedText(a) == trimmedText(b); }

std::vector<Value> sortByPosition(const std::vector<Value>& items) {
  std::vector<Value> out = items;
  // The sort must be stable: sameCheckTemplate compares the results index by index, so values with
  // equal positions have to keep their given order.
  std::stable_sort(out.begin(), out.end(), [](const Value& a, const Value& b) {
    return calc::comparePosition(positionText(a), positionText(b)) < 0;
  });
  return out;
}

// An empty value is never an alert, even if an option with a blank label is flagged. Options are
// read by the lower-case keys of grid items, not the record keys used in sameCheckTemplate.
bool isAlertValue(const Value& values, std::string_view value) {
  const std::string v = trimText(value);
  if (v.empty() || !values.is_array()) return false;
  for (const Value& option : values)
    if (isTrue(member(option, "isAlert")) && trimmedText(member(option, "label")) == v) return true;
  return false;
}

bool sameCheckTemplate(const Value& labelA, const Value& valuesA, const Value& labelB, const Value& valuesB) {
  if (!sameNormalizedText(labelA, labelB)) return false;
  auto ordered = [](const Value& v) {
    return v.is_array() ? sortByPosition(v.get<std::vector<Value>>()) : std::vector<Value>{};
  };
  // Anything but an array counts as an empty list, so null values match []. Positions only set the
  // order: values at 1, 2 match values at 5, 9 when labels and alert flags agree pairwise.
  const std::vector<Value> a = ordered(valuesA), b = ordered(valuesB);
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (!sameNormalizedText(member(a[i], "Label"), member(b[i], "Label"))) return false;
    if (isTrue(member(a[i], "IsAlert")) != isTrue(member(b[i], "IsAlert"))) return false;
  }
  return true;
}

}  // namespace vorlane::rules
