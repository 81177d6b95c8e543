// Operations of the check helpers the appointment and definition sheets use.
#include <memory>
#include <utility>
#include <vector>

#include "core_runtime_access.hpp"
#include "vorlane/api/ops.hpp"
#include "vorlane/model/written_json.hpp"
#include "vorlane/rules/checks.hpp"

namespace vorlane::api {
namespace rules_checks_ops {
namespace {

const Json& listArg(const Json& args, std::size_t index) {
  const Json& value = arg(args, index);
  if (!value.is_array()) throw ArgumentError{"argument " + std::to_string(index + 1) + " must be a list"};
  return value;
}

// The stored grids last answered, kept for each session's runtime and dropped with it (the
// weak pointer keeps a runtime's identity while it lives, so a new one never finds another's).
rules::StoredCheckGrids& storedCheckGrids(Session& s) {
  static std::vector<std::pair<std::weak_ptr<store::CoreRuntime>, std::unique_ptr<rules::StoredCheckGrids>>> kept;
  coreRuntime(s);
  std::erase_if(kept, [](const auto& entry) { return entry.first.expired(); });
  for (auto& [runtime, grids] : kept)
    if (!runtime.owner_before(s.core) && !s.core.owner_before(runtime)) return *grids;
  kept.emplace_back(s.core, std::make_unique<rules::StoredCheckGrids>());
  return *kept.back().second;
}

const OpRegistrar registrar{
    {"composeAppointmentCheckGrid", "(input: EntityRecord) => CheckGrid",
     [](Session&, const Json& args) -> Result<Json> {
       const Json& input = arg(args, 0);
       if (!input.is_object()) throw ArgumentError{"argument 1 must be the grid's input record"};
       return writtenJson(rules::appointmentCheckGridText(input));
     }},
    // (appointment id) → the grid over the session's stores
    {"composeStoredAppointmentCheckGrid", "(appointmentId: string) => StoredCheckGrid",
     [](Session& s, const Json& args) -> Result<Json> {
       return writtenJson(rules::storedAppointmentCheckGridText(coreRuntime(s).stores(), stringArg(args, 0)));
     }},
    // (appointment id, version of the grid the caller holds or null) → the groups that changed
    // since that grid, or the whole grid
    {"composeStoredAppointmentCheckGridChanges", "(appointmentId: string, since: number | null) => CheckGridChanges",
     [](Session& s, const Json& args) -> Result<Json> {
       const Json& since = optionalArg(args, 1);
       return writtenJson(storedCheckGrids(s).composeText(coreRuntime(s).stores(), stringArg(args, 0),
                                                          since.is_number() ? std::optional<double>(since.get<double>()) : std::nullopt));
     }},
    {"positionForMove",
     "(siblings: readonly EntityRecord[], id: string, direction?: 'up' | 'down' | null) => string | null",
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
     "(labelA: string | null, valuesA: readonly EntityRecord[] | null, labelB: string | null, "
     "valuesB: readonly EntityRecord[] | null) => boolean",
     [](Session&, const Json& args) -> Result<Json> {
       return Json(rules::sameCheckTemplate(optionalArg(args, 0), optionalArg(args, 1), optionalArg(args, 2),
                                            optionalArg(args, 3)));
     }},
    {"isAlertValue", "(values: readonly CheckValue[], value: string | null) => boolean",
     [](Session&, const Json& args) -> Result<Json> {
       return Json(rules::isAlertValue(listArg(args, 0), rules::trimmedText(optionalArg(args, 1))));
     }},
};

}  // namespace
}  // namespace rules_checks_ops
}  // namespace vorlane::api
