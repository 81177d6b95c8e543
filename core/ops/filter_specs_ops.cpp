// Operations over filter specifications, active filters and the stored filter content.
// Where a list of specs is asked for, an entity name stands for the specs of its filter
// catalogue. Active filter ids take their random part from the session's id source, so a
// seeded session gives the same ids every run.
#include "core_runtime_access.hpp"
#include "vorlane/api/ops.hpp"
#include "vorlane/catalogues/filter_catalogue.hpp"
#include "vorlane/entities/id.hpp"
#include "vorlane/filters/filter_content.hpp"
#include "vorlane/filters/filter_specs.hpp"

namespace vorlane::api {
namespace filter_specs_ops {
namespace {

using namespace vorlane::filters;

// Gives the empty text for anything that is not a text, so a number or a null reads as not given
// instead of being refused. The label handlers below rely on this: an empty language makes them
// use the session's, and an empty entity name is passed on as it is.
std::string optionalText(const Json& args, std::size_t index) {
  const Json& v = optionalArg(args, index);
  return v.is_string() ? v.get<std::string>() : std::string();
}

// A text is looked up as a catalogue's entity name and that catalogue's specs are returned by
// value; a list is returned as it came, without a look at its elements. Callers can hand the
// result on without knowing which form the page sent.
Json specsArg(const Json& args, std::size_t index) {
  const Json& v = arg(args, index);
  if (v.is_string()) {
    Result<const catalogues::FilterCatalog*> found = catalogues::loadFilterCatalog(v.get<std::string>());
    if (!found) throw ArgumentError{found.error().message};
    return (*found)->specs;
  }
  // The index counts from 0 and the message from 1: index 1 is reported as argument 2.
  if (!v.is_array()) throw ArgumentError{"argument " + std::to_string(index + 1) + " must be an entity or a list of specs"};
  return v;
}

// The stored content argument: a text, or null for none.
std::string contentArg(const Json& args, std::size_t index) {
  const Json& v = optionalArg(args, index);
  // No stored content and an empty one become the same empty text, so the functions that take it
  // need no case for null.
  if (v.is_null()) return {};
  if (!v.is_string()) throw ArgumentError{"the stored content must be a text or null"};
  return v.get<std::string>();
}

// The maker keeps a reference to the session's core, not a copy, so it must not be kept longer
// than that core lives. The clock and the random source are read when an id is made, not when the
// maker is built, so successive ids draw successive random values.
FilterIdMaker idMaker(Session& s) {
  store::CoreRuntime& core = coreRuntime(s);
  return [&core] { return entities::newId(core.clock, core.random()); };
}

Json activeJson(const std::vector<ActiveFilter>& filters) {
  Json out = Json::array();
  for (const ActiveFilter& f : filters) out.push_back(toValue(f));
  return out;
}

// Reads the list whole or not at all: the first element that filterPresetItemFrom turns down
// refuses the argument, so a caller never works on part of the items.
std::vector<FilterPresetItem> itemsArg(const Json& args, std::size_t index) {
  const Json& v = arg(args, index);
  if (!v.is_array()) throw ArgumentError{"the items must be a list"};
  std::vector<FilterPresetItem> out;
  for (const Json& e : v) {
    std::optional<FilterPresetItem> item = filterPresetItemFrom(e);
    if (!item) throw ArgumentError{"an item must be an object with a text key"};
    out.push_back(std::move(*item));
  }
  return out;
}

// The views are copied into owned texts, because the answer must not depend on the storage behind
// them.
Json namesOf(std::span<const std::string_view> names) {
  Json out = Json::array();
  for (std::string_view n : names) out.push_back(std::string(n));
  return out;
}

// A constant at namespace level, so its constructor receives the table during static
// initialization. Each row holds the op's name, its signature as the page sees it and its handler;
// the positions in the signature are the indices the handler reads.
const OpRegistrar registrar{
    // The constants the page's filter code reads, once.
    {"filterConstants", "() => FilterConstants",
     [](Session&, const Json&) -> Result<Json> {
       Json types = Json::object();
       for (const FilterTypeEntry& t : filterTypes()) types[std::string(t.member)] = std::string(t.value);
       Json operators = Json::object();
       Json operatorNames = Json::object();
       for (const FilterOperatorEntry& op : filterOperators()) {
         operators[std::string(op.member)] = std::string(op.value);
         // Keyed by the operator's value, not by its member name as the map above is, so an
         // operator found in a filter leads to its label key directly.
         operatorNames[std::string(op.value)] = std::string(op.i18nName);
       }
       return Json{{"FILTER_TYPES", std::move(types)},
                   {"FILTER_OPERATORS", std::move(operators)},
                   {"operatorI18nNames", std::move(operatorNames)},
                   {"DATE_FILTER_OPERATORS", namesOf(dateFilterOperators())},
                   {"DATE_FILTER_DEFAULT_OPERATOR", std::string(kDateFilterDefaultOperator)},
                   {"DEFAULT_NUMBER_OPERATORS", namesOf(defaultNumberOperators())},
                   {"LOCAL_MODIFIED_ROWS_FILTER", localModifiedRowsFilter()},
                   {"DEFAULT_PRESET_ID", std::string(kDefaultPresetId)}};
     }},
    // (operator value, language?) → its label.
    {"filterOperatorLabel", "(operator: FilterOperator, language?: string | null) => string",
     [](Session& s, const Json& args) -> Result<Json> {
       std::string language = optionalText(args, 1);
       // An absent, null, non-text or empty language argument ends in the session's language.
       return Json(filterOperatorLabel(stringArg(args, 0), language.empty() ? s.language : language));
     }},
    // (spec, entity name?, language?) → its label.
    {"resolveFilterSpecLabel", "(spec: FilterSpec, entityName?: string | null, language?: string | null) => string",
     [](Session& s, const Json& args) -> Result<Json> {
       // The page sends the entity name before the language while resolveFilterSpecLabel takes
       // them the other way round, hence index 2 here and index 1 for the last parameter.
       std::string language = optionalText(args, 2);
       return Json(resolveFilterSpecLabel(arg(args, 0), language.empty() ? s.language : language,
                                          optionalText(args, 1)));
     }},
    {"getOptionLabel", "(option: FilterOption, language?: string | null) => string",
     [](Session& s, const Json& args) -> Result<Json> {
       std::string language = optionalText(args, 1);
       return Json(getOptionLabel(arg(args, 0), language.empty() ? s.language : language));
     }},
    {"forEntity", "(entity: string, specs: FilterSpecsSource) => FilterSpec[]",
     [](Session&, const Json& args) -> Result<Json> { return forEntity(stringArg(args, 0), specsArg(args, 1)); }},
    {"isModifiedRowsFilterActive",
     "(filters: readonly (Pick<ActiveFilter, 'spec' | 'value'> | { key: string; value?: unknown })[]) => boolean",
     [](Session&, const Json& args) -> Result<Json> { return Json(isModifiedRowsFilterActive(arg(args, 0))); }},
    // (text | null) → the entries.
    {"parseFilterContent", "(text: string | null) => FilterContentEntry[]",
     [](Session&, const Json& args) -> Result<Json> {
       Json out = Json::array();
       for (const FilterContentEntry& e : parseFilterContent(contentArg(args, 0))) out.push_back(toValue(e));
       return out;
     }},
    // (entries) → the version 2 text; entries are read as a stored content would be.
    {"serializeFilterContent", "(entries: readonly FilterContentEntry[]) => string",
     [](Session&, const Json& args) -> Result<Json> {
       const Json& entries = arg(args, 0);
       if (!entries.is_array()) throw ArgumentError{"the entries must be a list"};
       // Wrapping the entries as a version 2 text and parsing it puts them through the same
       // reading as a stored content, so no second set of checks has to be kept in step with the
       // parser.
       std::vector<FilterContentEntry> parsed = parseFilterContent(toJsonText(Json{{"v", 2}, {"filters", entries}}));
       // An entry the parser leaves out shows only as a smaller count: three entries sent and two
       // parsed refuse the whole call, rather than writing a text with one filter lost.
       if (parsed.size() != entries.size())
         throw ArgumentError{"each entry must have a text key and, when given, one of the eleven operators"};
       return Json(serializeFilterContent(parsed));
     }},
    {"serializeFilterItems", "(items: readonly FilterPresetItem[]) => string",
     [](Session&, const Json& args) -> Result<Json> { return Json(serializeFilterItems(itemsArg(args, 0))); }},
    // (text | null, specs | entity, entity name?, language?) → the items.
    {"filterItemsFromContent",
     "(text: string | null, specs: FilterSpecsSource, entityName?: string | null, "
     "language?: string | null) => FilterPresetItem[]",
     [](Session& s, const Json& args) -> Result<Json> {
       std::string language = optionalText(args, 3);
       Json out = Json::array();
       for (const FilterPresetItem& item : filterItemsFromContent(contentArg(args, 0), specsArg(args, 1),
                                                                   optionalText(args, 2),
                                                                   language.empty() ? s.language : language))
         out.push_back(toValue(item));
       return out;
     }},
    // (spec, entity name?, language?) → the item of a bare spec.
    {"filterItemFromSpec",
     "(spec: FilterSpec, entityName?: string | null, language?: string | null) => FilterPresetItem",
     [](Session& s, const Json& args) -> Result<Json> {
       std::string language = optionalText(args, 2);
       return toValue(filterItemFromSpec(arg(args, 0), language.empty() ? s.language : language, optionalText(args, 1)));
     }},
    {"activeFiltersFromItems", "(items: readonly FilterPresetItem[]) => ActiveFilter[]",
     [](Session& s, const Json& args) -> Result<Json> {
       return activeJson(activeFiltersFromItems(itemsArg(args, 0), idMaker(s)));
     }},
    {"resolveStoredFilterSpecs", "(text: string | null, specs: FilterSpecsSource) => FilterSpec[]",
     [](Session&, const Json& args) -> Result<Json> {
       return resolveStoredFilterSpecs(contentArg(args, 0), specsArg(args, 1));
     }},
    {"restoreActiveFilters", "(text: string | null, specs: FilterSpecsSource) => ActiveFilter[]",
     [](Session& s, const Json& args) -> Result<Json> {
       // Unlike resolveStoredFilterSpecs above, which answers with specs alone, this makes active
       // filters and so needs an id maker.
       return activeJson(restoreActiveFilters(contentArg(args, 0), specsArg(args, 1), idMaker(s)));
     }},
};

}  // namespace
}  // namespace filter_specs_ops
}  // namespace vorlane::api
