// Field paths, and the batcher that fetches the records that labels point to: one query per
// chunk of ids, ids the server does not return known missing, three attempts on failure.
#include "vorlane/store/batcher.hpp"

#include <gtest/gtest.h>

#include "store/store_fixture.hpp"
#include "vorlane/store/field_paths.hpp"

namespace vorlane::store::batcher_test {
namespace {

using testing::json;
using Ids = std::vector<std::string>;

// A relation segment is the foreign key without its "Id" and with a small first letter, and
// foreignKeyOf goes back the other way. parseFieldPath cuts at the last dot, so what stands before
// it is the parent path and a bare name has an empty one.
TEST(FieldPathsTest, HelpersAgreeOnTheirExamples) {
  EXPECT_EQ(relationSegment("SiteClientId"), "siteClient");
  EXPECT_EQ(relationSegment("Site"), "site");
  EXPECT_EQ(relPath({"SiteClientId", "SiteId", "AddressId"}), "siteClient.site.address");
  EXPECT_EQ(foreignKeyOf("site"), "SiteId");
  FieldPath path = parseFieldPath("siteClient.site.Label");
  EXPECT_TRUE(path.isRelational);
  EXPECT_EQ(path.parentPath, "siteClient.site");
  EXPECT_EQ(path.firstSegment, "siteClient");
  EXPECT_EQ(path.field, "Label");
  FieldPath bare = parseFieldPath("Label");
  EXPECT_FALSE(bare.isRelational);
  EXPECT_EQ(bare.parentPath, "");
  EXPECT_EQ(bare.field, "Label");
  EXPECT_EQ(leafField("a.b.C"), "C");
  EXPECT_EQ(toPascalPath("siteClient.site"), "SiteClient.Site");
  EXPECT_EQ(pathPrefixes("siteClient.site.address"), (Ids{"siteClient", "siteClient.site", "siteClient.site.address"}));
  const Value record = json(R"({"Site":{"Address":{"City":"Lyon"},"Name":"x"},"Flat":1})");
  EXPECT_EQ(getByPath(record, "Site.Address.City"), "Lyon");
  // Stepping into a text value or a missing member gives undefined instead of an error, so callers
  // can follow a path without checking each step.
  EXPECT_TRUE(isUndefined(getByPath(record, "Site.Name.Deeper")));
  EXPECT_TRUE(isUndefined(getByPath(record, "Missing.City")));
  EXPECT_EQ(getByPath(record, "Flat"), 1);
}

// The stores belong to the StoreFixture base, which is built before the members, so they exist
// when the batcher is constructed on them.
struct BatcherTest : ::testing::Test, testing::StoreFixture {
  EntityRequestBatcher batcher{stores};

