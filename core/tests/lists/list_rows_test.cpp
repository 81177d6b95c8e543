// Client-side filters, cell sorting, cache paging, scoped rows and relations of the tables.
#include "vorlane/lists/list_rows.hpp"

#include <gtest/gtest.h>

#include "store/store_fixture.hpp"

namespace vorlane::lists {
namespace {

using testing::json;

// Leaving out op omits the "operator" key altogether, so the spec's defaultOperator can apply:
// with "<=" there and a value of 10, the amounts 10 and 5 are kept.
Value filter(const char* spec, const Value& value, const char* op = nullptr) {
  Value f = Value::object();
  f["spec"] = json(spec);
  f["value"] = value;
  if (op) f["operator"] = op;
  return f;
}

// The ids come back in record order, so the expected lists below check order as well as
// membership. The predicate is built once and then applied to each record.
std::vector<std::string> kept(const Value& f, const std::vector<Value>& records) {
  std::vector<std::string> ids;
  const auto keep = clientFilterPredicate(f);
  for (const auto& r : records)
    if (keep(r)) ids.push_back(r["Id"]);
  return ids;
}

TEST(ClientFilters, EachTypeKeepsTheRecordsItShould) {
  // The five records mix the shapes a field can take: Amount as a number, as the text "25" and as
  // null; Day as ISO text, as day-first text, with a time and as a bare number; site missing on
  // three of them.
  const std::vector<Value> records = {
      json(R"({"Id":"1","Name":"Dupont","Amount":10,"AgencyId":"a1","Day":"2024-03-05","site":{"City":"Lyon"}})"),
      json(R"({"Id":"2","Name":"Adupre","Amount":"25","AgencyId":"a2","Day":"05/03/2024"})"),
      json(R"({"Id":"3","Name":"Martin","Amount":null,"Day":"2024-3-5T10:00"})"),
      json(R"({"Id":"4","Name":null,"Amount":40,"AgencyId":"a1","Day":20240305,"site":{"City":"Paris"}})"),
      json(R"({"Id":"5","Name":"DUPUIS","Amount":5,"Day":"2024-3-6"})")};
  struct Case {
    Value filter;
    std::vector<std::string> ids;
  };
  // Text matching ignores case and position, so "dup" finds Dupont, Adupre and DUPUIS. Input that
  // cannot filter keeps all five records: an empty text, "lots" for a number, an empty list, a
  // local filter or an unsupported type. A null Amount fails even "!=", and the unknown operator
  // "~" still drops record 3 for that reason. The amount "25" compares as a number, hence its
  // place in "> 20" and ">= 25". Days compare by calendar date whichever way they are written, and
  // the Days of records 3 and 4 match neither "=" nor ">".
  const std::vector<Case> cases = {
      {filter(R"({"key":"n","type":"text","fieldName":"Name"})", "dup", "Contains"), {"1", "2", "5"}},
      {filter(R"({"key":"n","type":"text","fieldName":"Name"})", ""), {"1", "2", "3", "4", "5"}},
      {filter(R"({"key":"c","type":"text","fieldName":"site.City"})", "ly"), {"1"}},
      {filter(R"({"key":"a","type":"number","fieldName":"Amount"})", 20, ">"), {"2", "4"}},
      {filter(R"({"key":"a","type":"number","fieldName":"Amount","defaultOperator":"<="})", 10), {"1", "5"}},
      {filter(R"({"key":"a","type":"number","fieldName":"Amount"})", "lots"), {"1", "2", "3", "4", "5"}},
      {filter(R"({"key":"a","type":"number","fieldName":"Amount"})", 10, "="), {"1"}},
      {filter(R"({"key":"a","type":"number","fieldName":"Amount"})", 10, "!="), {"2", "4", "5"}},
      {filter(R"({"key":"a","type":"number","fieldName":"Amount"})", 10, "<"), {"5"}},
      {filter(R"({"key":"a","type":"number","fieldName":"Amount"})", 25, ">="), {"2", "4"}},
      {filter(R"({"key":"a","type":"number","fieldName":"Amount"})", 10, "~"), {"1", "2", "4", "5"}},
      {filter(R"({"key":"g","type":"select","fieldName":"AgencyId"})", "a1"), {"1", "4"}},
      {filter(R"({"key":"g","type":"multiselect","fieldName":"AgencyId"})", "a2"), {"2"}},
      {filter(R"({"key":"g","type":"multiselect","fieldName":"AgencyId"})", json(R"(["a1","a2"])")), {"1", "2", "4"}},
      {filter(R"({"key":"g","type":"multiselect","fieldName":"AgencyId"})", json("[]")), {"1", "2", "3", "4", "5"}},
      {filter(R"({"key":"d","type":"date","fieldName":"Day"})", "2024-03-05", "="), {"1", "2"}},
      {filter(R"({"key":"d","type":"date","fieldName":"Day"})", "2024-03-05", ">"), {"5"}},
      {filter(R"({"key":"d","type":"date","fieldName":"Name"})", Value(), "IsNull"), {"4"}},
      {filter(R"({"key":"l","type":"boolean","fieldName":"","isLocalFilter":true})", true), {"1", "2", "3", "4", "5"}},
      {filter(R"({"key":"p","type":"predefined","fieldName":"Name"})", "x"), {"1", "2", "3", "4", "5"}},
  };
  for (const auto& c : cases) EXPECT_EQ(kept(c.filter, records), c.ids) << toJsonText(c.filter);

  // Period reads minValue and maxValue and needs no value. The lower bound is inclusive:
  // 2024-03-06 keeps record 5, whose Day is 2024-3-6.
  Value period = filter(R"({"key":"d","type":"date","fieldName":"Day"})", Value(), "Period");
  period["minValue"] = "2024-03-06";
  EXPECT_EQ(kept(period, records), (std::vector<std::string>{"5"}));
  // The minimum is still 6 March, so this maximum closes the range and nothing is kept. Swapping
  // the bounds instead would let records back in.
  period["maxValue"] = "01/03/2024";
  EXPECT_TRUE(kept(period, records).empty());

  std::vector<std::string> warnings;
  (void)combineRowFilters({filter(R"({"key":"p","type":"predefined","fieldName":"Name"})", "x")}, &warnings);
  // This has to be a fatal assertion, because the next line indexes warnings[0].
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0], R"([clientFilterPredicate] Filter type "predefined" (key="p") not supported client-side. Filter ignored.)");
  // Both filters must hold, and they are picked by position in the table, so inserting a row above
  // them changes this check. Index 0 is Name contains "dup" and index 6 is Amount = 10: record 1
  // meets both, while record 2 passes the name but has 25.
  const auto both = combineRowFilters({cases[0].filter, cases[6].filter});
  EXPECT_TRUE(both(records[0]));
  EXPECT_FALSE(both(records[1]));
}

