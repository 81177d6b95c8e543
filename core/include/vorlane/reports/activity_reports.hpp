// The reports a field-service company runs on its own work: the technicians' activity, the
// appointment lists, bank deposits, calls and client files, the articles of appointments, the
// maintenance contracts and their statistics. Each family is a list of report definitions.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "vorlane/reports/reports.hpp"

namespace vorlane::reports {

const std::vector<ReportDefinition>& activityAnalysisReports();
const std::vector<ReportDefinition>& appointmentReports();
const std::vector<ReportDefinition>& depositCallClientReports();
const std::vector<ReportDefinition>& articleReports();
const std::vector<ReportDefinition>& contractReports();
const std::vector<ReportDefinition>& contractStatisticsReports();

// The last day an invoice of that date covers for a contract of `months` months: the same day
// that many months later (clamped to the month's length), minus one day; empty for no date.
std::string coverageEnd(std::string_view invoiceDate, long long months);
// Contract invoices whose coverage holds no completed maintenance visit.
ReportDocument buildContractInvoicedNotDone(const ReportInput& input);

// Every report of the families above, in that order.
std::vector<ReportDefinition> activityFamilyReports();

}  // namespace vorlane::reports
