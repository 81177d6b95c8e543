// Column widths and the parent rule of relation columns.
#include "vorlane/tables/columns.hpp"

#include <cstdlib>
#include <string>

namespace vorlane::tables {
namespace {

bool hasValue(const Value& v) {
  if (isMissing(v)) return false;
  if (const auto t = textOf(v)) return !t->empty();
  return true;
}

// parseFloat of a width: its leading number ("150px" gives 150), nothing when none.
std::optional<double> widthOf(const Value& v) {
  if (auto n = numberOf(v)) return *n;
  const auto t = textOf(v);
  if (!t || t->empty()) return std::nullopt;
  const std::string s(*t);
  char* end = nullptr;
  const double x = std::strtod(s.c_str(), &end);
  if (end == s.c_str()) return std::nullopt;
  return x;
}

struct Rule {
  std::string_view parentField;
  std::string_view targetField;
  bool requireParent = false;     // only true when set so
  bool includeUnassigned = true;  // only false when set so
};

bool accepted(const Rule& rule, const Record& row, const Value& newValue, const Record* chosen) {
  const auto id = textOf(newValue);
  if (!id || id->empty()) return true;
  const Value& parent = member(row, rule.parentField);
  if (!hasValue(parent) && !rule.requireParent) return true;
  if (chosen == nullptr) return true;
  const Value& target = member(*chosen, rule.targetField);
  if (!hasValue(target) && rule.includeUnassigned) return true;
  // Past the checks above a missing side means the rule asked for it: the row is skipped
  // rather than two absent values counting as the same parent.
  if (!hasValue(parent) || !hasValue(target)) return false;
  return strictEquals(parent, target);
}

}  // namespace

double columnWidthPixels(const Value& userWidth, const Value& columnWidth) {
  const Value& chosen = hasValue(userWidth) ? userWidth : columnWidth;
  if (!hasValue(chosen)) return kDefaultColumnWidth;
  return widthOf(chosen).value_or(kDefaultColumnWidth);
}

bool relationWriteAccepted(const Value& dependsOn, const Record& row, const Value& newValue, const Record* chosen) {
  if (!dependsOn.is_object()) return true;
  Rule rule;
  const Value& parentField = member(dependsOn, "parentField");
  const Value& targetField = member(dependsOn, "targetField");
  const std::string parentName = parentField.is_string() ? parentField.get<std::string>() : std::string();
  const std::string targetName = targetField.is_string() ? targetField.get<std::string>() : std::string();
  rule.parentField = parentName;
  rule.targetField = targetName;
  // Compared as booleans: nlohmann's != is false whenever one side is undefined.
  const Value& requireParent = member(dependsOn, "requireParent");
  const Value& includeUnassigned = member(dependsOn, "includeUnassigned");
  rule.requireParent = requireParent.is_boolean() && requireParent.get<bool>();
  rule.includeUnassigned = !(includeUnassigned.is_boolean() && !includeUnassigned.get<bool>());
  return accepted(rule, row, newValue, chosen);
}

bool relationWriteAccepted(const catalogues::DependsOn* dependsOn, const Record& row, const Value& newValue,
                           const Record* chosen) {
  if (dependsOn == nullptr) return true;
  Rule rule;
  rule.parentField = dependsOn->parentField;
  rule.targetField = dependsOn->targetField;
  rule.requireParent = dependsOn->requireParent == catalogues::Tristate::True;
  rule.includeUnassigned = dependsOn->includeUnassigned != catalogues::Tristate::False;
  return accepted(rule, row, newValue, chosen);
}

}  // namespace vorlane::tables
