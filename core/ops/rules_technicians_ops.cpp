// Operations of the unavailability counters and date helpers the technician dialogs use.
#include <cmath>

#include "vorlane/api/ops.hpp"
#include "vorlane/dates/dates.hpp"
#include "vorlane/rules/technicians.hpp"

namespace vorlane::api {
namespace rules_technicians_ops {
namespace {

// Only null is tolerated, as the empty text, which is how an open start or end reaches the rules.
// Any other value goes through stringArg.
std::string textArg(const Json& args, std::size_t index) {
  const Json& value = optionalArg(args, index);
  if (value.is_null()) return {};
  return stringArg(args, index);
}

// A weekday 0..6; `none` for null, absent or ANY_WEEKDAY.
std::optional<int> weekdayArg(const Json& args, std::size_t index) {
  const Json& value = optionalArg(args, index);
  if (value.is_null()) return std::nullopt;
  const double n = numberArg(args, index);
  // Tested before the range check, which would otherwise refuse the -1 that the message allows.
  if (n == rules::ANY_WEEKDAY) return std::nullopt;
  // Comparing with the floor refuses fractions: 2.5 has floor 2 and fails, while 3 passes. NaN
  // differs from itself, so it is refused here too and never reaches the cast.
  if (n != std::floor(n) || n < 0 || n > 6)
    throw ArgumentError{"argument " + std::to_string(index + 1) + " must be a weekday 0 to 6, -1 or null"};
  return static_cast<int>(n);
}

Json dateList(const std::vector<std::string>& dates) { return Json(dates); }

// Returns a reference into `args`, so no copy is made and the result must not outlive the
// arguments. A null or a list is refused rather than read as empty.
const Json& paramsArg(const Json& args, std::size_t index) {
  const Json& value = arg(args, index);
  if (!value.is_object()) throw ArgumentError{"argument " + std::to_string(index + 1) + " must be a parameters record"};
  return value;
}

const OpRegistrar registrar{
    {"recurringUnavailabilityDates",
     "(start: string | null, end: string | null, weekday?: number | null) => string[]",
     [](Session&, const Json& args) -> Result<Json> {
       auto weekday = weekdayArg(args, 2);
       // This rule takes a plain int, so "no weekday" is turned back into ANY_WEEKDAY before the
       // call.
       return dateList(rules::recurringUnavailabilityDates(textArg(args, 0), textArg(args, 1),
                                                           weekday ? *weekday : rules::ANY_WEEKDAY));
     }},
    {"bulkUnavailabilityDates",
     "(start: string | null, end: string | null, weekday?: number | null) => string[]",
     [](Session&, const Json& args) -> Result<Json> {
       // This rule takes the optional itself, so "no weekday" stays nullopt and needs no
       // conversion.
       return dateList(rules::bulkUnavailabilityDates(textArg(args, 0), textArg(args, 1), weekdayArg(args, 2)));
     }},
    {"countRecurringUnavailabilities",
     "(start: string | null, end: string | null, weekday?: number | null) => number",
     [](Session& s, const Json& args) -> Result<Json> {
       auto weekday = weekdayArg(args, 2);
       // Today is worked out from the time and offset held by the session, not from the machine's
       // clock, so the same session values give the same count.
       const FixedClock clock(s.nowMs, s.utcOffsetMinutes);
       return Json(rules::countRecurringUnavailabilities(
           textArg(args, 0), textArg(args, 1), weekday ? *weekday : rules::ANY_WEEKDAY, dates::todayIso(clock)));
     }},
    {"countBulkUnavailabilities",
     "(params: BulkUnavailabilityParams) => number",
     [](Session&, const Json& args) -> Result<Json> {
       return Json(rules::countBulkUnavailabilities(paramsArg(args, 0)));
     }},
    {"canCreateBulkUnavailabilities",
     "(params: BulkUnavailabilityParams) => boolean",
     [](Session&, const Json& args) -> Result<Json> {
       return Json(rules::canCreateBulkUnavailabilities(paramsArg(args, 0)));
     }},
    {"canGenerateRecurringUnavailabilities",
     "(unavailability: EntityRecord) => boolean",
     [](Session&, const Json& args) -> Result<Json> {
       // The record passes through paramsArg, so a null is refused here with an error and does not
       // simply answer false.
       return Json(rules::canGenerateRecurringUnavailabilities(paramsArg(args, 0)));
     }},
};

}  // namespace
}  // namespace rules_technicians_ops
}  // namespace vorlane::api
