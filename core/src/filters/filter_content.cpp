// Reading and writing the stored filter content, and the presets' items and active filters
// made from it.
#include "vorlane/filters/filter_content.hpp"

#include <algorithm>

#include "filter_values.hpp"

namespace vorlane::filters {
namespace {

using internal::text;

// Returns undefined for an absent member, so that the writers below can leave it out again instead
// of storing something in its place.
Value present(const Value& object, std::string_view name) {
  const Value* v = findMember(object, name);
  return v != nullptr ? *v : undefinedValue();
}

// A version 2 entry: an object with a text key and, when present, one of the eleven operators.
std::optional<FilterContentEntry> strictEntry(const Value& e) {
  if (!e.is_object() || !member(e, "key").is_string()) return std::nullopt;
  FilterContentEntry entry;
  entry.key = text(e, "key");
  // An operator that is present but not a known text refuses the entry, and parseFilterContent
  // then refuses the whole content.
  if (const Value* op = findMember(e, "operator")) {
    if (!op->is_string() || !isFilterOperator(op->get<std::string>())) return std::nullopt;
    entry.op = op->get<std::string>();
  }
  entry.value = present(e, "value");
  entry.minValue = present(e, "minValue");
  entry.maxValue = present(e, "maxValue");
  return entry;
}

// A legacy entry: any object with a text key; an operator that is no text is ignored.
std::optional<FilterContentEntry> legacyEntry(const Value& e) {
  if (!e.is_object() || !member(e, "key").is_string()) return std::nullopt;
  FilterContentEntry entry;
  entry.key = text(e, "key");
  // Unlike strictEntry, this takes the operator text as it stands, without checking it against the
  // known operators.
  if (const Value& op = member(e, "operator"); op.is_string()) entry.op = op.get<std::string>();
  entry.value = present(e, "value");
  entry.minValue = present(e, "minValue");
  entry.maxValue = present(e, "maxValue");
  return entry;
}

// The stored operator wins, then the spec's defaultOperator if it is a text. With neither, the
// filter has no operator.
std::optional<std::string> operatorOrDefault(const std::optional<std::string>& op, const FilterSpec& spec) {
  if (op) return op;
  if (const Value& d = member(spec, "defaultOperator"); d.is_string()) return d.get<std::string>();
  return std::nullopt;
}

// The shared last step of activeFiltersFromItems and restoreActiveFilters. The id joins the key
// with a fresh newId() result, so two filters on the same key differ as long as newId gives
// different texts.
ActiveFilter activeFilter(const std::string& key, const FilterSpec& spec, const std::optional<std::string>& op,
                          const Value& value, const Value& minValue, const Value& maxValue,
                          const FilterIdMaker& newId) {
  ActiveFilter f;
  f.id = key + "_" + newId();
  f.spec = spec;
  f.op = operatorOrDefault(op, spec);
  // An undefined value skips normalization and stays undefined, which toValue needs to omit it.
  // The bounds are passed on as given.
  f.value = isUndefined(value) ? value : normalizeFilterValue(spec, value);
  f.minValue = minValue;
  f.maxValue = maxValue;
  return f;
}

}  // namespace

// The result points into specs, so specs must outlive it and stay unchanged while it is used. When
// keys repeat, the first spec wins.
const FilterSpec* findFilterSpec(const Value& specs, std::string_view key) {
  if (!specs.is_array()) return nullptr;
  for (const Value& s : specs)
    if (s.is_object() && member(s, "key").is_string() && member(s, "key").get<std::string>() == key) return &s;
  return nullptr;
}

// Accepts two layouts: an object with a version and a filters list, or the older bare array. Empty
// text, text that does not parse and any other JSON all give an empty list, so the caller cannot
// tell bad content from content without filters.
std::vector<FilterContentEntry> parseFilterContent(std::string_view textIn) {
  std::vector<FilterContentEntry> out;
  if (textIn.empty()) return out;
  Result<Value> parsed = parseJson(textIn);
  if (!parsed) return out;
  const Value& v = *parsed;
  if (v.is_object()) {
    const Value& version = member(v, "v");
    const Value& filters = member(v, "filters");
    // Comparing as double lets the version match whether it was stored as an integer or with a
    // decimal part of zero. Any other version reads as no filters.
    if (!version.is_number() || version.get<double>() != kFilterContentVersion || !filters.is_array()) return out;
    for (const Value& e : filters) {
      std::optional<FilterContentEntry> entry = strictEntry(e);
      // Versioned content is all or nothing: one bad entry also discards the good ones already
      // read. The legacy array below only skips its bad entries.
      if (!entry) return {};
      out.push_back(std::move(*entry));
    }
    return out;
  }
  if (v.is_array())
    for (const Value& e : v)
      if (std::optional<FilterContentEntry> entry = legacyEntry(e)) out.push_back(std::move(*entry));
  return out;
}

// Undefined members are left out, so present() gives undefined for them again on reading.
Value toValue(const FilterContentEntry& entry) {
  Value out = Value::object();
  out["key"] = entry.key;
  if (entry.op) out["operator"] = *entry.op;
  if (!isUndefined(entry.value)) out["value"] = entry.value;
  if (!isUndefined(entry.minValue)) out["minValue"] = entry.minValue;
  if (!isUndefined(entry.maxValue)) out["maxValue"] = entry.maxValue;
  return out;
}

// Writes the versioned layout that parseFilterContent reads through strictEntry. An operator
// outside the known list would therefore make the whole text read back as empty.
std::string serializeFilterContent(std::span<const FilterContentEntry> entries) {
  Value filters = Value::array();
  for (const FilterContentEntry& e : entries) filters.push_back(toValue(e));
  Value content = Value::object();
  content["v"] = kFilterContentVersion;
  content["filters"] = std::move(filters);
  return toJsonText(content);
}

// Listed keys come first in their own order, then the entries nobody listed. With the keys b, a
// and values for a, c, the result is a bare b, the entry of a, then c. Without any default values
// there is no content at all, even if keys are listed.
std::optional<std::string> buildDefaultFilterContent(const std::optional<std::vector<std::string>>& defaultFilters,
                                                     const Value& defaultFilterValues) {
  if (!defaultFilterValues.is_array() || defaultFilterValues.empty()) return std::nullopt;
  // Returns a pointer into defaultFilterValues, or null when no entry has the key; the first entry
  // wins when a key repeats.
  const auto entryOf = [&](const std::string& key) -> const Value* {
    for (const Value& e : defaultFilterValues)
      if (text(e, "key") == key) return &e;
    return nullptr;
  };
  Value entries = Value::array();
  std::vector<std::string> listed;
  // Without a list this loops over an empty vector, and the second loop then copies every entry in
  // its given order.
  for (const std::string& key : defaultFilters.value_or(std::vector<std::string>{})) {
    listed.push_back(key);
    if (const Value* e = entryOf(key)) {
      entries.push_back(*e);
    } else {
      Value bare = Value::object();
      bare["key"] = key;
      entries.push_back(std::move(bare));
    }
  }
  // Skips the keys already written above, so that an entry is not stored twice.
  for (const Value& e : defaultFilterValues)
    if (std::find(listed.begin(), listed.end(), text(e, "key")) == listed.end()) entries.push_back(e);
  Value content = Value::object();
  content["v"] = kFilterContentVersion;
  content["filters"] = std::move(entries);
  return toJsonText(content);
}

Value toValue(const FilterPresetItem& item) {
  Value out = Value::object();
  out["key"] = item.key;
  out["label"] = item.label;
  out["spec"] = item.spec;
  if (!isUndefined(item.defaultValue)) out["defaultValue"] = item.defaultValue;
  if (item.defaultOperator) out["defaultOperator"] = *item.defaultOperator;
  if (!isUndefined(item.defaultMinValue)) out["defaultMinValue"] = item.defaultMinValue;
  if (!isUndefined(item.defaultMaxValue)) out["defaultMaxValue"] = item.defaultMaxValue;
  return out;
}

// Only the text key is required. A label that is no text becomes empty, and a spec that is no
// object becomes an empty object, so item.spec can be read as an object afterwards.
std::optional<FilterPresetItem> filterPresetItemFrom(const Value& value) {
  if (!value.is_object() || !member(value, "key").is_string()) return std::nullopt;
  FilterPresetItem item;
  item.key = text(value, "key");
  item.label = text(value, "label");
  item.spec = member(value, "spec").is_object() ? member(value, "spec") : Value::object();
  item.defaultValue = present(value, "defaultValue");
  if (const Value& op = member(value, "defaultOperator"); op.is_string()) item.defaultOperator = op.get<std::string>();
  item.defaultMinValue = present(value, "defaultMinValue");
  item.defaultMaxValue = present(value, "defaultMaxValue");
  return item;
}

// Takes the operator from the spec alone and sets no default value or bounds.
FilterPresetItem filterItemFromSpec(const FilterSpec& spec, std::string_view language, std::string_view entityName) {
  FilterPresetItem item;
  item.key = text(spec, "key");
  item.label = resolveFilterSpecLabel(spec, language, entityName);
  item.spec = spec;
  item.defaultOperator = operatorOrDefault(std::nullopt, spec);
  return item;
}

std::string serializeFilterItems(std::span<const FilterPresetItem> items) {
  // Label and spec are not stored: filterItemsFromContent finds the spec again by key and works
  // out the label anew. The braces below fill FilterContentEntry by position, so they must follow
  // its field order.
  std::vector<FilterContentEntry> entries;
  entries.reserve(items.size());
  for (const FilterPresetItem& item : items)
    entries.push_back({item.key, item.defaultOperator, item.defaultValue, item.defaultMinValue, item.defaultMaxValue});
  return serializeFilterContent(entries);
}

// An entry whose key has no spec in specs is dropped without notice, and the others keep their
// stored order. Labels follow the language passed in, not the one in use when the content was
// written.
std::vector<FilterPresetItem> filterItemsFromContent(std::string_view textIn, const Value& specs,
                                                     std::string_view entityName, std::string_view language) {
  std::vector<FilterPresetItem> out;
  for (const FilterContentEntry& e : parseFilterContent(textIn)) {
    const FilterSpec* spec = findFilterSpec(specs, e.key);
    if (spec == nullptr) continue;
    FilterPresetItem item;
    item.key = e.key;
    item.label = resolveFilterSpecLabel(*spec, language, entityName);
    item.spec = *spec;
    // Wraps a single value into a list for a multiselect spec, so content holding a lone value
    // still gives the item a list.
    item.defaultValue = isUndefined(e.value) ? e.value : normalizeFilterValue(*spec, e.value);
    item.defaultOperator = operatorOrDefault(e.op, *spec);
    item.defaultMinValue = e.minValue;
    item.defaultMaxValue = e.maxValue;
    out.push_back(std::move(item));
  }
  return out;
}

// Uses the spec carried by each item rather than looking it up, so no list of specs is needed.
// Items that do not apply are skipped and use up no id.
std::vector<ActiveFilter> activeFiltersFromItems(std::span<const FilterPresetItem> items, const FilterIdMaker& newId) {
  std::vector<ActiveFilter> out;
  for (const FilterPresetItem& item : items)
    if (item.applies())
      out.push_back(activeFilter(item.key, item.spec, item.defaultOperator, item.defaultValue, item.defaultMinValue,
                                 item.defaultMaxValue, newId));
  return out;
}

// Returns copies of the specs in stored order, whether or not the entries apply. A key stored
// twice gives its spec twice.
Value resolveStoredFilterSpecs(std::string_view textIn, const Value& specs) {
  Value out = Value::array();
  for (const FilterContentEntry& e : parseFilterContent(textIn))
    if (const FilterSpec* spec = findFilterSpec(specs, e.key)) out.push_back(*spec);
  return out;
}

std::vector<ActiveFilter> restoreActiveFilters(std::string_view textIn, const Value& specs,
                                               const FilterIdMaker& newId) {
  std::vector<ActiveFilter> out;
  for (const FilterContentEntry& e : parseFilterContent(textIn)) {
    // Entries that do not apply or have no spec are passed over before activeFilter runs, so newId
    // is called only for filters that are returned.
    if (!e.applies()) continue;
    const FilterSpec* spec = findFilterSpec(specs, e.key);
    if (spec == nullptr) continue;
    out.push_back(activeFilter(e.key, *spec, e.op, e.value, e.minValue, e.maxValue, newId));
  }
  return out;
}

}  // namespace vorlane::filters
