// The profitability analysis of selected quotations: figures by kind, order, grand totals.
#include "vorlane/reports/quotation_costs.hpp"

#include <gtest/gtest.h>

#include "engine/engine_fixture.hpp"

namespace vorlane::reports {
namespace {

const Cell* entry(const Cells& cells, std::string_view column, std::string_view label) {
  for (const auto& [key, cell] : cells)
    if (key == column)
      for (const auto& e : cell.entries)
        if (e.label && *e.label == label) return &e.value;
  return nullptr;
}

struct QuotationCosts : ::testing::Test, testing::EngineFixture {
  QuotationCosts() {
    stores.declareEndpoints({"agency", "quotation", "quotationLine", "siteClient", "client", "analytic", "quotationState"});
    load("analytic", R"([{"Id":"an1","Code":"A10"},{"Id":"an2","Code":"A9"}])");
    load("client", R"([{"Id":"c1","AnalyticId":"an1"},{"Id":"c2","AnalyticId":"an2"}])");
    load("siteClient", R"([{"Id":"sc1","ClientId":"c1"},{"Id":"sc2","ClientId":"c2"}])");
    load("quotation", R"([{"Id":"q1","QuotationNumber":"D-1","SiteClientId":"sc1","Name":"Roux"},
                          {"Id":"q2","QuotationNumber":"D-2","SiteClientId":"sc2","Name":"Blanc"}])");
    load("quotationLine", R"([
      {"Id":"o","QuotationId":"q1","Type":"O","Quantity":2},
      {"Id":"p","QuotationId":"q1","ParentId":"o","Type":"P","Quantity":3,"PurchasePrice":10,"CostPrice":12,"Amount":20},
      {"Id":"m","QuotationId":"q1","ParentId":"o","Type":"M","Quantity":1.5,"HourlyCost":40,"LabourTime":"01:00"},
      {"Id":"d","QuotationId":"q2","Type":"D","Quantity":1,"PurchasePrice":5,"CostPrice":0,"Amount":30}])");
  }
};

TEST_F(QuotationCosts, AnalysisListByAnalyticWithGrandTotals) {
  std::vector<ReportDefinition> reports;
  appendQuotationCostReports(reports);
  ReportInput input{{"q1", "q2"}, Value::object(), "2026-06-01", "fr", stores};
  const ReportDocument doc = reports.front().build(input);
  ASSERT_EQ(doc.items.size(), 2u);
  EXPECT_EQ(doc.items[0].header.subtitle, "2 devis");
  const auto& rows = doc.items[1].table.rows;
  ASSERT_EQ(rows.size(), 3u);
  // Natural order of the clients' analytic codes: A9 before A10.
  EXPECT_EQ(rows[0].id, "q2");
  EXPECT_EQ(rows[1].id, "q1");
  EXPECT_EQ(rows[2].id, "__grandTotals");
  EXPECT_EQ(entry(rows[1].cells, "client", "Analytique")->text, "A10");
  EXPECT_EQ(entry(rows[1].cells, "purchases", "Pièces")->number, 60);
  EXPECT_EQ(entry(rows[1].cells, "analysis", "Vente")->number, 160);
  EXPECT_EQ(entry(rows[1].cells, "analysis", "Temps")->number, 180);
  // A cost of 0 gives a markup of 0.
  EXPECT_EQ(entry(rows[0].cells, "analysis", "%")->number, 0);
  EXPECT_EQ(entry(rows[2].cells, "purchases", "Total")->number, 65);
  EXPECT_EQ(entry(rows[2].cells, "analysis", "Marge")->number, 118);
  EXPECT_DOUBLE_EQ(entry(rows[2].cells, "analysis", "%")->number, (190.0 - 72) / 72 * 100);
}

}  // namespace
}  // namespace vorlane::reports
