// The live-data hub's "ModelChanged" event applied to the stores of the window that holds the
// hub: deletions, then updates, then creations, each relayed to the other windows as a
// "store-sync" message without tracking (they only replace or drop records). The changed
// table cells are named so that the page can flash them, unless the change is the user's own.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "vorlane/engine/console.hpp"
#include "vorlane/model/value.hpp"
#include "vorlane/store/entity_store.hpp"

namespace vorlane::sync {

// The cells of one record to flash: its id and the changed fields (PascalCase).
struct CellFlash {
  std::string id;
  std::vector<std::string> fields;
};

struct ModelChangeOutcome {
  std::vector<CellFlash> flashes;
};
Value toValue(const ModelChangeOutcome& outcome);

// Applies a single event {modelType, created, updated, deleted, modifiedBy} or a batch
// {data: [events]} in list order. A malformed event is skipped with a console warning (no
// modelType, unknown store) or silently (ids that are not texts, updates without id).
// `signedInUserId` is the user of this window: changes they made do not flash. A value the
// user changed here and has not saved is kept, the other one set aside with its author and
// `receivedAtMs` (UTC milliseconds).
ModelChangeOutcome applyModelChanged(store::StoreRegistry& stores, engine::ConsoleSink& console, const Value& event,
                                     const std::optional<std::string>& signedInUserId, double receivedAtMs = 0);

}  // namespace vorlane::sync
