// Plannings and technician unavailabilities.
#include "entities/validators/internal/common.hpp"

namespace vorlane::validators::internal {

void addPlanningLists(std::vector<NamedList>& lists) {
  // PeriodPlanning 1: the planning covers a period of its own, given by its planning dates.
  const auto ownPeriod = [](const Value& item) { return numberOr(item, "PeriodPlanning", 0) == 1; };
  lists.emplace_back("planningValidators",
                     ValidatorList{requiredField("StartDateSelection"), requiredField("EndDateSelection"),
                                   requiredField("MaintenanceTypePlanning", "planning.maintenanceTypeRequired"),
                                   requiredWhen("PlanningStartDate", ownPeriod), requiredWhen("PlanningEndDate", ownPeriod)});
  lists.emplace_back("technicianUnavailabilityValidators",
                     ValidatorList{requiredField("StartDatetime"),
                                   endNotBefore("StartDatetime", "EndDatetime", "technicianUnavailability.endBeforeStart")});
}

}  // namespace vorlane::validators::internal
