// Filter types and operators, the well-known specs, active filters and the labels of specs
// and options.
#include "vorlane/filters/filter_specs.hpp"

#include <array>
#include <cctype>

#include "filter_values.hpp"
#include "vorlane/labels/labels.hpp"

namespace vorlane::filters {
namespace {

constexpr std::array<FilterTypeEntry, 7> kTypes{{
    {"PREDEFINED", "predefined"},
    {"TEXT", "text"},
    {"DATE", "date"},
    {"BOOLEAN", "boolean"},
    {"NUMBER", "number"},
    {"SELECT", "select"},
    {"MULTISELECT", "multiselect"},
}};

// filterOperatorLabel looks up i18nName in the label store and uses frenchLabel when nothing is
// found. The size is written out, so change it together with the rows: one row fewer under the
// same size would leave a blank entry at the end.
constexpr std::array<FilterOperatorEntry, 11> kOperators{{
    {"EQUALS", "=", "equals", "égal à"},
    {"GREATER_THAN", ">", "greaterThan", "supérieur à"},
    {"LESS_THAN", "<", "lessThan", "inférieur à"},
    {"GREATER_OR_EQUAL", ">=", "greaterOrEqual", "supérieur ou égal à"},
    {"LESS_OR_EQUAL", "<=", "lessOrEqual", "inférieur ou égal à"},
    {"NOT_EQUALS", "!=", "notEqual", "différent de"},
    {"CONTAINS", "Contains", "contains", "contient"},
    {"START_WITH", "StartWith", "startWith", "commence par"},
    {"LIKE", "Like", "like", "ressemble à"},
    {"PERIOD", "Period", "period", "Période"},
    {"IS_NULL", "IsNull", "isNull", "Non renseigné"},
}};

// Each text in these two lists also stands in kOperators; keep them in step, or findFilterOperator
// will not find the operator and its label will be the raw text.
constexpr std::array<std::string_view, 5> kDateOperators{"=", ">=", "<=", "Period", "IsNull"};
constexpr std::array<std::string_view, 6> kNumberOperators{"=", ">", "<", ">=", "<=", "!="};

using internal::text;

// Written out: nlohmann's != is false whenever one side is undefined.
bool isFalse(const Value& v) { return v.is_boolean() && !v.get<bool>(); }

// Lowers only the first byte, so "ClientOrder" becomes "clientOrder". The cast to unsigned char is
// needed because std::tolower is undefined for negative values, which a char of a UTF-8 letter may
// have.
std::string lowerFirst(std::string_view s) {
  std::string out(s);
  if (!out.empty()) out[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(out[0])));
  return out;
}

// "ns:a.b" looked up in the label store, else the catalogue's French text, else what the
// page's translator shows for a missing key: the key without its namespace.
std::string translateLabelKey(const Value& holder, std::string_view language) {
  const std::string labelKey = text(holder, "labelKey");
  // Only the first colon separates, so later colons stay in the key. Without a colon the whole
  // text is the key, in the namespace "translation".
  const std::size_t colon = labelKey.find(':');
  const std::string ns = colon == std::string::npos ? std::string("translation") : labelKey.substr(0, colon);
  const std::string key = colon == std::string::npos ? labelKey : labelKey.substr(colon + 1);
  // An empty language means the fallback language here, whereas labels::getFieldLabel takes the
  // current one. An empty translation counts as not found.
  if (auto found = labels::labelStore().lookup(language.empty() ? labels::kFallbackLanguage : language, ns, key);
      found && !found->empty())
    return std::string(*found);
  if (std::string fr = text(holder, "labelFr"); !fr.empty()) return fr;
  return key;
}

}  // namespace

// The span points to a constant table that lasts as long as the program, so callers may keep it.
std::span<const FilterTypeEntry> filterTypes() { return kTypes; }

bool isFilterType(std::string_view value) {
  for (const FilterTypeEntry& t : kTypes)
    if (t.value == value) return true;
  return false;
}

std::span<const FilterOperatorEntry> filterOperators() { return kOperators; }

// Compares exactly, including case, and returns a pointer into the constant table, or null for an
// unknown operator.
const FilterOperatorEntry* findFilterOperator(std::string_view value) {
  for (const FilterOperatorEntry& op : kOperators)
    if (op.value == value) return &op;
  return nullptr;
}

// Falls back step by step: the stored translation, then the French text of the table. An unknown
// operator is returned as it came, so a label is still shown for it.
std::string filterOperatorLabel(std::string_view value, std::string_view language) {
  const FilterOperatorEntry* op = findFilterOperator(value);
  if (op == nullptr) return std::string(value);
  const std::string key = "filter.operators." + std::string(op->i18nName);
  if (auto found = labels::labelStore().lookup(language.empty() ? labels::kFallbackLanguage : language,
                                               "genericTable", key);
      found && !found->empty())
    return std::string(*found);
  return std::string(op->frenchLabel);
}

std::span<const std::string_view> dateFilterOperators() { return kDateOperators; }
std::span<const std::string_view> defaultNumberOperators() { return kNumberOperators; }

// Built once on first use and then shared, so the reference stays valid. Because its label is set,
// resolveFilterSpecLabel returns that text in every language.
const FilterSpec& localModifiedRowsFilter() {
  static const FilterSpec spec = [] {
    Value s = Value::object();
    s["key"] = kLocalModifiedRowsFilterKey;
    s["label"] = "Brouillon";
    s["type"] = "boolean";
    s["fieldName"] = "";
    s["isLocalFilter"] = true;
    return s;
  }();
  return spec;
}

