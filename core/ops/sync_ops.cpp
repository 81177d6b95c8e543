// Operations of the session's synchronisation: the live-data hub's change events and the
// snapshots that a starting detached window takes over from the main window.
#include "core_runtime_access.hpp"
#include "vorlane/api/window_snapshot_bytes.hpp"
#include "vorlane/sync/model_changed.hpp"
#include "vorlane/sync/window_snapshot.hpp"

namespace vorlane::api {
namespace sync_ops {
namespace {

const OpRegistrar registrar{
    // [event, signed-in user id?]: without the id, the user the core was told of.
    {"applyModelChanged", "(event: ModelChangedEvent, userId?: string | null) => ModelChangeOutcome",
     [](Session& s, const Json& args) -> Result<Json> {
       store::CoreRuntime& core = coreRuntime(s);
       const Json& user = optionalArg(args, 1);
       if (!user.is_null() && !user.is_string()) throw ArgumentError{"argument 2 must be a user id or null"};
       const std::optional<std::string> signedIn =
           user.is_string() ? std::optional<std::string>(user.get<std::string>()) : core.stores().auth().userId;
       return sync::toValue(sync::applyModelChanged(core.stores(), core.console, arg(args, 0), signedIn, s.nowMs));
     }},
    {"buildWindowSnapshot", "() => WindowSnapshot",
     [](Session& s, const Json&) -> Result<Json> { return sync::buildWindowSnapshot(coreRuntime(s).stores()); }},
    {"applyWindowSnapshot", "(snapshot: WindowSnapshot) => null",
     [](Session& s, const Json& args) -> Result<Json> {
       auto applied = sync::applyWindowSnapshot(coreRuntime(s).stores(), arg(args, 0));
       if (!applied) return applied.error();
       return Json(nullptr);
     }},
};

}  // namespace
}  // namespace sync_ops

std::string buildWindowSnapshotBytes(Session& session) {
  return sync::buildWindowSnapshotBytes(coreRuntime(session).stores());
}

Result<Json> applyWindowSnapshotBytes(Session& session, std::string_view bytes) {
  auto applied = sync::applyWindowSnapshotBytes(coreRuntime(session).stores(), bytes);
  if (!applied) return applied.error();
  return Json(nullptr);
}

}  // namespace vorlane::api
