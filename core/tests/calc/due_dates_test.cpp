/*
 * Checks computeDueDate against a table of cases. Each row gives a start date, optional payment
 * terms as JSON, a payment day and a first-instalment flag, plus the date that must come back or
 * null for no date. One parameterised body runs the rows, so covering another combination takes a
 * new row, not new code.
 */
#include "vorlane/calc/due_dates.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using vorlane::Record;
using vorlane::calc::computeDueDate;

struct DueCase {
  const char* name;
  const char* date;
  const char* paymentMethod;  // JSON, or nullptr for none
  // Zero asks for no fixed day: the rows with 0 keep the day that the terms produce.
  double paymentDay;
  bool firstInstallment;
  const char* expected;  // nullptr: no due date
};

class DueDateTable : public ::testing::TestWithParam<DueCase> {};

TEST_P(DueDateTable, Computes) {
  const DueCase& c = GetParam();
  Record method;
  // The record must outlive the call below, which takes its address. Without JSON a null pointer
  // is passed, not an empty record.
  if (c.paymentMethod) method = Record::parse(c.paymentMethod);
  const auto due = computeDueDate(c.date, c.paymentMethod ? &method : nullptr, c.paymentDay, c.firstInstallment);
  if (!c.expected) {
    // The streamed dereference runs just when the expectation fails, that is when a date is
    // present.
    EXPECT_FALSE(due.has_value()) << *due;
  } else {
    ASSERT_TRUE(due.has_value());
    EXPECT_EQ(*due, c.expected);
  }
}

// In the first row 15 January plus 30 days is 14 February, the month end is the 28th, and day 10
// has passed by then, so 10 March. The last of three monthly instalments falls (3 - 1) * 1 = 2
// months after the start.
INSTANTIATE_TEST_SUITE_P(
    Cases, DueDateTable,
    ::testing::Values(
        DueCase{"deadlineEndOfMonthThenPaymentDay", "2026-01-15", R"({"Deadline":30,"EndOfMonth":true})", 10, false,
                "2026-03-10"},
        DueCase{"timeOfDayIgnored", "2026-01-15T23:59:59", R"({"Deadline":30,"EndOfMonth":true})", 10, false,
                "2026-03-10"},
        DueCase{"paymentDayClampedInShortMonth", "2026-01-31", nullptr, 30, false, "2026-02-28"},
        DueCase{"paymentDayNotYetReached", "2026-01-05", nullptr, 10, false, "2026-01-10"},
        DueCase{"paymentDayReachedStays", "2026-01-10", nullptr, 10, false, "2026-01-10"},
        DueCase{"beforeEndOfMonthThenDeadline", "2026-01-15", R"({"BeforeEndOfMonth":true,"Deadline":10})", 0, false,
                "2026-02-10"},
        DueCase{"deadlineAcrossLeapDay", "2024-02-20", R"({"Deadline":10})", 0, false, "2024-03-01"},
        DueCase{"lastOfThreeMonthlyInstalments", "2026-01-15", R"({"Number":3,"Periodicity":1})", 0, false, "2026-03-15"},
        DueCase{"firstInstalment", "2026-01-15", R"({"Number":3,"Periodicity":1})", 0, true, "2026-01-15"},
        DueCase{"instalmentsClampToMonthEnd", "2026-01-31", R"({"Number":2,"Periodicity":1})", 0, false, "2026-02-28"},
        DueCase{"singleInstalmentDoesNotMove", "2026-01-15", R"({"Number":1,"Periodicity":6})", 0, false, "2026-01-15"},
        DueCase{"missingTermsCountZero", "2026-01-15", R"({"Deadline":null})", 0, false, "2026-01-15"},
        DueCase{"notADate", "15/01/2026", nullptr, 0, false, nullptr},
        DueCase{"impossibleDate", "2026-02-30", nullptr, 0, false, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
