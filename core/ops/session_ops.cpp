// Operations that set the scene of a session and tell what the core is.
#include <optional>
#include <string>

#include "vorlane/api/ops.hpp"
#include "vorlane/labels/language.hpp"
#include "vorlane/version.hpp"

namespace vorlane::api {
namespace session_ops {
namespace {

// "YYYY-MM-DD[THH:mm[:ss[.sss]]]" as milliseconds of that wall-clock time counted from the
// epoch, as if it were UTC.
std::optional<double> localIsoToMs(const std::string& text) {
  auto digits = [&](std::size_t at, std::size_t count) -> std::optional<int> {
    if (at + count > text.size()) return std::nullopt;
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
      if (text[i] < '0' || text[i] > '9') return std::nullopt;
      value = value * 10 + (text[i] - '0');
    }
    return value;
  };
  auto year = digits(0, 4), month = digits(5, 2), day = digits(8, 2);
  if (!year || !month || !day || text[4] != '-' || text[7] != '-' || *month < 1 || *month > 12 || *day < 1 ||
      *day > 31)
    return std::nullopt;
  int hour = 0, minute = 0, second = 0, milli = 0;
  if (text.size() > 10) {
    auto h = digits(11, 2), m = digits(14, 2);
    if ((text[10] != 'T' && text[10] != ' ') || !h || !m || text[13] != ':' || *h > 23 || *m > 59) return std::nullopt;
    hour = *h;
    minute = *m;
    if (text.size() > 16) {
      auto sec = digits(17, 2);
      if (text[16] != ':' || !sec || *sec > 59) return std::nullopt;
      second = *sec;
      if (text.size() > 19) {
        auto ms = digits(20, 3);
        if (text[19] != '.' || !ms || text.size() != 23) return std::nullopt;
        milli = *ms;
      }
    }
  }
  // Days from the civil date (proleptic Gregorian), H. Hinnant's algorithm.
  const int y = *year - (*month <= 2 ? 1 : 0);
  const int era = (y >= 0 ? y : y - 399) / 400;
  const int yoe = y - era * 400;
  const int mp = (*month + 9) % 12;
  const int doy = (153 * mp + 2) / 5 + *day - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  const double days = static_cast<double>(era) * 146097 + doe - 719468;
  return ((days * 24 + hour) * 60 + minute) * 60000.0 + second * 1000.0 + milli;
}


const OpRegistrar registrar{
    {"version", "() => { product: string; version: string }",
     [](Session&, const Json&) -> Result<Json> {
       return Json{{"product", kProductName}, {"version", kProductVersion}};
     }},
    {"entityCount", "() => number", [](Session&, const Json&) -> Result<Json> { return Json(entityTypeCount()); }},
    {"ops", "() => string[]", [](Session&, const Json&) -> Result<Json> { return Json(opNames()); }},
    // The table the page's typed module is generated from: {name: signature, or null for an
    // operation the page cannot call}.
    {"opSignatures", "() => Record<string, string | null>",
     [](Session&, const Json&) -> Result<Json> {
       Json signatures = Json::object();
       for (const auto& [name, signature] : opSignatures())
         signatures[name] = signature.empty() ? Json(nullptr) : Json(signature);
       return signatures;
     }},
    // UTC milliseconds, or a local date-time text read with the session's current offset.
    {"setNow", "(now: number | string) => null",
     [](Session& s, const Json& args) -> Result<Json> {
       const Json& now = arg(args, 0);
       if (now.is_string()) {
         const auto localMs = localIsoToMs(now.get<std::string>());
         if (!localMs) return invalidArgument("setNow: expected YYYY-MM-DDTHH:mm[:ss[.sss]]");
         s.nowMs = *localMs - s.utcOffsetMinutes * 60000.0;
         return Json(nullptr);
       }
       s.nowMs = numberArg(args, 0);
       return Json(nullptr);
     }},
    {"setUtcOffset", "(minutes: number) => null",
     [](Session& s, const Json& args) -> Result<Json> {
       s.utcOffsetMinutes = static_cast<int>(numberArg(args, 0));
       return Json(nullptr);
     }},
    {"setLanguage", "(language: string) => null",
     [](Session& s, const Json& args) -> Result<Json> {
       std::string language = stringArg(args, 0);
       // The core's setting signals the change (the stores rebuild their messages).
       if (Status set = labels::setLanguage(language); !set.ok()) return set.error();
       s.language = std::move(language);
       return Json(nullptr);
     }},
};

}  // namespace
}  // namespace session_ops
}  // namespace vorlane::api
