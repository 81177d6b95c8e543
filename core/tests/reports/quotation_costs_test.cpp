// The profitability analysis of selected quotations: figures by kind, order, grand totals.
#include "vorlane/reports/quotation_costs.hpp"

#include <gtest/gtest.h>

#include "engine/engine_fixture.hpp"

namespace vorlane::reports {
namespace {

// Builds the three quotation cost reports from small sets of records and checks their figures cell
// by cell. The fixture loads two quotations with their lines, and the later tests add technicians,
// movements, interventions and invoices before building. Reports are picked by their position
// after appendQuotationCostReports, so their order there matters. In the built document the first
// item holds the header and the second the table. The entry helper finds a labelled figure within
// a column and returns a pointer into the cells it was given, so the document must outlive it; a
// missing column or label gives null.
const Cell* entry(const Cells& cells, std::string_view column, std::string_view label) {
  for (const auto& [key, cell] : cells)
    if (key == column)
      for (const auto& e : cell.entries)
        if (e.label && *e.label == label) return &e.value;
  return nullptr;
}

struct QuotationCosts : ::testing::Test, testing::EngineFixture {
  QuotationCosts() {
    // Some of these endpoints, such as agency, saleType and legalEntity, are declared but get no
    // records in this file, so the reports are built with those stores empty.
    stores.declareEndpoints({"agency", "quotation", "quotationLine", "siteClient", "client", "analytic", "quotationState", "appointment",
                             "interventionSupportTechnician", "technician", "movement", "movementType", "legalEntity", "physicalEntity",
                             "invoice", "saleType", "salesperson"});
    // The codes are chosen so that plain text order and natural order disagree: as text, A10 would
    // come before A9.
    load("analytic", R"([{"Id":"an1","Code":"A10"},{"Id":"an2","Code":"A9"}])");
    load("client", R"([{"Id":"c1","AnalyticId":"an1"},{"Id":"c2","AnalyticId":"an2"}])");
    load("siteClient", R"([{"Id":"sc1","ClientId":"c1"},{"Id":"sc2","ClientId":"c2"}])");
    load("quotation", R"([{"Id":"q1","QuotationNumber":"D-1","SiteClientId":"sc1","Name":"Roux"},
                          {"Id":"q2","QuotationNumber":"D-2","SiteClientId":"sc2","Name":"Blanc"}])");
    // Lines p and m hang under o, whose quantity of 2 multiplies theirs: 3 pieces become 6, and
    // 1.5 hours become 3. Line d stands alone in q2 with a cost price of 0, which exercises the
    // markup without a cost to divide by.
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
  // The selection lists q1 first, so finding q2 in the first row proves that the report sorts and
  // does not just keep the order of the selection.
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
  // Six pieces, 3 in each of the 2 parent units, at a purchase price of 10.
  EXPECT_EQ(entry(rows[1].cells, "purchases", "Pièces")->number, 60);
  EXPECT_EQ(entry(rows[1].cells, "analysis", "Vente")->number, 160);
  // Times are in minutes: 1.5 × 2 units of one hour make 180.
  EXPECT_EQ(entry(rows[1].cells, "analysis", "Temps")->number, 180);
  // A cost of 0 gives a markup of 0.
  EXPECT_EQ(entry(rows[0].cells, "analysis", "%")->number, 0);
  EXPECT_EQ(entry(rows[2].cells, "purchases", "Total")->number, 65);
  // Sales are 160 + 30 = 190. The cost is 6 pieces at 12, so 72, since line m has no cost price
  // and d costs 0. The margin is 190 − 72.
  EXPECT_EQ(entry(rows[2].cells, "analysis", "Marge")->number, 118);
  // The grand percentage is worked out again from the totals, about 163.9, and is not a sum or
  // average of the rows' own percentages. It is a markup on the cost, not a share of the sale.
  EXPECT_DOUBLE_EQ(entry(rows[2].cells, "analysis", "%")->number, (190.0 - 72) / 72 * 100);
}

TEST_F(QuotationCosts, InterventionsPerTechnicianAgainstThePlannedTime) {
  load("quotationLine", R"([{"Id":"m2","QuotationId":"q2","Type":"M","Quantity":1,"LabourTime":"02:00","CostPrice":50}])");
  load("technician", R"([{"Id":"t1","Name":"Paul"},{"Id":"t2","Name":"Zoé"}])");
  load("movementType", R"([{"Id":"ms","Direction":"S"},{"Id":"ma","Direction":"A"},{"Id":"me","Direction":"E"}])");
  // One movement per direction, with distinct amounts: S ends up in the consumptions (30), A in
  // the purchases (12.5), and E in neither, so a 99 in the output would reveal a wrong direction.
  load("movement", R"([{"Id":"mv1","QuotationId":"q2","MovementTypeId":"ms","Amount":30},{"Id":"mv2","QuotationId":"q2","MovementTypeId":"ma","Amount":12.5},
                       {"Id":"mv3","QuotationId":"q2","MovementTypeId":"me","Amount":99}])");
  // RDV-10 is loaded and selected before RDV-9 to test the natural order. Intervention a2 has no
  // technician but still prints a row, with "none" in its id and an empty name.
  load("appointment", R"([
    {"Id":"a1","AppointmentNumber":"RDV-10","QuotationId":"q2","TechnicianId":"t1","SpentTime":"01:30"},
    {"Id":"a2","AppointmentNumber":"RDV-9","QuotationId":"q2","SpentTime":"03:00"},
    {"Id":"a3","AppointmentNumber":"RDV-1"}])");
  load("interventionSupportTechnician", R"([{"Id":"s1","AppointmentId":"a1","TechnicianId":"t2"}])");
  std::vector<ReportDefinition> reports;
  appendQuotationCostReports(reports);
  ReportInput input{{"a1", "a2", "a3"}, Value::object(), "2026-06-01", "fr", stores};
  const ReportDocument doc = reports.at(1).build(input);
  EXPECT_EQ(doc.items[0].header.subtitle, "3 lignes");
  const auto& rows = doc.items[1].table.rows;
  std::vector<std::string> printed;
  // Returns a reference into the row and throws if the column is missing, so a renamed column
  // stops the test instead of reading as an empty cell.
  const auto cell = [](const TableRow& r, std::string_view key) -> const Cell& {
    for (const auto& [k, c] : r.cells)
      if (k == key) return c;
    throw std::runtime_error("no cell");
  };
  // Each row is flattened into one string so that a single comparison covers ids, order and
  // figures. The gap is spent minus planned: 03:00 − 02:00 gives 01:00, and 01:30 − 02:00 gives
  // -00:30. The planned time and the amounts repeat on both rows of a1; they are not shared out
  // between its technicians.
  for (const auto& r : rows)
    printed.push_back(r.id + " " + cell(r, "technician").text + " " + cell(r, "plannedTime").text + " " + cell(r, "spentTime").text + " " +
                      cell(r, "timeGap").text + " " + numberToText(cell(r, "costPrice").number) + " " +
                      numberToText(cell(r, "consumptions").number) + " " + numberToText(cell(r, "purchases").number));
  // Natural order of the intervention numbers within the quotation; one row per technician;
  // an intervention without quotation prints nothing.
  EXPECT_EQ(printed, (std::vector<std::string>{"a2-none-0  02:00 03:00 01:00 50 30 12.5", "a1-t1-0 Paul 02:00 01:30 -00:30 50 30 12.5",
                                               "a1-t2-1 Zoé 02:00 01:30 -00:30 50 30 12.5"}));
}

