// Calendar arithmetic on zone-less date texts. Days are counted with the proleptic Gregorian
// day number (days from 1970-01-01), written out by hand rather than through <chrono> so the
// same integer code runs in both runtimes and no time-zone database is ever consulted.
#include "vorlane/dates/dates.hpp"
#include "vorlane/dates/calendar.hpp"

#include <cmath>
#include <cstdio>

#include "calendar_basics.hpp"

namespace vorlane::dates {
namespace {

constexpr long long kMsPerDay = 86'400'000;
// The date texts have exactly four year digits; a result outside these years yields no text.
constexpr long long kMinYear = 0;
constexpr long long kMaxYear = 9999;

// The year is wide because sums can land far outside the four-digit years before formatDate
// refuses them.
struct CivilDate {
  long long year;
  int month;
  int day;
};

// Carries no zone. The zero defaults are what make a plain date mean midnight.
struct LocalDateTime {
  CivilDate date;
  int hour = 0;
  int minute = 0;
  int second = 0;
};

using internal::daysInMonth;
using internal::isLeap;

// C++ division rounds toward zero; this rounds down, which days and seconds before 1970 need.
// floorDiv(-1, 7) is -1 where -1 / 7 is 0, and floorMod(-1, 7) is then 6.
long long floorDiv(long long a, long long b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
long long floorMod(long long a, long long b) { return a - floorDiv(a, b) * b; }

// Days from 1970-01-01 (H. Hinnant's days_from_civil).
long long daysFromCivil(CivilDate c) {
  // January and February count as the end of the previous year, which puts the leap day last and
  // keeps it from shifting the other months.
  const long long y = c.year - (c.month <= 2);
  const long long era = floorDiv(y, 400);
  const long long yoe = y - era * 400;
  const long long mp = (c.month + 9) % 12;
  // Days since March 1. (153 * mp + 2) / 5 is the number of days before month mp counted from
  // March: for April, mp 1, it is 155 / 5 = 31.
  const long long doy = (153 * mp + 2) / 5 + c.day - 1;
  const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 146097 is the days in 400 years, 719468 the days from 0000-03-01 to 1970-01-01. For
  // 1970-01-01, era is 4 and doe 135080, so 584388 + 135080 - 719468 is 0.
  return era * 146097 + doe - 719468;
}

// The inverse of daysFromCivil, through the same March-based years; the two must change together.
// The year is not limited here, that is left to formatDate.
CivilDate civilFromDays(long long z) {
  z += 719468;
  const long long era = floorDiv(z, 146097);
  const long long doe = z - era * 146097;
  // Takes the leap days out before dividing by 365; the last term keeps the final day of the 400
  // years from spilling into a year 400. Day 0 has doe 135080: (135080 - 92 + 3) / 365 is 369,
  // which becomes 1970 once the era and the January shift are added.
  const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long long mp = (5 * doy + 2) / 153;
  const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  return {yoe + era * 400 + (month <= 2), month, day};
}

using internal::isDigit;

// Leaves out untouched unless all the digits are there, and checks the length before reading any
// character.
bool digitsAt(std::string_view s, std::size_t at, std::size_t count, int& out) {
  if (s.size() < at + count) return false;
  int value = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (!isDigit(s[i])) return false;
    value = value * 10 + (s[i] - '0');
  }
  out = value;
  return true;
}

// A calendar date in the first ten characters.
std::optional<CivilDate> parseDate(std::string_view s) {
  int y = 0, m = 0, d = 0;
  if (!digitsAt(s, 0, 4, y) || s.size() < 10 || s[4] != '-' || !digitsAt(s, 5, 2, m) || s[7] != '-' ||
      !digitsAt(s, 8, 2, d))
    return std::nullopt;
  // The month is checked first, as daysInMonth uses it as a table index.
  if (m < 1 || m > 12 || d < 1 || d > daysInMonth(y, m)) return std::nullopt;
  return CivilDate{y, m, d};
}

// The time of a date-time: "T" or a blank after the date, "HH:mm", optionally ":ss";
// whatever follows (fractions, a zone written by someone else) is not read.
bool parseTimeAfterDate(std::string_view s, LocalDateTime& out) {
  int h = 0, mi = 0, sec = 0;
  if (s.size() < 16 || (s[10] != 'T' && s[10] != ' ') || !digitsAt(s, 11, 2, h) || s[13] != ':' ||
      !digitsAt(s, 14, 2, mi))
    return false;
  // Seconds are optional: if a colon and two digits do not follow, they stay 0 and the text is
  // still accepted, so "2024-05-01T08:30:5" reads as 08:30:00.
  if (s.size() >= 19 && s[16] == ':' && isDigit(s[17]) && isDigit(s[18])) digitsAt(s, 17, 2, sec);
  // Ranges are checked before anything is stored, so a refused time leaves out as it was. Hour 24
  // is refused.
  if (h > 23 || mi > 59 || sec > 59) return false;
  out.hour = h;
  out.minute = mi;
  out.second = sec;
  return true;
}

// A date-time that must have its time.
std::optional<LocalDateTime> parseDateTime(std::string_view s) {
  auto date = parseDate(s);
  if (!date) return std::nullopt;
  LocalDateTime out{*date};
  if (!parseTimeAfterDate(s, out)) return std::nullopt;
  return out;
}

// A date with or without a time: a plain date is at midnight, anything else after the date
// must be a time.
std::optional<LocalDateTime> parseDateOptionalTime(std::string_view s) {
  auto date = parseDate(s);
  if (!date) return std::nullopt;
  LocalDateTime out{*date};
  // Only a text of exactly ten characters is a plain date; a longer one must carry a valid time or
  // the whole text is refused.
  if (s.size() == 10) return out;
  if (!parseTimeAfterDate(s, out)) return std::nullopt;
  return out;
}

// Two digits is a minimum, not a limit: 5 gives "05" and 125 gives "125".
std::string pad2(long long v) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "%02lld", v);
  return buf;
}

