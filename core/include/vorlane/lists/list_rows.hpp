// The rows of a generic table over an entity store: the records a scoped table shows and
// which of them carry local changes, active filters evaluated on cached records, the sort of
// cell values, paging of a cache source (50 rows a page), the key of a cached server page,
// and the relations a page loads for its visible columns.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vorlane/model/value.hpp"
#include "vorlane/store/entity_store.hpp"

namespace vorlane::lists {

inline constexpr int LIST_PAGE_SIZE = 50;

using RowPredicate = std::function<bool(const Value& record)>;

// A field read by a dotted path through nested objects ("site.address.City").
const Value& fieldAt(const Value& record, std::string_view path);

// A calendar day "YYYY-MM-DD" from "YYYY-MM-DD", "D/M/YYYY", "YYYY-M-D", or milliseconds
// (the local day at `utcOffsetMinutes`); nothing for anything else, a date-time included.
std::optional<std::string> calendarDay(const Value& v, int utcOffsetMinutes = 0);

// The test of one active filter ({spec: {key, type, fieldName, defaultOperator,
// isLocalFilter}, operator, value, minValue, maxValue}) on a record. A type with no rule
// here lets every record pass and leaves a warning.
RowPredicate clientFilterPredicate(const Value& filter, std::vector<std::string>* warnings = nullptr,
                                   int utcOffsetMinutes = 0);
// Every filter must hold; one predicate per filter, built once.
RowPredicate combineRowFilters(const std::vector<Value>& filters, std::vector<std::string>* warnings = nullptr,
                               int utcOffsetMinutes = 0);

// Two empty values are equal; an empty value sorts after any other ascending (before it
// descending); texts by a locale-like order (letters before accents before case); numbers
// and booleans by value; times `direction` (1 or -1).
int compareCellValues(const Value& a, const Value& b, int direction);

// Which records a table scoped to part of a store shows.
struct Scope {
  std::optional<std::vector<std::string>> scopedIds;
  std::optional<Value> matches;  // {field: value}: a record in scope has them all
  bool includeAllCreated = false;
};
std::vector<store::RecordPtr> scopedStoreItems(const store::StoreData& data, const Scope& scope);
// The modified, then created, then deleted ids (each once) that belong to the scope.
std::vector<std::string> scopedDirtyIds(const store::StoreData& data, const Scope& scope);

struct SortSpec {
  std::string field;
  std::string direction = "ASC";
};

struct CacheQuery {
  Scope scope;
  std::vector<Value> filters;
  std::optional<SortSpec> sort;
  int page = 1;
  bool disablePagination = false;
  int utcOffsetMinutes = 0;
  // A related store's cached record by id, or null. The store's records hold their relations
  // by foreign key only: a filter on a dotted path ("address.City") reads the record that
  // `<Segment>Id` names in the store of that segment.
  std::function<const Value*(std::string_view store, std::string_view id)> related;
};

struct CachePage {
  std::vector<std::string> ids;           // every filtered and sorted row
  std::vector<std::string> displayedIds;  // the current page's rows
  int currentPage = 1;
  int totalPages = 1;
  int totalItems = 0;
};
// Scope, filters, sort and paging of records already in the store; the page is pulled back
// within the page count. With the modified-rows filter only the scope's changed rows show,
// on one page.
CachePage queryCache(const store::StoreData& data, const CacheQuery& query);

// endpoint | filter tree as JSON (null) | sort as JSON (null) | "p" page.
std::string pageCacheKey(std::string_view endpoint, const Value& filterTree, const Value& sort, int page);

// Relation paths (PascalCase segments) to load with a page: every prefix of a relational
// column's path, the relation of a foreign-key column, and each column's needsRelations, for
// the paths that have a chain in `relationChains` ({path: [{store, foreignKey}]}).
std::vector<std::string> collectColumnRelations(const Value& relationChains, const std::vector<Value>& visibleColumns);
// Relation name (upper first) → store, where a link's store is not the segment's own name
// ("PayingClient" → "client"); nothing when there is no such link.
std::optional<Value> buildNavigationToStore(const Value& relationChains);

}  // namespace vorlane::lists
