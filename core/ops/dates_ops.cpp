// Operations of the date helpers. The clock is the session's: its instant and its offset.
#include <cmath>

#include "vorlane/api/ops.hpp"
#include "vorlane/dates/dates.hpp"

namespace vorlane::api {
namespace dates_ops {
namespace {

using namespace vorlane::dates;

// Built anew for each call from the session's values, so the answer follows the session and not
// the machine's clock or time zone, and one call works from a single instant.
FixedClock sessionClock(const Session& s) { return FixedClock(s.nowMs, s.utcOffsetMinutes); }

// A date text; null or absent reads as the empty text, which no helper takes for a date.
std::string textArg(const Json& args, std::size_t index) {
  const Json& v = optionalArg(args, index);
  if (v.is_null()) return {};
  // A value of another type is refused, not read as empty: null gives "", but 20240101 sent as a
  // number throws.
  if (!v.is_string()) throw ArgumentError{"argument " + std::to_string(index + 1) + " must be a text"};
  return v.get<std::string>();
}

// A number or nothing (null or absent).
std::optional<double> optionalNumberArg(const Json& args, std::size_t index) {
  // Zero is a number and stays distinct from nothing, so callers can tell midnight, minute 0, from
  // no time given.
  const Json& v = optionalArg(args, index);
  if (v.is_null()) return std::nullopt;
  if (!v.is_number()) throw ArgumentError{"argument " + std::to_string(index + 1) + " must be a number"};
  return v.get<double>();
}

// A whole count of days, months or minutes: fractions are cut toward zero, as the page's
// Date setters do; a non-finite count has no answer.
std::optional<long long> countArg(const Json& args, std::size_t index) {
  double n = numberArg(args, index);
  // The finite test must stay, because NaN compares false with the limit and would slip through.
  // The limit lies just under 2^53 (about 9.007e15), where a double still holds each whole number
  // exactly, and well within long long, so the cast below is defined. Thus 2.9 gives 2, -2.9 gives
  // -2 and 1e16 gives nothing.
  if (!std::isfinite(n) || std::fabs(n) > 9e15) return std::nullopt;
  return static_cast<long long>(std::trunc(n));
}

template <typename T>
Json orNull(const std::optional<T>& v) {
  // Tests whether a value is present, not whether it is non-zero, so a result of 0 comes out as 0
  // and not as null.
  return v ? Json(*v) : Json(nullptr);
}

// Shared by the operations that shift a date by a count: the date is argument 0, the count
// argument 1. The function passed in must return an optional, which orNull turns into the value or
// null.
template <typename F>
Json withCount(const Json& args, F f) {
  auto n = countArg(args, 1);
  // The date is read only once the count is usable. With an unusable count such as 1e16 the answer
  // is null, even where the date has a type that textArg would refuse.
  return n ? orNull(f(textArg(args, 0), *n)) : Json(nullptr);
}

// Only the three "today" and "now" operations use the session, through sessionClock; the others
// depend on their arguments alone. Results that may be missing go through orNull, while those
// wrapped directly in Json, such as timeToMinutes, have a value for any text.
const OpRegistrar registrar{
    {"todayIso", "() => string",
     [](Session& s, const Json&) -> Result<Json> { return Json(todayIso(sessionClock(s))); }},
    {"nowLocalIso", "() => string",
     [](Session& s, const Json&) -> Result<Json> { return Json(nowLocalIso(sessionClock(s))); }},
    {"todayLocalMidnightIso", "() => string",
     [](Session& s, const Json&) -> Result<Json> { return Json(todayLocalMidnightIso(sessionClock(s))); }},
    {"combineDateAndTime", "(date: string | null, time: string | null) => string | null",
     [](Session&, const Json& args) -> Result<Json> {
       // Either part may be null; it then arrives as the empty text, and a combination that cannot
       // be made comes back as null.
       return orNull(combineDateAndTime(textArg(args, 0), textArg(args, 1)));
     }},
    {"addMinutesToLocalIso", "(dateTime: string | null, minutes: number) => string | null",
     [](Session&, const Json& args) -> Result<Json> {
       // The count arrives already whole, so 90.7 minutes are added as 90.
       return withCount(args, [](const std::string& d, long long n) { return addMinutesToLocalIso(d, n); });
     }},
    {"addDaysIso", "(date: string | null, days: number) => string | null",
     [](Session&, const Json& args) -> Result<Json> {
       // The cut is toward zero for negative counts as well: -1.5 days goes back one day, not two.
       return withCount(args, [](const std::string& d, long long n) { return addDaysIso(d, n); });
     }},
    {"addMonthsToDateIso", "(date: string | null, months: number) => string | null",
     [](Session&, const Json& args) -> Result<Json> {
       return withCount(args, [](const std::string& d, long long n) { return addMonthsToDateIso(d, n); });
     }},
    {"weekdayOfIso", "(date: string | null) => number | null",
     [](Session&, const Json& args) -> Result<Json> { return orNull(weekdayOfIso(textArg(args, 0))); }},
    {"minutesBetween", "(from: string | null, to: string | null) => number | null",
     [](Session&, const Json& args) -> Result<Json> {
       return orNull(minutesBetween(textArg(args, 0), textArg(args, 1)));
     }},
    {"timeToMinutes", "(time: string | null) => number",
     [](Session&, const Json& args) -> Result<Json> { return Json(timeToMinutes(textArg(args, 0))); }},
    {"minutesToTime", "(minutes?: number | null) => string",
     [](Session&, const Json& args) -> Result<Json> { return Json(minutesToTime(optionalNumberArg(args, 0))); }},
    {"MINUTES_PER_DAY", "() => number",
     [](Session&, const Json&) -> Result<Json> { return Json(MINUTES_PER_DAY); }},
    {"isoDatePart", "(dateTime: string | null) => string | null",
     [](Session&, const Json& args) -> Result<Json> { return orNull(isoDatePart(textArg(args, 0))); }},
    {"isoTimePart", "(dateTime: string | null) => string | null",
     [](Session&, const Json& args) -> Result<Json> { return orNull(isoTimePart(textArg(args, 0))); }},
    {"combineDateAndMinutes", "(date: string | null, minutes?: number | null) => string | null",
     [](Session&, const Json& args) -> Result<Json> {
       // The minutes do not pass through countArg, so a fraction or a missing value reaches
       // combineDateAndMinutes unchanged.
       return orNull(combineDateAndMinutes(textArg(args, 0), optionalNumberArg(args, 1)));
     }},
    {"combineDateOfIsoAndMinutes", "(dateTime: string | null, minutes?: number | null) => string | null",
     [](Session&, const Json& args) -> Result<Json> {
       return orNull(combineDateOfIsoAndMinutes(textArg(args, 0), optionalNumberArg(args, 1)));
     }},
    {"minutesOfDay", "(dateTime: string | null) => number",
     [](Session&, const Json& args) -> Result<Json> { return Json(minutesOfDay(textArg(args, 0))); }},
    {"durationMinutes", "(start: string | null, end: string | null) => number | null",
     [](Session&, const Json& args) -> Result<Json> {
       return orNull(durationMinutes(textArg(args, 0), textArg(args, 1)));
     }},
    {"isValidDayMinutes", "(minutes?: number | null) => boolean",
     [](Session&, const Json& args) -> Result<Json> { return Json(isValidDayMinutes(optionalNumberArg(args, 0))); }},
    {"addMinutesWithinDay", "(minutes: number, delta: number) => number | null",
     [](Session&, const Json& args) -> Result<Json> {
       // Both numbers are required and are passed on uncut, unlike the counts read by withCount;
       // an empty result becomes null.
       return orNull(addMinutesWithinDay(numberArg(args, 0), numberArg(args, 1)));
     }},
    {"appointmentDurationMinutes", "(appointment: EntityRecord) => number",
     [](Session&, const Json& args) -> Result<Json> { return Json(appointmentDurationMinutes(arg(args, 0))); }},
    {"isAfterDate", "(a: string | null, b: string | null) => boolean",
     [](Session&, const Json& args) -> Result<Json> { return Json(isAfterDate(textArg(args, 0), textArg(args, 1))); }},
    {"daysInRange", "(start: string | null, end: string | null) => string[]",
     [](Session&, const Json& args) -> Result<Json> { return Json(daysInRange(textArg(args, 0), textArg(args, 1))); }},
};

}  // namespace
}  // namespace dates_ops
}  // namespace vorlane::api