std::optional<std::string> formatDate(CivilDate c) {
  if (c.year < kMinYear || c.year > kMaxYear) return std::nullopt;
  char buf[48];  // room for any field value, so that GCC sees no truncation
  std::snprintf(buf, sizeof buf, "%04lld-%02d-%02d", c.year, c.month, c.day);
  return std::string(buf);
}

// Expects seconds from 0 to 86399. 29700 gives 8 hours, 495 % 60 = 15 minutes and 0 seconds:
// "08:15:00".
std::optional<std::string> formatDateTime(CivilDate c, long long secondsOfDay) {
  auto date = formatDate(c);
  if (!date) return std::nullopt;
  return *date + "T" + pad2(secondsOfDay / 3600) + ":" + pad2(secondsOfDay / 60 % 60) + ":" +
         pad2(secondsOfDay % 60);
}

std::optional<std::string> dateFromDayNumber(long long days) { return formatDate(civilFromDays(days)); }

long long secondsOf(const LocalDateTime& t) {
  return daysFromCivil(t.date) * 86400 + t.hour * 3600 + t.minute * 60 + t.second;
}

// A part of a time text read as a count: blanks around digits; anything else is not a number.
std::optional<long long> timePart(std::string_view part) {
  while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
  while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
  // At most nine digits, which keeps the value and the later multiplication by 60 well within long
  // long.
  if (part.empty() || part.size() > 9) return std::nullopt;
  long long value = 0;
  for (char c : part) {
    if (!isDigit(c)) return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

// Gives at least one part, an empty one for an empty text. The parts are views into s, so the text
// must outlive them.
std::vector<std::string_view> splitColons(std::string_view s) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    std::size_t colon = s.find(':', start);
    if (colon == std::string_view::npos) {
      parts.push_back(s.substr(start));
      return parts;
    }
    parts.push_back(s.substr(start, colon - start));
    start = colon + 1;
  }
}

// The local calendar position of the clock's instant, in milliseconds since 1970-01-01 local.
long long localMs(const Clock& clock) {
  double utc = clock.nowUtcMs();
  // Casting a NaN or an infinity to an integer is undefined, so a clock without a finite time
  // counts as 1970-01-01 UTC.
  if (!std::isfinite(utc)) utc = 0;
  const double local = utc + static_cast<double>(clock.utcOffsetMinutesAt(utc)) * 60000.0;
  // Rounded down rather than toward zero, so that instants before 1970 fall in the right
  // millisecond.
  return static_cast<long long>(std::floor(local));
}

}  // namespace

long long civilDayNumber(long long year, int month, int day) { return daysFromCivil({year, month, day}); }

void civilDateOf(long long dayNumber, long long& year, int& month, int& day) {
  const CivilDate c = civilFromDays(dayNumber);
  year = c.year;
  month = c.month;
  day = c.day;
}

int civilMonthLength(long long year, int month) { return daysInMonth(year, month); }

std::string todayIso(const Clock& clock) {
  // The fallback is used when the local year is outside 0 to 9999.
  return dateFromDayNumber(floorDiv(localMs(clock), kMsPerDay)).value_or("1970-01-01");
}

std::string nowLocalIso(const Clock& clock) {
  // The clock is read once, so the date and the time come from the same instant even around
  // midnight.
  const long long ms = localMs(clock);
  return formatDateTime(civilFromDays(floorDiv(ms, kMsPerDay)), floorMod(ms, kMsPerDay) / 1000)
      .value_or("1970-01-01T00:00:00");
}

