// Operations of the check helpers the appointment and definition sheets use.
#include "core_runtime_access.hpp"
#include "vorlane/api/ops.hpp"
#include "vorlane/rules/checks.hpp"

namespace vorlane::api {
namespace {

const Json& listArg(const Json& args, std::size_t index) {
  const Json& value = arg(args, index);
  if (!value.is_array()) throw ArgumentError{"argument " + std::to_string(index + 1) + " must be a list"};
  return value;
}

const OpRegistrar registrar{
    {"composeAppointmentCheckGrid",
     [](Session&, const Json& args) -> Result<Json> {
       const Json& input = arg(args, 0);
       if (!input.is_object()) throw ArgumentError{"argument 1 must be the grid's input record"};
       return rules::composeAppointmentCheckGrid(input);
     }},
    // (appointment id) → the grid over the session's stores
    {"composeStoredAppointmentCheckGrid",
     [](Session& s, const Json& args) -> Result<Json> {
       return rules::composeStoredAppointmentCheckGrid(coreRuntime(s).stores(), stringArg(args, 0));
     }},
    {"positionForMove",
     [](Session&, const Json& args) -> Result<Json> {
       const Json& siblings = listArg(args, 0);
       std::vector<const Value*> refs;
       for (const Json& s : siblings) refs.push_back(&s);
       const Json& direction = optionalArg(args, 2);
       auto key = rules::positionForMove(refs, stringArg(args, 1),
                                         direction.is_string() ? direction.get_ref<const std::string&>() : "up");
       return key ? Json(*key) : Json(nullptr);
     }},
    {"sameCheckTemplate",
     [](Session&, const Json& args) -> Result<Json> {
       return Json(rules::sameCheckTemplate(optionalArg(args, 0), optionalArg(args, 1), optionalArg(args, 2),
                                            optionalArg(args, 3)));
     }},
    {"isAlertValue",
     [](Session&, const Json& args) -> Result<Json> {
       return Json(rules::isAlertValue(listArg(args, 0), rules::trimmedText(optionalArg(args, 1))));
     }},
};

}  // namespace
}  // namespace vorlane::api
