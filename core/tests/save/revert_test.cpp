// Reverting local edits and the aggregate helpers the tab-close guard reads.
#include <stdexcept>

#include "save/save_fixture.hpp"

namespace vorlane::testing {
namespace {

// Taking the messages empties the queue, so a test calls syncMessages once and ignores the result
// to drop what its setup posted, then again to read what the tested call alone announced.
struct RevertTest : SaveFixture, ::testing::Test {
  std::vector<Value> syncMessages() { return stores.takeSyncMessages(); }
};

// The aggregate here holds one record in each pending state: Q1 and L1 modified, L2 deleted, L3
// and A1 created. One revert of the root has to undo them together.
TEST_F(RevertTest, RevertItemRestoresTheRecordAndItsAggregate) {
  load("quotation", R"([{"Id":"Q1","Label":"Devis"}])");
  load("quotationLine", R"([{"Id":"L1","QuotationId":"Q1","Quantity":1},{"Id":"L2","QuotationId":"Q1","Quantity":2}])");
  edit("quotation", "Q1", R"({"Label":"Devis modifié"})");
  edit("quotationLine", "L1", R"({"Quantity":9})");
  remove("quotationLine", "L2");
  ASSERT_TRUE(create("quotationLine", R"({"Id":"L3","QuotationId":"Q1"})").ok());
  ASSERT_TRUE(create("article", R"({"Id":"A1"})").ok());
  // A1 carries no QuotationId; this link from L1 is what brings it into the quotation's tree. It
  // is a second edit of L1, so reverting has to undo both the Quantity and the added field.
  edit("quotationLine", "L1", R"({"ArticleId":"A1"})");

  std::vector<std::string> kinds;
  for (const auto& change : save::collectTreeChanges(stores, "quotation", std::string("Q1")))
    kinds.push_back(change.storeName + ":" + change.id + ":" + change.kind);
  // The root comes first, then its lines, then the article reached through a line. The vector is
  // compared in order, so a change in the walk of the tree fails here even if the same records are
  // found.
  EXPECT_EQ(kinds, (std::vector<std::string>{"quotation:Q1:modified", "quotationLine:L1:modified",
                                             "quotationLine:L2:deleted", "quotationLine:L3:created",
                                             "article:A1:created"}));

  ASSERT_TRUE(save::revertItem(stores, "quotation", "Q1").ok());

  EXPECT_EQ((*store("quotation").getById("Q1"))["Label"], "Devis");
  EXPECT_EQ((*store("quotationLine").getById("L1"))["Quantity"], 1);
  // The loaded L1 had no ArticleId, so the field has to disappear; being set to null would still
  // count as contained.
  EXPECT_FALSE(store("quotationLine").getById("L1")->contains("ArticleId"));
  EXPECT_FALSE(store("quotationLine").isItemDeleted("L2"));
  // L3 and A1 were created locally and have no loaded state to return to, so reverting removes
  // them from their stores.
  EXPECT_FALSE(store("quotationLine").getById("L3"));
  EXPECT_FALSE(store("article").getById("A1"));
  EXPECT_TRUE(save::collectTreeChanges(stores, "quotation", std::string("Q1")).empty());
}

// Unlike revertItem, revertItems works on the given ids of one store and does not follow
// relations: Q1 goes back while its line L1 keeps its edit.
TEST_F(RevertTest, RevertItemsLeavesTheAggregateAlone) {
  load("quotation", R"([{"Id":"Q1","Label":"Devis"}])");
  load("quotationLine", R"([{"Id":"L1","QuotationId":"Q1","Quantity":1}])");
  edit("quotation", "Q1", R"({"Label":"x"})");
  edit("quotationLine", "L1", R"({"Quantity":9})");

  save::revertItems(stores, "quotation", {"Q1"});

  EXPECT_FALSE(store("quotation").isItemModified("Q1"));
  EXPECT_TRUE(store("quotationLine").isItemModified("L1"));
}

TEST_F(RevertTest, RevertAllRemovesCreatedRecordsFromEveryWindow) {
  load("vat", R"([{"Id":"V1","Rate":20},{"Id":"V2","Rate":10}])");
  edit("vat", "V1", R"({"Rate":21})");
  remove("vat", "V2");
  ASSERT_TRUE(create("vat", R"({"Id":"V3"})").ok());
  (void)syncMessages();

  save::revertAllItems(stores, "vat");

  EXPECT_EQ(store("vat").getPendingCount(), 0u);
  EXPECT_FALSE(store("vat").getById("V3"));
  EXPECT_EQ((*store("vat").getById("V1"))["Rate"], 20);
  std::vector<Value> messages = syncMessages();
  // The whole revert is posted as one message, not one per record.
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0]["action"], "update");
  // V3 existed only as a local creation, so the other windows are told to forget it, while V1
  // travels with its restored value.
  EXPECT_EQ(messages[0]["tracking"]["removeFromCache"], json(R"(["V3"])"));
  // The order is modified, created, then deleted, which is why V3 stands before V2.
  EXPECT_EQ(messages[0]["tracking"]["clearTracking"], json(R"(["V1","V3","V2"])"));
  EXPECT_EQ(messages[0]["items"]["V1"]["Rate"], 20);
}

