// Date and clock-time helpers that work on texts alone (no clock, no time zone): what the
// date and time fields of the screens read from what the user types, and the short forms
// they show. The helpers that need a calendar instant in local time stay in the page.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vorlane::dates {

// HH:MM of the minutes rounded and floored at 0; hours may exceed 23 (1500 gives "25:00").
std::string formatMinutesClock(double minutes);

// HH:MM for a HH:MM or HH:MM:SS text; any other text unchanged; the empty text for none.
std::string trimTimeToMinutes(std::string_view text);

// A typed clock time, lower-cased and without white space: one or two digits, a separator
// ("h", ":" or "."), then zero to two digits of minutes; or one to four digits alone (one or
// two: hours; three or four: the last two are minutes). Gives HH:MM; the empty text for an
// empty entry; nothing when unreadable (hours above 23, minutes above 59, any other form).
std::optional<std::string> parseTimeInput(std::string_view text);

// The digits of the text: 6 (ddmmyy, year 2000 + yy) or 8 (ddmmyyyy) give yyyy-mm-dd when
// that day exists; no digit at all gives the empty text; any other count, or a day that does
// not exist, gives nothing.
std::optional<std::string> parseCompactDate(std::string_view text);

// <date>T<time>:00, the time defaulting to "00:00"; the empty text when the date is empty.
std::string combineDateTimeInput(std::string_view date, std::string_view time);

// A H:MM or H:MM:SS duration in short form: "0min", "45min", "2h", "1h05"; any other text is
// returned unchanged; the empty text for none.
std::string formatDurationShort(std::string_view text);

// <year>-01-01.
std::string startOfYearIso(int year);

}  // namespace vorlane::dates
