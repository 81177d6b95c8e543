// Operations over the rows of generic tables: scoped records and dirty ids of a store, the
// client-side filters, cell sorting, cache paging, page cache keys and relations to load.
#include "core_runtime_access.hpp"
#include "vorlane/lists/list_rows.hpp"

namespace vorlane::api {
namespace lists_ops {
namespace {

// Indexes are zero-based in code and one-based in messages, so index 1 reads "argument 2".
std::string where(std::size_t index) { return "argument " + std::to_string(index + 1); }

// Copies a list argument into a vector. Null gives an empty vector and any other non-list throws
// ArgumentError; the elements themselves are not checked here.
std::vector<Value> listArg(const Json& args, std::size_t index) {
  const Json& value = optionalArg(args, index);
  if (value.is_null()) return {};
  if (!value.is_array()) throw ArgumentError{where(index) + " must be a list"};
  return std::vector<Value>(value.begin(), value.end());
}

// {scopedIds?, matchesScope?, includeAllCreated?}
lists::Scope scopeOf(const Json& value) {
  lists::Scope scope;
  if (const Value* ids = findMember(value, "scopedIds"); ids && ids->is_array()) {
    // Engaging the optional before the loop keeps an empty list distinct from an absent one: []
    // yields a present list of no ids, while a missing or non-list scopedIds leaves it unset.
    // Entries that are not text are dropped, so [7, "a"] becomes ["a"].
    scope.scopedIds.emplace();
    for (const auto& id : *ids)
      if (id.is_string()) scope.scopedIds->push_back(id.get<std::string>());
  }
  if (const Value* matches = findMember(value, "matchesScope"); matches && matches->is_object()) scope.matches = *matches;
  scope.includeAllCreated = strictEquals(member(value, "includeAllCreated"), Value(true));
  return scope;
}

// Null passes through unchanged, so callers must accept null as well as an object. The result is a
// reference rather than a copy, to be used within the call that owns args.
const Json& objectArg(const Json& args, std::size_t index) {
  const Json& value = optionalArg(args, index);
  if (!value.is_null() && !value.is_object()) throw ArgumentError{where(index) + " must be an object"};
  return value;
}

Json idsJson(const std::vector<std::string>& ids) { return Json(ids); }

// A namespace-scope object, so the table is built during static initialization. Each entry holds
// the operation's name, its signature as script callers see it, and its handler.
const OpRegistrar registrar{
    {"scopedStoreItems", "(store: string, scope?: ListScope | null) => EntityRecord[]",
     [](Session& s, const Json& args) -> Result<Json> {
       const auto items = lists::scopedStoreItems(storeArg(s, args, 0).data(), scopeOf(objectArg(args, 1)));
       Json out = Json::array();
       // Dereferencing copies the whole record into the output, so the caller's JSON is detached
       // from the store.
       for (const auto& record : items) out.push_back(*record);
       return out;
     }},
    // The same records by id only: a table that holds its own copies of the records asks this
    // on every store change, so the records themselves need not cross the binding again.
    {"scopedStoreItemIds", "(store: string, scope?: ListScope | null) => string[]",
     [](Session& s, const Json& args) -> Result<Json> {
       const auto items = lists::scopedStoreItems(storeArg(s, args, 0).data(), scopeOf(objectArg(args, 1)));
       Json out = Json::array();
       for (const auto& record : items) out.push_back(member(*record, "Id"));
       return out;
     }},
    {"scopedDirtyIds", "(store: string, scope?: ListScope | null) => string[]",
     [](Session& s, const Json& args) -> Result<Json> {
       return idsJson(lists::scopedDirtyIds(storeArg(s, args, 0).data(), scopeOf(objectArg(args, 1))));
     }},
    {"queryCache", "(store: string, query?: CacheQuery | null) => CachePage",
     [](Session& s, const Json& args) -> Result<Json> {
       const store::EntityStore& store = storeArg(s, args, 0);
       const Json& q = objectArg(args, 1);
       lists::CacheQuery query;
       // The query object doubles as the scope: scopedIds, matchesScope and includeAllCreated sit
       // beside filters, sort and page, not in a nested object.
       query.scope = scopeOf(q);
       if (const Value* filters = findMember(q, "filters"); filters && filters->is_array())
         query.filters.assign(filters->begin(), filters->end());
       // Without a textual field the sort stays unset. Only the exact text "DESC" sorts
       // descending; "desc" or a missing direction gives "ASC".
       if (const Value* sort = findMember(q, "sort"); sort && sort->is_object())
         if (auto field = textOf(member(*sort, "field")))
           query.sort = lists::SortSpec{std::string(*field), member(*sort, "direction") == "DESC" ? "DESC" : "ASC"};
       // A page that yields no number becomes 1, and the cast drops any fraction, so 2.9 asks for
       // page 2.
       query.page = static_cast<int>(numberOf(member(q, "page")).value_or(1));
       query.disablePagination = strictEquals(member(q, "disablePagination"), Value(true));
       query.utcOffsetMinutes = s.utcOffsetMinutes;
       // Lets the query look up a record of another store by store name and id. It captures the
       // session by reference, which holds because the query is local to this handler. The
       // returned pointer does not own the record: the local handle ends on return, so the cache
       // must keep the record alive while the pointer is used.
       query.related = [&s](std::string_view name, std::string_view id) -> const Value* {
         const store::EntityStore* related = coreRuntime(s).stores().getStoreByName(std::string(name));
         // An unknown store and an uncached id both give nullptr, so the query cannot tell them
         // apart.
         if (!related) return nullptr;
         auto record = related->data().itemsCache.find(std::string(id));
         return record ? record.get() : nullptr;
       };
       const auto page = lists::queryCache(store.data(), query);
       // The current page is the one the query reports, not an echo of the requested number.
       return Json{{"ids", idsJson(page.ids)},
                   {"displayedItemIds", idsJson(page.displayedIds)},
                   {"currentPage", page.currentPage},
                   {"totalPages", page.totalPages},
                   {"totalItems", page.totalItems}};
     }},
    {"filterRecords",
     "(filters?: readonly RowFilter[] | null, records?: readonly EntityRecord[] | null) => FilteredRecords",
     [](Session& s, const Json& args) -> Result<Json> {
       std::vector<std::string> warnings;
       // The filters are combined once into a single predicate, which the loop then applies to
       // each record. The warnings are returned beside the records instead of failing the call.
       const auto keep = lists::combineRowFilters(listArg(args, 0), &warnings, s.utcOffsetMinutes);
       Json kept = Json::array();
       // Kept records stay in input order, duplicates included; a null record list gives an empty
       // result.
       for (const auto& record : listArg(args, 1))
         if (keep(record)) kept.push_back(record);
       return Json{{"records", kept}, {"warnings", warnings}};
     }},
    {"compareCellValues", "(a: unknown, b: unknown, direction?: 1 | -1) => number",
     [](Session&, const Json& args) -> Result<Json> {
       const Json& direction = optionalArg(args, 2);
       // Any negative number counts as -1; zero, a positive number, or a missing or non-numeric
       // direction counts as 1.
       return Json(lists::compareCellValues(optionalArg(args, 0), optionalArg(args, 1),
                                            direction.is_number() && direction.get<double>() < 0 ? -1 : 1));
     }},
    {"calendarDay", "(value: unknown) => string | null",
     [](Session& s, const Json& args) -> Result<Json> {
       // The session's UTC offset goes in because the same instant can fall on different days:
       // 23:30 UTC is already the next day at +60 minutes.
       auto day = lists::calendarDay(optionalArg(args, 0), s.utcOffsetMinutes);
       return day ? Json(*day) : Json(nullptr);
     }},
    {"pageCacheKey", "(store: string, filterTree: FilterGroup | null, sort: SortState | null, page: number) => string",
     [](Session&, const Json& args) -> Result<Json> {
       // The store is taken as plain text and not looked up, so a key can be built without
       // touching the session.
       return Json(lists::pageCacheKey(stringArg(args, 0), optionalArg(args, 1), optionalArg(args, 2),
                                       static_cast<int>(numberArg(args, 3))));
     }},
    {"collectColumnRelations",
     "(relationChains: RelationChains, visibleColumns?: readonly RelationColumn[] | null) => string[]",
     [](Session&, const Json& args) -> Result<Json> {
       return Json(lists::collectColumnRelations(objectArg(args, 0), listArg(args, 1)));
     }},
    {"buildNavigationToStore", "(relationChains?: RelationChains | null) => Record<string, string> | null",
     [](Session&, const Json& args) -> Result<Json> {
       auto map = lists::buildNavigationToStore(objectArg(args, 0));
       return map ? *map : Json(nullptr);
     }},
};

}  // namespace
}  // namespace lists_ops
}  // namespace vorlane::api
