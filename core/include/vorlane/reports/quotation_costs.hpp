// The reports built on a quotation's disbursement.
#pragma once

#include <vector>

#include "vorlane/reports/reports.hpp"

namespace vorlane::reports {

// quotation-analysis-list, quotation-interventions.
void appendQuotationCostReports(std::vector<ReportDefinition>& reports);

}  // namespace vorlane::reports
