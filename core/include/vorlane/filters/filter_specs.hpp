// Filter specifications and active filters: what a list offers to filter on, and what the
// user applied.
//
// A filter specification (FilterSpec) is a JSON object, in the shape the filter catalogues
// hold and the page reads: {key, type, fieldName, label?, labelKey?, labelFr?, entity?,
// storeName?, options?, operators?, defaultOperator?, visible?, getSuggestions/suggestions?,
// placeholder?, isLocalFilter?}. `key`, `type` and `fieldName` are always present (the field
// name is empty for a local filter); an option is {value, label?, labelKey?, labelFr?, icon?}.
//
// An active filter carries one spec, an operator that depends on the spec's type (numbers
// and dates: one of the spec's operators; texts: always "Contains"; the other types: none,
// meaning equality, or membership for a list) and a value, or for a period its bounds.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "vorlane/model/value.hpp"

namespace vorlane::filters {

using FilterSpec = Value;

// ---- FILTER_TYPES.

struct FilterTypeEntry {
  std::string_view member;  // "PREDEFINED"
  std::string_view value;   // "predefined"
};
// The seven types, in this order: predefined, text, date, boolean, number, select, multiselect.
std::span<const FilterTypeEntry> filterTypes();
bool isFilterType(std::string_view value);

// ---- FILTER_OPERATORS.

struct FilterOperatorEntry {
  std::string_view member;       // "GREATER_OR_EQUAL"
  std::string_view value;        // ">=": what is stored and sent
  std::string_view i18nName;     // "greaterOrEqual": the key filter.operators.<name> of "genericTable"
  std::string_view frenchLabel;  // "supérieur ou égal à"
};
// The eleven operators: "=", ">", "<", ">=", "<=", "!=", "Contains", "StartWith", "Like",
// "Period", "IsNull".
std::span<const FilterOperatorEntry> filterOperators();
const FilterOperatorEntry* findFilterOperator(std::string_view value);
inline bool isFilterOperator(std::string_view value) { return findFilterOperator(value) != nullptr; }
// The label of an operator value in the language (the "genericTable" texts when the label
// store has them, else French); the value itself for an unknown operator.
std::string filterOperatorLabel(std::string_view value, std::string_view language = {});

// The operators catalogues give to date filters, in order: "=", ">=", "<=", "Period", "IsNull".
std::span<const std::string_view> dateFilterOperators();
inline constexpr std::string_view kDateFilterDefaultOperator = "Period";
// What a number editor offers when its spec names no operators: "=", ">", "<", ">=", "<=", "!=".
std::span<const std::string_view> defaultNumberOperators();

// ---- Well-known specs and ids.

// The built-in default preset, of views and of filters: selecting it chooses no stored record.
inline constexpr std::string_view kDefaultPresetId = "__default__";
inline constexpr std::string_view kLocalModifiedRowsFilterKey = "__local_modifiedRows";
// LOCAL_MODIFIED_ROWS_FILTER: {key "__local_modifiedRows", label "Brouillon", type "boolean",
// fieldName "", isLocalFilter true}. Applied with true it keeps the rows with unsaved changes.
const FilterSpec& localModifiedRowsFilter();

// ---- ActiveFilter.

struct ActiveFilter {
  std::string id;
  FilterSpec spec;
  std::optional<std::string> op;  // the operator; none: equality (membership for a list)
  // Undefined when absent; JSON null is a value (it applies).
  Value value = undefinedValue();
  Value minValue = undefinedValue();
  Value maxValue = undefinedValue();
};
// {id, spec, operator?, value?, minValue?, maxValue?}: absent members left out.
Value toValue(const ActiveFilter& filter);
// The same, read back (the page hands its active filters this way); nothing for a value that
// is not an object with a text id and an object spec holding a text key.
std::optional<ActiveFilter> activeFilterFrom(const Value& value);

// True when one of the active filters (objects as toValue writes them, or {key, value}) is the
// modified-rows filter with the value true.
bool isModifiedRowsFilterActive(const Value& activeFilters);
bool isModifiedRowsFilterActive(std::span<const ActiveFilter> activeFilters);

// ---- Values and labels.

// A multiselect's single value (neither missing, a list nor a date object) as a list of one;
// every other value, and every value of the other types, as it is.
Value normalizeFilterValue(const FilterSpec& spec, const Value& value);

// The label of a spec, by the first rule that holds: its `label`; the translation of its
// `labelKey` ("namespace:key", from the label store in the language, else the French text
// `labelFr` the catalogue carries, else the key's part after the namespace); its `key` when
// it has no field name; for a dotted field name, the label of the last field under the entity
// named by the last relation segment; for a plain one with an entity, the field's label
// there; the field name itself. `entityName` stands in for a spec without `entity` (its first
// letter lowered) when given.
std::string resolveFilterSpecLabel(const FilterSpec& spec, std::string_view language = {},
                                   std::string_view entityName = {});
// An option's label: `label`, else the translation of `labelKey`, else its value as text.
std::string getOptionLabel(const Value& option, std::string_view language = {});

// A copy of the specs in which every spec without `entity` gets this one.
Value forEntity(std::string_view entity, const Value& specs);

// The specs a list shows by default: those of `defaultFilters` in that order (unknown keys
// left out), else every spec not marked visible false, in catalogue order.
Value selectDefaultFilterSpecs(const Value& specs, const std::optional<std::vector<std::string>>& defaultFilters);

}  // namespace vorlane::filters
