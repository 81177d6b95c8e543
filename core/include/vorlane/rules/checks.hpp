// Check definitions (intervention and typical checks with their possible values), the
// appointment's check grid composed from them, and the checks recorded on an appointment.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vorlane/engine/registry.hpp"
#include "vorlane/model/value.hpp"

namespace vorlane::store {
class StoreRegistry;
}

namespace vorlane::rules {

// The text trimmed; missing gives "", a non-text its printed form.
std::string trimmedText(const Value& v);
bool sameNormalizedText(const Value& a, const Value& b);
// A copy ordered by Position (code-unit order of the keys).
std::vector<Value> sortByPosition(const std::vector<Value>& items);
// `values` is a list of {label, isAlert}: the trimmed value is not empty and is the label of
// a value marked isAlert.
bool isAlertValue(const Value& values, std::string_view value);
// Same trimmed labels, and the value lists (each ordered by Position) have the same trimmed
// labels and alert flags in the same order.
bool sameCheckTemplate(const Value& labelA, const Value& valuesA, const Value& labelB, const Value& valuesB);
// The order key moving `id` one place "up" (anything but "down") or "down" among its
// siblings ordered by Position then Id; nothing when it is not among them, already at that
// end, or when its two bounds are equal keys (no key lies strictly between them).
std::optional<std::string> positionForMove(const std::vector<const Value*>& siblings, std::string_view id,
                                           std::string_view direction);
// {groups, deviceCategoryIds, hasInterventionGroup} from the appointment, the site's devices,
// the definitions and the checks already recorded.
Value composeAppointmentCheckGrid(const Value& input);
// The same grid as its JSON text, written as it is composed (what the page is answered).
std::string appointmentCheckGridText(const Value& input);
// The same grid from the records the stores hold for the appointment: its intervention type's
// definitions and their values, the devices of its site (through its site client) and its
// checks, records marked for deletion left out. The page passes only the id, so that the
// records need not cross the binding on each change of the check store. Items carry no
// `values`: each definition's list is given once under `valuesByDefinition` (definition id →
// values; none for a definition without values), which the page puts back on its items.
Value composeStoredAppointmentCheckGrid(store::StoreRegistry& stores, std::string_view appointmentId);
std::string storedAppointmentCheckGridText(store::StoreRegistry& stores, std::string_view appointmentId);

// The stored grids last answered, one per appointment (eight at most), so that after a change
// of the appointment's checks alone the next answer composes and carries only the groups of the
// devices those checks name, the page keeping the others: a grid of a thousand items costs its
// composition and its crossing of the binding on every answer typed.
class StoredCheckGrids {
 public:
  StoredCheckGrids();
  ~StoredCheckGrids();
  StoredCheckGrids(const StoredCheckGrids&) = delete;
  StoredCheckGrids& operator=(const StoredCheckGrids&) = delete;
  // {version, full, ...}. `full` true: the whole grid as composeStoredAppointmentCheckGrid
  // gives it. `full` false, when `since` is the version last answered for this appointment and
  // nothing but its checks changed since (its type, device and site, the device, definition and
  // value stores as they were): `deviceIds` lists every group's device in order (null for the
  // intervention's own), `groups` only the groups whose checks changed, with
  // `deviceCategoryIds` and `hasInterventionGroup`; a group of the last grid missing from
  // `deviceIds` is gone, and `valuesByDefinition` is as last answered.
  Value compose(store::StoreRegistry& stores, std::string_view appointmentId, std::optional<double> since);
  // The same answer as its JSON text.
  std::string composeText(store::StoreRegistry& stores, std::string_view appointmentId, std::optional<double> since);

 private:
  struct Memory;
  std::map<std::string, std::unique_ptr<Memory>> memories_;
  std::uint64_t lastVersion_ = 0;
};

void registerChecksRules(engine::RuleCatalogue& catalogue);

}  // namespace vorlane::rules
