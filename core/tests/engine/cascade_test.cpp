// The field cascade of one edit, the post-cascade pass, creation, deletion and command
// rules, driven through the entity stores as the page drives them.
#include <gtest/gtest.h>

#include "engine/engine_fixture.hpp"

namespace vorlane::engine {
namespace {

using testing::EngineFixture;
using testing::json;
using testing::returns;
using Lines = std::vector<std::string>;

// Tests register rules, load records, edit through a store or call the engine directly, then read
// the transaction's log. Expected lists compare whole sequences, so an extra or reordered log
// entry fails them too.
struct CascadeTest : ::testing::Test, EngineFixture {
  // Rule starts as "field" in execution order.
  Lines starts(const TransactionContext& txn) {
    Lines out;
    for (const auto& e : txn.logs())
      if (e.type == LogType::RuleStart) out.push_back(e.field);
    return out;
  }
  // Needs a transaction already recorded, so call it after an edit; a later edit makes it answer
  // with a different one.
  const TransactionContext& lastTxn() { return *engine.recentTransactions().back(); }
};

// The edit sets A to 1, the first rule makes B 1 + 1 = 2, and the second makes C 2 + 1 = 3. Each
// written field opens the next step.
TEST_F(CascadeTest, ChainOfThreeFieldsIsThreeStepsAndOnePostCascadePass) {
  Lines postCalls;
  rule("item", {"A"}, 0, [](const Record& item, auto, auto&, auto&, auto&) {
    return Value{{"B", item["A"].get<double>() + 1}};
  });
  rule("item", {"B"}, 0, [](const Record& item, auto, auto&, auto&, auto&) {
    return Value{{"C", item["B"].get<double>() + 1}};
  });
  rule("item", {"C"}, 0, returns("{}"));
  // Listens to all three fields yet runs once, after the chain has settled: it is handed A and
  // already sees C as 3.
  rule("item", {"A", "B", "C"}, POST_CASCADE_PRIORITY,
       [&](const Record& item, std::string_view field, auto&, auto&, auto&) {
         postCalls.push_back(std::string(field) + "=" + toText(item["C"]));
         return Value::object();
       });
  // Listens only to C, which the user never edited, so this shows that fields written by rules
  // also trigger the post-cascade pass. The field handed over is the one it listens to.
  rule("item", {"C"}, POST_CASCADE_PRIORITY, [&](const Record&, std::string_view field, auto&, auto&, auto&) {
    postCalls.push_back("second:" + std::string(field));
    return Value::object();
  });
  load("item", R"([{"Id":"i1","A":0,"B":0,"C":0}])");

  ASSERT_TRUE(store("item").updateItemLocally("i1", json(R"({"A":1})")).ok());

  EXPECT_EQ(record("item", "i1"), json(R"({"Id":"i1","A":1,"B":2,"C":3})"));
  const auto& txn = lastTxn();
  EXPECT_EQ(trace(txn, false), (Lines{"update A", "cascade_detected B", "cascade_detected C"}));
  // Three starts although five rules ran: post-cascade runs leave no RuleStart entry, which is why
  // postCalls records them separately.
  EXPECT_EQ(starts(txn), (Lines{"A", "B", "C"}));
  EXPECT_EQ(postCalls, (Lines{"A=3", "second:C"}));
  EXPECT_EQ(txn.depth(), 0);
  // The edit's value before and after, for the rules that read the user's previous value.
  const RuleLogEntry* update = txn.findLatest(LogType::Update, "item", "i1", "A");
  ASSERT_NE(update, nullptr);
  EXPECT_EQ(update->oldValue, 0);
  EXPECT_EQ(update->newValue, 1);
  EXPECT_TRUE(store("item").isItemModified("i1"));
  // The snapshot is the whole record from before the edit, so B and C also keep the values they
  // had before the rules wrote them.
  EXPECT_EQ(*store("item").data().originalItems.get("i1"), json(R"({"Id":"i1","A":0,"B":0,"C":0})"));
}

// The rule replaces the user's 1 with 100. A is then detected as a cascade, but the first step has
// already processed it, so the next step skips it and 100 stands.
TEST_F(CascadeTest, RuleWritingItsOwnTriggerKeepsItsValueAndIsNotRerun) {
  int runs = 0;
  rule("item", {"A"}, 0, [&](const Record&, auto, auto&, auto&, auto&) {
    ++runs;
    return json(R"({"A":100})");
  });
  rule("item", {"A"}, 1, returns("{}"));  // a second listener makes A cascade
  load("item", R"([{"Id":"i1","A":0}])");
  ASSERT_TRUE(store("item").updateItemLocally("i1", json(R"({"A":1})")).ok());
  EXPECT_EQ(record("item", "i1")["A"], 100);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(trace(lastTxn(), false), (Lines{"update A", "cascade_detected A", "rule_skipped A"}));
  EXPECT_EQ(lastTxn().logs().back().reason, "field already processed");
}

// The edit names B before A, so its order must survive parsing; sorted keys would put A first. The
// second step follows the order of the writes: B's rule wrote D before A's rule wrote C.
TEST_F(CascadeTest, FieldsEditedTogetherShareTheFirstStepInEditOrder) {
  rule("item", {"A"}, 0, returns(R"({"C":1})"));
  rule("item", {"B"}, 0, returns(R"({"D":1})"));
  rule("item", {"C"}, 0, returns("{}"));
  rule("item", {"D"}, 0, returns("{}"));
  load("item", R"([{"Id":"i1"}])");
  ASSERT_TRUE(store("item").updateItemLocally("i1", json(R"({"B":1,"A":1})")).ok());
  EXPECT_EQ(starts(lastTxn()), (Lines{"B", "A", "D", "C"}));
}

// Within one step X goes from 0 to 5 and back to 0. The first write is detected, and the
// comparison with the value at entry then logs no change, but X's listener runs all the same.
TEST_F(CascadeTest, SetAndRestoreIsDetectedThenSkippedAndStillHandledNextStep) {
  // Starts out null, so the 0 expected below can only come from the X rule having run.
  Value seen;
  rule("item", {"A"}, 0, returns(R"({"X":5})"));
  rule("item", {"A"}, 1, returns(R"({"X":0})"));
  rule("item", {"X"}, 0, [&](const Record& item, auto, auto&, auto&, auto&) {
    seen = item["X"];
    return Value::object();
  });
  load("item", R"([{"Id":"i1","A":0,"X":0}])");
  ASSERT_TRUE(store("item").updateItemLocally("i1", json(R"({"A":1})")).ok());
  EXPECT_EQ(trace(lastTxn(), false), (Lines{"update A", "cascade_detected X", "cascade_skipped_no_change X"}));
  // A appears twice because two rules listen to it, and each start is logged.
  EXPECT_EQ(starts(lastTxn()), (Lines{"A", "A", "X"}));
  EXPECT_EQ(seen, 0);
  const RuleLogEntry* noChange = lastTxn().findLatest(LogType::CascadeSkippedNoChange, "item", "i1", "X");
  ASSERT_NE(noChange, nullptr);
  EXPECT_EQ(noChange->oldValue, 0);  // the entry's value
}

// One rule listens to both A and B and writes B. As B's only listener is the rule that wrote it,
// the cascade is dropped to avoid a loop, while the value 7 is kept.
TEST_F(CascadeTest, SelfListenerIsNotRunAgainForItsOwnOutput) {
  int runs = 0;
  rule("item", {"A", "B"}, 0, [&](const Record&, auto, auto&, auto&, auto&) {
    ++runs;
    return json(R"({"B":7})");
  });
  load("item", R"([{"Id":"i1"}])");
  ASSERT_TRUE(store("item").updateItemLocally("i1", json(R"({"A":1})")).ok());
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(trace(lastTxn(), false), (Lines{"update A", "cascade_skipped_same_rule B"}));
  EXPECT_EQ(record("item", "i1")["B"], 7);
}

// The lack of a listener does not stop the step: Z is still detected and marked as processed, it
// just starts no rule.
TEST_F(CascadeTest, WrittenFieldWithoutListenerStillCascadesAndFindsNoRule) {
  rule("item", {"A"}, 0, returns(R"({"Z":1})"));
  load("item", R"([{"Id":"i1"}])");
  ASSERT_TRUE(store("item").updateItemLocally("i1", json(R"({"A":1})")).ok());
  EXPECT_EQ(trace(lastTxn(), false), (Lines{"update A", "cascade_detected Z"}));
  EXPECT_TRUE(lastTxn().isProcessed("item", "i1", "Z"));
}

// Each record's rule passes the value on to the next record of the chain, one level deeper.
TEST_F(CascadeTest, EleventhNestedRuleIsSkippedAndLaterRulesStillRun) {
  std::vector<std::string> later;
  // Passing the transaction on makes the nested edit part of the same one, so depth grows by one
  // per record: c1 runs at 1, c2 at 2, and c10 at 10.
  rule("chain", {"V"}, 0, [](const Record& item, auto, RuleContext& ctx, TransactionContext& txn, auto&) {
    if (item.contains("NextId")) {
      auto status = ctx.getStore("chain").updateItemLocally(item["NextId"].get<std::string>(),
                                                          Value{{"V", item["V"]}}, &txn);
      EXPECT_TRUE(status.ok());
    }
    return Value::object();
  });
  // Runs only after the priority 0 rule of the same record has returned, so the entries arrive
  // from the inside out, from c10@10 to c1@1.
  rule("chain", {"V"}, 1, [&](const Record& item, auto, auto&, TransactionContext& txn, auto&) {
    later.push_back(item["Id"].get<std::string>() + "@" + std::to_string(txn.depth()));
    return Value::object();
  });
  Value records = Value::array();
  // Twelve records leave one beyond the refused eleventh, so the test can show that the chain
  // really stops there.
  for (int i = 1; i <= 12; ++i) {
    Value r = {{"Id", "c" + std::to_string(i)}, {"V", 0}};
    if (i < 12) r["NextId"] = "c" + std::to_string(i + 1);
    records.push_back(r);
  }
  load("chain", records.dump().c_str());

  ASSERT_TRUE(store("chain").updateItemLocally("c1", json(R"({"V":1})")).ok());

  const auto& txn = lastTxn();
  // Both rules of the eleventh record are refused.
  const std::string warning = "[BusinessRules] Max depth (10) reached in transaction " + txn.id();
  EXPECT_EQ(warnings(), (Lines{warning, warning}));
  const RuleLogEntry* skipped = txn.findLatest(LogType::RuleSkipped, "chain", "c11", "V");
  ASSERT_NE(skipped, nullptr);
  EXPECT_EQ(skipped->reason, "max depth reached");
  EXPECT_EQ(record("chain", "c11")["V"], 1);  // the edit itself is made
  EXPECT_EQ(record("chain", "c12")["V"], 0);  // its rule did not run
  // The later rule of every record ran, the enclosing ones after the chain returned.
  EXPECT_EQ(later.size(), 10u);
  // The outermost record finishes last and is back at depth 1, so each nested level was released
  // on the way out.
  EXPECT_EQ(later.back(), "c1@1");
  EXPECT_EQ(txn.depth(), 0);
  EXPECT_TRUE(engine.frames().empty());
}

// The line's rule runs at depth 1 and edits the document inside its own transaction, so the
// document's rule sees depth 2. The document's post-cascade rule stays silent, because a nested
// edit does not start that pass.
TEST_F(CascadeTest, RuleOfAnotherRecordInTheSameTransactionRunsOneLevelDeeperWithoutPostCascade) {
  int docPost = 0;
  rule("line", {"Amount"}, 0, [](const Record& item, auto, RuleContext& ctx, TransactionContext& txn, auto&) {
    (void)ctx.getStore("doc").updateItemLocally(item["DocId"].get<std::string>(), Value{{"Total", item["Amount"]}},
                                                &txn);
    return Value::object();
  });
  rule("doc", {"Total"}, 0, [](const Record&, auto, auto&, TransactionContext& txn, auto&) {
    // Writing the depth into the record lets the comparison below check it along with the total.
    return Value{{"SeenDepth", txn.depth()}};
  });
  rule("doc", {"Total"}, POST_CASCADE_PRIORITY, [&](auto&, auto, auto&, auto&, auto&) {
    ++docPost;
    return Value::object();
  });
  load("doc", R"([{"Id":"d1","Total":0}])");
  load("line", R"([{"Id":"l1","DocId":"d1","Amount":0}])");
  ASSERT_TRUE(store("line").updateItemLocally("l1", json(R"({"Amount":5})")).ok());
  EXPECT_EQ(record("doc", "d1"), json(R"({"Id":"d1","Total":5,"SeenDepth":2})"));
  EXPECT_EQ(docPost, 0);
  // Only the user's edit wrote an "update" entry.
  int updates = 0;
  // Each comparison adds 1 when true, so the sum is the number of update entries.
  for (const auto& e : lastTxn().logs()) updates += e.type == LogType::Update;
  EXPECT_EQ(updates, 1);
}

// Rules are registered in reverse order to show that priority decides. Label is "zero" first and
// "five" afterwards, since the later rule overwrites it, and the Amount set on the way does not
// start the rule listening to Amount.
TEST_F(CascadeTest, PostCascadeCreationRuleRunsLastAmongCreationRules) {
  Lines order;
  // Builds a rule that notes its name and returns fixed updates. The name and updates are captured
  // by copy because they end with this call; the order list is captured by reference so that all
  // rules share it.
  auto note = [&](std::string name, const char* updates) {
    Value u = Value::parse(updates);
    return [&order, name, u](const Record&, auto, auto&, auto&, auto&) {
      order.push_back(name);
      return u;
    };
  };
  rule("line", {"__CREATION__", "Amount"}, POST_CASCADE_PRIORITY, note("post", R"({"Total":1})"));
  rule("line", {"__CREATION__"}, 5, note("five", R"({"Label":"five"})"));
  rule("line", {"__CREATION__"}, 0, note("zero", R"({"Label":"zero","Amount":3})"));
  rule("line", {"Amount"}, 0, note("field", "{}"));
  auto id = store("line").createItemLocally(json(R"({"DocId":"d1"})"));
  ASSERT_TRUE(id.ok());
  EXPECT_EQ(order, (Lines{"zero", "five", "post"}));  // and no field cascade
  EXPECT_EQ(record("line", *id), json(R"({"DocId":"d1","Id":"new-1","Label":"five","Amount":3,"Total":1})"));
  EXPECT_TRUE(store("line").isItemCreated(*id));
  // Values written by creation rules belong to the new record and do not count as a modification.
  EXPECT_FALSE(store("line").isItemModified(*id));
}

// The three deletions share one transaction, and that is what lets a key marked by the first line
// stop the other two from recomputing.
TEST_F(CascadeTest, DeletingThreeLinesRecomputesTheDocumentOnce) {
  int deletionRuns = 0;
  int recomputes = 0;
  rule("line", {"__DELETION__"}, 0, [&](auto&, auto, auto&, auto&, auto&) {
    ++deletionRuns;
    return json(R"({"Amount":-1})");  // discarded
  });
  rule("line", {"Amount", "__DELETION__"}, POST_CASCADE_PRIORITY,
       [&](const Record& item, auto, RuleContext& ctx, TransactionContext& txn, auto&) {
         // The key carries the document's id, so lines of another document would still get their
         // own recompute.
         const std::string key = "__totals__:" + item["DocId"].get<std::string>();
         if (txn.isProcessedKey(key)) return Value::object();
         txn.markProcessedKey(key);
         ++recomputes;
         double total = 0;
         auto lines = ctx.getStore("line");
         // Deleted lines are still in the cache and must be left out here. The single recompute
         // also relies on all three deletions being registered before this pass: 1 + 2 + 3 + 4
         // drops to 4, not to an intermediate sum.
         for (const auto& entry : lines.itemsCache())
           if (!lines.deletedItemIds().contains(entry.id)) total += (*entry.record)["Amount"].get<double>();
         (void)ctx.getStore("doc").updateItemLocally(item["DocId"].get<std::string>(), Value{{"Total", total}}, &txn);
         return Value::object();
       });
  load("doc", R"([{"Id":"d1","Total":10}])");
  load("line", R"([{"Id":"l1","DocId":"d1","Amount":1},{"Id":"l2","DocId":"d1","Amount":2},
                   {"Id":"l3","DocId":"d1","Amount":3},{"Id":"l4","DocId":"d1","Amount":4}])");
  ASSERT_TRUE(store("line").markItemsForDeletion({"l1", "l2", "l3"}).ok());
  EXPECT_EQ(deletionRuns, 3);
  EXPECT_EQ(recomputes, 1);
  EXPECT_EQ(record("doc", "d1")["Total"], 4);
  // The -1 returned by the deletion rule never reached the record, which stays readable with its
  // old amount.
  EXPECT_EQ(record("line", "l1")["Amount"], 1);
  EXPECT_EQ(store("line").data().deletedItemIds.ids(), (Lines{"l1", "l2", "l3"}));
}

// A command returns its updates instead of storing them, so the record keeps "old" and is not
// marked as modified. Total comes back from the rule as the 3 it already was and is left out,
// while _createdId, which the record lacks, is kept.
TEST_F(CascadeTest, CommandFieldsComeBackOnlyInItsUpdates) {
  rule("doc", {"__COMMAND__"}, 0,
       [](const Record& item, std::string_view field, auto&, auto&, const Value& params) {
         EXPECT_EQ(field, "__COMMAND__");
         return Value{{"Label", params["label"]}, {"Total", item["Total"]}, {"_createdId", "x1"}};
       },
       "UCL_DOC_001_Command", "fill-label");
  load("doc", R"([{"Id":"d1","Label":"old","Total":3}])");
  auto result = engine.executeCommandRule("doc", *store("doc").getById("d1"), "fill-label", json(R"({"label":"new"})"));
  EXPECT_EQ(result.updates, json(R"({"Label":"new","_createdId":"x1"})"));
  EXPECT_EQ(record("doc", "d1")["Label"], "old");
  EXPECT_FALSE(store("doc").isItemModified("d1"));
  // The log names the command, not the identifier the rule was registered with.
  EXPECT_EQ(result.txn->logs()[0].ruleName, "fill-label");
}

// An unknown name does not throw; the caller gets an empty object, not null, plus one warning.
TEST_F(CascadeTest, UnknownCommandWarnsAndAnswersNoUpdates) {
  auto result = engine.executeCommandRule("doc", json(R"({"Id":"d1"})"), "no-such");
  EXPECT_EQ(result.updates, Value::object());
  EXPECT_EQ(warnings(), (Lines{"[BusinessRules] Command \"no-such\" not found for doc"}));
}

TEST_F(CascadeTest, FailingRuleLeavesDepthZeroAndAnEmptyFrameStack) {
  // The return type is spelled out because a body that only throws would otherwise be deduced as
  // void.
  rule("item", {"A"}, 0, [](auto&, auto, auto&, auto&, auto&) -> Record { throw std::runtime_error("boom"); });
  // The transaction is created here because the call throws and so returns no result through which
  // its depth could be read afterwards.
  auto txn = engine.createTransactionContext();
  EXPECT_THROW(engine.applyBusinessRules("item", json(R"({"Id":"i1"})"), json(R"({"A":1})"), txn.get()),
               std::runtime_error);
  EXPECT_EQ(txn->depth(), 0);
  EXPECT_TRUE(engine.frames().empty());
  EXPECT_EQ(engine.openTransactions(), 0);
}

// Records of one entity without an Id share the same key within a transaction. The merged updates
// hold the edit itself as well as what the rules added.
TEST_F(CascadeTest, RecordWithoutIdUsesUnknownInKeys) {
  rule("item", {"A"}, 0, returns(R"({"B":1})"));
  auto result = engine.applyBusinessRules("item", json(R"({"A":0})"), json(R"({"A":1})"));
  EXPECT_EQ(result.mergedUpdates, json(R"({"A":1,"B":1})"));
  EXPECT_TRUE(result.txn->isProcessed("item", "unknown", "A"));
}

}  // namespace
}  // namespace vorlane::engine