Value toValue(const ActiveFilter& filter) {
  Value out = Value::object();
  out["id"] = filter.id;
  out["spec"] = filter.spec;
  if (filter.op) out["operator"] = *filter.op;
  if (!isUndefined(filter.value)) out["value"] = filter.value;
  if (!isUndefined(filter.minValue)) out["minValue"] = filter.minValue;
  if (!isUndefined(filter.maxValue)) out["maxValue"] = filter.maxValue;
  return out;
}

// Needs a text id and a spec object with a text key, else gives nothing. An operator that is no
// text is dropped without refusing the filter, and a text one is not checked against kOperators.
std::optional<ActiveFilter> activeFilterFrom(const Value& value) {
  if (!value.is_object()) return std::nullopt;
  const Value& id = member(value, "id");
  const Value& spec = member(value, "spec");
  if (!id.is_string() || !spec.is_object() || !member(spec, "key").is_string()) return std::nullopt;
  ActiveFilter f;
  f.id = id.get<std::string>();
  f.spec = spec;
  if (const Value& op = member(value, "operator"); op.is_string()) f.op = op.get<std::string>();
  if (const Value* v = findMember(value, "value")) f.value = *v;
  if (const Value* v = findMember(value, "minValue")) f.minValue = *v;
  if (const Value* v = findMember(value, "maxValue")) f.maxValue = *v;
  return f;
}

bool isModifiedRowsFilterActive(const Value& activeFilters) {
  if (!activeFilters.is_array()) return false;
  for (const Value& f : activeFilters) {
    const Value& spec = member(f, "spec");
    // The key is read from the spec when there is one, otherwise from the filter itself, so
    // entries without a spec are recognised too.
    const std::string key = spec.is_object() ? text(spec, "key") : text(f, "key");
    // Only the boolean true counts; the text "true" or the number 1 does not switch the filter on.
    if (key == kLocalModifiedRowsFilterKey && member(f, "value") == Value(true)) return true;
  }
  return false;
}

bool isModifiedRowsFilterActive(std::span<const ActiveFilter> activeFilters) {
  for (const ActiveFilter& f : activeFilters)
    if (text(f.spec, "key") == kLocalModifiedRowsFilterKey && f.value == Value(true)) return true;
  return false;
}

// For a multiselect spec, 7 becomes [7]. A missing value is returned as it is, so that "no value"
// does not turn into a list with one missing element. Other spec types are never changed.
Value normalizeFilterValue(const FilterSpec& spec, const Value& value) {
  // A date object reaches the core as an object, so objects are left alone with lists.
  if (text(spec, "type") != "multiselect" || isMissing(value) || value.is_array() || value.is_object()) return value;
  Value list = Value::array();
  list.push_back(value);
  return list;
}

// Takes the first source that yields something: the fixed label, the labelKey, then the label of
// the field. A spec without a fieldName shows its key.
std::string resolveFilterSpecLabel(const FilterSpec& spec, std::string_view language, std::string_view entityName) {
  if (std::string label = text(spec, "label"); !label.empty()) return label;
  if (!text(spec, "labelKey").empty()) return translateLabelKey(spec, language);
  const std::string fieldName = text(spec, "fieldName");
  if (fieldName.empty()) return text(spec, "key");
  // A dotted path is labelled by its last two parts, and the spec's entity is ignored:
  // "order.Client.name" has the path "order.Client" and the segment "Client", so the label of
  // "name" on "client" is fetched.
  if (const std::size_t dot = fieldName.rfind('.'); dot != std::string::npos) {
    const std::string path = fieldName.substr(0, dot);
    const std::size_t segmentStart = path.rfind('.');
    const std::string segment = segmentStart == std::string::npos ? path : path.substr(segmentStart + 1);
    return labels::getFieldLabel(lowerFirst(segment), fieldName.substr(dot + 1), language);
  }
  std::string entity = text(spec, "entity");
  // The caller's entity name is used only when the spec names none. With neither, the plain field
  // name is the label.
  if (entity.empty() && !entityName.empty()) entity = lowerFirst(entityName);
  if (!entity.empty()) return labels::getFieldLabel(lowerFirst(entity), fieldName, language);
  return fieldName;
}

// Follows the same order as for specs, but ends with the option's value as text.
std::string getOptionLabel(const Value& option, std::string_view language) {
  if (std::string label = text(option, "label"); !label.empty()) return label;
  if (!text(option, "labelKey").empty()) return translateLabelKey(option, language);
  return toText(member(option, "value"));
}

// Works on copies, leaving the given specs untouched. The entity is filled in only where it is
// empty or no text, so a spec that names another entity keeps it.
Value forEntity(std::string_view entity, const Value& specs) {
  Value out = Value::array();
  if (!specs.is_array()) return out;
  for (const Value& s : specs) {
    Value copy = s;
    if (copy.is_object() && text(copy, "entity").empty()) copy["entity"] = std::string(entity);
    out.push_back(std::move(copy));
  }
  return out;
}

// With a list of keys, the result follows the order of that list, skips unknown keys and ignores
// "visible". Without one, it keeps the order of specs and drops only those whose "visible" is
// false; an absent "visible" counts as shown.
Value selectDefaultFilterSpecs(const Value& specs, const std::optional<std::vector<std::string>>& defaultFilters) {
  Value out = Value::array();
  if (!specs.is_array()) return out;
  // A list that is set but empty selects nothing, which differs from having no list.
  if (defaultFilters) {
    for (const std::string& key : *defaultFilters)
      for (const Value& s : specs)
        if (text(s, "key") == key) {
          out.push_back(s);
          // Stops at the first spec with this key, so duplicates in specs add nothing.
          break;
        }
    return out;
  }
  for (const Value& s : specs)
    if (!isFalse(member(s, "visible"))) out.push_back(s);
  return out;
}

}  // namespace vorlane::filters
