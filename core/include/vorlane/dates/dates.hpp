// Date helpers over the zone-less texts of the records: local dates "YYYY-MM-DD", local
// date-times "YYYY-MM-DDTHH:mm:ss" and times "HH:mm". Arithmetic is done on the calendar
// (year, month, day, time of day as integers), never on instants, so a change of summer
// time never moves a date. Only the helpers that ask for "now" take a Clock, and they turn
// the instant into the local calendar with the clock's offset at that instant.
//
// "Nothing" (std::nullopt) is the answer for a text that is not a date where a date is
// needed; a date must exist in the calendar (2024-02-30 is not one).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vorlane/model/providers.hpp"
#include "vorlane/model/value.hpp"

namespace vorlane::dates {

inline constexpr int MINUTES_PER_DAY = 1440;

// Today's local calendar date "YYYY-MM-DD". Stored dates are local, so "today" is too: an
// entry made just after local midnight east of UTC gets the new day, not the UTC one.
std::string todayIso(const Clock& clock);
// The current local date-time "YYYY-MM-DDTHH:mm:ss".
std::string nowLocalIso(const Clock& clock);
// Today's local date followed by "T00:00:00".
std::string todayLocalMidnightIso(const Clock& clock);

// The first ten characters of `date`, "T", then hours, minutes and seconds of `time`
// ("HH:mm" or "HH:mm:ss"), each on at least two digits; a missing or non-numeric part gives
// "00". Nothing when `date` does not start with a date.
std::optional<std::string> combineDateAndTime(std::string_view date, std::string_view time);
// The local date-time `minutes` later (a missing time counts as midnight).
std::optional<std::string> addMinutesToLocalIso(std::string_view dateTime, long long minutes);
// The date `days` later (negative allowed), from the first ten characters.
std::optional<std::string> addDaysIso(std::string_view date, long long days);
// The date `months` later, its day clamped to the length of the target month.
std::optional<std::string> addMonthsToDateIso(std::string_view date, long long months);
// 0 for Sunday to 6 for Saturday.
std::optional<int> weekdayOfIso(std::string_view date);
// Minutes from local date-time a to b, rounded to the nearest minute.
std::optional<long long> minutesBetween(std::string_view a, std::string_view b);

// Hours x 60 + minutes of "HH:mm" (seconds ignored); 0 for an empty text or one without
// ":"; a part that is not a number counts 0.
long long timeToMinutes(std::string_view time);
// "HH:mm:00" with hours = minutes / 60 rounded down (not limited to 23); "00:00:00" for
// nothing, zero, a negative or a non-finite number.
std::string minutesToTime(std::optional<double> minutes);

// "YYYY-MM-DD" / "HH:mm" when the text starts with a date-time (a date, "T" or a blank,
// "HH:mm", optionally ":ss"); nothing otherwise, also for a plain date.
std::optional<std::string> isoDatePart(std::string_view dateTime);
std::optional<std::string> isoTimePart(std::string_view dateTime);

std::optional<std::string> combineDateAndMinutes(std::string_view date, std::optional<double> minutes);
// The same with the date of a date-time; nothing when it has none.
std::optional<std::string> combineDateOfIsoAndMinutes(std::string_view dateTime, std::optional<double> minutes);
// Minutes of the time of day of a date-time, 0 when it has none.
long long minutesOfDay(std::string_view dateTime);
// Time of day of end minus that of start (dates ignored, may be negative); nothing when
// either has no time.
std::optional<long long> durationMinutes(std::string_view start, std::string_view end);
// Set and 0 <= m < 1440.
bool isValidDayMinutes(std::optional<double> m);
// m + delta when that is still a minute of the day (0 to 1439), else nothing.
std::optional<double> addMinutesWithinDay(double m, double delta);
// The appointment's `Duration` in minutes when it is set and valid for a day; else the
// duration from `StartDatetime` to `EndDatetime` when valid for a day; else 0.
double appointmentDurationMinutes(const Record& appointment);
// Both have date parts and that of b is after that of a.
bool isAfterDate(std::string_view a, std::string_view b);
// The dates from that of start to that of end inclusive; see the definition for the cases
// that give the start date alone. At most 366 dates.
std::vector<std::string> daysInRange(std::string_view start, std::string_view end);

inline constexpr std::size_t kMaxDaysInRange = 366;

}  // namespace vorlane::dates
