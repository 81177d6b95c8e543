// What the date readers and the calendar arithmetic of this folder share: an ASCII digit
// whatever the locale, leap years and the length of a month.
#pragma once

namespace vorlane::dates::internal {

inline bool isDigit(char c) { return c >= '0' && c <= '9'; }

inline bool isLeap(long long year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The days of a month (1-12) of a year.
inline int daysInMonth(long long year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && isLeap(year) ? 29 : kDays[month - 1];
}

}  // namespace vorlane::dates::internal
