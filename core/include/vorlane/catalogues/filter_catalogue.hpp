// The filter catalogues and the default list configurations.
//
// A filter catalogue is, for one entity, the ordered filter specifications its lists offer
// and the conversions that replace the conversion by type for some of its keys. The
// converter turns the filters a user applied into the filter tree the entity fetch sends.
// A default configuration gives the columns a list shows with no saved view, the filters
// it offers at first and, for a few lists, the filters already set when it opens.
//
// Both are data (core/data/catalogues/filters/ and defaults/), checked at build time and
// read once on first use. Specs and conversions are kept as JSON values, in the shape the
// page reads: a spec is {key, type, fieldName?, label?, labelKey?, labelFr?, storeName?,
// options?, optionsSource?, operators?, defaultOperator?, visible?, suggestions?,
// isLocalFilter?}.
//
// A conversion is one of
//   {kind: "options", valueType: "text"|"number", group?: "all", unknown?: "byType"}
//       the value is looked up among the filter spec's options, whose `conditions` it adds (as one
//       AND group with group "all"); a value of the other type gives no answer, so the
//       conversion by type applies; an unknown value adds nothing, or with unknown
//       "byType" is converted by type;
//   {kind: "boolean", true?: [...], false?: [...], other?: [...]}
//       true or "true", false or "false", any other set value; a branch left out adds
//       nothing, as does no value;
//   {kind: "text", trim, conditions, separator?, separated?}
//       a blank text adds nothing; a text holding the separator, whose part after its last
//       occurrence (trimmed) is not empty, adds `separated` with that part instead.
// A condition is {field, eq|like|not: v}, {field, op: "<"|"<="|">"|">="|"!=", value: v},
// {field, empty: true}, {field, set: true}, {any: [...]}, {all: [...]} or
// {field, inCachedIds: {store, where}, whenNone: [...]} (the ids of the cached records of
// the store matching `where`). An operand v is a JSON scalar, {input: true} (the filter's
// text, in text conversions) or {day: today|tomorrow|weekStart|nextWeekStart|monthStart|
// nextMonthStart} (from the today the caller gives; the core reads no clock here).
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "vorlane/catalogues/filter_catalogue_constants.hpp"
#include "vorlane/filters/filter.hpp"
#include "vorlane/filters/filter_content.hpp"
#include "vorlane/filters/filter_specs.hpp"
#include "vorlane/model/result.hpp"
#include "vorlane/model/value.hpp"

namespace vorlane::catalogues {

struct FilterCatalog {
  std::string entity;  // the endpoint: "siteClient"
  Value specs;         // array of specs, in offering order, each with its `entity`
  Value conversions;   // object: key -> conversion; empty object when none
  Value constants;     // object: name -> value ("PURCHASE_IN_PREPARATION": 1)
  std::string group;   // the data file it is entered in: "clients", "movements"