// Both lines fail with the same text "bad", and the list holds it once: two invalid records, one
// message.
TEST_F(RevertTest, AggregateValidationMessagesOnceEach) {
  load("quotation", R"([{"Id":"Q1"}])");
  ASSERT_TRUE(create("quotationLine", R"({"Id":"L1","QuotationId":"Q1","Bad":true})").ok());
  ASSERT_TRUE(create("quotationLine", R"({"Id":"L2","QuotationId":"Q1","Bad":true})").ok());
  EXPECT_EQ(save::collectTreeValidationErrors(stores, "quotation", std::string("Q1")), (std::vector<std::string>{"bad"}));
  ASSERT_TRUE(save::revertAggregate(stores, "quotation", std::string("Q1")).ok());
  // Nothing was loaded into this store, so once the two created lines are reverted its cache has
  // to be empty.
  EXPECT_TRUE(store("quotationLine").data().itemsCache.empty());
}

// A created record of the aggregate leaves its store, and the rules that follow its removal
// run; one failing is answered once the whole aggregate is reverted, not dropped.
TEST_F(RevertTest, RevertItemAnswersARuleFailingAfterARemoval) {
  load("quotation", R"([{"Id":"Q1","Label":"Devis"}])");
  load("quotationLine", R"([{"Id":"L1","QuotationId":"Q1","Quantity":1}])");
  edit("quotation", "Q1", R"({"Label":"x"})");
  ASSERT_TRUE(create("article", R"({"Id":"A1"})").ok());
  edit("quotationLine", "L1", R"({"ArticleId":"A1"})");
  // The fixture creates and edits with skipRules, and this rule is registered after them, so the
  // first thing that can trigger it is the removal of A1 by the revert.
  rule("article", {"Id"}, engine::POST_CASCADE_PRIORITY,
       [](const Record&, std::string_view, RuleContext&, TransactionContext&, const Value&) -> Record {
         throw std::runtime_error("the stock is locked");
       });

  Status status = save::revertItem(stores, "quotation", "Q1");

  ASSERT_FALSE(status.ok());
  // The text of the exception has to survive into the returned status; the checks below then show
  // that the failure stopped none of the three restorations.
  EXPECT_NE(status.error().message.find("the stock is locked"), std::string::npos) << status.error().message;
  EXPECT_FALSE(store("article").getById("A1"));
  EXPECT_FALSE(store("quotationLine").getById("L1")->contains("ArticleId"));
  EXPECT_EQ((*store("quotation").getById("Q1"))["Label"], "Devis");
}

// markPersisted accepts the local value as the saved one, so V1 keeps 21 and merely loses its
// modified mark; dropPersisted removes the record itself.
TEST_F(RevertTest, MarkAndDropPersistedTellTheOtherWindows) {
  load("vat", R"([{"Id":"V1","Rate":20},{"Id":"V2"}])");
  edit("vat", "V1", R"({"Rate":21})");
  (void)syncMessages();

  store("vat").markPersisted({"V1"});
  store("vat").dropPersisted({"V2"});
  store("vat").markPersisted({});

  EXPECT_FALSE(store("vat").isItemModified("V1"));
  EXPECT_EQ((*store("vat").getById("V1"))["Rate"], 21);
  EXPECT_FALSE(store("vat").getById("V2"));
  std::vector<Value> messages = syncMessages();
  // Three calls give two messages: the one with an empty id list posts nothing.
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0]["tracking"]["clearTracking"], json(R"(["V1"])"));
  EXPECT_EQ(messages[1]["action"], "delete");
  EXPECT_EQ(messages[1]["deletedIds"], json(R"(["V2"])"));
}

}  // namespace
}  // namespace vorlane::testing
