// Lookups over the generated catalogue tables and their JSON forms.
#include "vorlane/catalogues/catalogue.hpp"

#include <string>
#include <unordered_map>
#include <vector>

#include "catalogues/internal/tables.hpp"
#include "vorlane/filters/filter.hpp"

namespace vorlane::catalogues {
namespace {

using internal::catalogueTable;

// Serves the catalogue tables in two ways: hashed lookups by name and key, and conversion to JSON
// values. A single Index, built lazily on first use, holds pointers and string views into those
// tables and owns none of their data. findCatalogue goes through byName, while column turns a
// catalogue's own address into a position in columns. The toValue functions walk a catalogue down
// to its columns, relations and query conditions.
struct Index {
  std::unordered_map<std::string_view, const TableCatalog*> byName;
  // Per catalogue (in table order), its columns by key.
  std::vector<std::unordered_map<std::string_view, const ColumnDefinition*>> columns;
};

// Built once, on first use; the tables never change.
const Index& index() {
  static const Index built = [] {
    Index out;
    const auto table = catalogueTable();
    // One map per table position. TableCatalog::column computes the same position from an address,
    // so the order here must stay that of the table.
    out.columns.resize(table.size());
    for (std::size_t i = 0; i < table.size(); ++i) {
      out.byName.emplace(table[i].name, &table[i]);
      // emplace keeps the first of two equal keys, which matches the plain search in
      // TableCatalog::column.
      for (const ColumnDefinition& column : table[i].columns) out.columns[i].emplace(column.key, &column);
    }
    return out;
  }();
  return built;
}

Value text(std::string_view s) { return Value(std::string(s)); }

// The argument is written only when there is one, so a reader must accept an object holding just a
// name.
Value behaviourValue(const BehaviourRef& ref) {
  Value out = Value::object();
  out["name"] = text(ref.name);
  if (!ref.argument.empty()) out["argument"] = text(ref.argument);
  return out;
}

Value textList(std::span<const std::string_view> items) {
  Value out = Value::array();
  for (std::string_view item : items) out.push_back(text(item));
  return out;
}

Value relationValue(const RelationEditConfig& r) {
  Value out = Value::object();
  if (!r.targetStore.empty()) out["targetStore"] = text(r.targetStore);
  if (!r.labelField.empty()) out["labelField"] = text(r.labelField);
  if (!r.searchFieldName.empty()) out["searchFieldName"] = text(r.searchFieldName);
  // Zero or less means no limit was set, and the key is left out.
  if (r.maxPreloadItems > 0) out["maxPreloadItems"] = r.maxPreloadItems;
  if (!r.queryConditions.empty()) {
    // A name that the condition table does not know gives an empty list here, so the output still
    // carries the name and an array.
    Value conditions = queryConditions(r.queryConditions).value_or(Value::array());
    out["queryConditions"] = Value{{"name", text(r.queryConditions)}, {"conditions", std::move(conditions)}};
  }
  if (const DependsOn* d = r.dependsOn) {
    Value depends{{"parentField", text(d->parentField)}, {"targetField", text(d->targetField)}};
    // Unset differs from False: an unset flag leaves its key out, while False is written as false.
    if (d->requireParent != Tristate::Unset) depends["requireParent"] = d->requireParent == Tristate::True;
    if (d->includeUnassigned != Tristate::Unset) depends["includeUnassigned"] = d->includeUnassigned == Tristate::True;
    out["dependsOn"] = std::move(depends);
  }
  return out;
}

}  // namespace

// Returns null when the key is unknown. The result points into the table, or into this catalogue's
// own columns when it was made elsewhere.
const ColumnDefinition* TableCatalog::column(std::string_view key) const {
  const Index& built = index();
  const auto table = catalogueTable();
  // Only a catalogue stored in the table itself has a map. Its distance from the start is its
  // index: the fourth entry gives 3 and reads columns[3]. A copy of a table entry has another
  // address and takes the plain search below.
  if (this >= table.data() && this < table.data() + table.size()) {
    const auto& byKey = built.columns[static_cast<std::size_t>(this - table.data())];
    const auto found = byKey.find(key);
    return found == byKey.end() ? nullptr : found->second;
  }
  // A catalogue made elsewhere (tests): a plain search.
  for (const ColumnDefinition& c : columns)
    if (c.key == key) return &c;
  return nullptr;
}

// Scans in order and returns the first match; an empty view means the field has no listed target.
std::string_view TableCatalog::fkTarget(std::string_view field) const {
  for (const FkTarget& t : fkTargets)
    if (t.field == field) return t.store;
  return {};
}

std::span<const TableCatalog> allCatalogues() { return catalogueTable(); }

// Matches the catalogue's name member, which toValue does not write; the JSON carries entity
// instead.
const TableCatalog* findCatalogue(std::string_view entity) {
  const Index& built = index();
  const auto found = built.byName.find(entity);
  return found == built.byName.end() ? nullptr : found->second;
}

// Wraps findCatalogue for callers that want an error naming the entity rather than a null pointer
// to test.
Result<const TableCatalog*> loadRawCatalog(std::string_view entity) {
  if (const TableCatalog* found = findCatalogue(entity)) return found;
  const std::string e(entity);
  return notFound("Catalogue introuvable pour l'entité: " + e + " (attendu: " + e + ".catalog)");
}

std::span<const BehaviourName> cellTemplateNames() { return internal::cellTemplateTable(); }
std::span<const BehaviourName> cellEditorNames() { return internal::cellEditorTable(); }
std::span<const BehaviourName> editablePredicateNames() { return internal::editablePredicateTable(); }
std::span<const BehaviourName> suggestionsProviderNames() { return internal::suggestionsProviderTable(); }
std::span<const BehaviourName> bannerButtonNames() { return internal::bannerButtonTable(); }

// The list is collected once and kept in a static, so the returned span stays valid after the
// call.
std::span<const std::string_view> queryConditionNames() {
  static const std::vector<std::string_view> names = [] {
    std::vector<std::string_view> out;
    for (const auto& named : internal::queryConditionTable()) out.push_back(named.name);
    return out;
  }();
  return names;
}

// An unknown name gives nullopt, whereas a known name without rules gives an empty array;
// relationValue merges the two cases.
std::optional<Value> queryConditions(std::string_view name) {
  for (const auto& named : internal::queryConditionTable()) {
    if (named.name != name) continue;
    Value out = Value::array();
    for (const auto& rule : named.rules) {
      Result<Value> value = parseJson(rule.valueJson);
      // Rule values are stored as JSON text and parsed on each call. Text that does not parse
      // becomes a null value, and the rule itself is kept.
      out.push_back(filters::rule(rule.field, value.ok() ? *value : Value(nullptr)));
    }
    return out;
  }
  return std::nullopt;
}

// The switch has no default label, so compilers can warn about an enumerator it lacks; the final
// return covers values outside the enum.
std::string_view factoryName(ColumnFactory factory) {
  switch (factory) {
    case ColumnFactory::Text: return "textCol";
    case ColumnFactory::Bool: return "boolCol";
    case ColumnFactory::Number: return "numberCol";
    case ColumnFactory::Currency: return "currencyCol";
    case ColumnFactory::Percent: return "percentCol";
    case ColumnFactory::Date: return "dateCol";
    case ColumnFactory::Datetime: return "datetimeCol";
    case ColumnFactory::Time: return "timeCol";
    case ColumnFactory::Fk: return "fkCol";
    case ColumnFactory::Plain: return "plain";
  }
  return "plain";
}

std::string_view columnTypeName(ColumnType type) {
  switch (type) {
    case ColumnType::Text: return "text";
    case ColumnType::Boolean: return "boolean";
    case ColumnType::Number: return "number";
    case ColumnType::Currency: return "currency";
    case ColumnType::Date: return "date";
    case ColumnType::Datetime: return "datetime";
    case ColumnType::Time: return "time";
  }
  return "text";
}

std::string_view alignName(Align align) {
  switch (align) {
    // Unset has an empty name, and both toValue functions that write an alignment test for Unset
    // first, so the empty text is not output.
    case Align::Unset: return "";
    case Align::Left: return "left";
    case Align::Center: return "center";
    case Align::Right: return "right";
  }
  return "";
}

std::string_view keyFormName(KeyForm form) {
  switch (form) {
    case KeyForm::Field: return "field";
    case KeyForm::Relational: return "relational";
    case KeyForm::Virtual: return "virtual";
  }
  return "field";
}

// The first five keys are always present. The later ones appear only when the column sets them, so
// an absent key means "not specified" rather than false or zero.
Value toValue(const ColumnDefinition& c) {
  Value out = Value::object();
  out["key"] = text(c.key);
  out["keyForm"] = text(keyFormName(c.form));
  out["factory"] = text(factoryName(c.factory));
  out["type"] = text(columnTypeName(c.type));
  out["excluded"] = c.excluded;
  if (c.width > 0) out["width"] = c.width;
  if (c.align != Align::Unset) out["align"] = text(alignName(c.align));
  // Three shapes are possible: no key when unmarked, a boolean, or an object naming the predicate
  // that decides.
  switch (c.editable) {
    case Editable::Unmarked: break;
    case Editable::True: out["editable"] = true; break;
    case Editable::False: out["editable"] = false; break;
    case Editable::Predicate: out["editable"] = Value{{"predicate", text(c.editablePredicate)}}; break;
  }
  if (!c.alias.empty()) out["alias"] = text(c.alias);
  // Only False is written; True and Unset both leave the key out, so a reader must take absence as
  // sortable.
  if (c.sortable == Tristate::False) out["sortable"] = false;
  if (c.instantCommit != Tristate::Unset) out["instantCommit"] = c.instantCommit == Tristate::True;
  if (!c.cellTemplate.empty()) out["cellTemplate"] = behaviourValue(c.cellTemplate);
  if (!c.cellEditor.empty()) out["cellEditor"] = behaviourValue(c.cellEditor);
  if (c.relation) out["relation"] = relationValue(*c.relation);
  if (!c.needsRelations.empty()) out["needsRelations"] = textList(c.needsRelations);
  if (!c.suggestionsProvider.empty()) out["suggestionsProvider"] = text(c.suggestionsProvider);
  if (!c.bannerButtons.empty()) out["bannerButtons"] = textList(c.bannerButtons);
  return out;
}

Value toValue(const TableCatalog& catalogue) {
  Value columns = Value::array();
  for (const ColumnDefinition& c : catalogue.columns) columns.push_back(toValue(c));
  Value out = Value::object();
  out["entity"] = text(catalogue.entity);
  out["columns"] = std::move(columns);
  if (!catalogue.configuratorDeepRelations.empty())
    out["configuratorDeepRelations"] = textList(catalogue.configuratorDeepRelations);
  if (!catalogue.displayName.empty()) out["displayName"] = text(catalogue.displayName);
  if (!catalogue.fkTargets.empty()) {
    Value targets = Value::object();
    // Turns the list into an object keyed by field, with the store name as value.
    for (const FkTarget& t : catalogue.fkTargets) targets[std::string(t.field)] = text(t.store);
    out["fkTargets"] = std::move(targets);
  }
  return out;
}

}  // namespace vorlane::catalogues
