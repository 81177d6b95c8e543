/*
 * Turns typed times, dates and durations into fixed text forms, and minute counts into clock text.
 * The two parsers answer in three ways: an empty string when there is nothing to read, no value
 * when the text is refused, and the normalised text otherwise. They first reduce the input to the
 * characters that matter, then check its length, and test the ranges last, on the converted
 * numbers. The functions that only shorten a text hand it back unchanged when they do not
 * recognise its form. No state is kept between calls.
 */
#include "vorlane/dates/text_dates.hpp"

#include <cmath>
#include <cstdio>

#include "calendar_basics.hpp"

namespace vorlane::dates {
namespace {

using internal::isDigit;

// True for an empty text, so callers that need a digit must test for emptiness themselves.
bool allDigits(std::string_view s) {
  for (char c : s)
    if (!isDigit(c)) return false;
  return true;
}

// Does no checking: callers pass digits only.
int toInt(std::string_view digits) {
  int n = 0;
  for (char c : digits) n = n * 10 + (c - '0');
  return n;
}

std::string twoDigits(long long n) {
  char buffer[24];
  std::snprintf(buffer, sizeof buffer, "%02lld", n);
  return buffer;
}

using internal::daysInMonth;

// Only upper limits are tested, as values made from bare digits cannot be negative.
std::optional<std::string> clock(int hours, int minutes) {
  if (hours > 23 || minutes > 59) return std::nullopt;
  return twoDigits(hours) + ":" + twoDigits(minutes);
}

}  // namespace

// Rounds to the whole minute and does not wrap at a day: 89.6 gives "01:30", 1500 gives "25:00".
// Negative and non-finite counts give "00:00".
std::string formatMinutesClock(double minutes) {
  double m = std::isfinite(minutes) ? std::round(minutes) : 0;
  if (m < 0) m = 0;
  const auto total = static_cast<long long>(m);
  return twoDigits(total / 60) + ":" + twoDigits(total % 60);
}

std::string trimTimeToMinutes(std::string_view text) {
  auto isClock = [](std::string_view t, std::size_t at) { return isDigit(t[at]) && isDigit(t[at + 1]); };
  // The length test must stay first, since the others index up to the fifth character.
  const bool hhmm = text.size() >= 5 && isClock(text, 0) && text[2] == ':' && isClock(text, 3);
  if (hhmm && text.size() == 5) return std::string(text);
  if (hhmm && text.size() == 8 && text[5] == ':' && isClock(text, 6)) return std::string(text.substr(0, 5));
  return std::string(text);
}

std::optional<std::string> parseTimeInput(std::string_view text) {
  std::string s;
  for (char c : text) {
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') continue;
    s.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
  }
  if (s.empty()) return std::string();
  // Splits at the first separator; a second one lands in the minutes and is refused there as a
  // non-digit. "8h" gives "08:00" and "8h5" gives "08:05".
  const std::size_t sep = s.find_first_of("h:.");
  if (sep != std::string::npos) {
    const std::string_view hours = std::string_view(s).substr(0, sep);
    const std::string_view minutes = std::string_view(s).substr(sep + 1);
    if (hours.empty() || hours.size() > 2 || !allDigits(hours)) return std::nullopt;
    if (minutes.size() > 2 || !allDigits(minutes)) return std::nullopt;
    return clock(toInt(hours), minutes.empty() ? 0 : toInt(minutes));
  }
  if (s.size() > 4 || !allDigits(s)) return std::nullopt;
  if (s.size() <= 2) return clock(toInt(s), 0);
  // With three or four digits the last two are the minutes: "830" is 8 and 30.
  return clock(toInt(std::string_view(s).substr(0, s.size() - 2)), toInt(std::string_view(s).substr(s.size() - 2)));
}

// Day first, and only the digits count: "01/05/2024" and "010524" both give 2024-05-01. Leading
// zeros are needed: "1/5/2024" leaves 152024, read as day 15 of month 20 and refused.
std::optional<std::string> parseCompactDate(std::string_view text) {
  std::string digits;
  for (char c : text)
    if (isDigit(c)) digits.push_back(c);
  if (digits.empty()) return std::string();
  if (digits.size() != 6 && digits.size() != 8) return std::nullopt;
  const int day = toInt(std::string_view(digits).substr(0, 2));
  const int month = toInt(std::string_view(digits).substr(2, 2));
  const int year = digits.size() == 6 ? 2000 + toInt(std::string_view(digits).substr(4, 2)) : toInt(std::string_view(digits).substr(4, 4));
  if (month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month)) return std::nullopt;
  char buffer[40];  // room for any int, so that GCC sees no truncation
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", year, month, day);
  return std::string(buffer);
}

std::string combineDateTimeInput(std::string_view date, std::string_view time) {
  if (date.empty()) return {};
  return std::string(date) + "T" + std::string(time.empty() ? std::string_view("00:00") : time) + ":00";
}

std::string formatDurationShort(std::string_view text) {
  if (text.empty()) return {};
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos || colon == 0) return std::string(text);
  const std::string_view hours = text.substr(0, colon);
  std::string_view rest = text.substr(colon + 1);
  // Drops the seconds, so that "01:05:00" goes on as "01:05" and gives "1h05".
  if (rest.size() == 5 && rest[2] == ':' && allDigits(rest.substr(3))) rest = rest.substr(0, 2);
  if (!allDigits(hours) || rest.size() != 2 || !allDigits(rest)) return std::string(text);
  const int h = toInt(hours);
  const int m = toInt(rest);
  if (h == 0) return std::to_string(m) + "min";
  if (m == 0) return std::to_string(h) + "h";
  return std::to_string(h) + "h" + twoDigits(m);
}

std::string startOfYearIso(int year) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%04d-01-01", year);
  return buffer;
}

}  // namespace vorlane::dates
