// Date helpers: the local calendar of the injected clock, calendar arithmetic over long
// spans, and malformed texts. The table of examples is the golden script dates.jsonl, which
// both runtimes run.
#include "vorlane/dates/dates.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace vorlane::dates {
namespace {

// Paris in 2024: UTC+1, UTC+2 from 2024-03-31T01:00Z to 2024-10-27T01:00Z.
class ParisClock final : public Clock {
 public:
  explicit ParisClock(double utcMs) : ms_(utcMs) {}
  double nowUtcMs() const override { return ms_; }
  int utcOffsetMinutesAt(double utcMs) const override {
    return utcMs >= 1711846800000.0 && utcMs < 1729990800000.0 ? 120 : 60;
  }

 private:
  double ms_;
};

TEST(Today, IsTheLocalCalendarDateAtTheInstant) {
  struct Case {
    double utcMs;
    const char* today;
    const char* now;
  };
  const Case cases[] = {
      // 2024-03-30T23:30Z: half past midnight in Paris (winter time), already the 31st.
      {1711841400000.0, "2024-03-31", "2024-03-31T00:30:00"},
      // 2024-03-31T22:30:59.999Z: summer time now, so half past midnight on 1 April.
      {1711924259999.0, "2024-04-01", "2024-04-01T00:30:59"},
      // 2024-10-26T22:30Z: still summer time; 2024-10-27T23:30Z: winter time again.
      {1729981800000.0, "2024-10-27", "2024-10-27T00:30:00"},
      {1730071800000.0, "2024-10-28", "2024-10-28T00:30:00"},
  };
  for (const auto& c : cases) {
    ParisClock clock(c.utcMs);
    EXPECT_EQ(todayIso(clock), c.today);
    EXPECT_EQ(nowLocalIso(clock), c.now);
    EXPECT_EQ(todayLocalMidnightIso(clock), std::string(c.today) + "T00:00:00");
  }
  // West of UTC the local day ends later: 2024-05-02T03:00Z is still 1 May in New York.
  EXPECT_EQ(todayIso(FixedClock(1714618800000.0, -240)), "2024-05-01");
  // Before the epoch too.
  EXPECT_EQ(nowLocalIso(FixedClock(-1000.0, 0)), "1969-12-31T23:59:59");
}

// Walks every day from 1899 to 2101 with addDaysIso and checks it against a plain count of
// days per month, and the weekday against a running count.
TEST(CalendarArithmetic, AgreesWithCountingDays) {
  auto leap = [](int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; };
  const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  int weekday = 0;  // 1899-01-01 was a Sunday
  std::string date = "1899-01-01";
  for (int y = 1899; y <= 2101; ++y) {
    for (int m = 1; m <= 12; ++m) {
      const int days = lengths[m - 1] + (m == 2 && leap(y));
      for (int d = 1; d <= days; ++d) {
        char expected[48];
        std::snprintf(expected, sizeof expected, "%04d-%02d-%02d", y, m, d);
        ASSERT_EQ(date, expected);
        ASSERT_EQ(weekdayOfIso(date), weekday) << date;
        auto next = addDaysIso(date, 1);
        ASSERT_TRUE(next.has_value()) << date;
        ASSERT_EQ(addDaysIso(*next, -1), date);
        date = *next;
        weekday = (weekday + 1) % 7;
      }
    }
  }
}

TEST(CalendarArithmetic, AddingMinutesAcrossASummerTimeChangeKeepsTheWallClock) {
  // The local night of 2024-03-31 has no 02:00 in Paris; the texts carry no zone, so the
  // arithmetic stays on the calendar and the date never shifts.
  EXPECT_EQ(addMinutesToLocalIso("2024-03-30T12:00:00", 24 * 60), "2024-03-31T12:00:00");
  EXPECT_EQ(addMinutesToLocalIso("2024-10-27T00:00:00", 24 * 60), "2024-10-28T00:00:00");
  EXPECT_EQ(addDaysIso("2024-03-30", 1), "2024-03-31");
  EXPECT_EQ(minutesBetween("2024-10-26T12:00:00", "2024-10-27T12:00:00"), 1440);
}

TEST(DaysInRange, StopsAt366Dates) {
  auto days = daysInRange("2024-01-01T08:00:00", "2030-01-01T09:00:00");
  ASSERT_EQ(days.size(), 366u);
  EXPECT_EQ(days.front(), "2024-01-01");
  EXPECT_EQ(days.back(), "2024-12-31");
}

TEST(MalformedDates, GiveNothingOrZero) {
  const char* texts[] = {"",           "2024",       "2024-05-0",        "2024-5-01",        "2024-05-32",
                         "2023-02-29", "2024-00-10", "abcd-ef-ghT10:00", "2024-05-01T1:00",  "2024-05-01T24:00",
                         "2024-05-01T10:60", "20240501T1000", "\xff\xfe", "2024-05-01T10"};
  for (const char* text : texts) {
    const std::string t = text;
    EXPECT_FALSE(isoDatePart(t)) << t;
    EXPECT_FALSE(isoTimePart(t)) << t;
    EXPECT_EQ(minutesOfDay(t), 0) << t;
    EXPECT_FALSE(durationMinutes(t, "2024-05-01T10:00")) << t;
    EXPECT_TRUE(daysInRange(t, "2024-05-03T10:00").empty()) << t;
    EXPECT_FALSE(isAfterDate(t, "2024-05-03T10:00")) << t;
    EXPECT_FALSE(combineDateOfIsoAndMinutes(t, 60)) << t;
    if (t.rfind("2024-05-01", 0) != 0) {
      EXPECT_FALSE(addDaysIso(t, 1)) << t;
      EXPECT_FALSE(addMonthsToDateIso(t, 1)) << t;
      EXPECT_FALSE(weekdayOfIso(t)) << t;
      EXPECT_FALSE(combineDateAndTime(t, "10:00")) << t;
    }
    EXPECT_FALSE(addMinutesToLocalIso(t, 1)) << t;
    EXPECT_FALSE(minutesBetween(t, "2024-05-01T10:00")) << t;
  }
  EXPECT_FALSE(addDaysIso("9999-12-31", 1));
  EXPECT_FALSE(addDaysIso("0000-01-01", -1));
  EXPECT_FALSE(addMinutesToLocalIso("2024-01-01", 9'000'000'000'000'000LL));
  EXPECT_EQ(minutesToTime(1e300).substr(0, 5), "16666");
}

// A duration's hours are what stands before the first colon and its minutes what follows up
// to the next one, each with blanks around its digits; an empty or non-numeric part counts 0.
TEST(TimeToMinutes, ReadsTheFirstTwoPartsOfAnyNumberOfColons) {
  const struct {
    const char* text;
    long long minutes;
  } cases[] = {{"1:", 60},         {":30", 30},       {"::", 0},        {" 2 : 05 :00", 125},
               {"12:34:56:78", 754}, {"7:xx:10", 420}, {"x:15", 15},     {"0:0", 0},
               {"01:00:00", 60},   {"100:", 6000},    {"1::30", 60},    {"1234567890:1", 1}};
  for (const auto& c : cases) EXPECT_EQ(timeToMinutes(c.text), c.minutes) << c.text;
}

}  // namespace
}  // namespace vorlane::dates
