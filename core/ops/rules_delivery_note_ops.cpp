// The client's display name that the delivery-note and payment screens show.
#include "core_runtime_access.hpp"
#include "vorlane/rules/delivery_note.hpp"

namespace vorlane::api {
namespace rules_delivery_note_ops {
namespace {

const OpRegistrar registrar{
    {"getClientDisplayName", "(client: EntityRecord) => string",
     [](Session& s, const Json& args) -> Result<Json> {
       const Json& client = optionalArg(args, 0);
       if (!client.is_object()) return Json("");
       return Json(rules::getClientDisplayName(client, engine::RuleContext(coreRuntime(s).engine())));
     }},
};

}  // namespace
}  // namespace rules_delivery_note_ops
}  // namespace vorlane::api
