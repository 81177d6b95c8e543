// The dates an unavailability is repeated or created on, and the sheet's counter.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vorlane/rules/technicians.hpp"

namespace vorlane::rules {
namespace {

using Dates = std::vector<std::string>;
constexpr int SUNDAY = 0, MONDAY = 1, SATURDAY = 6;

TEST(UnavailabilityDates, RepeatingSkipsTheStartAndWeekends) {
  struct Case {
    const char* start;
    const char* end;
    int weekday;
    Dates dates;
  } cases[] = {
      {"2024-03-01T09:00:00", "2024-03-06", ANY_WEEKDAY, {"2024-03-04", "2024-03-05", "2024-03-06"}},
      {"2024-03-01T09:00:00", "2024-03-06", SATURDAY, {}},
      {"2024-03-01", "2024-03-13", MONDAY, {"2024-03-04", "2024-03-11"}},
      {"2024-03-01", "2024-03-01", ANY_WEEKDAY, {}},
      {"2024-03-06", "2024-03-01", ANY_WEEKDAY, {}},
      // Stepped on the calendar: the spring change of time neither skips nor repeats a day.
      {"2024-03-29", "2024-04-02", ANY_WEEKDAY, {"2024-04-01", "2024-04-02"}},
      {"not a date", "2024-03-06", ANY_WEEKDAY, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(recurringUnavailabilityDates(c.start, c.end, c.weekday), c.dates) << c.start << " " << c.end;
}

TEST(UnavailabilityDates, BulkKeepsTheStartAndWeekends) {
  struct Case {
    const char* start;
    const char* end;
    std::optional<int> weekday;
    Dates dates;
  } cases[] = {
      {"2024-03-02", "2024-03-04", std::nullopt, {"2024-03-02", "2024-03-03", "2024-03-04"}},
      {"2024-03-02", "2024-03-04", MONDAY, {"2024-03-04"}},
      {"2024-03-02", "2024-03-10", SUNDAY, {"2024-03-03", "2024-03-10"}},
      {"2024-03-02", "", std::nullopt, {"2024-03-02"}},
      {"2024-03-04", "2024-03-02", std::nullopt, {}},
      {"2024-02-28", "2024-03-01", std::nullopt, {"2024-02-28", "2024-02-29", "2024-03-01"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(bulkUnavailabilityDates(c.start, c.end, c.weekday), c.dates) << c.start << " " << c.end;
}

// The counter and the generator differ on exactly three points: the counter counts the
// start's own date, leaves out dates before today, and counts a requested weekend day.
TEST(UnavailabilityDates, TheCounterAgainstTheGenerator) {
  struct Case {
    const char* today;
    int weekday;
    int counted;
    std::size_t generated;
  } cases[] = {
      // Friday 1 to Wednesday 6 March: the counter has Friday 1 too, the generator has not.
      {"2024-02-20", ANY_WEEKDAY, 4, 3},
      {"2024-03-05", ANY_WEEKDAY, 2, 3},  // today inside: the 4th is left out, the 5th counts
      {"2024-03-07", ANY_WEEKDAY, 0, 3},  // today after: nothing counted, all generated
      {"2024-02-20", SATURDAY, 1, 0},     // Saturday 2 counts, is never generated
      {"2024-03-03", SATURDAY, 0, 0},
      {"2024-02-20", SUNDAY, 1, 0},
      {"2024-02-20", 5, 1, 0},  // a Friday: the start's own date
  };
  for (const Case& c : cases) {
    EXPECT_EQ(countRecurringUnavailabilities("2024-03-01T09:00:00", "2024-03-06", c.weekday, c.today), c.counted)
        << c.today << " " << c.weekday;
    EXPECT_EQ(recurringUnavailabilityDates("2024-03-01T09:00:00", "2024-03-06", c.weekday).size(), c.generated)
        << c.today << " " << c.weekday;
  }
  EXPECT_EQ(countRecurringUnavailabilities("2024-03-06", "2024-03-01", ANY_WEEKDAY, "2024-01-01"), 0);
  EXPECT_EQ(countRecurringUnavailabilities("2024-03-01", "", ANY_WEEKDAY, "2024-01-01"), 0);
}

}  // namespace
}  // namespace vorlane::rules
