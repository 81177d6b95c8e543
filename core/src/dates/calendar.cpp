// The working calendar over civil day numbers.
#include "vorlane/dates/calendar.hpp"

#include <algorithm>
#include <cstdio>

namespace vorlane::dates {
namespace {

// Takes an int year, as the public types here do; the counting itself is done by civilDayNumber in
// dates.cpp, so both files number days the same way.
long long dayNumber(int year, int month, int day) { return civilDayNumber(year, month, day); }

void civilOf(long long z, int& year, int& month, int& day) {
  long long y = 0;
  civilDateOf(z, y, month, day);
  year = static_cast<int>(y);
}

int monthLength(int y, int m) { return civilMonthLength(y, m); }

// Gives 1 for Monday to 7 for Sunday. The remainder is taken twice because % keeps the sign of a
// negative number: day -4 (1969-12-28) gives -1, then 6, so 7, a Sunday.
int weekdayOfNumber(long long n) {
  // 1970-01-01 was a Thursday (4).
  const long long w = ((n + 3) % 7 + 7) % 7;  // 0 Monday
  return static_cast<int>(w) + 1;
}

// An ISO week belongs to the year that holds its Thursday, so the day is first moved to that
// Thursday and the weeks are counted in the Thursday's own year. Friday 2021-01-01 moves to
// 2020-12-31, 365 days after 2020-01-01, and 365 / 7 + 1 gives week 53.
int weekOfNumber(long long n) {
  const long long thursday = n - weekdayOfNumber(n) + 4;
  int y, m, d;
  civilOf(thursday, y, m, d);
  return static_cast<int>((thursday - dayNumber(y, 1, 1)) / 7 + 1);
}

// Reads the first ten characters only, so a date-time text is accepted for its date. On false the
// outputs may be unset or half filled; callers must read them only after true.
bool parse(std::string_view s, int& y, int& m, int& d) {
  if (s.size() < 10 || s[4] != '-' || s[7] != '-') return false;
  auto digits = [&](std::size_t at, std::size_t count, int& out) {
    out = 0;
    for (std::size_t i = at; i < at + count; ++i) {
      if (s[i] < '0' || s[i] > '9') return false;
      out = out * 10 + (s[i] - '0');
    }
    return true;
  };
  if (!digits(0, 4, y) || !digits(5, 2, m) || !digits(8, 2, d)) return false;
  // The month range has to be tested before monthLength, which indexes a twelve-entry table with
  // month - 1.
  return m >= 1 && m <= 12 && d >= 1 && d <= monthLength(y, m);
}

// Fixed holidays match on month and day, the moving ones on their distance from Easter Sunday:
// Easter Monday (1), Ascension (39) and Whit Monday (50). With Easter on 2024-03-31 these are
// April 1, May 9 and May 20. easterNumber must belong to the same year as the day.
bool holidayOf(int month, int day, long long number, long long easterNumber) {
  static const MonthDay fixed[] = {{1, 1}, {5, 1}, {5, 8}, {7, 14}, {8, 15}, {11, 1}, {11, 11}, {12, 25}};
  for (const auto& f : fixed)
    if (f.month == month && f.day == day) return true;
  const long long after = number - easterNumber;
  return after == 1 || after == 39 || after == 50;
}

long long easterNumberOf(int year) {
  const MonthDay e = easterSunday(year);
  return dayNumber(year, e.month, e.day);
}

// publicHoliday is right only when easterNumber is that of the day's own year; a caller that does
// not know the year yet must set the field again afterwards.
CalendarDay dayOf(long long number, long long easterNumber) {
  CalendarDay c;
  civilOf(number, c.year, c.month, c.day);
  c.number = number;
  c.isoWeekday = weekdayOfNumber(number);
  c.isoWeek = weekOfNumber(number);
  c.publicHoliday = holidayOf(c.month, c.day, number, easterNumber);
  c.daysInMonth = monthLength(c.year, c.month);
  return c;
}

}  // namespace

std::string CalendarDay::iso() const {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
  return text;
}

std::optional<CalendarDay> calendarDay(std::string_view iso) {
  int y, m, d;
  if (!parse(iso, y, m, d)) return std::nullopt;
  return dayOf(dayNumber(y, m, d), easterNumberOf(y));
}

std::optional<long long> calendarDayNumber(std::string_view iso) {
  int y, m, d;
  if (!parse(iso, y, m, d)) return std::nullopt;
  return dayNumber(y, m, d);
}

// The Gregorian computus in integer arithmetic. n packs the month and the day: n / 31 is the
// month, n % 31 + 1 the day. For 2024, h is 4, l is 5 and m is 0, so n is 123, which gives month 3
// and day 31.
MonthDay easterSunday(int y) {
  const int a = y % 19, b = y / 100, c = y % 100, d = b / 4, e = b % 4, f = (b + 8) / 25, g = (b - f + 1) / 3;
  const int h = (19 * a + b - d - g + 15) % 30, i = c / 4, k = c % 4;
  const int l = (32 + 2 * e + 2 * i - h - k) % 7;
  const int m = (a + 11 * h + 22 * l) / 451;
  const int n = h + l - 7 * m + 114;
  return {n / 31, n % 31 + 1};
}

// The numbers are taken as they come, without the checks that parse makes for the text overload.
bool isFrenchPublicHoliday(int year, int month, int day) {
  return holidayOf(month, day, dayNumber(year, month, day), easterNumberOf(year));
}

bool isFrenchPublicHoliday(std::string_view iso) {
  int y, m, d;
  return parse(iso, y, m, d) && isFrenchPublicHoliday(y, m, d);
}

int isoWeekday(int year, int month, int day) { return weekdayOfNumber(dayNumber(year, month, day)); }

std::optional<int> isoWeekday(std::string_view iso) {
  int y, m, d;
  if (!parse(iso, y, m, d)) return std::nullopt;
  return isoWeekday(y, m, d);
}

int isoWeekNumber(int year, int month, int day) { return weekOfNumber(dayNumber(year, month, day)); }

std::optional<int> isoWeekNumber(std::string_view iso) {
  int y, m, d;
  if (!parse(iso, y, m, d)) return std::nullopt;
  return isoWeekNumber(y, m, d);
}

// Both texts are wrapped in semicolons so that only whole entries match: "1" is not found in
// "10;11". An empty value matches an empty list or an empty entry.
bool listContains(std::string_view list, std::string_view value) {
  std::string haystack;
  haystack.reserve(list.size() + 2);
  haystack.append(";").append(list).append(";");
  std::string needle;
  needle.reserve(value.size() + 2);
  needle.append(";").append(value).append(";");
  return haystack.find(needle) != std::string::npos;
}

// Collects the entries as set positions from 0 to 63, so order and duplicates are lost. An entry
// that does not qualify is skipped and the rest of the list is still read.
NumberList numberList(std::string_view list) {
  NumberList out;
  std::size_t at = 0;
  // The last entry ends at list.size(), which puts at one past it and stops the loop; an empty
  // list makes one pass with an empty token.
  while (at <= list.size()) {
    const std::size_t end = std::min(list.find(';', at), list.size());
    const std::string_view token = list.substr(at, end - at);
    // Only the canonical text of a number matches: no sign, blank or leading zero.
    const bool canonical = !token.empty() && token.size() <= 2 && (token.size() == 1 || token[0] != '0') &&
                           std::all_of(token.begin(), token.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (canonical) {
      // One or two digits: read by hand (std::stoi builds a string and goes through strtol,
      // which costs more than the rest of a plan's reading in WebAssembly).
      const int n = token.size() == 1 ? token[0] - '0' : (token[0] - '0') * 10 + (token[1] - '0');
      // Two digits can reach 99, so 64 and above are dropped here.
      if (n < 64) out.set(static_cast<std::size_t>(n));
    }
    at = end + 1;
  }
  return out;
}

// Both ends are included, and the optional bounds can only narrow the range. A bound that is given
// but unreadable empties the result instead of being ignored.
std::vector<CalendarDay> calendarDays(std::string_view from, std::string_view to, std::optional<std::string_view> notBefore,
                                      std::optional<std::string_view> notAfter) {
  int y, m, d;
  if (!parse(from, y, m, d)) return {};
  long long first = dayNumber(y, m, d);
  if (!parse(to, y, m, d)) return {};
  long long last = dayNumber(y, m, d);
  if (notBefore) {
    if (!parse(*notBefore, y, m, d)) return {};
    first = std::max(first, dayNumber(y, m, d));
  }
  if (notAfter) {
    if (!parse(*notAfter, y, m, d)) return {};
    last = std::min(last, dayNumber(y, m, d));
  }
  std::vector<CalendarDay> out;
  // Must come before reserve: a negative length cast to size_t would ask for a huge block.
  if (last < first) return out;
  out.reserve(static_cast<std::size_t>(last - first + 1));
  int easterYear = 0;
  long long easter = 0;
  for (long long n = first; n <= last; ++n) {
    // The year is known only once the day is built, so 0 stands in for Easter here and
    // publicHoliday is set again below, against the right Easter.
    CalendarDay c = dayOf(n, 0);
    // The days come in order, so Easter is worked out again only when the year changes.
    if (c.year != easterYear) {
      easterYear = c.year;
      easter = easterNumberOf(c.year);
    }
    c.publicHoliday = holidayOf(c.month, c.day, n, easter);
    out.push_back(c);
  }
  return out;
}

}  // namespace vorlane::dates
