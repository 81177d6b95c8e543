// Label lookups: entity and field labels in the session's language (or the one named), the
// readable form of a name, and the display names of clients, sites and devices read from the
// session's stores.
#include "core_runtime_access.hpp"
#include "vorlane/api/ops.hpp"
#include "vorlane/labels/labels.hpp"
#include "vorlane/rules/display_names.hpp"

namespace vorlane::api {
namespace labels_ops {
namespace {

// The language named by an optional argument, else the session's.
std::string languageArg(const Session& s, const Json& args, std::size_t index) {
  const Json& language = optionalArg(args, index);
  return language.is_null() ? s.language : stringArg(args, index);
}

// An id argument that may be absent, null or empty (no record chosen).
std::string optionalIdArg(const Json& args, std::size_t index) {
  const Json& id = optionalArg(args, index);
  return id.is_null() ? std::string() : stringArg(args, index);
}

const OpRegistrar registrar{
    {"getFieldLabel",
     "(entity: string, field: string, language?: string | null) => string",
     [](Session& s, const Json& args) -> Result<Json> {
       return Json(labels::getFieldLabel(stringArg(args, 0), stringArg(args, 1), languageArg(s, args, 2)));
     }},
    {"getEntityLabel",
     "(entity: string, language?: string | null) => string",
     [](Session& s, const Json& args) -> Result<Json> {
       return Json(labels::getEntityLabel(stringArg(args, 0), languageArg(s, args, 1)));
     }},
    {"humanizeFieldName",
     "(name: string) => string",
     [](Session&, const Json& args) -> Result<Json> { return Json(labels::humanizeFieldName(stringArg(args, 0))); }},
    {"entityPersonName",
     "(legalEntity?: EntityRecord | null, physicalEntity?: EntityRecord | null) => string",
     [](Session&, const Json& args) -> Result<Json> {
       return Json(labels::entityPersonName(optionalArg(args, 0), optionalArg(args, 1)));
     }},
    {"clientDisplayName",
     "(client?: EntityRecord | null) => string",
     [](Session& s, const Json& args) -> Result<Json> {
       return Json(labels::clientDisplayName(coreRuntime(s).stores(), optionalArg(args, 0)));
     }},
    {"clientLabelById",
     "(clientId?: string | null) => string",
     [](Session& s, const Json& args) -> Result<Json> {
       return Json(labels::clientLabelById(coreRuntime(s).stores(), optionalIdArg(args, 0)));
     }},
    {"siteLabelById",
     "(siteId?: string | null) => string",
     [](Session& s, const Json& args) -> Result<Json> {
       return Json(labels::siteLabelById(coreRuntime(s).stores(), optionalIdArg(args, 0)));
     }},
    {"deviceLabel",
     "(device?: EntityRecord | null) => DeviceLabel",
     [](Session& s, const Json& args) -> Result<Json> {
       const labels::DeviceLabel label = labels::deviceLabel(coreRuntime(s).stores(), optionalArg(args, 0));
       return Json{{"head", label.head}, {"details", label.details}};
     }},
};

}  // namespace
}  // namespace labels_ops
}  // namespace vorlane::api
