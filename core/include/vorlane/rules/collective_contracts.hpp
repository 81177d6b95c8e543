// Collective maintenance contracts (a landlord's contract over many dwellings): their
// periods, services, schedules of deadlines and prices, the price list, price reviews, and
// the capacity slots and concerned clients of their intervention campaigns.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "vorlane/engine/registry.hpp"
#include "vorlane/model/value.hpp"

namespace vorlane::rules {

// Adds the collective contract rule modules.
void registerCollectiveContractRules(engine::RuleCatalogue& catalogue);

inline constexpr std::string_view COLLECTIVE_CONTRACT_DEFAULT_INVOICING = "P";
inline constexpr std::string_view COLLECTIVE_CONTRACT_DEFAULT_TERM = "A";
inline constexpr int COLLECTIVE_PRICE_UPDATE_DEFAULT_ROUND = 2;
// Months per deadline a schedule can be built with: the divisors of 12.
inline constexpr std::array<int, 6> SUPPORTED_PERIODICITIES = {1, 2, 3, 4, 6, 12};
// The Day of capacity slots built from the hourly planning grid.
inline constexpr int HOURLY_CAPACITY_DAY = 9;

inline constexpr std::string_view ADD_PRICE_LIST_LINE_PRICE_COMMAND = "add-collective-price-list-price";
inline constexpr std::string_view GENERATE_COLLECTIVE_SERVICE_SCHEDULE_COMMAND = "generate-collective-service-schedule";
inline constexpr std::string_view DELETE_COLLECTIVE_SERVICE_SCHEDULE_COMMAND = "delete-collective-service-schedule";
inline constexpr std::string_view GENERATE_INTERVENTION_CAPACITY_SLOTS_COMMAND = "generate-intervention-capacity-slots";
inline constexpr std::string_view SYNC_INTERVENTION_CLIENTS_COMMAND = "sync-collective-intervention-clients";

// ---- Periods.

// The day before start + months (the day clamped to the target month); empty for an empty
// or unreadable start. 2026-01-31 and 1 month give 2026-02-27.
std::string computeContractEndDate(std::string_view start, double months);
// Set and at least 1.
bool isValidContractDuration(const Value& months);

// The number a typed text begins with: blanks, a sign, digits, one decimal point or comma,
// digits; 0 when it begins with none. "12,5 %" 12.5, ".5" 0.5, "1.2.3" 1.2, "abc" 0.
double parseLooseNumber(std::string_view text);

// ---- Schedules.

struct ScheduleRequest {
  std::string contractId;
  std::string serviceId;
  std::string startDate;
  double months = 0;
  double periodicity = 0;
  double annualPrice = 0;
  double initialPrice = 0;
  double quantity = 0;
  double totalAmount = 0;
  std::string term;       // "E": due at the period end
  std::string invoicing;  // "P": prorated prices
};
struct ScheduleResult {
  bool ok = true;
  std::string refusal;             // "missing-dates" or "unsupported-periodicity"
  std::vector<Record> deadlines;   // CollectiveContractDeadline records, without Id
};
// The deadlines of a service from its start, one per `periodicity` months while the offset
// is below `months`; with prorata each twelve-month cycle adds up to the total amount.
ScheduleResult generateCollectiveServiceSchedule(const ScheduleRequest& request);

bool canGenerateCollectiveServiceSchedule(const Record& service);
bool canDeleteCollectiveServiceSchedule(const Record& service);
// The deadlines of that service whose Deadline lies between the dates, both included.
std::vector<const Record*> getDeadlinesInServicePeriod(std::string_view serviceId, std::string_view startDate,
                                                       std::string_view endDate,
                                                       const std::vector<const Record*>& deadlines);
// One of the deadlines has a Deadline between the dates, both included.
bool hasDeadlineInServicePeriod(const std::vector<const Record*>& deadlines, std::string_view startDate,
                                std::string_view endDate);
// No capacity of the list belongs to that campaign.
bool canGenerateInterventionCapacitySlots(std::string_view interventionId,
                                          const std::vector<const Record*>& capacities);

}  // namespace vorlane::rules
