// What the planning's set-up screens compute over records: the company's hourly capacity
// rows of a campaign, the technicians a campaign may plan, a work day's breaks in order and
// the technician certificates that expire soon.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "vorlane/model/value.hpp"

namespace vorlane::services {

// The day a company-wide hourly capacity row carries.
inline constexpr int HOURLY_CAPACITY_DAY = 9;
inline constexpr int CERTIFICATE_WARNING_DAYS = 90;

// The planning parameters the capacity rows are cut from, as the company stores them
// ("HH:MM" texts; empty for unset).
struct ScheduleWindows {
  std::string graduation;
  std::string startMorning;
  std::string endMorning;
  std::string startAfternoon;
  std::string endAfternoon;
};

// The labels "HH:MM" of the rows to create: every t of each window from its start while
// t <= end - graduation, by steps of the graduation ("00:30", "08:00"-"12:00" and
// "14:00"-"18:00" when unset); none for a graduation of 0 or less.
std::vector<std::string> hourlyCapacityLabels(const ScheduleWindows& windows);

// The rows sorted by their label read as hours and minutes (unreadable labels last).
std::vector<Record> sortCapacityRows(const std::vector<Record>& rows);

// A technician is offered unless one of its exclusion rows names one of the chosen areas or
// the intervention type of one of the chosen contract types. Options {value, label} with the
// technician's Name ("—" when empty), by label.
std::vector<Record> selectPlannableTechnicians(const std::vector<Record>& technicians, const std::vector<Record>& exclusions,
                                               const std::vector<std::string>& areaIds,
                                               const std::vector<std::string>& interventionTypeIds);
// The technicians no exclusion row keeps out of that area.
std::vector<std::string> eligibleTechnicianIdsForZone(const std::vector<Record>& technicians,
                                                      const std::vector<Record>& exclusions, std::string_view areaId);

// A work day's breaks by StartBreakTime as text (ties in their order).
std::vector<Record> sortBreakHours(const std::vector<Record>& breaks);

// Whether a certificate's expiry date (its first ten characters) falls before today plus
// CERTIFICATE_WARNING_DAYS; false for an unreadable date.
bool certificateExpiresSoon(std::string_view expirationDate, std::string_view today);

}  // namespace vorlane::services
