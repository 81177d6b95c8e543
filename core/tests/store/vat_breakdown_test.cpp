// The VAT breakdown rows of a document as the lines change, through the RateAmount store.
#include "vorlane/store/vat_breakdown.hpp"

#include <gtest/gtest.h>

#include "engine/engine_fixture.hpp"

namespace vorlane::calc {
namespace {

using testing::EngineFixture;
using testing::json;

// Drives syncRateAmounts against a live store and checks the rows it leaves for one document. A
// test may first load rows, then passes entries of VAT id and amount, which are summed per id,
// priced with rate() and matched with the document's rows. Matching rows are updated, missing ones
// created and those whose id has no entry deleted. The result is read back through rows(), and
// through the recorded events where the kind or order of changes matters.
struct VatBreakdownTest : ::testing::Test, EngineFixture {
  VatBreakdownTest() {
    stores.declareEndpoints({"rateAmount"});
    // Recording starts before the tests load their rows, yet loading adds no event, so the log
    // holds what the sync itself did.
    recordEvents();
  }

  // Rates are percentages: 100 at v20 gives 120. Null and unknown ids such as 7 fall through to 0,
  // which makes both totals of their row equal.
  static double rate(const Value& vatId) {
    if (vatId == "v20") return 20;
    if (vatId == "v10") return 10;
    return 0;
  }

  // Each call gets its own transaction context, which ends with the call. The document is fixed to
  // q1, so rows of another quotation must come through untouched.
  Status sync(const std::vector<BreakdownEntry>& entries) {
    auto txn = engine.createTransactionContext();
    return syncRateAmounts("QuotationId", "q1", entries, rate, store("rateAmount"), *txn);
  }

  // The live rows of q1 as JSON, in store order.
  std::string rows() {
    Value out = Value::array();
    const auto& data = store("rateAmount").data();
    // A record marked for deletion stays in itemsCache with its id in deletedItemIds, so reading
    // the cache alone would still show deleted rows.
    for (const auto& [id, row] : data.itemsCache)
      if (member(*row, "QuotationId") == "q1" && !data.deletedItemIds.contains(id)) out.push_back(*row);
    return toJsonText(out);
  }

