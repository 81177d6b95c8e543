// The stand-in's clock, which the dates it writes itself read (an invoice's date, a validation
// stamp, a record's creation, a number's year): the machine's, or, on a demo day, that day at
// the machine's time of day, so that what the demo's users do lands on the demo's "today".
#pragma once

#include <ctime>
#include <optional>
#include <string>

namespace vorlane::devserver {

// "YYYY-MM-DD", already checked; nothing gives the machine's day back.
void setClockDay(const std::optional<std::string>& day);
std::tm clockLocalTime();
// The clock's local time written with a strftime format.
std::string clockStamp(const char* format);

}  // namespace vorlane::devserver
