// The reports over invoices, receipts and commissions: turnover analyses, document lists,
// invoice follow-up and unpaid invoices, receipt lists, VAT reports and commissions.
#pragma once

#include <vector>

#include "vorlane/reports/reports.hpp"

namespace vorlane::reports {

void appendInvoiceReports(std::vector<ReportDefinition>& reports);

}  // namespace vorlane::reports