  // Reduces an event to kind and id, such as "update r20", so that one comparison checks which
  // records changed and in what order.
  std::vector<std::string> eventLog() const {
    std::vector<std::string> out;
    for (const auto& e : events) out.push_back(e["kind"].get<std::string>() + " " + e["id"].get<std::string>());
    return out;
  }
};

TEST_F(VatBreakdownTest, CreatesOneRowPerRateWithNullAsItsOwnGroup) {
  // v20 sums to 133.33, and 133.33 * 1.2 = 159.996 is rounded to 160. Null and undefined share one
  // group: 5 + 2.5 + 1 = 8.5 at rate 0. Rows follow the first appearance of their id.
  ASSERT_TRUE(sync({{"v20", 100.00}, {nullptr, 5}, {"v20", 33.33}, {nullptr, 2.5}, {undefinedValue(), 1}}).ok());
  EXPECT_EQ(rows(),
            R"([{"QuotationId":"q1","VatId":"v20","TotalAmountExcludingTax":133.33,"TotalAmountIncludingTax":160,"Id":"new-1"},)"
            R"({"QuotationId":"q1","VatId":null,"TotalAmountExcludingTax":8.5,"TotalAmountIncludingTax":8.5,"Id":"new-2"}])");
}

TEST_F(VatBreakdownTest, MovedLineDeletesOldRateAndUpdatesNewOne) {
  load("rateAmount", R"([{"Id":"r10","QuotationId":"q1","VatId":"v10","TotalAmountExcludingTax":50,"TotalAmountIncludingTax":55},
                         {"Id":"r20","QuotationId":"q1","VatId":"v20","TotalAmountExcludingTax":100,"TotalAmountIncludingTax":120},
                         {"Id":"other","QuotationId":"q2","VatId":"v10","TotalAmountExcludingTax":1,"TotalAmountIncludingTax":1.1}])");
  // The line of 50 has moved from v10 to v20, so r20 becomes 150 and 150 * 1.2 = 180, while v10 is
  // left without entries.
  ASSERT_TRUE(sync({{"v20", 100}, {"v20", 50}}).ok());
  EXPECT_EQ(rows(), R"([{"Id":"r20","QuotationId":"q1","VatId":"v20","TotalAmountExcludingTax":150,"TotalAmountIncludingTax":180}])");
  EXPECT_EQ(eventLog(), (std::vector<std::string>{"update r20", "delete r10"}));
  // This row has the same VAT id as the deleted r10 but belongs to q2.
  EXPECT_FALSE(store("rateAmount").isItemDeleted("other"));
}

TEST_F(VatBreakdownTest, MovedLineCreatesNewRateWhenMissing) {
  load("rateAmount", R"([{"Id":"r10","QuotationId":"q1","VatId":"v10","TotalAmountExcludingTax":50,"TotalAmountIncludingTax":55}])");
  // The v10 row is not given the new VAT id: it is deleted and a separate row is created, whose Id
  // comes last because it is added after the other members.
  ASSERT_TRUE(sync({{"v20", 50}}).ok());
  EXPECT_EQ(rows(), R"([{"QuotationId":"q1","VatId":"v20","TotalAmountExcludingTax":50,"TotalAmountIncludingTax":60,"Id":"new-1"}])");
  EXPECT_TRUE(store("rateAmount").isItemDeleted("r10"));
}

TEST_F(VatBreakdownTest, RowAlreadyRightIsLeftUntouched) {
  load("rateAmount", R"([{"Id":"r20","QuotationId":"q1","VatId":"v20","TotalAmountExcludingTax":100,"TotalAmountIncludingTax":120}])");
  const auto before = store("rateAmount").version();
  // 60 + 40 gives the stored 100 and 120, so there is nothing to write.
  ASSERT_TRUE(sync({{"v20", 60}, {"v20", 40}}).ok());
  EXPECT_TRUE(events.empty());
  // An unchanged version also rules out a write that raised no event.
  EXPECT_EQ(store("rateAmount").version(), before);
  EXPECT_FALSE(store("rateAmount").isItemModified("r20"));
}

TEST_F(VatBreakdownTest, OnlyTheFirstOfDuplicateRowsIsUpdated) {
  load("rateAmount", R"([{"Id":"a","QuotationId":"q1","VatId":"v20","TotalAmountExcludingTax":1,"TotalAmountIncludingTax":1.2},
                         {"Id":"b","QuotationId":"q1","VatId":"v20","TotalAmountExcludingTax":2,"TotalAmountIncludingTax":2.4}])");
  // Row a comes first and takes the new total, 10 and 12. Row b keeps its amounts and is not
  // deleted either, since v20 is still in use.
  ASSERT_TRUE(sync({{"v20", 10}}).ok());
  EXPECT_EQ(rows(), R"([{"Id":"a","QuotationId":"q1","VatId":"v20","TotalAmountExcludingTax":10,"TotalAmountIncludingTax":12},)"
                    R"({"Id":"b","QuotationId":"q1","VatId":"v20","TotalAmountExcludingTax":2,"TotalAmountIncludingTax":2.4}])");
  EXPECT_EQ(eventLog(), (std::vector<std::string>{"update a"}));
}

TEST_F(VatBreakdownTest, NoCountingLinesDeletesEveryRowAndCreatesNone) {
  load("rateAmount", R"([{"Id":"a","QuotationId":"q1","VatId":"v20","TotalAmountExcludingTax":1,"TotalAmountIncludingTax":1.2},
                         {"Id":"n","QuotationId":"q1","TotalAmountExcludingTax":2,"TotalAmountIncludingTax":2}])");
  // Row n has no VatId member at all and is deleted like the others. No entries also means no null
  // group, so no zero row appears.
  ASSERT_TRUE(sync({}).ok());
  EXPECT_EQ(rows(), "[]");
  EXPECT_EQ(store("rateAmount").data().createdItemIds.size(), 0u);
}

