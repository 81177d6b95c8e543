// The local edits of the entity store: what they change, when they run rules, and how a
// failing rule leaves the store.
#include "vorlane/store/entity_store.hpp"

#include <gtest/gtest.h>

#include "engine/engine_fixture.hpp"
#include "vorlane/params/parameters.hpp"

namespace vorlane::store::entity_store_test {
namespace {

using engine::RuleContext;
using engine::TransactionContext;
using testing::EngineFixture;
using testing::json;
using testing::returns;
using Ids = std::vector<std::string>;

struct StoreTest : ::testing::Test, EngineFixture {};

// Values are compared as JSON, so 1.0 equals 1 but the text "1" does not, and the order inside an
// array counts. Null for a field the record lacks is no change, while 0 for it is one. An update
// without a change raises no event and runs no rule.
TEST_F(StoreTest, UpdateThatChangesNothingIsSkipped) {
  int runs = 0;
  // Returning an empty object means the rule sets no field, so the counter shows just the runs
  // caused by the edit itself.
  rule("item", {"A", "B", "C"}, 0, [&](auto&, auto, auto&, auto&, auto&) {
    ++runs;
    return Value::object();
  });
  recordEvents();
  load("item", R"([{"Id":"i1","A":1,"B":null,"C":{"k":[1,2]}}])");
  struct Case {
    const char* updates;
    bool changes;
  } cases[] = {
      {R"({"A":1})", false},          {R"({"A":1.0})", false}, {R"({"B":null})", false},
      {R"({"C":{"k":[1,2]}})", false}, {R"({"A":"1"})", true},  {R"({"C":{"k":[2,1]}})", true},
      {R"({"Missing":null})", false}, {R"({"Missing":0})", true},
  };
  for (const auto& c : cases) {
    const int before = runs;
    const std::size_t updateEvents = eventsOfKind("update").size();
    ASSERT_TRUE(store("item").updateItemLocally("i1", json(c.updates)).ok());
    EXPECT_EQ(eventsOfKind("update").size() > updateEvents, c.changes) << c.updates;
    // Rule runs are compared just for the unchanged cases, because a real change need not run the
    // rule: it watches A, B and C, but not Missing.
    if (!c.changes) {
      EXPECT_EQ(runs, before) << c.updates;
    }
    ASSERT_TRUE(store("item").loadRecords({json(R"({"Id":"i1","A":1,"B":null,"C":{"k":[1,2]}})")}).ok());
  }
  // Updating an id the store does not hold counts as success and not as an error.
  EXPECT_TRUE(store("item").updateItemLocally("absent", json(R"({"A":2})")).ok());
}

// The values are laid over each other in order: defaults, then the caller's fields, then the
// creation rules. For "mine", ArticleId goes from null to "a1", and Quantity from 0 to 1 by the
// rule.
TEST_F(StoreTest, CreatedRecordIsPrefilledKeepsItsIdAndTakesCreationRules) {
  stores.hooks().creationDefaults = [](std::string_view) { return json(R"({"Quantity":0,"ArticleId":null,"Done":false})"); };
  rule("line", {"__CREATION__"}, 0, returns(R"({"Quantity":1})"));
  auto first = store("line").createItemLocally(json(R"({"Id":"mine","ArticleId":"a1"})"));
  // Without rules the default Quantity of 0 stays. No id is given either, so the store makes one,
  // "new-1".
  auto second = store("line").createItemLocally(json(R"({})"), nullptr, {.skipRules = true});
  ASSERT_TRUE(first.ok() && second.ok());
  EXPECT_EQ(*first, "mine");
  EXPECT_EQ(record("line", "mine"), json(R"({"Quantity":1,"ArticleId":"a1","Done":false,"Id":"mine"})"));
  EXPECT_EQ(record("line", *second), json(R"({"Quantity":0,"ArticleId":null,"Done":false,"Id":"new-1"})"));
  EXPECT_EQ(store("line").data().createdItemIds.ids(), (Ids{"mine", "new-1"}));
  auto many = store("line").createItemsLocally({json("{}"), json("{}")});
  ASSERT_TRUE(many.ok());
  // The numbering of generated ids carries on from the earlier creation.
  EXPECT_EQ(*many, (Ids{"new-2", "new-3"}));
}

// The handle from getStore has two sides: itemsCache() shows the store as it was when the handle
// was taken, while getById() and the edits work on the live store. Two records are seen with A at
// 0, each is set to 5 and each adds another, so the handle still counts 2 and a fresh one counts
// 4.
TEST_F(StoreTest, SnapshotKeepsWhatItSawWhileOperationsActOnTheLiveStore) {
  load("item", R"([{"Id":"i1","A":0},{"Id":"i2","A":0}])");
  rule("doc", {"Go"}, 0, [](auto&, auto, RuleContext& ctx, TransactionContext& txn, auto&) {
    auto items = ctx.getStore("item");
    Value seen = Value::array();
    // Each pass adds a record, so a loop over the live cache would keep meeting new ones.
    for (const auto& entry : items.itemsCache()) {
      // Writing while iterating the snapshot is safe and invisible to it.
      EXPECT_TRUE(items.updateItemLocally(entry.id, Value{{"A", 5}}, &txn).ok());
      EXPECT_TRUE(items.createItemLocally(json(R"({"A":9})"), &txn).ok());
      seen.push_back((*entry.record)["A"]);
    }
    return Value{{"Seen", seen},
                 {"Live", (*items.getById("i1"))["A"]},
                 {"SnapshotCount", items.itemsCache().size()},
                 {"FreshCount", ctx.getStore("item").itemsCache().size()}};
  });
  load("doc", R"([{"Id":"d1"}])");
  ASSERT_TRUE(store("doc").updateItemLocally("d1", json(R"({"Go":1})")).ok());
  EXPECT_EQ(record("doc", "d1"), json(R"({"Id":"d1","Go":1,"Seen":[0,0],"Live":5,"SnapshotCount":2,"FreshCount":4})"));
}

// A snapshot held across an edit (as a rule's getStore holds one) keeps what it saw, and the
// edit copies only what it writes: the untouched records stay the snapshot's own entries.
TEST_F(StoreTest, AnEditUnderAHeldSnapshotCopiesOnlyWhatItWrites) {
  // The hook makes the edit below write a validation result too, so that the snapshot is checked
  // against that part as well.
  stores.hooks().validate = [](std::string_view, const Record& record) {
    if (!strictEquals(member(record, "Bad"), Value(true))) return Value::object();
    return json(R"({"Bad":{"isValid":false,"errors":[]}})");
  };
  std::string records = "[";
  // Puts a comma before each record except the first, where i is 0.
  for (int i = 0; i < 1000; ++i) records += (i ? ",{\"Id\":\"i" : "{\"Id\":\"i") + std::to_string(i) + "\",\"A\":0}";
  records += "]";
  load("item", records.c_str());
  const auto copies = store("item").snapshotCopies();
  // Has to be taken before the edit: the copying happens because someone else still holds this
  // data.
  const std::shared_ptr<const store::StoreData> before = store("item").snapshot();
  ASSERT_TRUE(store("item").updateItemLocally("i3", json(R"({"A":1,"Bad":true})")).ok());
  const store::StoreData& live = store("item").data();
  // One copy serves the whole edit, although it changes the record, the modified ids, the
  // originals and the validation state.
  EXPECT_EQ(store("item").snapshotCopies(), copies + 1);
  EXPECT_EQ(member(*before->itemsCache.get("i3"), "A"), 0);
  EXPECT_EQ(member(*live.itemsCache.get("i3"), "A"), 1);
  EXPECT_TRUE(before->modifiedItemIds.empty());
  EXPECT_TRUE(before->originalItems.empty());
  EXPECT_TRUE(before->validationState.empty());
  EXPECT_TRUE(live.modifiedItemIds.contains("i3"));
  EXPECT_EQ(member(*live.originalItems.get("i3"), "A"), 0);
  EXPECT_TRUE(live.validationState.contains("i3"));
  // These compare the entries themselves and not their contents. Record i600 is still the same
  // object on both sides, while i3 has been replaced on the live one.
  EXPECT_EQ(before->itemsCache.entry("i600"), live.itemsCache.entry("i600"));
  EXPECT_NE(before->itemsCache.entry("i3"), live.itemsCache.entry("i3"));
  EXPECT_EQ(before->itemsCache.size(), live.itemsCache.size());
}

// Parameter values are stored as text and converted by their type: the varchar " G " loses its
// spaces, and the bit "1" becomes true. The rule returns what it read, and the store writes those
// fields into the record, where the test can see them.
TEST_F(StoreTest, RuleContextGivesTheSignedInUserAndTypedParameters) {
  params::ParameterSet parameters;
  parameters.setRecords({json(R"({"Name":"brandMargin","Value":" G ","Type":"varchar"})"),
                         json(R"({"Name":"stock","Value":"1","Type":"bit"})")});
  stores.setParameters(&parameters);
  stores.auth().userId = "user-7";
  rule("item", {"A"}, 0, [](auto&, auto, RuleContext& ctx, auto&, auto&) {
    return Value{{"Creator", ctx.auth().userId ? Value(*ctx.auth().userId) : Value(nullptr)},
                 {"Mode", ctx.getTypedValue("brandMargin")},
                 {"Stock", ctx.getTypedValue("stock")},
                 {"NoStore", static_cast<bool>(ctx.getStore("nothing"))}};
  });
  load("item", R"([{"Id":"i1"}])");
  ASSERT_TRUE(store("item").updateItemLocally("i1", json(R"({"A":1})")).ok());
  EXPECT_EQ(record("item", "i1"), json(R"({"Id":"i1","A":1,"Creator":"user-7","Mode":"G","Stock":true,"NoStore":false})"));
}

// The edit of A runs the first rule, whose B of 1 runs the second, which throws. The whole edit is
// undone and not just the last step, so A is 0 again as well.
TEST_F(StoreTest, FailingRuleRestoresThePreEditRecordAndReportsTheError) {
  rule("item", {"A"}, 0, returns(R"({"B":1})"));
  // The body just throws, so without the written return type the lambda would return void and not
  // fit as a rule.
  rule("item", {"B"}, 0, [](auto&, auto, auto&, auto&, auto&) -> Record { throw std::runtime_error("rule broke"); });
  load("item", R"([{"Id":"i1","A":0,"B":0}])");
  // The exception does not reach the caller. It comes back as a failed status whose message
  // contains the original text.
  auto status = store("item").updateItemLocally("i1", json(R"({"A":1})"));
  ASSERT_FALSE(status.ok());
  EXPECT_NE(status.error().message.find("rule broke"), std::string::npos);
  EXPECT_EQ(record("item", "i1"), json(R"({"Id":"i1","A":0,"B":0})"));
  EXPECT_FALSE(store("item").isItemModified("i1"));
  EXPECT_EQ(store("item").data().originalItems.size(), 0u);
  // The engine must be left without open frames or transactions, or the next edit would start
  // inside the failed one.
  EXPECT_TRUE(engine.frames().empty());
  EXPECT_EQ(engine.openTransactions(), 0);
}

// The rule on line edits doc in the same transaction, and the rule on doc throws. Sharing the
// transaction is what ties the two records together when the edit is undone.
TEST_F(StoreTest, FailureInANestedRuleRestoresEveryRecordOnTheWay) {
  rule("line", {"Amount"}, 0, [](const Record&, auto, RuleContext& ctx, TransactionContext& txn, auto&) {
    (void)ctx.getStore("doc").updateItemLocally("d1", json(R"({"Total":1})"), &txn);
    // The rule ignores the failed status and returns normally, yet the outer update still fails.
    // Dropping the result does not hide an error raised inside the transaction.
    return Value::object();
  });
  rule("doc", {"Total"}, 0, [](auto&, auto, auto&, auto&, auto&) -> Record { throw std::runtime_error("doc broke"); });
  load("doc", R"([{"Id":"d1","Total":0}])");
  load("line", R"([{"Id":"l1","Amount":0}])");
  // A change made earlier keeps its pre-change copy through the failure.
  ASSERT_TRUE(store("line").updateItemLocally("l1", json(R"({"Other":1})"), nullptr, {.skipRules = true}).ok());
  EXPECT_FALSE(store("line").updateItemLocally("l1", json(R"({"Amount":5})")).ok());
  // Just the failed edit is undone: Amount is 0 again, while Other stays from the earlier change
  // that succeeded.
  EXPECT_EQ(record("line", "l1"), json(R"({"Id":"l1","Amount":0,"Other":1})"));
  // The original is the record from before the first change, so it has no Other. Losing it here
  // would lose the state to go back to.
  EXPECT_EQ(*store("line").data().originalItems.get("l1"), json(R"({"Id":"l1","Amount":0})"));
  EXPECT_TRUE(store("line").isItemModified("l1"));
  EXPECT_EQ(record("doc", "d1"), json(R"({"Id":"d1","Total":0})"));
  EXPECT_FALSE(store("doc").isItemModified("d1"));
}

// The record is there while its creation rules run, so a failure has to take out both the record
// and its mark as created.
TEST_F(StoreTest, FailingCreationRuleLeavesNoRecord) {
  rule("line", {"__CREATION__"}, 0, [](auto&, auto, auto&, auto&, auto&) -> Record { throw std::runtime_error("no"); });
  auto id = store("line").createItemLocally(json("{}"));
  EXPECT_FALSE(id.ok());
  EXPECT_TRUE(store("line").data().itemsCache.empty());
  EXPECT_TRUE(store("line").data().createdItemIds.empty());
}

TEST_F(StoreTest, RunawayCreationLoopStopsWithTheDepthWarning) {
  int runs = 0;
  // Each creation creates another one, in a fresh transaction every time.
  rule("item", {"__CREATION__"}, 0, [&](auto&, auto, RuleContext& ctx, auto&, auto&) {
    ++runs;
    // No transaction is passed on, so each creation opens one inside the last. The innermost
    // creation also succeeds: at the limit the rules are no longer run, but the record is still
    // made.
    EXPECT_TRUE(ctx.getStore("item").createItemLocally(json("{}")).ok());
    return Value::object();
  });
  ASSERT_TRUE(store("item").createItemLocally(json("{}")).ok());
  // One run for each transaction that could be opened, and a single warning for the whole loop.
  EXPECT_EQ(runs, engine::MAX_OPEN_TRANSACTIONS);
  ASSERT_EQ(warnings().size(), 1u);
  // rfind with position 0 tests for a prefix, since the text after "txn_" is left open.
  EXPECT_EQ(warnings()[0].rfind("[BusinessRules] Max depth (16) reached in transaction txn_", 0), 0u);
  EXPECT_EQ(engine.openTransactions(), 0);
}

// The record exists just locally, so deleting it removes it outright. It is not added to
// deletedItemIds, which would ask for the deletion of something that was not saved.
TEST_F(StoreTest, DeletingAnUnsavedRecordForgetsEverythingAboutIt) {
  auto id = store("item").createItemLocally(json(R"({"A":0})"));
  ASSERT_TRUE(id.ok());
  ASSERT_TRUE(store("item").updateItemLocally(*id, json(R"({"A":1})")).ok());
  EXPECT_TRUE(store("item").isItemModified(*id));
  ASSERT_TRUE(store("item").markForDeletion(*id).ok());
  const StoreData& data = store("item").data();
  EXPECT_FALSE(data.itemsCache.contains(*id));
  EXPECT_FALSE(data.createdItemIds.contains(*id));
  EXPECT_FALSE(data.modifiedItemIds.contains(*id));
  EXPECT_FALSE(data.originalItems.contains(*id));
  EXPECT_FALSE(data.deletedItemIds.contains(*id));
}

// Undoing a deletion and undoing a creation both change which lines exist, so rules at the
// post-cascade priority run for them although no field was edited.
TEST_F(StoreTest, UndeleteAndRevertCreateRunThePostCascadePassWithAllFields) {
  std::vector<std::string> post;
  rule("line", {"Amount", "DocId"}, engine::POST_CASCADE_PRIORITY,
       [&](const Record& item, std::string_view field, auto&, auto&, auto&) {
         post.push_back(item["Id"].get<std::string>() + ":" + std::string(field));
         return Value::object();
       });
  load("line", R"([{"Id":"l1","DocId":"d1","Amount":1}])");
  auto created = store("line").createItemLocally(json(R"({"DocId":"d1","Amount":2})"), nullptr, {.skipRules = true});
  ASSERT_TRUE(store("line").markForDeletion("l1", {.skipRules = true}).ok());
  // Creation and deletion were both done with skipRules, so the entries below come from the two
  // undo calls alone.
  EXPECT_TRUE(post.empty());
  ASSERT_TRUE(store("line").unmarkForDeletion("l1").ok());
  ASSERT_TRUE(store("line").revertCreate(*created).ok());
  // The rule watches two fields but runs once for each record, and the field it is given is DocId.
  // The reverted record is still handed to it in full, with its id.
  EXPECT_EQ(post, (Ids{"l1:DocId", "new-1:DocId"}));
  EXPECT_FALSE(store("line").isItemDeleted("l1"));
  // The reverted creation is gone from the cache, and l1 is what remains.
  EXPECT_EQ(store("line").data().itemsCache.size(), 1u);
}

TEST_F(StoreTest, StoresExistOnlyForDeclaredEndpoints) {
  EXPECT_EQ(stores.getStoreByName("unknownEntity"), nullptr);
  EXPECT_NE(stores.getStoreByName("item"), nullptr);
  // A loaded record must have an Id, and without one the load reports failure.
  EXPECT_FALSE(store("item").loadRecords({json(R"({"A":1})")}).ok());
}

}  // namespace
}  // namespace vorlane::store::entity_store_test
