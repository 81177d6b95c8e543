// The line payers' command makes its changes outside any rule: a rule failing on one of them
// is answered by the command, not dropped behind an "ok".
#include <stdexcept>

#include "engine/engine_fixture.hpp"
#include "vorlane/rules/appointments.hpp"

namespace vorlane::testing {
namespace {

struct PayersCase {
  const char* name;
  // The rule that fails: its entity and trigger; none for the case where nothing fails.
  const char* entity;
  std::string_view trigger;
  std::vector<std::string> payers;
};

struct LinePayersTest : EngineFixture, ::testing::TestWithParam<PayersCase> {
  LinePayersTest() { stores.declareEndpoints({"appointmentLine", "invoicePayingClient"}); }
};

TEST_P(LinePayersTest, AFailingRuleIsAnsweredAndTheOtherRecordsKept) {
  const PayersCase& c = GetParam();
  load("appointmentLine", R"([{"Id":"L1","Type":"P","Invoice":true}])");
  load("invoicePayingClient", R"([{"Id":"P2","AppointmentLineId":"L1","PayingClientId":"C2"}])");
  if (c.entity)
    rule(c.entity, {std::string(c.trigger)}, 0,
         [](const Record&, std::string_view, RuleContext&, TransactionContext&, const Value&) -> Record {
           throw std::runtime_error("the payer is refused");
         });

  Status status = rules::setLinePayers(RuleContext(engine), "L1", c.payers);

  if (!c.entity) {
    ASSERT_TRUE(status.ok()) << status.error().message;
    EXPECT_TRUE(store("invoicePayingClient").isItemDeleted("P2"));
    EXPECT_EQ(record("appointmentLine", "L1")["Invoice"], false);
    return;
  }
  ASSERT_FALSE(status.ok());
  EXPECT_NE(status.error().message.find("the payer is refused"), std::string::npos) << status.error().message;
}

INSTANTIATE_TEST_SUITE_P(
    Failures, LinePayersTest,
    ::testing::Values(PayersCase{"nothing_fails", nullptr, {}, {"C1"}},
                      PayersCase{"the_new_link", "invoicePayingClient", engine::TRIGGERS::CREATION, {"C1"}},
                      PayersCase{"the_dropped_link", "invoicePayingClient", engine::TRIGGERS::DELETION, {"C1"}},
                      PayersCase{"the_line_no_longer_invoiced", "appointmentLine", "Invoice", {"C2"}}),
    [](const ::testing::TestParamInfo<PayersCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vorlane::testing