TEST_F(VatBreakdownTest, RowsMarkedForDeletionAreNotReused) {
  load("rateAmount", R"([{"Id":"gone","QuotationId":"q1","VatId":"v20","TotalAmountExcludingTax":10,"TotalAmountIncludingTax":12}])");
  ASSERT_TRUE(store("rateAmount").markForDeletion("gone").ok());
  // The marked row already has the wanted id and amounts. Had it been matched, nothing would be
  // written and rows() would be empty.
  ASSERT_TRUE(sync({{"v20", 10}}).ok());
  EXPECT_EQ(rows(), R"([{"QuotationId":"q1","VatId":"v20","TotalAmountExcludingTax":10,"TotalAmountIncludingTax":12,"Id":"new-1"}])");
}

// Entries read where they stand group as the callers' copies did: an empty reference (null,
// absent or an empty text) with the null VAT id, any other id as it is, absent amounts
// counting nothing; the rows written are the same, in the same order.
TEST_F(VatBreakdownTest, EntriesReadInPlaceWriteTheRowsOfCopiedEntries) {
  const Value ids[] = {"v20", nullptr, undefinedValue(), "", "v10", "v20", 7, "", nullptr, "v10"};
  // The empty ids sum to 5 + 1 + 2.5 + 0.01 = 8.51. The first v10 entry has no amount but still
  // claims its group's place, so v10 becomes new-3 ahead of 7 as new-4.
  const Amount amounts[] = {100, 5, 1, 2.5, std::nullopt, 33.33, 4, 0.01, std::nullopt, 10};
  std::vector<BreakdownEntry> copies;
  std::vector<BreakdownRef> refs;
  for (std::size_t i = 0; i < std::size(ids); ++i) {
    const bool empty = isMissing(ids[i]) || (ids[i].is_string() && ids[i].get_ref<const std::string&>().empty());
    copies.push_back({empty ? Value(nullptr) : ids[i], amounts[i]});
    // The reference gets the address of the raw id, so ids must outlive the sync, and an empty
    // text reaches it unconverted.
    refs.push_back({&ids[i], amounts[i]});
  }
  ASSERT_TRUE(sync(copies).ok());
  const std::string copied = rows();
  ASSERT_EQ(copied,
            R"([{"QuotationId":"q1","VatId":"v20","TotalAmountExcludingTax":133.33,"TotalAmountIncludingTax":160,"Id":"new-1"},)"
            R"({"QuotationId":"q1","VatId":null,"TotalAmountExcludingTax":8.51,"TotalAmountIncludingTax":8.51,"Id":"new-2"},)"
            R"({"QuotationId":"q1","VatId":"v10","TotalAmountExcludingTax":10,"TotalAmountIncludingTax":11,"Id":"new-3"},)"
            R"({"QuotationId":"q1","VatId":7,"TotalAmountExcludingTax":4,"TotalAmountIncludingTax":4,"Id":"new-4"}])");
  // TestBody is pure virtual in the test base class, so it needs a body before the fixture can be
  // built by hand. A new fixture also restarts the ids at new-1, without which the two texts could
  // not match.
  struct Fresh : VatBreakdownTest {
    void TestBody() override {}
  } fresh;  // the same empty store, for the entries read in place
  auto txn = fresh.engine.createTransactionContext();
  ASSERT_TRUE(syncRateAmounts("QuotationId", "q1", refs, rate, fresh.store("rateAmount"), *txn).ok());
  EXPECT_EQ(fresh.rows(), copied);
}

}  // namespace
}  // namespace vorlane::calc
