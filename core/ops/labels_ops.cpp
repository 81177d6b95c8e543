// Label lookups: entity and field labels in the session's language (or the one named), and
// the readable form of a name.
#include "vorlane/api/ops.hpp"
#include "vorlane/labels/labels.hpp"

namespace vorlane::api {
namespace {

// The language named by an optional argument, else the session's.
std::string languageArg(const Session& s, const Json& args, std::size_t index) {
  const Json& language = optionalArg(args, index);
  return language.is_null() ? s.language : stringArg(args, index);
}

const OpRegistrar registrar{
    {"getFieldLabel",
     [](Session& s, const Json& args) -> Result<Json> {
       return Json(labels::getFieldLabel(stringArg(args, 0), stringArg(args, 1), languageArg(s, args, 2)));
     }},
    {"getEntityLabel",
     [](Session& s, const Json& args) -> Result<Json> {
       return Json(labels::getEntityLabel(stringArg(args, 0), languageArg(s, args, 1)));
     }},
    {"humanizeFieldName",
     [](Session&, const Json& args) -> Result<Json> { return Json(labels::humanizeFieldName(stringArg(args, 0))); }},
};

}  // namespace
}  // namespace vorlane::api
