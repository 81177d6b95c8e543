// The reports over collective contracts (a landlord's residences serviced lodging by lodging):
// lodging follow-up, planning calendars, interventions, costs and replacements, billing,
// deferred income, provisions and price lists.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "vorlane/reports/reports.hpp"

namespace vorlane::reports {

const std::vector<ReportDefinition>& collectiveLodgingReports();
const std::vector<ReportDefinition>& collectivePlanningReports();
const std::vector<ReportDefinition>& collectiveInterventionReports();
const std::vector<ReportDefinition>& collectiveCostReports();
const std::vector<ReportDefinition>& collectiveBillingReports();

// The contract year holding a day: years of twelve months counted back from the contract's
// end, the first one cut at its start; nothing without both dates or for a day outside them.
struct ContractYear {
  std::string start, end;  // "YYYY-MM-DD"
};
std::optional<ContractYear> findContractYear(std::string_view contractStart, std::string_view contractEnd, std::string_view day);

// Every collective contract report, in the order of the families above.
std::vector<ReportDefinition> collectiveContractReports();

}  // namespace vorlane::reports
