// A cache query of a generic table over 5,000 cached records, timed in a plain loop natively
// and in WebAssembly under Node (bench/wasm_bench.sh list_cache): scope, two filters (a text
// containing "du", an amount above 100) and a sort on the name, then the first page; through
// the core function, and with the page's JSON in and out (query text read, answer written).
#include <cstdio>
#include <string>
#include <vector>

#include "loop_clock.hpp"
#include "vorlane/lists/list_rows.hpp"
#include "vorlane/store/runtime.hpp"

namespace {

using namespace vorlane;
using bench::cpuMs;
using bench::wallMs;

// Only "Adupre" contains "du" in that exact case; Dupont, Durand and Dubois match the filter only
// if case is ignored. "Émile" puts a non-ASCII first letter into the sort.
const char* kNames[] = {"Dupont", "Adupre", "Martin", "Émile", "Durand", "Leroy", "Moreau", "Dubois", "Petit", "Roux"};

std::vector<Record> clients(int count) {
  std::vector<Record> out;
  for (int i = 0; i < count; ++i) {
    char id[40];
    // Zero padding to 12 digits gives every id the 36-character UUID shape, which fits the 40-byte
    // buffer with its terminator.
    std::snprintf(id, sizeof id, "00000000-0000-4000-8000-%012d", i);
    // The index spreads the values without randomness. Two records in three belong to agency-1,
    // which is 3,333 of 5,000. As 37 and 500 share no factor, each block of 500 records takes
    // every amount from 0 to 499 once; record 14 gets 518 % 500 = 18.
    out.push_back(Value{{"Id", id},
                        {"Name", std::string(kNames[i % 10]) + " " + std::to_string(i)},
                        {"AgencyId", i % 3 ? "agency-1" : "agency-2"},
                        {"Amount", (i * 37) % 500},
                        {"City", i % 7 ? Value("Lyon") : Value(nullptr)}});
  }
  return out;
}

Value query() {
  return Value::parse(R"({
    "matchesScope": {"AgencyId": "agency-1"},
    "filters": [
      {"spec": {"key": "name", "type": "text", "fieldName": "Name"}, "operator": "Contains", "value": "du"},
      {"spec": {"key": "amount", "type": "number", "fieldName": "Amount"}, "operator": ">", "value": 100}],
    "sort": {"field": "Name", "direction": "ASC"},
    "page": 1})");
}

}  // namespace

int main() {
  store::CoreRuntime core;
  core.clock.set(1700000000000.0);
  if (!core.stores().getStoreByName("client")->loadRecords(clients(5000)).ok()) return 1;
  const store::StoreData& data = core.stores().getStoreByName("client")->data();

  lists::CacheQuery q;
  q.scope.matches = Value{{"AgencyId", "agency-1"}};
  // Kept in a named value so that begin() and end() come from the same array; two calls to query()
  // would give iterators into different temporaries.
  const Value filters = query()["filters"];
  q.filters = std::vector<Value>(filters.begin(), filters.end());
  q.sort = lists::SortSpec{"Name", "ASC"};
  // The query object is built once above, so these runs time queryCache alone, without parsing or
  // conversion.
  for (int run = 1; run <= 5; ++run) {
    const double wall0 = wallMs(), cpu0 = cpuMs();
    const lists::CachePage page = lists::queryCache(data, q);
    std::printf("core query over %zu records, run %d: %.2f ms wall / %.2f ms CPU; %d rows, %zu on page 1\n",
                data.itemsCache.size(), run, wallMs() - wall0, cpuMs() - cpu0, page.totalItems, page.displayedIds.size());
  }
  // Written out once before the loop: producing the query text is the caller's work and is not
  // part of the timing.
  const std::string queryText = toJsonText(query());
  for (int run = 1; run <= 5; ++run) {
    // The clocks start before parsing and are read again only after the answer text is complete.
    // Compared with the loop above, the extra time is the parsing, the building of the query
    // object and the writing of the answer.
    const double wall0 = wallMs(), cpu0 = cpuMs();
    const Value parsed = *parseJson(queryText);
    lists::CacheQuery fromJson;
    fromJson.scope.matches = parsed["matchesScope"];
    fromJson.filters.assign(parsed["filters"].begin(), parsed["filters"].end());
    fromJson.sort = lists::SortSpec{parsed["sort"]["field"], parsed["sort"]["direction"]};
    const lists::CachePage page = lists::queryCache(data, fromJson);
    // The answer carries every matching id in ids beside those of the displayed page, so its size
    // grows with the matches and not just with the page.
    const std::string answer = toJsonText(Value{{"ids", page.ids}, {"displayedItemIds", page.displayedIds},
                                                {"currentPage", page.currentPage}, {"totalPages", page.totalPages},
                                                {"totalItems", page.totalItems}});
    std::printf("with JSON in and out, run %d: %.2f ms wall / %.2f ms CPU; answer of %zu bytes\n", run,
                wallMs() - wall0, cpuMs() - cpu0, answer.size());
  }
  return 0;
}
