// The generated tables (core/tools/gen/catalogues.mjs) and the shapes only they use.
#pragma once

#include <span>
#include <string_view>

#include "vorlane/catalogues/catalogue.hpp"

namespace vorlane::catalogues::internal {

struct ConditionRule {
  std::string_view field;
  std::string_view valueJson;  // the value the field equals, as JSON
};
struct NamedConditions {
  std::string_view name;
  std::span<const ConditionRule> rules;
};

std::span<const TableCatalog> catalogueTable();
std::span<const BehaviourName> cellTemplateTable();
std::span<const BehaviourName> cellEditorTable();
std::span<const BehaviourName> editablePredicateTable();
std::span<const BehaviourName> suggestionsProviderTable();
std::span<const BehaviourName> bannerButtonTable();
std::span<const NamedConditions> queryConditionTable();

}  // namespace vorlane::catalogues::internal
