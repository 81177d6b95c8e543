// The "ruleApplied" events of a cascade and the store events around them.
#include <gtest/gtest.h>

#include "engine/engine_fixture.hpp"

namespace vorlane::engine {
namespace {

using testing::EngineFixture;
using testing::json;
using testing::returns;

struct EventsTest : ::testing::Test, EngineFixture {};

// Both kinds of listener hear every event in the order they subscribed; an event emitted
// shared reaches shared listeners as that very object, one emitted as a value as one copy
// they share, and an unsubscribed listener hears nothing more.
TEST(StoreEventBusTest, ListenersOfBothKindsHearEachEventInOrder) {
  StoreEventBus bus;
  std::vector<std::string> heard;
  std::vector<const Value*> sharedSeen;
  std::vector<std::shared_ptr<const Value>> kept;
  bus.subscribe([&](const Value& e) { heard.push_back("plain1:" + e["n"].get<std::string>()); });
  const int shared = bus.subscribeShared([&](const std::shared_ptr<const Value>& e) {
    heard.push_back("shared1:" + (*e)["n"].get<std::string>());
    sharedSeen.push_back(e.get());
    kept.push_back(e);
  });
  bus.subscribe([&](const Value& e) { heard.push_back("plain2:" + e["n"].get<std::string>()); });
  bus.subscribeShared([&](const std::shared_ptr<const Value>& e) {
    heard.push_back("shared2:" + (*e)["n"].get<std::string>());
    sharedSeen.push_back(e.get());
  });

  const auto event = std::make_shared<const Value>(Value{{"n", "a"}});
  bus.emit(event);
  Value plain{{"n", "b"}};
  bus.emit(plain);
  plain["n"] = "changed after";
  bus.unsubscribe(shared);
  bus.emit(Value{{"n", "c"}});

  EXPECT_EQ(heard, (std::vector<std::string>{"plain1:a", "shared1:a", "plain2:a", "shared2:a", "plain1:b", "shared1:b",
                                             "plain2:b", "shared2:b", "plain1:c", "plain2:c", "shared2:c"}));
  ASSERT_EQ(sharedSeen.size(), 5u);
  EXPECT_EQ(sharedSeen[0], event.get());
  EXPECT_EQ(sharedSeen[1], event.get());
  EXPECT_EQ(sharedSeen[2], sharedSeen[3]);  // one copy for both
  EXPECT_NE(sharedSeen[2], &plain);
  EXPECT_EQ((*kept[1])["n"], "b");  // the copy kept is not the emitter's value
}

TEST_F(EventsTest, RuleAppliedEventsComeInExecutionOrderWithTheirDepth) {
  recordEvents();
  rule("item", {"A"}, 0, returns(R"({"B":2})"), "SetsB");
  rule("item", {"B"}, 0, returns(R"({"C":3})"), "SetsC");
  load("item", R"([{"Id":"i1","A":0,"B":0}])");
  ASSERT_TRUE(store("item").updateItemLocally("i1", json(R"({"A":1})")).ok());

  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0], json(R"({"kind":"update","entity":"item","id":"i1","before":{"Id":"i1","A":0,"B":0},
                               "updates":{"A":1},"txnDepth":0})"));
  EXPECT_EQ(events[1], json(R"({"kind":"ruleApplied","ruleName":"SetsB","triggerEntity":"item","triggerField":"A",
                               "targetEntity":"item","targetId":"i1","targetItem":{"Id":"i1","A":1,"B":2},
                               "changes":[{"field":"B","before":0,"after":2}],"txnDepth":1})"));
  EXPECT_EQ(events[2]["ruleName"], "SetsC");
  EXPECT_EQ(events[2]["changes"], json(R"([{"field":"C","after":3}])"));  // C was absent before
  EXPECT_EQ(events[2]["txnDepth"], 1);
}

TEST_F(EventsTest, ACreatedRecordIsAnnouncedBeforeItsCreationRulesRun) {
  // The action log hangs each rule's entry under the last entry of the depth above: the
  // creation must come first for its rules to hang under it rather than under an older entry.
  recordEvents();
  rule("item", {"__CREATION__"}, 0, returns(R"({"Label":"neuf"})"), "Labels");
  ASSERT_TRUE(store("item").createItemLocally(json(R"({"Id":"i1"})")).ok());

  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0]["kind"], "create");
  EXPECT_EQ(events[0]["item"], json(R"({"Id":"i1"})"));  // as created, before its rules
  EXPECT_EQ(events[1]["kind"], "ruleApplied");
  EXPECT_EQ(events[1]["ruleName"], "Labels");
  EXPECT_GE(events[1]["txnDepth"].get<int>(), 1);
  EXPECT_EQ(store("item").getById("i1")->at("Label"), "neuf");
}