TEST(ClientFilters, CalendarDaysFromTheAcceptedForms) {
  // Slashed dates are read day first, so 5/3/2024 is 5 March. A text with a time part gives no
  // day, and neither does a boolean. A number counts milliseconds since 1970 UTC: 1709596800000 is
  // midnight on 5 March 2024.
  const std::vector<std::pair<Value, std::optional<std::string>>> cases = {
      {"2024-03-05", "2024-03-05"}, {"5/3/2024", "2024-03-05"}, {"2024-3-5", "2024-03-05"},
      {"2024-03-05T00:00:00", std::nullopt}, {"March 5", std::nullopt}, {1709596800000.0, "2024-03-05"}, {true, std::nullopt}};
  for (const auto& [value, day] : cases) EXPECT_EQ(calendarDay(value), day) << toJsonText(value);
  // One millisecond before that midnight is still 4 March with no offset. An offset of 60 moves
  // the instant forward past midnight, to 5 March.
  EXPECT_EQ(calendarDay(1709596800000.0 - 1, 0), std::optional<std::string>("2024-03-04"));
  EXPECT_EQ(calendarDay(1709596800000.0 - 1, 60), std::optional<std::string>("2024-03-05"));
}

TEST(CellSort, EmptyValuesGoLastAscendingAndFirstDescending) {
  struct Case {
    Value a, b;
    int direction, order;
  };
  // The expected order already includes the direction, so an empty value gives 1 ascending and -1
  // descending against "x". Two empty values tie. Numbers compare by value, 2 before 10, where
  // text order would reverse them. "Émile" sorts between "Eddy" and "Fanny", so accents do not
  // push a name past the plain letters. Case only breaks ties: "abc" precedes "ABD" on its
  // letters, and "a" precedes "A".
  const std::vector<Case> cases = {
      {Value(), "x", 1, 1},      {Value(), "x", -1, -1},   {Value(), nullptr, 1, 0}, {2, 10, 1, -1},
      {2, 10, -1, 1},            {"Eddy", "Émile", 1, -1}, {"Émile", "Fanny", 1, -1}, {"abc", "ABD", 1, -1},
      {"a", "A", 1, -1},         {false, true, 1, -1},     {"b", "b", 1, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(compareCellValues(c.a, c.b, c.direction), c.order) << toJsonText(c.a) << " " << toJsonText(c.b);
}

struct CacheRows : ::testing::Test, testing::StoreFixture {
  // The data is a function of i, which lets the tests count matches by hand: odd i belong to
  // agency "a", multiples of 7 (0 included) have a null Name, and the others are named "n" plus i
  // modulo 13. Ids start at c1000, so their text order is also their numeric order.
  void load(int count) {
    std::vector<Record> records;
    for (int i = 0; i < count; ++i)
      records.push_back(Value{{"Id", "c" + std::to_string(1000 + i)}, {"Agency", i % 2 ? "a" : "b"}, {"Name", i % 7 ? Value("n" + std::to_string(i % 13)) : Value(nullptr)}});
    ASSERT_TRUE(store("client").loadRecords(records).ok());
  }
  CachePage query(int page, bool all = false) {
    CacheQuery q;
    // An empty object matches every record. Leaving matches unset would select nothing, as the
    // default Scope shows further down.
    q.scope.matches = Value::object();
    q.page = page;
    q.disablePagination = all;
    return queryCache(store("client").data(), q);
  }
};

TEST_F(CacheRows, PagesOfFiftyAndAPageBackWhenTheCountShrinks) {
  load(120);
  std::vector<std::size_t> sizes;
  // 120 rows in pages of 50 give 50, 50 and 20. A page number outside 1 to 3 is brought back to
  // the nearest end, so 9 becomes 3 and 0 becomes 1.
  for (int p : {1, 2, 3}) sizes.push_back(query(p).displayedIds.size());
  EXPECT_EQ(sizes, (std::vector<std::size_t>{50, 50, 20}));
  EXPECT_EQ(query(3).totalPages, 3);
  EXPECT_EQ(query(9).currentPage, 3);
  EXPECT_EQ(query(0).currentPage, 1);
  EXPECT_EQ(query(1, true).displayedIds.size(), 120u);
  // The source's records shrink to 40 while the table shows page 3.
  CacheQuery q;
  // Here scopedIds alone defines the scope. Forty rows fill a single page, so the requested page 3
  // falls back to page 1 and shows all of them instead of an empty page.
  q.scope.scopedIds.emplace();
  for (int i = 0; i < 40; ++i) q.scope.scopedIds->push_back("c" + std::to_string(1000 + i));
  q.page = 3;
  const CachePage shrunk = queryCache(store("client").data(), q);
  EXPECT_EQ(shrunk.currentPage, 1);
  EXPECT_EQ(shrunk.displayedIds.size(), 40u);
}

TEST_F(CacheRows, ScopeFiltersSortAndTheModifiedRows) {
  load(30);
  CacheQuery q;
  q.scope.matches = json(R"({"Agency":"a"})");
  q.filters = {filter(R"({"key":"n","type":"text","fieldName":"Name"})", "n1")};
  q.sort = SortSpec{"Name", "DESC"};
  const CachePage page = queryCache(store("client").data(), q);
  // Without this check the loops below would pass on an empty result. The matching rows are c1001,
  // c1011, c1023, c1025 and c1027: agency "a" with n1, n11, n10, n12 and n1.
  ASSERT_FALSE(page.ids.empty());
  for (const auto& id : page.ids) {
    const Value& r = *store("client").getById(id);
    EXPECT_EQ(r["Agency"], "a");
    EXPECT_NE(toText(r["Name"]).find("n1"), std::string::npos);
  }
  // The comparison runs in ascending direction, so a result of 0 or more from each row to the next
  // means descending order, with equal names such as the two n1 allowed.
  for (std::size_t i = 1; i < page.ids.size(); ++i)
    EXPECT_GE(compareCellValues((*store("client").getById(page.ids[i - 1]))["Name"],
                                (*store("client").getById(page.ids[i]))["Name"], 1),
              0);
  // A second filter: both must hold.
  q.filters.push_back(filter(R"({"key":"n","type":"text","fieldName":"Name"})", "11"));
  // Of the five rows only n11 also contains "11". Row 24 has that name too, but it belongs to
  // agency "b".
  EXPECT_EQ(queryCache(store("client").data(), q).ids, (std::vector<std::string>{"c1011"}));

  ASSERT_TRUE(store("client").updateItemLocally("c1001", json(R"({"Name":"changed"})")).ok());
  ASSERT_TRUE(store("client").updateItemLocally("c1002", json(R"({"Name":"other agency"})")).ok());
  ASSERT_TRUE(store("client").markItemsForDeletion({"c1003"}).ok());
  // This local filter keeps the rows with pending changes, a row marked for deletion included, and
  // the scope still applies: c1002 was edited but is in agency "b". The sort is still Name
  // descending, which would put "n3" before "changed", yet the expected order is c1001 then c1003.
  q.filters = {filter(R"({"key":"__local_modifiedRows","type":"boolean","fieldName":"","isLocalFilter":true})", true)};
  const CachePage draft = queryCache(store("client").data(), q);
  EXPECT_EQ(draft.ids, (std::vector<std::string>{"c1001", "c1003"}));
  EXPECT_EQ(draft.totalPages, 1);
}

TEST_F(CacheRows, ScopedItemsListIdsThenCreatedRecordsOfTheScope) {
  load(5);
  auto created = store("client").createItemLocally(json(R"({"Agency":"a"})"));
  ASSERT_TRUE(created);
  auto other = store("client").createItemLocally(json(R"({"Agency":"z"})"));
  ASSERT_TRUE(other);
  Scope scope;
  // The listed ids keep their given order and an unknown id is skipped. Created records follow,
  // provided they satisfy matches, which is why the one in agency "z" is left out until
  // includeAllCreated is set.
  scope.scopedIds = std::vector<std::string>{"c1003", "c1001", "missing"};
  scope.matches = json(R"({"Agency":"a"})");
  std::vector<std::string> ids;
  for (const auto& r : scopedStoreItems(store("client").data(), scope)) ids.push_back(r->at("Id"));
  EXPECT_EQ(ids, (std::vector<std::string>{"c1003", "c1001", *created}));
  EXPECT_EQ(scopedDirtyIds(store("client").data(), scope), (std::vector<std::string>{*created}));
  scope.includeAllCreated = true;
  EXPECT_EQ(scopedDirtyIds(store("client").data(), scope), (std::vector<std::string>{*created, *other}));
  EXPECT_TRUE(scopedStoreItems(store("client").data(), Scope{}).empty());
}

// A scope keeps the records whose fields write the scope's values, a field absent or null
// matching a null one.
TEST_F(CacheRows, ScopeMatchesEachOfItsFields) {
  load(30);
  // Values must be equal, not merely contained: with agency "a", "n1" finds rows 1 and 27 but not
  // row 23, named n10. The null Name finds rows 7 and 21. The number 1 never equals the text "a".
  // For "n2" in agency "b", rows 2 and 28 qualify by index, but 28 is a multiple of 7 and so has
  // no name.
  const std::vector<std::pair<const char*, std::size_t>> cases = {
      {"{}", 30}, {R"({"Agency":"a"})", 15}, {R"({"Agency":"a","Other":null})", 15}, {R"({"Agency":"a","Name":null})", 2},
      {R"({"Agency":1})", 0}, {R"({"Agency":"a","Name":"n1"})", 2}, {R"({"Name":"n2","Agency":"b"})", 1}};
  for (const auto& [matches, count] : cases) {
    Scope scope;
    scope.matches = json(matches);
    EXPECT_EQ(scopedStoreItems(store("client").data(), scope).size(), count) << matches;
  }
}

TEST(ListRelations, PathsToLoadAndStoresOfTheLinks) {
  const Value chains = json(R"({
    "siteClient": [{"store":"siteClient","foreignKey":"SiteClientId"}],
    "siteClient.site": [{"store":"siteClient","foreignKey":"SiteClientId"},{"store":"site","foreignKey":"SiteId"}],
    "payingClient": [{"store":"client","foreignKey":"PayingClientId"}],
    "agency": [{"store":"agency","foreignKey":"AgencyId"}]})");
  const std::vector<Value> columns = {json(R"({"key":"siteClient.site.City"})"), json(R"({"key":"AgencyId"})"),
                                      json(R"({"key":"VatId"})"), json(R"({"key":"Total","needsRelations":["payingClient","nope"]})"),
                                      json(R"({"key":"siteClient.Reference"})")};
  // A dotted key yields each of its relation prefixes, parent first, and a foreign key such as
  // AgencyId yields its relation. VatId and "nope" have no chain and add nothing. SiteClient is
  // listed once although two columns use it, and the order is that of first use.
  EXPECT_EQ(collectColumnRelations(chains, columns),
            (std::vector<std::string>{"SiteClient", "SiteClient.Site", "Agency", "PayingClient"}));
  auto navigation = buildNavigationToStore(chains);
  ASSERT_TRUE(navigation);
  // Only the link whose name differs from its store gets an entry: PayingClient leads to "client",
  // whereas agency leads to a store of the same name.
  EXPECT_EQ(toJsonText(*navigation), R"({"PayingClient":"client"})");
  // A chain step without a foreignKey makes the whole build fail.
  EXPECT_FALSE(buildNavigationToStore(json(R"({"agency":[{"store":"agency"}]})")));
  // Every part that changes the page's content is in the key, and an absent value is still written
  // as "null", so the positions stay fixed.
  EXPECT_EQ(pageCacheKey("invoiceLine", json(R"({"Operator":"AND","Conditions":[]})"), Value(), 2),
            R"(invoiceLine|{"Operator":"AND","Conditions":[]}|null|p2)");
}

}  // namespace
}  // namespace vorlane::lists