  // The filter spec of that key, nullptr when none.
  const Value* spec(std::string_view key) const;
};

struct EntityDefaultConfig {
  std::string entity;
  std::vector<std::string> defaultViewColumns;
  // Absent differs from empty: absent offers every spec not marked hidden, empty offers none.
  std::optional<std::vector<std::string>> defaultFilters;
  Value defaultFilterValues;  // array of {key, value}; null when absent
};

std::span<const FilterCatalog> allFilterCatalogues();
const FilterCatalog* findFilterCatalogue(std::string_view entity);
// The same, failing with "Catalogue de filtres introuvable pour l'entité: <e>".
Result<const FilterCatalog*> loadFilterCatalog(std::string_view entity);

std::span<const EntityDefaultConfig> allDefaultConfigs();
const EntityDefaultConfig* findDefaultConfig(std::string_view entity);
// The same, failing with "Configuration par défaut introuvable pour l'entité: <e>".
Result<const EntityDefaultConfig*> loadDefaultConfig(std::string_view entity);

// ---- The converter.

// What a conversion may read besides the filter: today's local date "YYYY-MM-DD" as the
// page gives it (conditions relative to today add nothing without it), and the records a
// store has cached (nothing cached without the function).
struct ConversionContext {
  std::string today;
  // The page's offset from UTC, for date values written with a zone (a date object the page
  // passed as it is): they are read as the local day they fall on.
  int utcOffsetMinutes = 0;
  std::function<std::vector<Value>(std::string_view store)> cachedRecords;
};

// The converter of a set of specs and conversions (createGenericFilterConverter): each
// active filter {key or spec, operator?, value?, minValue?, maxValue?} is converted in
// turn and the nodes joined with flatAnd. A filter naming no spec of the set, or a local
// one, adds nothing. Never fails on the values themselves.
filters::FilterGroup convertFilters(const Value& specs, const Value& conversions, const Value& activeFilters,
                                    const ConversionContext& context);
filters::FilterGroup convertFilters(const FilterCatalog& catalog, const Value& activeFilters,
                                    const ConversionContext& context);

// The conversion by type of one filter of a spec (no custom conversion), as nodes.
std::vector<filters::FilterNode> convertByType(const Value& spec, const Value& filter, int utcOffsetMinutes = 0);

// A multiselect's single value (neither null, a list nor a date object) as a list of one.
using filters::normalizeFilterValue;

// The local calendar day of a value: "YYYY-MM-DD" or a local date-time starting with one,
// or a date-time with a zone ("Z", "+02:00"), a local midnight written in UTC, moved to the
// local offset given and taken to the nearest midnight; nothing for a text that is no date
// of the calendar, or for any other value.
std::optional<std::string> normalizeIsoDate(const Value& value, int utcOffsetMinutes = 0);

// ---- Suggestions, as requests the page runs.

inline constexpr int kSuggestionPageSize = 15;

// The query a suggestion fetcher of an endpoint sends for (field name, search, page):
// {store, page, pageSize: 15, filter: field ~ search, groupBy: field, log}, the field being
// the last segment of the field name and `log` what a failure logs. Page below 1 counts as 1.
Value filterSuggestionsRequest(std::string_view endpoint, std::string_view fieldName, std::string_view search,
                               int page = 1);
// The suggestions of the rows the server answered: the field's values as texts, empty and
// missing ones left out, in the rows' order.
std::vector<std::string> filterSuggestionsFromRows(std::string_view fieldName, const Value& rows);

// The queries the suggestions of a composite filter (a spec whose `suggestions` has a
// `composite` shape) need for (search, page), to be run together:
// {requests: [{store, page, pageSize: 15, filter, groupBy?}], log}; no request for a blank
// search. Nothing for a spec without composite suggestions.
std::optional<Value> compositeSuggestionsRequests(const Value& spec, std::string_view search, int page = 1);

// A cached record of a store by id, without asking the server; nothing when not cached.
using CachedRecordLookup = std::function<std::optional<Value>(std::string_view store, std::string_view id)>;

// The client's display name from the cached legal entity (`Name`) or physical entity
// ("LastName FirstName", empty parts left out); nothing when neither gives one.
std::optional<std::string> clientLabelFromStores(const Value& client, const CachedRecordLookup& cached);

// The texts of a composite's answers (one list of rows per request, in request order):
// name and phone take each query's field; address joins the row's non-empty fields with a
// blank; paying client gives "<display name> — <reference>", or the reference alone when
// the name is not cached, for rows with a reference. Distinct, non-empty, in first-seen
// order, at most 15.
std::vector<std::string> compositeSuggestionsFromAnswers(const Value& spec, const Value& answers,
                                                         const CachedRecordLookup& cached);

// ---- Default configurations.

// The specs a list offers by default (filters/filter_specs.hpp).
using filters::selectDefaultFilterSpecs;
// The keys of the default view that name one of the available columns, in view order.
std::vector<std::string> defaultViewColumns(const EntityDefaultConfig& config,
                                            const std::vector<std::string>& availableKeys);
// The factory filter content {"v":2,"filters":[...]} (filters/filter_content.hpp).
using filters::buildDefaultFilterContent;

}  // namespace vorlane::catalogues
