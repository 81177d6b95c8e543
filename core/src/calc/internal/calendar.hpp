// Calendar dates as year, month and day for the due-date and contract-period arithmetic,
// which moves days of the month in ways (clamping, rolling over) the generic date helpers
// do not offer.
#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

namespace vorlane::calc::internal {

struct CivilDate {
  int year = 1;
  int month = 1;  // 1..12
  int day = 1;    // 1..daysInMonth
};

inline bool isLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

inline int daysInMonth(int y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && isLeapYear(y) ? 29 : kDays[m - 1];
}

// Days since 1970-01-01 of a date (proleptic Gregorian calendar), and back.
inline long long daysFromCivil(int y, int m, int d) {
  y -= m <= 2;
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const long long yoe = y - era * 400;
  const long long doy = (153LL * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

inline CivilDate civilFromDays(long long z) {
  z += 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const long long doe = z - era * 146097;
  const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long long mp = (5 * doy + 2) / 153;
  const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  return {static_cast<int>(yoe + era * 400 + (m <= 2)), m, d};
}

// The date at the start of a text: "YYYY-MM-DD" alone or followed by "T" or a blank and a
// time; nothing for anything else, or for a day the calendar does not have.
inline std::optional<CivilDate> parseIsoDate(std::string_view text) {
  if (text.size() < 10 || (text.size() > 10 && text[10] != 'T' && text[10] != ' ')) return std::nullopt;
  auto digits = [&](std::size_t from, std::size_t count) -> int {
    int v = 0;
    for (std::size_t i = from; i < from + count; ++i) {
      if (text[i] < '0' || text[i] > '9') return -1;
      v = v * 10 + (text[i] - '0');
    }
    return v;
  };
  if (text[4] != '-' || text[7] != '-') return std::nullopt;
  const int y = digits(0, 4), m = digits(5, 2), d = digits(8, 2);
  if (y < 0 || m < 1 || m > 12 || d < 1 || d > daysInMonth(y, m)) return std::nullopt;
  return CivilDate{y, m, d};
}

inline CivilDate addDays(const CivilDate& date, long long days) {
  return civilFromDays(daysFromCivil(date.year, date.month, date.day) + days);
}

inline void monthShift(int& y, int& m, long long months) {
  const long long index = static_cast<long long>(y) * 12 + (m - 1) + months;
  y = static_cast<int>(index >= 0 ? index / 12 : (index - 11) / 12);
  m = static_cast<int>(index - static_cast<long long>(y) * 12) + 1;
}

// Months later keeping the day, clamped to the last day of a shorter month.
inline CivilDate addMonthsClamped(CivilDate date, long long months) {
  monthShift(date.year, date.month, months);
  date.day = std::min(date.day, daysInMonth(date.year, date.month));
  return date;
}

// Months later keeping the day, rolling the days a shorter month lacks into the next one
// (31 January plus one month is 3 March, or 2 March in a leap year).
inline CivilDate addMonthsRolling(CivilDate date, long long months) {
  monthShift(date.year, date.month, months);
  return addDays(CivilDate{date.year, date.month, 1}, date.day - 1);
}

inline CivilDate endOfMonth(CivilDate date) {
  date.day = daysInMonth(date.year, date.month);
  return date;
}

inline std::string twoDigits(int v) {
  std::string s(2, '0');
  s[0] = static_cast<char>('0' + (v / 10) % 10);
  s[1] = static_cast<char>('0' + v % 10);
  return s;
}

inline std::string formatIso(const CivilDate& date) {
  std::string year = std::to_string(date.year < 0 ? -date.year : date.year);
  while (year.size() < 4) year.insert(year.begin(), '0');
  return (date.year < 0 ? "-" : "") + year + "-" + twoDigits(date.month) + "-" + twoDigits(date.day);
}

}  // namespace vorlane::calc::internal