TEST_F(QuotationCosts, InvoicedMarginsPlannedActualAndInvoiced) {
  load("technician", R"([{"Id":"t1","Name":"Paul","HourlyCost":30},{"Id":"t2","Name":"Zoé","HourlyCost":0}])");
  // Only a1 is validated: its 01:30 spent and 00:30 of travel make the two hours counted per
  // technician. The five hours of a9 must not appear in the actual time.
  load("appointment", R"([{"Id":"a1","QuotationId":"q1","TechnicianId":"t1","Validated":true,"SpentTime":"01:30","TravelTime":"00:30"},
                          {"Id":"a9","QuotationId":"q1","TechnicianId":"t1","SpentTime":"05:00"}])");
  load("interventionSupportTechnician", R"([{"Id":"s1","AppointmentId":"a1","TechnicianId":"t2"}])");
  // The quotations now carry their own total before tax, and the planned margin starts from it:
  // 500 for q1, not the 160 that the first test finds from the lines.
  load("quotation", R"([{"Id":"q1","QuotationNumber":"D-1","SiteClientId":"sc1","TotalAmountExcludingTax":500},
                        {"Id":"q2","QuotationNumber":"D-2","SiteClientId":"sc2","TotalAmountExcludingTax":100},
                        {"Id":"q3","QuotationNumber":"D-3"}])");
  load("invoice", R"([{"Id":"i1","QuotationId":"q1","Date":"2026-02-10","TotalAmountWithoutTax":300},
                      {"Id":"i2","QuotationId":"q2","Date":"2026-03-10T00:00:00","AdvanceInvoice":true,"TotalAmountWithoutTax":40}])");
  std::vector<ReportDefinition> reports;
  appendQuotationCostReports(reports);
  // Runs the same report on the same three quotations, so that two runs differ only in their
  // parameters.
  const auto run = [&](const char* params) {
    ReportInput input{{"q1", "q2", "q3"}, testing::json(params), "2026-06-01", "fr", stores};
    return reports.at(2).build(input);
  };
  const ReportDocument doc = run("{}");
  const auto& rows = doc.items[1].table.rows;
  // A quotation without invoice is left out; an advance-only one stays, 0 invoiced.
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(doc.items[0].header.subtitle, "2 devis facturés");
  // Two hours validated by two technicians at 30 and 0 an hour: four hours, 60 of labour.
  EXPECT_EQ(entry(rows[0].cells, "actual", "Temps")->number, 240);
  EXPECT_EQ(entry(rows[0].cells, "actual", "Coût M.O.")->number, 60);
  // Planned from the lines: pieces cost 72, labour 0, margin 500 − 72.
  EXPECT_EQ(entry(rows[0].cells, "planned", "Pièces")->number, 72);
  EXPECT_EQ(entry(rows[0].cells, "planned", "Marge")->number, 428);
  EXPECT_EQ(entry(rows[1].cells, "invoiced", "Acomptes")->number, 40);
  // The first entry of the column is read by position, not by label. It must be 0, as the advance
  // of 40 belongs to its own entry and must not be added here.
  for (const auto& [key, cell] : rows[1].cells)
    if (key == "invoiced") { EXPECT_EQ(cell.entries[0].value.number, 0); }
  // From 1 March only: the quotation invoiced before is left out.
  const ReportDocument since = run(R"({"periodFrom":"2026-03-01"})");
  // The invoice of q1 dates from 10 February and falls before the period. The one of q2 has a time
  // after its date and must still be recognised as falling within it.
  ASSERT_EQ(since.items[1].table.rows.size(), 1u);
  EXPECT_EQ(since.items[1].table.rows[0].id, "q2");
  EXPECT_EQ(since.items[0].header.subtitle, "1 devis facturés, du 01/03/2026");
}

}  // namespace
}  // namespace vorlane::reports
