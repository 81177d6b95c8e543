// Devices of a client's installed base and their warranty claims: warranty end, net price,
// maintenance duration, category and tariff of a device, its duplicate, and the amounts and
// durations of the contracts that cover devices.
#pragma once

#include <string_view>
#include <vector>

#include "vorlane/engine/registry.hpp"
#include "vorlane/model/value.hpp"

namespace vorlane::rules {

// Adds the device and guarantee rule modules.
void registerDeviceRules(engine::RuleCatalogue& catalogue);

inline constexpr std::string_view DUPLICATE_DEVICE_COMMAND = "duplicate-device";

// The device has an Id ("duplicate-device").
bool canDuplicateDevice(const Record& device);

// Whether a tariff passes one kind of condition: it has no row among `rows` (rows of one
// condition store, each with a TariffId), or one of its rows has `field` = value.
bool tariffCriterionMatches(const std::vector<const Record*>& rows, std::string_view tariffId, std::string_view field,
                            std::string_view value);

}  // namespace vorlane::rules
