// Operations that set the scene of a session and tell what the core is.
#include "vorlane/api/ops.hpp"
#include "vorlane/labels/language.hpp"
#include "vorlane/version.hpp"

namespace vorlane::api {
namespace {

const OpRegistrar registrar{
    {"version",
     [](Session&, const Json&) -> Result<Json> {
       return Json{{"product", kProductName}, {"version", kProductVersion}};
     }},
    {"entityCount", [](Session&, const Json&) -> Result<Json> { return Json(entityTypeCount()); }},
    {"ops", [](Session&, const Json&) -> Result<Json> { return Json(opNames()); }},
    {"setNow",
     [](Session& s, const Json& args) -> Result<Json> {
       s.nowMs = numberArg(args, 0);
       return Json(nullptr);
     }},
    {"setUtcOffset",
     [](Session& s, const Json& args) -> Result<Json> {
       s.utcOffsetMinutes = static_cast<int>(numberArg(args, 0));
       return Json(nullptr);
     }},
    {"setLanguage",
     [](Session& s, const Json& args) -> Result<Json> {
       std::string language = stringArg(args, 0);
       // The core's setting signals the change (the stores rebuild their messages).
       if (Status set = labels::setLanguage(language); !set.ok()) return set.error();
       s.language = std::move(language);
       return Json(nullptr);
     }},
};

}  // namespace
}  // namespace vorlane::api