std::string todayLocalMidnightIso(const Clock& clock) { return todayIso(clock) + "T00:00:00"; }

// Only the date can make this fail. A missing or unreadable time part becomes "00" and parts after
// the third are ignored: "8:5" gives "T08:05:00", an empty time "T00:00:00".
std::optional<std::string> combineDateAndTime(std::string_view date, std::string_view time) {
  if (!parseDate(date)) return std::nullopt;
  std::vector<std::string_view> parts = splitColons(time);
  std::string out(date.substr(0, 10));
  out += 'T';
  for (std::size_t i = 0; i < 3; ++i) {
    if (i > 0) out += ':';
    auto value = i < parts.size() ? timePart(parts[i]) : std::nullopt;
    out += value ? pad2(*value) : "00";
  }
  return out;
}

std::optional<std::string> addMinutesToLocalIso(std::string_view dateTime, long long minutes) {
  auto t = parseDateOptionalTime(dateTime);
  // Beyond this the result leaves the four-digit years anyway; the bound keeps the sums exact.
  if (!t || minutes > 10'000'000'000LL || minutes < -10'000'000'000LL) return std::nullopt;
  // The whole date-time becomes one count of seconds, so a carry or a borrow crosses days by
  // itself: 2024-01-01 plus -1 minute gives 2023-12-31T23:59:00.
  const long long total = secondsOf(*t) + minutes * 60;
  return formatDateTime(civilFromDays(floorDiv(total, 86400)), floorMod(total, 86400));
}

// Any time after the date is dropped. The bound, about 27,000 years, is wider than the four-digit
// years, so it refuses nothing that could have been written.
std::optional<std::string> addDaysIso(std::string_view date, long long days) {
  auto d = parseDate(date);
  if (!d || days > 10'000'000LL || days < -10'000'000LL) return std::nullopt;
  return dateFromDayNumber(daysFromCivil(*d) + days);
}

std::optional<std::string> addMonthsToDateIso(std::string_view date, long long months) {
  auto d = parseDate(date);
  if (!d || months > 1'000'000LL || months < -1'000'000LL) return std::nullopt;
  // Months are counted from year 0, so that years carry by division. 2024-01-31 plus 1 gives
  // 24289, that is year 2024, remainder 1, February.
  const long long index = d->year * 12 + (d->month - 1) + months;
  CivilDate target{floorDiv(index, 12), static_cast<int>(floorMod(index, 12)) + 1, 1};
  if (target.year < kMinYear || target.year > kMaxYear) return std::nullopt;
  const int last = daysInMonth(target.year, target.month);
  // A day the target month lacks becomes its last day: January 31 gives February 29 in 2024.
  // Adding and then subtracting months may therefore not return to the start.
  target.day = d->day < last ? d->day : last;
  return formatDate(target);
}

// Counts from 0 for Sunday to 6 for Saturday, unlike isoWeekday, where Sunday is 7.
std::optional<int> weekdayOfIso(std::string_view date) {
  auto d = parseDate(date);
  if (!d) return std::nullopt;
  // 1970-01-01 was a Thursday.
  return static_cast<int>(floorMod(daysFromCivil(*d) + 4, 7));
}

// Counts from a to b, negative when b is earlier. The 30 added seconds do the rounding: 90 seconds
// give 2 minutes, -90 give -1.
std::optional<long long> minutesBetween(std::string_view a, std::string_view b) {
  auto ta = parseDateOptionalTime(a);
  auto tb = parseDateOptionalTime(b);
  if (!ta || !tb) return std::nullopt;
  // Rounded half up, as Math.round does.
  return floorDiv(secondsOf(*tb) - secondsOf(*ta) + 30, 60);
}

// Seconds are ignored and an unreadable part counts as 0: "08:30:15" gives 510. A text without a
// colon gives 0, so 0 does not prove that a time was read.
long long timeToMinutes(std::string_view time) {
  // The hours before the first colon, the minutes up to the next one: read in place, as a
  // contract's duration sums every device's (no list of parts made per device).
  const std::size_t first = time.find(':');
  if (first == std::string_view::npos) return 0;
  const std::string_view rest = time.substr(first + 1);
  const std::string_view minutes = rest.substr(0, rest.find(':'));
  return timePart(time.substr(0, first)).value_or(0) * 60 + timePart(minutes).value_or(0);
}

