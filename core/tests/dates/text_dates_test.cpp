// What the date and time fields read from typed texts, and the short forms they show.
#include "vorlane/dates/text_dates.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace vorlane::dates {
namespace {

using Maybe = std::optional<std::string>;

// One or two digits are an hour alone; with three or four the last two are the minutes, so "930"
// splits into 9 and 30. A minute typed as one digit is padded, not scaled: "8:5" is 08:05. Blank
// text yields an empty string, which the field can tell apart from nullopt, the answer for
// unreadable or out-of-range text; hour 24 is already out of range.
TEST(TextDates, ParseTimeInputReadsTheTypedForms) {
  struct Case {
    const char* typed;
    Maybe expected;
  } cases[] = {
      {"8h", "08:00"},   {"1430", "14:30"}, {"8", "08:00"},   {"14", "14:00"},   {"930", "09:30"},
      {"8:5", "08:05"},  {"8.30", "08:30"}, {" 8 H 15 ", "08:15"}, {"", ""},     {"   ", ""},
      {"25:00", std::nullopt}, {"12:60", std::nullopt}, {"2400", std::nullopt}, {"123:00", std::nullopt},
      {"12345", std::nullopt}, {"8h305", std::nullopt},  {"h30", std::nullopt},  {"midi", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(parseTimeInput(c.typed), c.expected) << '"' << c.typed << '"';
}

// Digits are read as day, month, year, whatever separators stand between them: "12/03/25" gives
// 2025-03-12. The calendar decides what exists, so 290224 passes and 290223 does not. Text without
// digits counts as empty, which covers the placeholder "jj/mm/aa".
TEST(TextDates, ParseCompactDateTakesSixOrEightDigitsOfADayThatExists) {
  struct Case {
    const char* typed;
    Maybe expected;
  } cases[] = {
      {"120325", "2025-03-12"}, {"12/03/25", "2025-03-12"}, {"15082026", "2026-08-15"}, {"290224", "2024-02-29"},
      {"310225", std::nullopt}, {"290223", std::nullopt},   {"1203", std::nullopt},     {"001225", std::nullopt},
      {"121325", std::nullopt}, {"", ""},                   {"jj/mm/aa", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(parseCompactDate(c.typed), c.expected) << '"' << c.typed << '"';
}

// Hours do not wrap at a day, so 1500 minutes show as 25:00, and negative minutes clamp to 00:00.
// A missing time means midnight, while a missing date leaves nothing to combine.
TEST(TextDates, ShortFormsOfClockTimesAndDurations) {
  struct Case {
    std::string got, expected;
  } cases[] = {
      {formatMinutesClock(0), "00:00"},       {formatMinutesClock(61.4), "01:01"},   {formatMinutesClock(1500), "25:00"},
      {formatMinutesClock(-5), "00:00"},      {trimTimeToMinutes("08:30:00"), "08:30"}, {trimTimeToMinutes("08:30"), "08:30"},
      {trimTimeToMinutes("8h30"), "8h30"},    {trimTimeToMinutes(""), ""},           {formatDurationShort("0:00"), "0min"},
      {formatDurationShort("0:45"), "45min"}, {formatDurationShort("2:00"), "2h"},   {formatDurationShort("1:05"), "1h05"},
      {formatDurationShort("1:05:00"), "1h05"}, {formatDurationShort("abc"), "abc"}, {formatDurationShort(""), ""},
      {combineDateTimeInput("2025-03-12", "14:30"), "2025-03-12T14:30:00"},
      {combineDateTimeInput("2025-03-12", ""), "2025-03-12T00:00:00"}, {combineDateTimeInput("", "14:30"), ""},
      {startOfYearIso(2026), "2026-01-01"},
  };
  // The calls already ran while the table was built, so a failure shows the two texts but not the
  // input.
  for (const auto& c : cases) EXPECT_EQ(c.got, c.expected);
}

}  // namespace
}  // namespace vorlane::dates