TEST_F(EventsTest, RuleWithoutChangeSendsAnEmptyEventUnlessAnotherRecordCascaded) {
  recordEvents();
  rule("item", {"A"}, 0, returns(R"({"A":1})"), "Unchanged");
  rule("item", {"B"}, 0,
       [](const Record&, auto, RuleContext& ctx, TransactionContext& txn, auto&) {
         (void)ctx.getStore("other").updateItemLocally("o1", json(R"({"X":1})"), &txn);
         return Value::object();
       },
       "TouchesOther");
  rule("item", {"C"}, 0,
       [](const Record&, auto, auto&, TransactionContext& txn, auto&) {
         txn.markProcessedKey("__guard__:i1");  // a guard key is not another record
         return Value::object();
       },
       "GuardOnly");
  rule("other", {"X"}, 0, returns(R"({"Y":1})"), "OtherRule");
  load("item", R"([{"Id":"i1","A":0}])");
  load("other", R"([{"Id":"o1"}])");
  ASSERT_TRUE(store("item").updateItemLocally("i1", json(R"({"A":1,"B":1,"C":1})")).ok());

  std::vector<std::string> applied;
  for (const auto& e : eventsOfKind("ruleApplied"))
    applied.push_back(e["ruleName"].get<std::string>() + ":" + std::to_string(e["changes"].size()) + "@" +
                      std::to_string(e["txnDepth"].get<int>()));
  EXPECT_EQ(applied, (std::vector<std::string>{"Unchanged:0@1", "OtherRule:1@2", "GuardOnly:0@1"}));
  // The nested update reports the depth of the rule that made it.
  EXPECT_EQ(eventsOfKind("update")[1]["txnDepth"], 1);
}

TEST_F(EventsTest, AnUpdateMadeByARuleNamesThatRuleAndItsTrigger) {
  recordEvents();
  rule("item", {"B"}, 0,
       [](const Record&, auto, RuleContext& ctx, TransactionContext& txn, auto&) {
         (void)ctx.getStore("other").updateItemLocally("o1", json(R"({"X":1})"), &txn);
         return Value::object();
       },
       "TouchesOther");
  load("item", R"([{"Id":"i1","B":0}])");
  load("other", R"([{"Id":"o1","X":0}])");
  ASSERT_TRUE(store("item").updateItemLocally("i1", json(R"({"B":1})")).ok());
  ASSERT_TRUE(store("other").updateItemLocally("o1", json(R"({"X":2})")).ok());

  const auto updates = eventsOfKind("update");
  ASSERT_EQ(updates.size(), 3u);
  // The user's edits name no rule; the cascaded one names the rule and the field that ran it.
  for (const auto& i : {0u, 2u})
    for (const char* key : {"ruleName", "triggerEntity", "triggerField"}) EXPECT_FALSE(updates[i].contains(key)) << i << key;
  EXPECT_EQ(updates[1]["entity"], "other");
  EXPECT_EQ(updates[1]["ruleName"], "TouchesOther");
  EXPECT_EQ(updates[1]["triggerEntity"], "item");
  EXPECT_EQ(updates[1]["triggerField"], "B");
}

TEST_F(EventsTest, StoreOperationsAnnounceThemselves) {
  recordEvents();
  load("item", R"([{"Id":"i1"}])");
  auto created = store("item").createItemLocally(json(R"({"Label":"x"})"));
  ASSERT_TRUE(created.ok());
  ASSERT_TRUE(store("item").markForDeletion("i1").ok());
  ASSERT_TRUE(store("item").unmarkForDeletion("i1").ok());
  ASSERT_TRUE(store("item").revertCreate(*created).ok());
  std::vector<std::string> kinds;
  for (const auto& e : events) kinds.push_back(e["kind"].get<std::string>() + ":" + e["id"].get<std::string>());
  EXPECT_EQ(kinds, (std::vector<std::string>{"create:new-1", "delete:i1", "undelete:i1", "revertCreate:new-1"}));
}

TEST_F(EventsTest, ListenerErrorsAreIgnored) {
  int heard = 0;
  bus.subscribe([](const Value&) { throw std::runtime_error("listener"); });
  int token = bus.subscribe([&](const Value&) { ++heard; });
  bus.emit(json(R"({"kind":"save"})"));
  bus.unsubscribe(token);
  bus.emit(json(R"({"kind":"save"})"));
  EXPECT_EQ(heard, 1);
}

}  // namespace
}  // namespace vorlane::engine
