// Technicians' individual rights, their unavailabilities and the time slots these use.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vorlane/engine/registry.hpp"
#include "vorlane/model/value.hpp"

namespace vorlane::rules {

// Day part codes of TimeSlot.DayTime and TechnicianUnavailability.DayPart.
inline constexpr int DAY_PART_MORNING = 0;
inline constexpr int DAY_PART_AFTERNOON = 1;
inline constexpr int UNAVAILABILITY_DAY_PART_FULL_DAY = 2;
inline constexpr int TIME_SLOT_DAY_TIME_NONE = 9;
// No particular weekday: every working day.
inline constexpr int ANY_WEEKDAY = -1;

// Dates after the start's date up to the end's date included, weekends left out, and every
// other weekday too when one (0 Sunday .. 6 Saturday) is given.
std::vector<std::string> recurringUnavailabilityDates(std::string_view start, std::string_view end,
                                                      int weekday = ANY_WEEKDAY);
// Dates from the start's date to the end's (the start's alone without end), both included,
// only the given weekday when there is one; weekends kept; none when the end is before.
std::vector<std::string> bulkUnavailabilityDates(std::string_view start, std::string_view end,
                                                 std::optional<int> weekday = std::nullopt);
// What the unavailability sheet shows before generating: the start's own date counts,
// dates before `today` do not, and a requested Saturday or Sunday counts.
int countRecurringUnavailabilities(std::string_view start, std::string_view end, int weekday, std::string_view today);

bool canGenerateRecurringUnavailabilities(const Value& record);
bool canCreateBulkUnavailabilities(const Value& params);
// The number of records "create-bulk-unavailabilities" would create with these parameters.
int countBulkUnavailabilities(const Value& params);

void registerTechniciansRules(engine::RuleCatalogue& catalogue);

}  // namespace vorlane::rules