  // Builds a server answer that holds exactly the given ids on a single page. Leaving an id out is
  // how a test plays a record the server does not know.
  static Value pageOf(const Ids& ids) {
    Value data = Value::array();
    for (const auto& id : ids) data.push_back(Value{{"Id", id}, {"Name", "N" + id}});
    return Value{{"Page", 1}, {"PageSize", ids.size()}, {"TotalItems", ids.size()}, {"TotalPages", 1}, {"Data", data}};
  }
  // The ids travel as one comma-separated text in the first filter condition, and this splits it
  // back.
  static Ids idsInFilter(const RequestDescriptor& request) {
    const std::string text = request.body["Filters"]["Conditions"][0]["Rule"]["Id"].get<std::string>();
    Ids out;
    std::size_t start = 0;
    while (true) {
      const std::size_t comma = text.find(',', start);
      // For "a,b" the first pass takes "a" and moves start to 2; the second finds no comma, takes
      // the rest and ends the loop.
      out.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
    return out;
  }
};

TEST_F(BatcherTest, RequestsWithinOneWindowGoInOneQuery) {
  load("client", R"([{"Id":"cached"}])");
  // The first request returns the delay, which tells the caller to start the timer. Later ones
  // return nothing while that timer is running.
  EXPECT_EQ(batcher.requestEntityById("client", "c1"), BATCH_FLUSH_DELAY_MS);
  // Fifty rows share twelve ids, c1 to c12, since row % 12 + 1 starts over after 12.
  for (int row = 0; row < 50; ++row) EXPECT_FALSE(batcher.requestEntityById("client", "c" + std::to_string(row % 12 + 1)));
  // A timer is already running, so an empty result proves little for these three. That they were
  // not queued shows below, where there is one chunk with 12 ids.
  EXPECT_FALSE(batcher.requestEntityById("client", "cached"));
  EXPECT_FALSE(batcher.requestEntityById("", "c1"));
  EXPECT_FALSE(batcher.requestEntityById("client", ""));
  auto flush = batcher.flush();
  ASSERT_EQ(flush.chunks.size(), 1u);
  EXPECT_EQ(flush.chunks[0].ids.size(), 12u);
  // The page size equals the number of ids, so the whole answer fits on one page.
  EXPECT_EQ(flush.chunks[0].request.body["PageSize"], 12);
  // Asked again while under way: not queued again.
  EXPECT_FALSE(batcher.requestEntityById("client", "c3"));
  EXPECT_TRUE(batcher.flush().chunks.empty());
  // The answer holds eleven of the twelve ids and leaves out c12.
  auto end = batcher.finishChunk(flush.chunks[0].ticket, ok(pageOf({"c1", "c2", "c3", "c4", "c5", "c6", "c7", "c8", "c9", "c10", "c11"})));
  EXPECT_TRUE(end.batchDone);
  EXPECT_EQ(batcher.getVersion(), 1u);
  EXPECT_TRUE(batcher.isUnavailable("client", "c12"));  // the server does not know it
  EXPECT_FALSE(batcher.isUnavailable("client", "c1"));
  // An id known to be missing is not queued again, so a label that keeps asking for it starts no
  // new query.
  EXPECT_FALSE(batcher.requestEntityById("client", "c12"));
}

// With 200 ids to a chunk, 450 are cut into 200, 200 and 50. The batch is done when the last open
// chunk is finished, and by then the records of the three answers are in the client store.
TEST_F(BatcherTest, ManyIdsAreCutIntoChunksSentTogether) {
  for (int i = 0; i < 450; ++i) (void)batcher.requestEntityById("client", "id" + std::to_string(i));
  auto flush = batcher.flush();
  ASSERT_EQ(flush.chunks.size(), 3u);
  EXPECT_EQ(idsInFilter(flush.chunks[0].request).size(), 200u);
  EXPECT_EQ(idsInFilter(flush.chunks[1].request).size(), 200u);
  EXPECT_EQ(idsInFilter(flush.chunks[2].request).size(), 50u);
  EXPECT_FALSE(batcher.finishChunk(flush.chunks[0].ticket, ok(pageOf(flush.chunks[0].ids))).batchDone);
  EXPECT_FALSE(batcher.finishChunk(flush.chunks[1].ticket, ok(pageOf(flush.chunks[1].ids))).batchDone);
  EXPECT_TRUE(batcher.finishChunk(flush.chunks[2].ticket, ok(pageOf(flush.chunks[2].ids))).batchDone);
  EXPECT_EQ(store("client").data().itemsCache.size(), 450u);
}

TEST_F(BatcherTest, FailedQueriesAreRetriedThenGivenUp) {
  (void)batcher.requestEntityById("client", "c1", {"site.address"});
  auto first = batcher.flush();
  ASSERT_EQ(first.chunks.size(), 1u);
  // The requested path is sent with its parent in front, and both are written with capital first
  // letters.
  EXPECT_EQ(toJsonText(first.chunks[0].request.body["Relations"]), R"(["Site","Site.Address"])");
  // After the first and second failure the id goes back in the queue and a delay is returned.
  // After the third there is no delay, and the id counts as unavailable.
  for (int attempt = 1; attempt <= 3; ++attempt) {
    auto end = batcher.finishChunk(first.chunks[0].ticket, status(500, json(R"({"Message":"down"})")));
    EXPECT_TRUE(end.batchDone);
    if (attempt < 3) {
      EXPECT_EQ(end.retryAfterMs, BATCH_RETRY_DELAY_MS);
      EXPECT_FALSE(batcher.isUnavailable("client", "c1"));
      // The retry is a new query with its own ticket, so the next round has to finish this chunk
      // and not the earlier one.
      first = batcher.flush();
      ASSERT_EQ(first.chunks.size(), 1u);
    } else {
      EXPECT_FALSE(end.retryAfterMs.has_value());
      EXPECT_TRUE(batcher.isUnavailable("client", "c1"));
    }
  }
}

// Follows a label through its states: "empty" for a null id, "resolved" from the cache, "loading"
// while a query is due, and "unavailable" once the answer lacks the record.
TEST_F(BatcherTest, LabelsResolveFromTheCacheOrWaitForTheBatch) {
  load("client", R"([{"Id":"c1","Name":"Dupont","Reference":""}])");
  EntityLabel empty = entityLabel(stores, batcher, "client", Value(nullptr));
  EXPECT_EQ(empty.status, "empty");
  // An empty label field falls back to the display text, and that (nothing here) to "…".
  EntityLabel resolved = entityLabel(stores, batcher, "client", Value("c1"), "Reference");
  EXPECT_EQ(resolved.status, "resolved");
  // These bytes are the UTF-8 form of the ellipsis character.
  EXPECT_EQ(resolved.label, "\xe2\x80\xa6");
  EXPECT_EQ(entityLabel(stores, batcher, "client", Value("c1"), "Name").label, "Dupont");
  // Asking for the label of a record that is not cached also queues it, and startTimer hands the
  // batcher's delay on to the caller.
  EntityLabel loading = entityLabel(stores, batcher, "client", Value("c2"));
  EXPECT_EQ(loading.status, "loading");
  EXPECT_EQ(loading.startTimer, BATCH_FLUSH_DELAY_MS);
  EXPECT_EQ(unavailableLabel(batcher, "client", "c2"), "\xe2\x80\xa6");
  auto flush = batcher.flush();
  (void)batcher.finishChunk(flush.chunks[0].ticket, ok(pageOf({})));
  EXPECT_EQ(entityLabel(stores, batcher, "client", Value("c2")).status, "unavailable");
  // The same call gave the ellipsis while c2 was still waiting; the empty page has settled that it
  // does not exist.
  EXPECT_EQ(unavailableLabel(batcher, "client", "c2"), "Introuvable");
  // An entity without a store is unavailable at once, as there is nothing to wait for.
  EXPECT_EQ(entityLabel(stores, batcher, "noStore", Value("x")).status, "unavailable");
}

}  // namespace
}  // namespace vorlane::store::batcher_test
