// The follow-up reports' shared helpers and their registration, family by family.
#include "followup_support.hpp"

namespace vorlane::reports {
namespace followup {

// Registers the follow-up report families and holds two helpers that report builders share. One
// vector is handed to the family functions in turn, so definitions pushed at its end keep the
// order of these calls. The helpers turn a duration text into minutes and wrap a finished table in
// a document.
void appendQuotationReports(std::vector<ReportDefinition>& reports);
void appendStockReports(std::vector<ReportDefinition>& reports);
void appendPurchasingReports(std::vector<ReportDefinition>& reports);
void appendInterventionListReports(std::vector<ReportDefinition>& reports);
void appendInterventionAnalysisReports(std::vector<ReportDefinition>& reports);
void appendPeriodicReports(std::vector<ReportDefinition>& reports);
void appendStatisticsReports(std::vector<ReportDefinition>& reports);
void appendReferenceListReports(std::vector<ReportDefinition>& reports);

// "1:30:45" gives 1 * 60 + 30 = 90, the seconds being dropped; "2" has no colon and is read as
// hours, giving 120.
long long parseDurationMinutes(std::string_view text) {
  if (text.empty()) return 0;
  auto leadingInt = [](std::string_view part) -> long long {
    std::size_t at = 0;
    while (at < part.size() && (part[at] == ' ' || part[at] == '\t')) ++at;
    bool negative = false;
    if (at < part.size() && (part[at] == '-' || part[at] == '+')) negative = part[at++] == '-';
    long long n = 0;
    bool any = false;
    // The bound on n ends the reading at nine significant digits, so neither n nor the later
    // multiplication by 60 can overflow.
    while (at < part.size() && part[at] >= '0' && part[at] <= '9' && n < 100000000) {
      n = n * 10 + (part[at++] - '0');
      any = true;
    }
    return any ? (negative ? -n : n) : 0;
  };
  const std::size_t colon = text.find(':');
  const long long hours = leadingInt(text.substr(0, colon));
  if (colon == std::string_view::npos) return hours * 60;
  std::string_view rest = text.substr(colon + 1);
  rest = rest.substr(0, rest.find(':'));
  return hours * 60 + leadingInt(rest);
}

// The header item goes first and the table second. The table is moved from, so a caller must not
// read it afterwards.
ReportDocument document(std::string agency, std::string title, std::string subtitle, const ReportInput& input,
                        ReportTable&& table) {
  ReportDocument doc;
  doc.items.push_back(headerItem({std::move(agency), std::move(title), std::move(subtitle), input.today}));
  doc.items.push_back(tableItem(std::move(table)));
  return doc;
}

}  // namespace followup

void appendFollowUpReports(std::vector<ReportDefinition>& reports) {
  followup::appendQuotationReports(reports);
  followup::appendStockReports(reports);
  followup::appendPurchasingReports(reports);
  followup::appendInterventionListReports(reports);
  followup::appendInterventionAnalysisReports(reports);
  followup::appendPeriodicReports(reports);
  followup::appendStatisticsReports(reports);
  followup::appendReferenceListReports(reports);
}

}  // namespace vorlane::reports
