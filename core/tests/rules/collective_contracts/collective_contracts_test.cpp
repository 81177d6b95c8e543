// Collective contract periods, the loose reading of index values, schedules whose prorated
// cycles add up to the service total, period deletion all or nothing, and the concerned
// clients of a campaign.
#include <gtest/gtest.h>

#include <cmath>

#include "rules/area_fixture.hpp"
#include "vorlane/calc/money.hpp"
#include "vorlane/rules/collective_contracts.hpp"

namespace vorlane::testing {
namespace {

// Checks the collective contract rules at two levels. Date, number and schedule helpers are called
// directly with plain arguments, while period deletion and the client sync run as commands through
// AreaFixture, whose catalogue this function fills. The command tests load JSON rows, run the
// command, then read both its result fields and the rows still live in the store, since a refusal
// must show in the first and leave the second alone.
void registerCollective(engine::RuleCatalogue& c) { rules::registerCollectiveContractRules(c); }

// The months are added first, with the day held to the end of a shorter month, and one day is
// taken off after: 2026-01-31 plus 1 month is 2026-02-28, so the end is 2026-02-27. Zero months
// therefore ends the day before the start, and an empty or unreadable start gives an empty end.
TEST(CollectivePeriods, EndDateIsTheDayBeforeStartPlusMonths) {
  struct Case {
    const char* start;
    double months;
    const char* end;
  } cases[] = {
      {"2026-03-01", 12, "2027-02-28"}, {"2026-03-01", 0, "2026-02-28"}, {"2026-01-31", 1, "2026-02-27"},
      {"2024-02-29", 12, "2025-02-27"}, {"2026-01-01", 36, "2028-12-31"}, {"", 12, ""},
      {"not a date", 12, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(rules::computeContractEndDate(c.start, c.months), c.end) << c.start;
}

// Comma and dot both serve as the decimal mark, and reading stops at a second one or at the first
// other character: 1,5,6 gives 1.5. Text without a leading number reads as 0, not as an error.
TEST(CollectivePeriods, LooseNumbersReadTheLeadingNumber) {
  struct Case {
    const char* text;
    double value;
  } cases[] = {
      {"12,5 %", 12.5}, {".5", 0.5},   {"1.2.3", 1.2},  {"abc", 0},   {"", 0},       {"  -3,25", -3.25},
      {"+7", 7},        {"5.", 5},     {"-", 0},        {",", 0},     {"1,5,6", 1.5}, {"42abc", 42},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(rules::parseLooseNumber(c.text), c.value) << '"' << c.text << '"';
}

// The rows keep periodicity a divisor of 12 and months a multiple of 12. The test steps through
// whole cycles by index, so a row breaking this would read past the last deadline.
struct CycleCase {
  double annual, quantity;
  int periodicity, months;
};

// Each full twelve-month cycle of a prorated schedule bills the service total, up to the
// rounding of the last unit price to 4 decimals.
TEST(CollectiveSchedules, ProratedCyclesAddUpToTheTotal) {
  const CycleCase cases[] = {{100, 3, 1, 12}, {1000, 2, 3, 24}, {999.99, 7, 2, 36}, {0.01, 13, 4, 12},
                             {1234.56, 1, 6, 24}, {50, 3, 12, 36}};
  for (const auto& c : cases) {
    rules::ScheduleRequest q;
    q.startDate = "2026-01-01";
    q.months = c.months;
    q.periodicity = c.periodicity;
    q.annualPrice = c.annual;
    q.quantity = c.quantity;
    q.totalAmount = calc::roundMoney(c.annual * c.quantity);
    // P asks for the prorated schedule, where the annual price is shared among the deadlines of a
    // cycle. The next test leaves it unset and finds the full 400 on a deadline.
    q.invoicing = "P";
    const rules::ScheduleResult r = rules::generateCollectiveServiceSchedule(q);
    ASSERT_TRUE(r.ok);
    const int perCycle = 12 / c.periodicity;
    ASSERT_EQ(r.deadlines.size(), static_cast<std::size_t>(c.months / c.periodicity));
    // Each pass covers one twelve-month cycle, so a shortfall in one year can't be hidden by an
    // excess in another.
    for (std::size_t start = 0; start < r.deadlines.size(); start += perCycle) {
      double billed = 0;
      for (int k = 0; k < perCycle; ++k) billed += c.quantity * r.deadlines[start + k]["ReviewedPrice"].get<double>();
      // A unit price rounded to 4 decimals is off by at most 0.00005, and the quantity multiplies
      // that: 13 units allow 0.00065. The 1e-9 absorbs floating-point noise.
      EXPECT_NEAR(billed, q.totalAmount, c.quantity * 0.00005 + 1e-9) << c.annual << " x " << c.quantity;
    }
  }
}

TEST(CollectiveSchedules, PeriodsDueDatesAndRefusals) {
  rules::ScheduleRequest q;
  q.startDate = "2026-01-31";
  q.months = 10;
  q.periodicity = 3;
  q.annualPrice = 400;
  q.initialPrice = 380;
  q.term = "E";
  rules::ScheduleResult r = rules::generateCollectiveServiceSchedule(q);
  ASSERT_TRUE(r.ok);
  // 10 months in steps of 3 need 4 periods, as the count is rounded up.
  ASSERT_EQ(r.deadlines.size(), 4u);  // the last period reaches past the duration
  EXPECT_EQ(r.deadlines[0]["EndDate"], "2026-04-29");
  // Each start is counted from the first one: 9 months after 2026-01-31 is 2026-10-31. Stepping
  // from the previous start would pass through 2026-04-30 and lose the 31st for good.
  EXPECT_EQ(r.deadlines[3]["StartDate"], "2026-10-31");
  // With term E the deadline falls on the last day of the period, here the day before 2027-01-31.
  EXPECT_EQ(r.deadlines[3]["Deadline"], "2027-01-30");
  // No quantity was given in the request, and it comes out as null instead of 0.
  EXPECT_EQ(r.deadlines[3]["Quantity"], nullptr);
  EXPECT_EQ(r.deadlines[3]["ReviewedPrice"], 400);
  EXPECT_EQ(r.deadlines[3]["InitialPrice"], 380);
  // None of these is a positive whole divisor of 12, so the schedule is refused instead of being
  // rounded to a nearby period.
  for (double p : {5.0, 7.0, 24.0, -3.0, 2.5}) {
    q.periodicity = p;
    r = rules::generateCollectiveServiceSchedule(q);
    EXPECT_FALSE(r.ok) << p;
    EXPECT_EQ(r.refusal, "unsupported-periodicity") << p;
  }
}

struct Collective : ::testing::Test {
  AreaFixture f{registerCollective};
};

TEST_F(Collective, AnInvoicedDeadlineKeepsTheWholePeriod) {
  f.load("collectiveContractService", R"([{"Id":"S","StartDate":"2026-01-01","EndDate":"2026-12-31"}])");
  // A and B lie inside the period of S. OUT falls one day after its end and OTHER belongs to
  // service T, so neither may be touched.
  f.load("collectiveContractDeadline", R"([
    {"Id":"A","CollectiveContractServiceId":"S","Deadline":"2026-01-01"},
    {"Id":"B","CollectiveContractServiceId":"S","Deadline":"2026-07-01","InvoiceId":"F1"},
    {"Id":"OUT","CollectiveContractServiceId":"S","Deadline":"2027-01-01"},
    {"Id":"OTHER","CollectiveContractServiceId":"T","Deadline":"2026-03-01"}])");
  const Value service = f.record("collectiveContractService", "S");
  EXPECT_EQ(f.command("collectiveContractService", service, "delete-collective-service-schedule")["_refused"],
            "deadline-invoiced");
  // A has no invoice and could have gone alone; the refusal because of B must come before anything
  // is deleted.
  EXPECT_TRUE(f.store("collectiveContractDeadline").data().deletedItemIds.empty());
  ASSERT_TRUE(f.store("collectiveContractDeadline").updateItemLocally("B", json(R"({"InvoiceId":null})")).ok());
  EXPECT_EQ(f.command("collectiveContractService", service, "delete-collective-service-schedule")["_deletedCount"], 2);
  // OUT and OTHER are what remains.
  EXPECT_EQ(f.live("collectiveContractDeadline").size(), 2u);
}

TEST_F(Collective, DuplicateSelectedClientsCountTwiceAndAddTwoRowsAndNonIdsAddNone) {
  f.load("collectiveContractIntervention", R"([{"Id":"I","CollectiveContractId":"CC","Number":0}])");
  // R1 already links B to this intervention, so B is not added again. R2 links B to another
  // intervention and must be neither counted nor removed.
  f.load("collectiveContractClient", R"([{"Id":"R1","ClientId":"B","CollectiveContractInterventionId":"I"},
                                        {"Id":"R2","ClientId":"B","CollectiveContractInterventionId":"OTHER"}])");
  const Value out = f.engine
                        .executeCommandRule("collectiveContractIntervention", f.record("collectiveContractIntervention", "I"),
                                            "sync-collective-intervention-clients",
                                            json(R"({"selectedClientIds":["A","A","B",{}]})"))
                        .updates;
  // The number is the length of the list as received, the empty object included, whereas only
  // usable ids become rows.
  EXPECT_EQ(out["Number"], 4);
  EXPECT_EQ(out["_addedClientIds"], json(R"(["A","A"])"));
  EXPECT_EQ(out["_removedClientIds"], json("[]"));
  // R1 and R2 stay and the two rows for A join them.
  EXPECT_EQ(f.live("collectiveContractClient").size(), 4u);
  for (const auto& row : f.live("collectiveContractClient"))
    if (row["ClientId"] == "A") { EXPECT_EQ(row["CollectiveContractId"], "CC"); }
}

}  // namespace
}  // namespace vorlane::testing
