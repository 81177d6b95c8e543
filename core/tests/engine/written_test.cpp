// A store write a rule relies on: a refused one fails the edit that ran the rule, the edited
// record restored, instead of letting the rule go on as if it had been written.
#include "engine_fixture.hpp"
#include "vorlane/engine/written.hpp"

namespace vorlane::testing {
namespace {

struct WriteCase {
  const char* name;
  // What the rule on line.Quantity writes into the doc store.
  std::function<void(store::StoreState&, TransactionContext&)> write;
  bool written;
};

struct WrittenTest : EngineFixture, ::testing::TestWithParam<WriteCase> {};

TEST_P(WrittenTest, ARefusedWriteFailsTheEditThatRanTheRule) {
  load("doc", R"([{"Id":"D1","Total":1}])");
  load("line", R"([{"Id":"L1","DocId":"D1","Quantity":1}])");
  const WriteCase& c = GetParam();
  rule("line", {"Quantity"}, 0, [&c](const Record&, std::string_view, RuleContext& ctx, TransactionContext& txn, const Value&) {
    store::StoreState docs = ctx.getStore("doc");
    c.write(docs, txn);
    return Value::parse(R"({"Amount":5})");
  });

  Status status = store("line").updateItemLocally("L1", Value::parse(R"({"Quantity":3})"));

  EXPECT_EQ(status.ok(), c.written);
  if (c.written) {
    EXPECT_EQ(record("line", "L1")["Amount"], 5);
    return;
  }
  EXPECT_NE(status.error().message.find("the doc's total not written"), std::string::npos) << status.error().message;
  EXPECT_EQ(record("line", "L1")["Quantity"], 1);
  EXPECT_FALSE(record("line", "L1").contains("Amount"));
  EXPECT_FALSE(store("line").isItemModified("L1"));
}

INSTANTIATE_TEST_SUITE_P(
    Writes, WrittenTest,
    ::testing::Values(
        WriteCase{"an_update_made",
                  [](store::StoreState& docs, TransactionContext& txn) {
                    engine::requireWritten(docs.updateItemLocally("D1", Value::parse(R"({"Total":3})"), &txn),
                                           "the doc's total");
                  },
                  true},
        WriteCase{"an_update_of_no_record",
                  [](store::StoreState& docs, TransactionContext& txn) {
                    // A record gone is no failure: there is nothing left to write to.
                    engine::requireWritten(docs.updateItemLocally("D9", Value::parse(R"({"Total":3})"), &txn),
                                           "the doc's total");
                  },
                  true},
        WriteCase{"an_update_refused",
                  [](store::StoreState& docs, TransactionContext& txn) {
                    engine::requireWritten(docs.updateItemLocally("D1", Value(3), &txn), "the doc's total");
                  },
                  false},
        WriteCase{"a_creation_refused",
                  [](store::StoreState& docs, TransactionContext& txn) {
                    std::string id = engine::requireWritten(docs.createItemLocally(Value(3), &txn), "the doc's total");
                    ADD_FAILURE() << "went on with " << id;
                  },
                  false}),
    [](const ::testing::TestParamInfo<WriteCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vorlane::testing
