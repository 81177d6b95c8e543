// The stores of the main window as a detached window receives them when it starts: the cached
// records, the pending changes with their pre-change copies (so a revert there restores the
// original values) and the known totals. The activity log and the signed-in state travel
// beside it; the page adds them.
#pragma once

#include "vorlane/model/result.hpp"
#include "vorlane/model/value.hpp"
#include "vorlane/store/entity_store.hpp"

namespace vorlane::sync {

// {stores: {name: {id: record}}, tracking?: {name: {modifiedIds, createdIds, deletedIds,
// originals}}, totals?: {name: count}}, stores in registry order; empty parts are left out.
Value buildWindowSnapshot(const store::StoreRegistry& stores);

// Applies the store parts of a snapshot; stores this window does not know are skipped.
// InvalidArgument when a part has the wrong shape (nothing is applied then).
Status applyWindowSnapshot(store::StoreRegistry& stores, const Value& snapshot);

}  // namespace vorlane::sync
