// Check definitions (intervention and typical checks with their possible values), the
// appointment's check grid composed from them, and the checks recorded on an appointment.
#pragma once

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
// The same grid from the records the stores hold for the appointment: its intervention type's
// definitions and their values, the devices of its site (through its site client) and its
// checks, records marked for deletion left out. The page passes only the id, so that the
// records need not cross the binding on each change of the check store. Items carry no
// `values`: each definition's list is given once under `valuesByDefinition` (definition id →
// values; none for a definition without values), which the page puts back on its items.
Value composeStoredAppointmentCheckGrid(store::StoreRegistry& stores, std::string_view appointmentId);

void registerChecksRules(engine::RuleCatalogue& catalogue);

}  // namespace vorlane::rules