// Hours do not wrap at a day: 1500 minutes give "25:00:00". Fractions of a minute are cut off, and
// a missing, non-finite, zero or negative count gives "00:00:00".
std::string minutesToTime(std::optional<double> minutes) {
  if (!minutes || !std::isfinite(*minutes) || *minutes <= 0) return "00:00:00";
  const double hours = std::floor(*minutes / 60);
  const double rest = std::floor(std::fmod(*minutes, 60));
  // %.0f writes any whole double exactly, however many hours it holds.
  std::string out(400, '\0');
  // The largest finite double has 309 digits, so 400 characters are enough for any hours.
  int n = std::snprintf(out.data(), out.size(), "%02.0f:%02.0f:00", hours, rest);
  out.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  return out;
}

// Refuses a plain date: the text must carry a valid time too, although only the date is returned.
std::optional<std::string> isoDatePart(std::string_view dateTime) {
  if (!parseDateTime(dateTime)) return std::nullopt;
  return std::string(dateTime.substr(0, 10));
}

std::optional<std::string> isoTimePart(std::string_view dateTime) {
  if (!parseDateTime(dateTime)) return std::nullopt;
  return std::string(dateTime.substr(11, 5));
}

std::optional<std::string> combineDateAndMinutes(std::string_view date, std::optional<double> minutes) {
  return combineDateAndTime(date, minutesToTime(minutes));
}

std::optional<std::string> combineDateOfIsoAndMinutes(std::string_view dateTime, std::optional<double> minutes) {
  auto date = isoDatePart(dateTime);
  if (!date) return std::nullopt;
  return combineDateAndMinutes(*date, minutes);
}

// An unreadable text gives 0, the same as midnight; durationMinutes therefore tests both texts
// before calling this.
long long minutesOfDay(std::string_view dateTime) {
  auto time = isoTimePart(dateTime);
  return time ? timeToMinutes(*time) : 0;
}

// Compares the times of day only, not the dates: from 22:00 to 06:00 the next day gives 360 - 1320
// = -960.
std::optional<long long> durationMinutes(std::string_view start, std::string_view end) {
  if (!isoTimePart(start) || !isoTimePart(end)) return std::nullopt;
  return minutesOfDay(end) - minutesOfDay(start);
}

// The upper end is excluded, so a full day is not valid. NaN fails both comparisons and is
// refused.
bool isValidDayMinutes(std::optional<double> m) { return m && *m >= 0 && *m < MINUTES_PER_DAY; }

std::optional<double> addMinutesWithinDay(double m, double delta) {
  const double sum = m + delta;
  if (!isValidDayMinutes(sum)) return std::nullopt;
  return sum;
}

// Duration comes first, as a number or a time text, then the span between the start and end times.
// Each candidate must fit within a day to be taken; if neither does, the result is 0.
double appointmentDurationMinutes(const Record& appointment) {
  const Value& duration = member(appointment, "Duration");
  std::optional<double> minutes = numberOf(duration);
  // A text that is not blank is read as hours and minutes and replaces whatever numberOf made of
  // it: "01:30" gives 90.
  if (auto text = textOf(duration); text && text->find_first_not_of(' ') != std::string_view::npos)
    minutes = static_cast<double>(timeToMinutes(*text));
  if (isValidDayMinutes(minutes)) return *minutes;
  auto start = textOf(member(appointment, "StartDatetime"));
  auto end = textOf(member(appointment, "EndDatetime"));
  if (start && end) {
    auto span = durationMinutes(*start, *end);
    if (span && isValidDayMinutes(static_cast<double>(*span))) return static_cast<double>(*span);
  }
  return 0;
}

// True when b is the later date, not a. Dates of this fixed form sort as text in calendar order;
// same-day times make no difference.
bool isAfterDate(std::string_view a, std::string_view b) {
  auto da = isoDatePart(a);
  auto db = isoDatePart(b);
  return da && db && *db > *da;
}

std::vector<std::string> daysInRange(std::string_view start, std::string_view end) {
  auto first = isoDatePart(start);
  if (!first) return {};
  auto span = durationMinutes(start, end);
  // Several days are listed only if the end falls on a later date at a time of day not before the
  // start's. 08:00 on May 1 to 10:00 on May 3 gives three days; 22:00 to 06:00 the next day has a
  // negative span and gives the first day alone.
  if (!isAfterDate(start, end) || !span || !isValidDayMinutes(static_cast<double>(*span))) return {*first};
  // Can be dereferenced because isAfterDate has already required a readable end.
  const std::string last = *isoDatePart(end);
  std::vector<std::string> days{*first};
  while (days.size() < kMaxDaysInRange && days.back() < last) {
    auto next = addDaysIso(days.back(), 1);
    if (!next) break;
    days.push_back(std::move(*next));
  }
  return days;
}

}  // namespace vorlane::dates
