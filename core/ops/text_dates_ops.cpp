// Operations of the text-only date and time helpers the screens' fields use.
#include "vorlane/api/ops.hpp"
#include "vorlane/dates/text_dates.hpp"

namespace vorlane::api {
namespace text_dates_ops {
namespace {

using namespace vorlane::dates;

// A text; null or absent reads as the empty text ("none").
std::string textOrNone(const Json& args, std::size_t index) {
  const Json& v = optionalArg(args, index);
  if (v.is_null()) return {};
  // Numbers, booleans and lists are refused rather than converted. The index counts from 0 and the
  // message from 1, so a wrong first argument is reported as "argument 1".
  if (!v.is_string()) throw ArgumentError{"argument " + std::to_string(index + 1) + " must be a text"};
  return v.get<std::string>();
}

// An empty optional becomes JSON null, which keeps "no result" apart from a result that is an
// empty text.
Json orNull(const std::optional<std::string>& v) { return v ? Json(*v) : Json(nullptr); }

// Each row pairs a name and a signature text with a lambda that reads its arguments by position.
// Nothing here compares the two, so a changed signature needs its indexes changed by hand. The
// year is cast to int, which drops any fraction.
const OpRegistrar registrar{
    {"formatMinutesClock", "(minutes: number) => string",
     [](Session&, const Json& args) -> Result<Json> { return Json(formatMinutesClock(numberArg(args, 0))); }},
    {"trimTimeToMinutes", "(text?: string | null) => string",
     [](Session&, const Json& args) -> Result<Json> { return Json(trimTimeToMinutes(textOrNone(args, 0))); }},
    {"parseTimeInput", "(text?: string | null) => string | null",
     [](Session&, const Json& args) -> Result<Json> { return orNull(parseTimeInput(textOrNone(args, 0))); }},
    {"parseCompactDate", "(text?: string | null) => string | null",
     [](Session&, const Json& args) -> Result<Json> { return orNull(parseCompactDate(textOrNone(args, 0))); }},
    {"combineDateTimeInput",
     "(date?: string | null, time?: string | null) => string",
     [](Session&, const Json& args) -> Result<Json> { return Json(combineDateTimeInput(textOrNone(args, 0), textOrNone(args, 1))); }},
    {"formatDurationShort", "(text?: string | null) => string",
     [](Session&, const Json& args) -> Result<Json> { return Json(formatDurationShort(textOrNone(args, 0))); }},
    {"startOfYearIso",
     "(year: number) => string",
     [](Session&, const Json& args) -> Result<Json> { return Json(startOfYearIso(static_cast<int>(numberArg(args, 0)))); }},
};

}  // namespace
}  // namespace text_dates_ops
}  // namespace vorlane::api
