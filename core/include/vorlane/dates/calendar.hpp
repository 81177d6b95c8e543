// The working calendar of the periodic plans: French public holidays (Easter by the anonymous
// Gregorian computation), ISO-8601 weeks and weekdays, the ";" lists of months, weeks and
// weekdays a plan holds, and one walk over the calendar days of a period that each planner
// counts on. Days are civil dates without time zone, so a change of summer time moves nothing.
#pragma once

#include <bitset>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::dates {

// The civil calendar under the date helpers (defined beside them): the days from 1970-01-01 of
// a date (not checked) and back, and the length of a month (1 to 12).
long long civilDayNumber(long long year, int month, int day);
void civilDateOf(long long dayNumber, long long& year, int& month, int& day);
int civilMonthLength(long long year, int month);

struct CalendarDay {
  int year = 1970;
  int month = 1;   // 1 to 12
  int day = 1;     // 1 to 31
  long long number = 0;  // days from 1970-01-01
  int isoWeekday = 4;    // Monday 1 to Sunday 7
  int isoWeek = 1;       // 1 to 53
  bool publicHoliday = false;
  int daysInMonth = 31;
  std::string iso() const;  // "YYYY-MM-DD"
};

// Nothing for a text that does not start with a real date.
std::optional<CalendarDay> calendarDay(std::string_view iso);
// The same day's number alone (days from 1970-01-01), without its week, weekday and holiday,
// which cost several divisions and the year's Easter each: for the walks that only compare
// or subtract days.
std::optional<long long> calendarDayNumber(std::string_view iso);

// Easter Sunday of a Gregorian year, as {month, day}.
struct MonthDay {
  int month;
  int day;
};
MonthDay easterSunday(int year);

// 1 January, 1 May, 8 May, 14 July, 15 August, 1 November, 11 November, 25 December, Easter
// Monday, Ascension Thursday and Whit Monday.
bool isFrenchPublicHoliday(int year, int month, int day);
bool isFrenchPublicHoliday(std::string_view iso);
// Monday 1 to Sunday 7.
int isoWeekday(int year, int month, int day);
std::optional<int> isoWeekday(std::string_view iso);
// The week of the day's Thursday, counted from the 1 January of that Thursday's year.
int isoWeekNumber(int year, int month, int day);
std::optional<int> isoWeekNumber(std::string_view iso);

// Whether ";" + list + ";" holds ";" + value + ";": an exact text match, nothing trimmed.
bool listContains(std::string_view list, std::string_view value);

// The numbers 0 to 63 that a ";" list holds as exact texts ("1;03; 4" holds 1 only), so a
// walk over many days tests a list without building texts; the same answers as listContains.
using NumberList = std::bitset<64>;
NumberList numberList(std::string_view list);

// The calendar days from `from` to `to` inclusive, each bound first raised to `notBefore` and
// lowered to `notAfter` when those are given; empty when a bound is not a date or the period
// is empty.
std::vector<CalendarDay> calendarDays(std::string_view from, std::string_view to,
                                      std::optional<std::string_view> notBefore = std::nullopt,
                                      std::optional<std::string_view> notAfter = std::nullopt);

}  // namespace vorlane::dates
