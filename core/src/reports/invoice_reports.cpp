// The reports over invoices, receipts and commissions, family by family.
#include "vorlane/reports/invoice_reports.hpp"

#include "invoice_report_support.hpp"

namespace vorlane::reports {

void appendInvoiceReports(std::vector<ReportDefinition>& reports) {
  for (auto family : {inv::turnoverReports, inv::turnoverDetailReports, inv::documentListReports, inv::unpaidReports, inv::receiptReports,
                      inv::vatReports, inv::commissionReports})
    for (auto& report : family()) reports.push_back(std::move(report));
}

}  // namespace vorlane::reports
