// The stores of the main window as a detached window receives them when it starts: the cached
// records, the pending changes with their pre-change copies (so a revert there restores the
// original values), the validation state of the records and the known totals. The receiving
// window takes them as they are, without validating anything again. The activity log and the
// signed-in state travel beside it; the page adds them.
//
// Two forms of the same content: a value (corectl and the scripts read it) and a compact byte
// string that the page passes from one window's core to the other's untouched.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vorlane/model/result.hpp"
#include "vorlane/model/value.hpp"
#include "vorlane/store/entity_store.hpp"

namespace vorlane::sync {

struct StoreSnapshot {
  std::string name;
  store::WindowState state;
  // The known total: absent, or given (a count, or null for none known).
  std::optional<std::optional<double>> total;
};

// Stores in registry order; a store with nothing cached, pending or counted is left out.
struct WindowSnapshot {
  std::vector<StoreSnapshot> stores;
};

// The stores as they are now (the records are shared, not copied).
WindowSnapshot takeWindowSnapshot(const store::StoreRegistry& stores);
// Stores this window does not know are skipped.
void restoreWindowSnapshot(store::StoreRegistry& stores, const WindowSnapshot& snapshot);

// {stores: {name: {id: record}}, tracking?: {name: {modifiedIds, createdIds, deletedIds,
// originals}}, validation?: {name: {id: entry}}, totals?: {name: count}}; empty parts are
// left out.
Value buildWindowSnapshot(const store::StoreRegistry& stores);
// InvalidArgument when a part has the wrong shape (nothing is applied then).
Status applyWindowSnapshot(store::StoreRegistry& stores, const Value& snapshot);

// The byte form: records are written once each with their field names in a shared table,
// and an entry of findings that many records share is written once.
std::string buildWindowSnapshotBytes(const store::StoreRegistry& stores);
Result<WindowSnapshot> readWindowSnapshotBytes(std::string_view bytes);
// InvalidArgument for bytes that are not a whole snapshot (nothing is applied then).
Status applyWindowSnapshotBytes(store::StoreRegistry& stores, std::string_view bytes);

}  // namespace vorlane::sync
