// Loading records: queries answered from the cache or begun as requests, answers applied to
// the cache (never over a cached record), relation records split into their stores, the
// failures a query can end with, and paging.
#include <gtest/gtest.h>

#include "store/store_fixture.hpp"
#include "vorlane/filters/filter.hpp"

namespace vorlane::store::loading_test {
namespace {

using testing::json;
using Ids = std::vector<std::string>;

// Runs entity stores through queries in two halves. A begin call gives either an answer made from
// the cache or a request with a ticket; the finish call takes that ticket with a hand-built server
// answer, writes the records into their stores and returns the page. The tests check the request
// body, the answered ids, the cached records and the loading and error state around each half.
// Steps inside one test share the fixture's stores, so a later step sees what an earlier one
// loaded and their order matters.
struct LoadingTest : ::testing::Test, testing::StoreFixture {};

// Makes one Id rule per id in a single group. The group is built with flatAnd, yet the store takes
// several Id rules as alternatives: asking for c1, c2 and c3 with c1 cached sends an OR over c2
// and c3.
GetAllParams byIds(std::vector<std::string> ids, double pageSize = 50) {
  GetAllParams params;
  params.pageSize = pageSize;
  std::vector<filters::FilterNode> rules;
  for (auto& id : ids) rules.push_back(filters::rule("Id", Value(id)));
  params.filterTree = filters::flatAnd(std::move(rules));
  return params;
}

TEST_F(LoadingTest, QueryForCachedIdsIsAnsweredAtOnce) {
  load("client", R"([{"Id":"c1"},{"Id":"c2"}])");
  (void)stores.takeDeltas();
  // The deltas of the load were drained just before, so the empty check below sees only what this
  // query did. The totals count the ids asked for, not the cache: one item on one page, although
  // c2 is cached too.
  QueryStart start = store("client").beginGetAll(byIds({"c1"}));
  ASSERT_TRUE(start.answer.has_value());
  EXPECT_FALSE(start.request.has_value());
  EXPECT_EQ(start.answer->itemIds, Ids{"c1"});
  EXPECT_EQ(start.answer->totalItems, 1);
  EXPECT_EQ(start.answer->totalPages, 1);
  // Nothing moved, not even the loading flag.
  EXPECT_TRUE(stores.takeDeltas().empty());
  EXPECT_FALSE(store("client").data().isLoading);
}

TEST_F(LoadingTest, QueryForSomeCachedIdsAsksOnlyForTheOthers) {
  load("client", R"([{"Id":"c1"}])");
  QueryStart start = store("client").beginGetAll(byIds({"c1", "c2", "c3"}));
  ASSERT_TRUE(start.request.has_value());
  EXPECT_TRUE(store("client").data().isLoading);
  EXPECT_EQ(toJsonText(start.request->body["Filters"]),
            R"({"Operator":"OR","Conditions":[{"Rule":{"Id":"c2"}},{"Rule":{"Id":"c3"}}]})");
  // The page size is the number of ids still missing, 3 asked minus 1 cached, and not the 50 that
  // byIds sets.
  EXPECT_EQ(start.request->body["PageSize"], 2);
  // The server knows only c3. The cached c1 is joined to it, and c2 is simply absent from the
  // answer without making the query fail.
  auto end = store("client").finishGetAll(start.ticket, ok(page(R"([{"Id":"c3"}])", 1)));
  ASSERT_TRUE(end.ok());
  EXPECT_EQ(end->answer.itemIds, (Ids{"c1", "c3"}));
  EXPECT_FALSE(store("client").data().isLoading);
  // A filtered query says nothing about the total.
  EXPECT_FALSE(store("client").data().lastKnownTotalItems.has_value());

  // An id list goes to the server as it is, with the caller's page size.
  GetAllParams list;
  list.pageSize = 25;
  // ruleIn packs its values into one rule, "c1,c9". The cached c1 is therefore not taken out,
  // unlike with separate Id rules.
  list.filterTree = filters::flatAnd({*filters::ruleIn("Id", {Value("c1"), Value("c9")})});
  QueryStart listed = store("client").beginGetAll(list);
  ASSERT_TRUE(listed.request.has_value());
  EXPECT_EQ(listed.request->body["PageSize"], 25);
  EXPECT_EQ(toJsonText(listed.request->body["Filters"]["Conditions"]), R"([{"Rule":{"Id":"c1,c9"}}])");
}

TEST_F(LoadingTest, AnswerNeverOverwritesACachedRecord) {
  load("client", R"([{"Id":"c1","Name":"Old"}])");
  // The local edit gives c1 a name that neither the load nor the server answer holds, so finding
  // "Mine" afterwards proves that unsaved work outlives a reload, along with its modified mark.
  ASSERT_TRUE(store("client").updateItemLocally("c1", json(R"({"Name":"Mine"})")).ok());
  QueryEnd end = query("client", {}, ok(page(R"([{"Id":"c1","Name":"Server"},{"Id":"c2","Name":"New"}])", 7)));
  EXPECT_EQ(end.answer.itemIds, (Ids{"c1", "c2"}));
  EXPECT_EQ(record("client", "c1")["Name"], "Mine");
  EXPECT_EQ(record("client", "c2")["Name"], "New");
  EXPECT_TRUE(store("client").isItemModified("c1"));
  // This query has no filter, so its total of 7 is remembered even though only two records are
  // cached.
  EXPECT_EQ(store("client").data().lastKnownTotalItems, 7);
}

TEST_F(LoadingTest, RecordsWithoutIdAreSkippedWithAWarning) {
  // An absent Id and an empty one are treated alike. Each costs its own warning, and the valid
  // record between them is still cached and answered.
  QueryEnd end = query("client", {}, ok(page(R"([{"Name":"No id"},{"Id":"c1"},{"Id":""}])", 3)));
  EXPECT_EQ(end.answer.itemIds, Ids{"c1"});
  EXPECT_EQ(cachedIds("client"), Ids{"c1"});
  EXPECT_EQ(warnings(), (Ids{"Cannot add item to cache: missing ID", "Cannot add item to cache: missing ID"}));
}

TEST_F(LoadingTest, FailedQueriesSetTheErrorAndAnswerAnEmptyPage) {
  // The first answer succeeds but lacks the paging keys of a page, so it counts as a failure. The
  // second supplies its own Message, and the third has none and gets the general text.
  struct Case {
    HttpAnswer answer;
    const char* message;
  } cases[] = {
      {ok(json(R"({"Data":[]})")), "Format de réponse inattendu de l'API"},
      {status(500, json(R"({"Message":"Base indisponible"})")), "Base indisponible"},
      {status(502, json("{}")), "Erreur serveur"},
  };
  for (const auto& c : cases) {
    QueryStart start = store("client").beginGetAll({});
    // A server failure still makes finishGetAll return ok: it arrives as a toast and as the
    // store's error beside an empty page. Callers that look only at ok() would miss it.
    auto end = store("client").finishGetAll(start.ticket, c.answer);
    ASSERT_TRUE(end.ok());
    EXPECT_EQ(toJsonText(toValue(end->answer)), R"({"itemIds":[],"currentPage":1,"totalPages":0,"totalItems":0})");
    ASSERT_TRUE(end->toast.has_value());
    EXPECT_EQ(end->toast->title, "Erreur de chargement");
    EXPECT_EQ(end->toast->message, c.message);
    EXPECT_EQ(store("client").data().error, c.message);
    EXPECT_FALSE(store("client").data().isLoading);
  }
  // Stands for a request that got no HTTP answer. Its failure text becomes the message, as there
  // is no body to read one from.
  HttpAnswer unsent;
  unsent.failed = true;
  unsent.failure = "Token d'authentification manquant";
  QueryStart start = store("client").beginGetAll({});
  EXPECT_EQ(store("client").finishGetAll(start.ticket, unsent)->toast->message, "Token d'authentification manquant");
  // A failed finish uses up the ticket just as a good one does, so even a valid page is refused
  // here.
  EXPECT_FALSE(store("client").finishGetAll(start.ticket, ok(page("[]"))).ok());  // answered already
  store("client").clearError();
  EXPECT_FALSE(store("client").data().error.has_value());
}

TEST_F(LoadingTest, EmbeddedRelationsLandInTheirOwnStores) {
  GetAllParams params;
  params.relations = {"PayingClient", "site", "site.address", "lines"};
  // The relation name PayingClient differs from its store's name, so it is mapped to client; site
  // and address find their stores without an entry.
  params.navigationToStore = {{"PayingClient", "client"}};
  // Five records are written: q1, q2, c1, s1 and a1. The second copy of c1 and the entry under
  // lines add none, which gives the five validations counted at the end.
  QueryEnd end = query("quotation", params,
                       ok(page(R"([{"Id":"q1","PayingClient":{"Id":"c1","Name":"Payer"},
                                    "Site":{"Id":"s1","Address":{"Id":"a1","City":"Lyon"}},
                                    "lines":[{"Id":"l1"}],"Other":{"Id":"x"}},
                                   {"Id":"q2","site":null,"PayingClient":{"Id":"c1","Name":"Second copy"}}])")));
  EXPECT_EQ(end.answer.itemIds, (Ids{"q1", "q2"}));
  // Only relations that were asked for are cut out, whatever the case of their first letter. Other
  // was not requested and stays embedded; in q2 the null site holds no record to move, so its key
  // stays.
  EXPECT_EQ(toJsonText(record("quotation", "q1")), R"({"Id":"q1","Other":{"Id":"x"}})");
  EXPECT_EQ(toJsonText(record("quotation", "q2")), R"({"Id":"q2","site":null})");
  EXPECT_EQ(toJsonText(record("client", "c1")), R"({"Id":"c1","Name":"Payer"})");  // the first copy wins
  EXPECT_EQ(toJsonText(record("site", "s1")), R"({"Id":"s1"})");
  EXPECT_EQ(toJsonText(record("address", "a1")), R"({"Id":"a1","City":"Lyon"})");
  // Loaded records are validated like any other write.
  EXPECT_EQ(validations, 5);
}

// The paths are grouped once for the page and followed for each record: a relation met first
// in a later record, under either casing from one record to the next, nested only in some,
// held as a text (left where it is), or naming no store (dropped) lands as it would alone.
TEST_F(LoadingTest, EachRecordOfAPageSplitsItsOwnRelations) {
  GetAllParams params;
  // The nested path comes before its parent on purpose of the check: the address must be split off
  // whichever of the two is listed first.
  params.relations = {"site.address", "site", "unknownThing"};
  QueryEnd end = query("quotation", params,
                       ok(page(R"([{"Id":"q1"},
                                   {"Id":"q2","site":{"Id":"s2","address":{"Id":"a2"}}},
                                   {"Id":"q3","Site":[{"Id":"s3","Address":{"Id":"a3","City":"Paris"}},{"Name":"no id"}],
                                    "UnknownThing":{"Id":"u1"}},
                                   {"Id":"q4","site":"text","Site":{"Id":"s4"}},
                                   {"Id":"q5","Site":{"Id":"s5","Label":"plain"}}])")));
  EXPECT_EQ(end.answer.itemIds, (Ids{"q1", "q2", "q3", "q4", "q5"}));
  const std::vector<std::pair<std::string, std::string>> quotations = {
      {"q1", R"({"Id":"q1"})"}, {"q2", R"({"Id":"q2"})"}, {"q3", R"({"Id":"q3"})"},
      {"q4", R"({"Id":"q4","site":"text","Site":{"Id":"s4"}})"}, {"q5", R"({"Id":"q5"})"}};
  for (const auto& [id, text] : quotations) EXPECT_EQ(toJsonText(record("quotation", id)), text) << id;
  EXPECT_EQ(toJsonText(record("site", "s2")), R"({"Id":"s2"})");
  EXPECT_EQ(toJsonText(record("site", "s3")), R"({"Id":"s3"})");
  EXPECT_EQ(toJsonText(record("site", "s5")), R"({"Id":"s5","Label":"plain"})");
  // q4 holds both casings. The text under site is met first and is not a record, so Site is left
  // in place as well and s4 reaches no store.
  EXPECT_TRUE(isUndefined(record("site", "s4")));
  // These are s2, s3 and s5. A relation may hold a list, as in q3, and its element without an Id
  // is not cached.
  EXPECT_EQ(store("site").data().itemsCache.size(), 3u);
  EXPECT_EQ(toJsonText(record("address", "a2")), R"({"Id":"a2"})");
  EXPECT_EQ(toJsonText(record("address", "a3")), R"({"Id":"a3","City":"Paris"})");
  EXPECT_EQ(store("address").data().itemsCache.size(), 2u);
}

TEST_F(LoadingTest, CacheIsCompleteOnceTheSavedRecordsReachTheTotal) {
  EXPECT_FALSE(store("client").isCacheComplete());
  (void)query("client", {}, ok(page(R"([{"Id":"c1"},{"Id":"c2"}])", 3)));
  // Two saved records are cached against a total of 3. The one created locally is not known to the
  // server and does not count, so the cache is complete only once c3 is added.
  ASSERT_TRUE(store("client").createItemLocally(json("{}"), nullptr, {.skipRules = true}).ok());
  EXPECT_FALSE(store("client").isCacheComplete());
  ASSERT_TRUE(store("client").addItemToCache(json(R"({"Id":"c3"})")));
  EXPECT_TRUE(store("client").isCacheComplete());
}

TEST_F(LoadingTest, PagingStaysWithinThePages) {
  EXPECT_TRUE(store("client").nextPage(2, 3).request.has_value());
  // On the last page there is nothing to request, so an empty page is answered at once and the
  // current page number is kept.
  EXPECT_EQ(toJsonText(toValue(*store("client").nextPage(3, 3).answer)),
            R"({"itemIds":[],"currentPage":3,"totalPages":3,"totalItems":0})");
  EXPECT_EQ(toJsonText(toValue(*store("client").previousPage(1).answer)),
            R"({"itemIds":[],"currentPage":1,"totalPages":1,"totalItems":0})");
  QueryStart back = store("client").previousPage(2, 20);
  ASSERT_TRUE(back.request.has_value());
  EXPECT_EQ(back.request->body["Page"], 1);
  EXPECT_EQ(back.request->body["PageSize"], 20);
  // A page beyond the end is also answered without a request, but with currentPage back at 1,
  // unlike nextPage on the last page.
  EXPECT_EQ(toJsonText(toValue(*store("client").goToPage(4, 3).answer)),
            R"({"itemIds":[],"currentPage":1,"totalPages":3,"totalItems":0})");
}

TEST_F(LoadingTest, RawFetchTouchesNeitherCacheNorState) {
  RawQuery raw;
  raw.groupBy = "City";
  // A foreign key is sorted by the label of the record it points to, so ClientTypeId is sent as
  // ClientType.Label.
  raw.orderBy = OrderBy{"ClientTypeId", "DESC"};
  auto request = store("client").fetchRawRequest(raw);
  ASSERT_TRUE(request.ok());
  EXPECT_EQ(request->body["GroupBy"], "City");
  EXPECT_EQ(request->body["OrderBy"], "ClientType.Label-DESC");
  // The reader is called on the class, not on a store, so it has no cache to write to. It returns
  // the rows as received, under data and totalItems.
  SendOutcome read = EntityStore::readFetchRaw(ok(page(R"([{"City":"Lyon"}])", 4)));
  EXPECT_EQ(toJsonText(read.value), R"({"data":[{"City":"Lyon"}],"totalItems":4})");
  EXPECT_TRUE(store("client").data().itemsCache.empty());
  EXPECT_FALSE(EntityStore::readFetchRaw(status(500, json(R"({"Message":"x"})"))).ok);
}

}  // namespace
}  // namespace vorlane::store::loading_test
