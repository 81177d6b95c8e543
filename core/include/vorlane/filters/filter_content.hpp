// The stored filter content (ListFilterContent): the JSON text kept in a filter preset's
// `Content`, {"v":2,"filters":[{key, operator?, value?, minValue?, maxValue?}, ...]}, and the
// older bare array of entries, still read. An entry without value and bounds lists a filter
// field to show; with any of them (a JSON null counts) it also applies the filter.
// Unreadable content counts as empty: nothing is reported.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "vorlane/filters/filter_specs.hpp"
#include "vorlane/model/value.hpp"

namespace vorlane::filters {

inline constexpr int kFilterContentVersion = 2;

struct FilterContentEntry {
  std::string key;
  std::optional<std::string> op;  // one of the eleven operator values
  Value value = undefinedValue();
  Value minValue = undefinedValue();
  Value maxValue = undefinedValue();

  // Whether the entry applies its filter: a value or a bound is present.
  bool applies() const { return !isUndefined(value) || !isUndefined(minValue) || !isUndefined(maxValue); }
};

// The entries of a stored text: a version 2 object whose filters are all well formed (a text
// key, an operator among the eleven when present) gives them in order; a bare array gives
// its objects that have a text key; anything else (no text, no JSON, another version, one
// bad entry of a version 2 object) gives none.
std::vector<FilterContentEntry> parseFilterContent(std::string_view text);
// {"v":2,"filters":[...]}, undefined members left out.
std::string serializeFilterContent(std::span<const FilterContentEntry> entries);
Value toValue(const FilterContentEntry& entry);

// The content of a list's built-in default filter preset: nothing without default values;
// else the default filter keys in order, each as its default entry or alone, then the keys
// of the other default entries ({key, value, ...}), serialised as version 2.
std::optional<std::string> buildDefaultFilterContent(const std::optional<std::vector<std::string>>& defaultFilters,
                                                     const Value& defaultFilterValues);

// One entry of a filter preset being edited.
struct FilterPresetItem {
  std::string key;
  std::string label;  // the spec's resolved label
  FilterSpec spec;
  Value defaultValue = undefinedValue();
  std::optional<std::string> defaultOperator;
  Value defaultMinValue = undefinedValue();
  Value defaultMaxValue = undefinedValue();

  bool applies() const {
    return !isUndefined(defaultValue) || !isUndefined(defaultMinValue) || !isUndefined(defaultMaxValue);
  }
};
// {key, label, spec, defaultValue?, defaultOperator?, defaultMinValue?, defaultMaxValue?}.
Value toValue(const FilterPresetItem& item);
std::optional<FilterPresetItem> filterPresetItemFrom(const Value& value);

// The item of a bare spec: no value, no bounds, the spec's default operator.
FilterPresetItem filterItemFromSpec(const FilterSpec& spec, std::string_view language = {},
                                    std::string_view entityName = {});
// Each item as the entry {key, operator: defaultOperator, value: defaultValue, minValue,
// maxValue}, serialised.
std::string serializeFilterItems(std::span<const FilterPresetItem> items);
// The items of a stored content whose key has a spec, in stored order, labelled (the entity
// name standing in for specs without one), the value normalised for the spec and the
// operator defaulted to the spec's.
std::vector<FilterPresetItem> filterItemsFromContent(std::string_view text, const Value& specs,
                                                     std::string_view entityName = {},
                                                     std::string_view language = {});

// Makes the random part of an active filter's id (a UUID).
using FilterIdMaker = std::function<std::string()>;

// The items that apply, as active filters with ids "<key>_<random>".
std::vector<ActiveFilter> activeFiltersFromItems(std::span<const FilterPresetItem> items, const FilterIdMaker& newId);
// The specs of a stored content's entries, in stored order, keys without a spec left out.
Value resolveStoredFilterSpecs(std::string_view text, const Value& specs);
// The filters a stored content applies: the entries that apply and whose key has a spec,
// with ids "<key>_<random>", the stored operator else the spec's default, the value
// normalised for its key's filter spec and the bounds as stored.
std::vector<ActiveFilter> restoreActiveFilters(std::string_view text, const Value& specs, const FilterIdMaker& newId);

// The spec of that key in a list of specs, nullptr when none.
const FilterSpec* findFilterSpec(const Value& specs, std::string_view key);

}  // namespace vorlane::filters
