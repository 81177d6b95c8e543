// Operations over the filter catalogues and the default list configurations: loading them,
// converting active filters into the filter tree (with today given by the page and the
// session's cached records), the suggestion requests, and the filters, columns and factory
// filter content a list opens with.
#include "core_runtime_access.hpp"
#include "vorlane/api/ops.hpp"
#include "vorlane/catalogues/catalogue.hpp"
#include "vorlane/catalogues/configurator.hpp"
#include "vorlane/catalogues/filter_catalogue.hpp"
#include "vorlane/catalogues/relations.hpp"
#include "vorlane/dates/dates.hpp"

namespace vorlane::api {
namespace filter_catalogues_ops {
namespace {

using namespace vorlane::catalogues;

// Connects the page to the filter catalogues and default configurations, with helpers that turn
// arguments into catalogue, configuration or spec references and throw ArgumentError when the
// lookup fails. Several operations accept either an entity name, looked up in the catalogues, or
// the specs or keys themselves, and choose by the JSON type of the first argument. Conversions and
// label lookups see records only through callbacks over the session's stores, so their results
// depend on what is cached at that moment. Suggestion operations do not fetch: they build the
// requests, and separate operations turn the returned rows into texts.
const FilterCatalog& filterCatalogueArg(const Json& args, std::size_t index) {
  Result<const FilterCatalog*> found = loadFilterCatalog(stringArg(args, index));
  if (!found) throw ArgumentError{found.error().message};
  return **found;
}

// The loader's own message is kept in the ArgumentError. The reference points at the configuration
// that the loader returned; nothing is copied.
const EntityDefaultConfig& configArg(const Json& args, std::size_t index) {
  Result<const EntityDefaultConfig*> found = loadDefaultConfig(stringArg(args, index));
  if (!found) throw ArgumentError{found.error().message};
  return **found;
}

// The filter spec of key argument index + 1 in the catalogue of argument index.
const Value& specArg(const Json& args, std::size_t index) {
  // Takes two consecutive arguments, so callers find their next one at index + 2. An unknown
  // catalogue is reported before an unknown key. The returned spec lies inside the catalogue and
  // is not a copy.
  const FilterCatalog& c = filterCatalogueArg(args, index);
  const Value* spec = c.spec(stringArg(args, index + 1));
  if (spec == nullptr) throw ArgumentError{"no filter " + stringArg(args, index + 1) + " in the catalogue of " + c.entity};
  return *spec;
}

// The lambda holds the session by reference, so it must not outlive the operation that made it. An
// unregistered store and a record that is not cached both give nullopt, and a caller cannot tell
// them apart.
CachedRecordLookup cachedLookup(Session& s) {
  return [&s](std::string_view endpoint, std::string_view id) -> std::optional<Value> {
    store::EntityStore* found = coreRuntime(s).stores().getStoreByName(endpoint);
    if (found == nullptr) return std::nullopt;
    store::RecordPtr record = found->getById(id);
    if (!record) return std::nullopt;
    return *record;
  };
}

Json catalogueJson(const FilterCatalog& c) {
  return Json{{"entity", c.entity}, {"specs", c.specs}, {"conversions", c.conversions}, {"constants", c.constants}};
}

// The two default filter keys are written only when configured. An empty defaultFilters list is
// still written, which keeps "no filters by default" distinct from "nothing configured".
Json configJson(const EntityDefaultConfig& c) {
  Json out{{"entity", c.entity}, {"defaultView", Json{{"columns", c.defaultViewColumns}}}};
  if (c.defaultFilters) out["defaultFilters"] = *c.defaultFilters;
  if (!c.defaultFilterValues.is_null()) out["defaultFilterValues"] = c.defaultFilterValues;
  return out;
}

// Null gives nullopt, while an empty array gives an empty list, and the two stay distinct for the
// functions that receive the result. The text in what names the argument in the error message.
std::optional<std::vector<std::string>> keyListArg(const Json& value, const char* what) {
  if (value.is_null()) return std::nullopt;
  if (!value.is_array()) throw ArgumentError{std::string(what) + " must be a list of keys or null"};
  std::vector<std::string> out;
  for (const Json& k : value) {
    // One entry that is not a string refuses the whole list; no entry is skipped or converted.
    if (!k.is_string()) throw ArgumentError{std::string(what) + " must be a list of keys or null"};
    out.push_back(k.get<std::string>());
  }
  return out;
}

// {today?}: today's local date as the page reads it; a malformed one is the caller's fault.
ConversionContext contextArg(Session& s, const Json& args, std::size_t index) {
  ConversionContext context;
  context.utcOffsetMinutes = s.utcOffsetMinutes;
  const Json& options = optionalArg(args, index);
  if (!options.is_null() && !options.is_object()) throw ArgumentError{"the context must be an object {today}"};
  // A missing or null today is accepted and leaves the context's date as it was constructed.
  if (const Value* today = options.is_object() ? findMember(options, "today") : nullptr; today && !today->is_null()) {
    // The length test demands the zero-padded form: 2024-1-5 has 8 characters and is refused.
    // Adding zero days serves only to learn whether the text can be read as a date; its result is
    // dropped.
    if (!today->is_string() || today->get<std::string>().size() != 10 || !dates::addDaysIso(today->get<std::string>(), 0))
      throw ArgumentError{"today must be a date YYYY-MM-DD"};
    context.today = today->get<std::string>();
  }
  // Conversions read only what the stores already hold, never the server.
  context.cachedRecords = [&s](std::string_view endpoint) {
    std::vector<Value> out;
    // An endpoint without a store gives an empty list, the same answer as a store with no records.
    if (store::EntityStore* found = coreRuntime(s).stores().getStoreByName(endpoint))
      for (const store::RecordPtr& record : found->getItems()) out.push_back(*record);
    return out;
  };
  return context;
}

const OpRegistrar registrar{
    // () → {catalogues, specs, configurations, groups: {group: {catalogues, specs}},
    //        entries: [{entity, group, specs, conversions}]}.
    {"filterCatalogueIndex", "() => FilterCatalogueIndex",
     [](Session&, const Json&) -> Result<Json> {
       Json entries = Json::array();
       // Filled as groups are met in the loop below, so a group without a catalogue does not
       // appear.
       Json groups = Json::object();
       std::size_t specs = 0;
       for (const FilterCatalog& c : allFilterCatalogues()) {
         Json keys = Json::array();
         // Only the names of the conversions go into the index; their content is left to
         // loadFilterCatalog.
         for (auto it = c.conversions.begin(); it != c.conversions.end(); ++it) keys.push_back(it.key());
         entries.push_back(Json{{"entity", c.entity}, {"group", c.group}, {"specs", c.specs.size()},
                                {"conversions", std::move(keys)}});
         // Indexing a JSON object with a new key inserts null. The next line replaces that null
         // with zero counters, because reading a number from it would throw.
         Json& group = groups[c.group];
         if (group.is_null()) group = Json{{"catalogues", 0}, {"specs", 0}};
         group["catalogues"] = group["catalogues"].get<std::size_t>() + 1;
         // Two catalogues of one group with 3 and 5 specs leave it at catalogues 2 and specs 8,
         // and both also add to the overall total.
         group["specs"] = group["specs"].get<std::size_t>() + c.specs.size();
         specs += c.specs.size();
       }
       return Json{{"catalogues", allFilterCatalogues().size()},
                   {"specs", specs},
                   {"configurations", allDefaultConfigs().size()},
                   {"groups", std::move(groups)},
                   {"entries", std::move(entries)}};
     }},
    {"loadFilterCatalog", "(entity: string) => FilterCatalogue",
     [](Session&, const Json& args) -> Result<Json> { return catalogueJson(filterCatalogueArg(args, 0)); }},
    {"loadDefaultConfig", "(entity: string) => EntityDefaultConfig",
     [](Session&, const Json& args) -> Result<Json> { return configJson(configArg(args, 0)); }},
    // (catalogue | {specs, conversions?}, active filters, {today?}) → the filter tree.
    {"createGenericFilterConverter",
     "(source: FilterConversionSource, activeFilters: readonly RowFilter[], "
     "context?: FilterConversionContext | null) => FilterGroup",
     [](Session& s, const Json& args) -> Result<Json> {
       const Json& source = arg(args, 0);
       const Json& active = arg(args, 1);
       if (!active.is_array()) throw ArgumentError{"the active filters must be a list"};
       // Built before the source is examined, so a malformed today is reported even when the
       // source is wrong as well.
       const ConversionContext context = contextArg(s, args, 2);
       // A string is an entity name, and the specs and conversions both come from its catalogue.
       if (source.is_string()) return convertFilters(filterCatalogueArg(args, 0), active, context);
       if (!source.is_object() || !findMember(source, "specs") || !findMember(source, "specs")->is_array())
         throw ArgumentError{"the catalogue is an entity name or {specs, conversions}"};
       const Value* conversions = findMember(source, "conversions");
       // Inline conversions are optional: without them an empty object is passed, so only the
       // specs guide the conversion.
       return convertFilters(*findMember(source, "specs"), conversions ? *conversions : Value::object(), active,
                             context);
     }},
    {"normalizeFilterValue", "(spec: FilterSpec, value?: unknown) => unknown",
     [](Session&, const Json& args) -> Result<Json> { return normalizeFilterValue(arg(args, 0), optionalArg(args, 1)); }},
    // (endpoint, field name, search, page?) → the query to run, or null when no store is
    // registered under the endpoint (the fetcher then answers no suggestion).
    {"createFilterSuggestionsFetcher",
     "(endpoint: string, fieldName: string, search: string, "
     "page?: number | null) => FilterSuggestionQuery | null",
     [](Session& s, const Json& args) -> Result<Json> {
       const std::string endpoint = stringArg(args, 0);
       const Json& page = optionalArg(args, 3);
       // The JSON type is tested, not the value, so a page sent as the float 2.0 is refused. A
       // missing page means page 1.
       if (!page.is_null() && !page.is_number_integer()) throw ArgumentError{"page must be a whole number"};
       if (coreRuntime(s).stores().getStoreByName(endpoint) == nullptr) return Json(nullptr);
       return filterSuggestionsRequest(endpoint, stringArg(args, 1), stringArg(args, 2),
                                       page.is_null() ? 1 : page.get<int>());
     }},
    // (catalogue, key, search, page?) → {requests, log} of a composite filter's suggestions.
    {"compositeSuggestionsRequests",
     "(catalogue: string, key: string, search: string, "
     "page?: number | null) => CompositeSuggestionsRequests",
     [](Session&, const Json& args) -> Result<Json> {
       const Json& page = optionalArg(args, 3);
       if (!page.is_null() && !page.is_number_integer()) throw ArgumentError{"page must be a whole number"};
       // specArg uses arguments 0 and 1, which is why the search is at index 2.
       auto requests = compositeSuggestionsRequests(specArg(args, 0), stringArg(args, 2), page.is_null() ? 1 : page.get<int>());
       // No result means that the spec exists but is not a composite one, which is treated as the
       // caller's mistake and not answered as null.
       if (!requests) throw ArgumentError{"the filter " + stringArg(args, 1) + " has no composite suggestions"};
       return *requests;
     }},
    // (catalogue, key, answers: one row list per request) → the texts, names read from the
    // session's cached legal and physical entities.
    {"compositeSuggestionsFromAnswers",
     "(catalogue: string, key: string, answers: readonly (readonly EntityRecord[])[]) => string[]",
     [](Session& s, const Json& args) -> Result<Json> {
       // Argument 2 holds the rows in the order of the requests. Names come from cached records
       // through the lookup, so what is cached can change the texts.
       return Json(compositeSuggestionsFromAnswers(specArg(args, 0), arg(args, 2), cachedLookup(s)));
     }},
    {"clientLabelFromStores", "(client: EntityRecord) => string | null",
     [](Session& s, const Json& args) -> Result<Json> {
       auto label = clientLabelFromStores(arg(args, 0), cachedLookup(s));
       // Null tells the page that no label could be made from the client and the cached records.
       return label ? Json(*label) : Json(nullptr);
     }},
    {"filterSuggestionsFromRows", "(fieldName: string, rows: readonly EntityRecord[]) => string[]",
     [](Session&, const Json& args) -> Result<Json> {
       return Json(filterSuggestionsFromRows(stringArg(args, 0), arg(args, 1)));
     }},
    // (entity) or (specs, default filter keys | null) → the specs offered by default.
    {"selectDefaultFilterSpecs",
     "(specs: FilterSpecsSource, defaultFilters?: readonly string[] | null) => FilterSpec[]",
     [](Session&, const Json& args) -> Result<Json> {
       if (arg(args, 0).is_string()) {
         const FilterCatalog& c = filterCatalogueArg(args, 0);
         // Uses findDefaultConfig and not configArg, which throws: an entity may have a catalogue
         // and no configuration. nullopt is then passed, the same value as for a null key list in
         // the other form.
         const EntityDefaultConfig* config = findDefaultConfig(c.entity);
         return selectDefaultFilterSpecs(c.specs, config ? config->defaultFilters : std::nullopt);
       }
       if (!arg(args, 0).is_array()) throw ArgumentError{"argument 1 must be an entity or a list of specs"};
       // The specs are used as given here, and no configuration is looked up.
       return selectDefaultFilterSpecs(arg(args, 0), keyListArg(optionalArg(args, 1), "defaultFilters"));
     }},
    // (entity) or (default filter keys | null, factory values) → the factory content or null.
    {"buildDefaultFilterContent",
     "(defaultFilters: string | readonly string[] | null, "
     "defaultFilterValues?: readonly FilterContentEntry[] | null) => string | null",
     [](Session&, const Json& args) -> Result<Json> {
       std::optional<std::string> content;
       // A string names an entity, whose configuration supplies both the keys and the values; the
       // second argument is then not read.
       if (arg(args, 0).is_string()) {
         const EntityDefaultConfig& c = configArg(args, 0);
         content = buildDefaultFilterContent(c.defaultFilters, c.defaultFilterValues);
       } else {
         // In this form the values come from the caller and may be null, and keyListArg checks the
         // keys.
         const Json& values = optionalArg(args, 1);
         if (!values.is_null() && !values.is_array()) throw ArgumentError{"the factory values must be a list"};
         content = buildDefaultFilterContent(keyListArg(arg(args, 0), "defaultFilters"), values);
       }
       // Content that is absent becomes null, distinct from content that is an empty text.
       return content ? Json(*content) : Json(nullptr);
     }},
    // (entity) → the default view's keys that name an available column of the entity.
    {"defaultViewColumns", "(entity: string) => string[]",
     [](Session&, const Json& args) -> Result<Json> {
       const EntityDefaultConfig& config = configArg(args, 0);
       Result<const TableCatalog*> catalogue = loadRawCatalog(config.entity);
       // A configuration can exist for an entity whose table catalogue fails to load. That error
       // is returned with its own kind, whereas configArg above throws an ArgumentError.
       if (!catalogue) return catalogue.error();
       // Collects the keys that the table and its relations offer, since the configured keys are
       // checked against them. With a and b configured but only b and c available, the answer
       // holds b alone.
       std::vector<std::string> available;
       for (const OfferedColumn& column :
            getAllAvailableColumns(**catalogue, *buildRelationChains(**catalogue, (*catalogue)->name)))
         available.push_back(column.key);
       return Json(defaultViewColumns(config, available));
     }},
};

}  // namespace
}  // namespace filter_catalogues_ops
}  // namespace vorlane::api
