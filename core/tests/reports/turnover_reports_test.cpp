// The turnover analyses over the shared invoices: period, line filters, kinds, costs, margins,
// VAT columns, salespersons and technicians' shares.
#include "reports/invoice_reports_fixture.hpp"
#include "reports/turnover_support.hpp"

namespace vorlane::reports {
namespace {

// Both bounds are whole days and both are included: an invoice from the evening of 31 March still
// belongs to the period.
const char* Q1 = R"({"periodFrom":"2026-01-01","periodTo":"2026-03-31"})";

// Reads cells of many turnover reports built from the fixture's shared invoices. A case gives a
// name, the report, the invoice ids, the options, the row key, the field and the expected text.
// Unlike in the other report tables, a place in the whole document, such as header.subtitle, @rows
// or @column4, stands in the row position and the field stays empty. __none__ replaces an empty
// group value, so __none____header is that key followed by the __header suffix, and the four
// underscores are intended.
TEST_F(InvoiceReports, TurnoverAnalyses) {
  // i3 is an advance invoice, so four of the five remain without bounds. The period also drops the
  // one without a date, which leaves three.
  const std::vector<std::string> firstFive = {"i1", "i2", "i3", "i4", "i5"};
  // The same invoice can give different totals, because each report picks its own lines. The
  // analytics take the composite of i1 alone, 500, and the credit note brings A1 to 500 - 40 = 460
  // for a count of 1. Sale types add the components too: 200 + 300 + 500 = 1000. For i5, sale
  // types show 100, while cities, areas and clients also count the advance deduction and show 70.
  // Sorting clients by amount is ascending, so c2 comes before c1. For i6, the article cost is
  // rounded before the margin, 50 - 37.04 = 12.96, but the detail keeps 12.959.
  run({
      {"the period keeps the end day's evening and drops the dateless", "invoice-ca-analytics", firstFive, Q1, "header.subtitle", "",
       "3 factures · du 01/01/2026 au 31/03/2026"},
      {"without bounds every invoice but the advance one stays", "invoice-ca-analytics", firstFive, "{}", "header.subtitle", "", "4 factures"},
      {"one bound only", "invoice-ca-sale-types", firstFive, R"({"periodTo":"2026-02-28"})", "header.subtitle", "",
       "2 factures · au 28/02/2026"},
      {"a bound with a time counts by its day", "invoice-ca-sale-types", firstFive, R"({"periodFrom":"2026-03-31T18:00:00"})",
       "header.subtitle", "", "1 factures · du 31/03/2026"},
      {"the agency of the first invoice", "invoice-ca-analytics", firstFive, Q1, "header.agencyName", "", "Agence Lyon"},
      {"analytics count a composite once", "invoice-ca-analytics", firstFive, Q1, "A1", "composite", "500"},
      {"analytics leave its components out", "invoice-ca-analytics", firstFive, Q1, "A1", "mo", "0"},
      {"a credit note adds its lines", "invoice-ca-analytics", firstFive, Q1, "A1", "pieces", "-40"},
      {"but not to the count", "invoice-ca-analytics", firstFive, Q1, "A1", "count", "1"},
      {"analytic total and average", "invoice-ca-analytics", firstFive, Q1, "A1", "average", "460"},
      {"the advance-invoice article is not counted in the analytics", "invoice-ca-analytics", firstFive, Q1, "B2", "pieces", "100"},
      {"grand count", "invoice-ca-analytics", firstFive, Q1, "__grandTotals", "count", "2"},
      {"an advance invoice counts nowhere in the analytics", "invoice-ca-analytics", {"i3"}, "{}", "@rows", "", "__grandTotals"},
      {"placeholder of the empty analytic", "invoice-ca-analytics", {"i6"}, "{}", "__none__", "analytic", "Sans analytique"},
      {"analytics by sale type group by code", "invoice-ca-analytics-sale-type", firstFive, Q1, "@rows", "",
       "A1__header,A1|__none__,A1|Dépannage,B2__header,B2|Vente,__grandTotals"},
      {"sale types count the composite and its components", "invoice-ca-sale-types", {"i1"}, "{}", "Dépannage", "total", "1000"},
      {"the ventilation lists the non-zero kinds", "invoice-ca-sale-types", {"i1"}, "{}", "Dépannage", "detail",
       "Pièces=200; M.O.=300; Ouvrages=500"},
      {"grand ventilation lists all five", "invoice-ca-sale-types", {"i1"}, "{}", "__grandTotals", "detail",
       "Pièces=200; M.O.=300; Déplac.=0; Ouvrages=500; Contrats=0"},
      {"a cost without its quantity", "invoice-ca-sale-types", {"i5"}, "{}", "Vente", "costPrice", "5"},
      {"a piece line of 100", "invoice-ca-sale-types", {"i5"}, "{}", "Vente", "total", "100"},
      {"margin rate", "invoice-ca-sale-types", {"i5"}, "{}", "Vente", "percent", "95"},
      {"client types by the client", "invoice-ca-client-types", {"i1"}, "{}", "Particulier", "total", "1000"},
      {"client origins count 1,000", "invoice-ca-client-origins", {"i1"}, "{}", "Internet", "total", "1000"},
      {"cities count 1,000", "invoice-ca-cities", {"i1"}, "{}", "69|Lyon", "total", "1000"},
      {"cities group by department", "invoice-ca-cities", {"i1"}, "{}", "69__header", "label", "Département 69"},
      {"cities count the advance deduction", "invoice-ca-cities", {"i5"}, "{}", "__none__|__none__", "total", "70"},
      {"no contact address: no department", "invoice-ca-cities", {"i5"}, "{}", "__none____header", "label", "Sans département"},
      {"no contact address: no city", "invoice-ca-cities", {"i5"}, "{}", "__none__|__none__", "city", "Sans ville"},
      {"areas by the contact address", "invoice-ca-geo-areas", {"i1"}, "{}", "Rhône", "total", "1000"},
      {"no contact address: no area", "invoice-ca-geo-areas", {"i5"}, "{}", "__none__", "area", "Sans zone"},
      {"areas count the advance deduction", "invoice-ca-geo-areas", {"i5"}, "{}", "__none__", "total", "70"},
      {"clients count the advance deduction", "invoice-ca-clients", {"i5"}, "{}", "c2", "total", "70"},
      {"clients by reference", "invoice-ca-clients", {"i5", "i1"}, "{}", "@rows", "", "c1,c2,__grandTotals"},
      {"clients by amount", "invoice-ca-clients", {"i5", "i1"}, R"({"sortOrder":"amount"})", "@rows", "", "c2,c1,__grandTotals"},
      {"articles round each line's cost", "invoice-ca-articles", {"i6"}, "{}", "REF1|0", "cost", "37.04"},
      {"articles margin", "invoice-ca-articles", {"i6"}, "{}", "REF1|0", "margin", "12.96"},
      {"articles family", "invoice-ca-articles", {"i6"}, "{}", "REF1|0", "family", "Robinetterie"},
      {"articles detail leaves the margin unrounded", "invoice-ca-articles-detail", {"i6"}, "{}", "l9", "margin", "12.959"},
      {"articles detail lists only cached articles", "invoice-ca-articles-detail", {"i5"}, "{}", "@rows", "", "l8,__grandTotals"},
      {"the third VAT column is that of vat1", "invoice-ca-analytics-family", {"i6", "i7"}, "{}", "@column4", "", "ht1=HT 20,00 (1)"},
      {"the first VAT column is that of vatRate4", "invoice-ca-analytics-family", {"i6", "i7"}, "{}", "@column2", "", "ht4=HT 0,00 (4)"},
      {"a 20 % line in the vat1 column", "invoice-ca-analytics-family", {"i6", "i7"}, "{}", "__none__|Robinetterie||0", "ht1", "50"},
      {"an uncached VAT in the first column", "invoice-ca-analytics-family", {"i6", "i7"}, "{}", "__none__|Robinetterie||0", "ht4", "30"},
      {"not twice in the other zero rate", "invoice-ca-analytics-family", {"i6", "i7"}, "{}", "__none__|Robinetterie||0", "ht5", "0"},
      {"contract lines count nowhere", "invoice-ca-analytics-family", {"i6", "i7"}, "{}", "__none__|Robinetterie||0", "total", "80"},
      {"clients detail: no cost is 100 %", "invoice-ca-clients-detail", {"i1"}, "{}", "i1", "percent", "100"},
      {"clients detail: margin on the invoice's HT", "invoice-ca-clients-detail", {"i5"}, "{}", "i5", "margin", "20"},
      {"salespersons by line", "invoice-ca-salespersons", {"i8", "i6"}, "{}", "@rows", "", "__none__,Durand,__grandTotals"},
      {"salesperson amount", "invoice-ca-salespersons", {"i8"}, "{}", "Durand", "amount", "200"},
      {"salespersons detail: the contract row with its subscription", "invoice-ca-salespersons-detail", {"i8"}, "{}",
       "Durand|i8|2025-06-01|0", "type", "(CONTRAT); Souscription=2025-06-01"},
      {"salespersons detail: the other row without", "invoice-ca-salespersons-detail", {"i8"}, "{}", "Durand|i8|__none__|1", "type",
       "(CONTRAT)"},
      {"salespersons detail: contracts first in the ventilation", "invoice-ca-salespersons-detail", {"i8"}, "{}", "Durand__totals",
       "detail", "Contrats=120; Pièces=80; M.O.=0; Déplac.=0; Ouvrages=0"},
      {"salespersons by article", "invoice-ca-salespersons-article", {"i6"}, "{}", "__none____totals", "amount", "50"},
      {"a contract line of cost 0 takes its device's", "invoice-ca-sale-types", {"i14"}, "{}", "__none__", "costPrice", "40"},
      {"client types: the same rule", "invoice-ca-client-types", {"i14"}, "{}", "Particulier", "costPrice", "40"},
      {"contract types: by the line's contract", "invoice-ca-contract-types", {"i14"}, "{}", "Entretien annuel", "costPrice", "40"},
      {"contract types: any line of cost 0 takes its device's", "invoice-ca-contract-types", {"i14"}, "{}", "__none__", "costPrice", "40"},
      {"contract types: no contract", "invoice-ca-contract-types", {"i14"}, "{}", "__none__", "contractType", "Sans contrat"},
      {"device categories by group", "invoice-ca-device-category", {"i14"}, "{}", "@rows", "",
       "__none____header,__none__|__none__,__none____totals,Chauffage__header,Chauffage|Chaudière,Chauffage__totals,__grandTotals"},
      {"a category's kinds", "invoice-ca-device-category", {"i14"}, "{}", "Chauffage|Chaudière", "contract", "150"},
      {"travel lines still make their row", "invoice-ca-device-category", {"i14"}, "{}", "__none__|__none__", "invoices", "1"},
      {"without device", "invoice-ca-device-category", {"i14"}, "{}", "__none__|__none__", "category", "Sans catégorie"},
      {"technicians 60 %", "invoice-ca-technicians", {"i9"}, "{}", "Alain", "mo", "60"},
      {"technicians 40 %", "invoice-ca-technicians", {"i9"}, "{}", "Bruno", "mo", "40"},
      {"three at 0 %: equal parts", "invoice-ca-technicians", {"i10"}, "{}", "Claude", "total", "33.33"},
      {"three at 0 %: rounded one by one", "invoice-ca-technicians", {"i10"}, "{}", "__grandTotals", "total", "99.99"},
      {"50 % and 30 %: 50", "invoice-ca-technicians", {"i11"}, "{}", "Alain", "total", "50"},
      {"50 % and 30 %: 30", "invoice-ca-technicians", {"i11"}, "{}", "Bruno", "total", "30"},
      {"no technician", "invoice-ca-technicians", {"i12"}, "{}", "__none__", "technician", "Sans technicien"},
      {"a support row without technician is no participant", "invoice-ca-technicians", {"i12"}, "{}", "__none__", "total", "100"},
      {"the whole quantity to each", "invoice-ca-technicians-family", {"i13"}, "{}", "Claude|Robinetterie", "quantity", "2"},
      {"and its share of the amount", "invoice-ca-technicians-family", {"i13"}, "{}", "Alain|Robinetterie", "amount", "5"},
      {"technicians by article", "invoice-ca-technicians-article", {"i13"}, "{}", "Alain|art1|0", "designation", "Vanne"},
  });
}

// This report takes its amounts from the stored VAT breakdown of the invoice, which is why the
// test adds rateAmount rows first. Row keys join the account, the auxiliary and the rate.
TEST_F(InvoiceReports, AuxiliaryAccountsReadTheVatBreakdownRows) {
  // The 20 % row is stored before the 10 % one but expected after it, so rows are sorted by rate.
  // Its VAT is 600 - 500 = 100. ra3 has only zero amounts and must produce no row. The group's HT
  // is 500 + 500 = 1000.
  add("rateAmount", R"([{"Id":"ra1","InvoiceId":"i1","VatId":"v20","TotalAmountExcludingTax":500,"TotalAmountIncludingTax":600},
                        {"Id":"ra2","InvoiceId":"i1","VatId":"v10","TotalAmountExcludingTax":500,"TotalAmountIncludingTax":550},
                        {"Id":"ra3","InvoiceId":"i1","VatId":"v55","TotalAmountExcludingTax":0,"TotalAmountIncludingTax":0}])");
  run({
      {"rows by auxiliary and rate", "invoice-ca-auxiliary-accounts", {"i1"}, "{}", "@rows", "",
       "411__header,411|MART|10,411|MART|20,411__totals,__grandTotals"},
      {"VAT is TTC less HT", "invoice-ca-auxiliary-accounts", {"i1"}, "{}", "411|MART|20", "vat", "100"},
      {"group totals", "invoice-ca-auxiliary-accounts", {"i1"}, "{}", "411__totals", "ht", "1000"},
  });
}

// Calls the share calculation directly, without building a report, to check how one line's amount
// is split between its own technician and the support technicians.
TEST_F(InvoiceReports, TechnicianSharesOfALine) {
  struct Share {
    const char* name;
    // The invoice line as JSON, with its amount and, where it has one, its own technician and
    // percentage.
    const char* line;
    // A JSON array of support rows, which the loop below turns into a list of pointers.
    const char* supports;
    // Amounts in the order the shares are returned: the line's own technician first, then the
    // support rows in their order.
    std::vector<double> expected;
  };
  // Percentages apply to the line amount as they are and are not scaled up to 100: 50 and 30 give
  // 50 and 30, and the remaining 20 goes to nobody. When all are 0, the parts are equal and each
  // is rounded, so 100 / 3 gives three times 33.33 and the sum is 99.99. A support row without a
  // technician is skipped whatever its percentage, and a line left with no technician still gives
  // one share of the full 100.
  const std::vector<Share> cases = {
      {"60 / 40", R"({"TotalAmount":100,"TechnicianId":"t1","TechnicianPercentage":60})", R"([{"TechnicianId":"t2","TechnicianPercentage":40}])", {60, 40}},
      {"all at 0", R"({"TotalAmount":100,"TechnicianId":"t1"})", R"([{"TechnicianId":"t2"},{"TechnicianId":"t3"}])", {33.33, 33.33, 33.33}},
      {"80 in all attributes 80", R"({"TotalAmount":100,"TechnicianId":"t1","TechnicianPercentage":50})", R"([{"TechnicianId":"t2","TechnicianPercentage":30}])", {50, 30}},
      {"no support technician", R"({"TotalAmount":100})", R"([{"TechnicianPercentage":100}])", {100}},
  };
  for (const auto& c : cases) {
    // Adds the case name to a failure message, since the comparison below is the same line for
    // each case.
    SCOPED_TRACE(c.name);
    const Value line = testing::json(c.line);
    const Value supports = testing::json(c.supports);
    // The pointers lead into supports, which must stay alive until the shares are computed. The
    // loop has to take its elements by reference, because the address of a copy would be invalid
    // after each turn.
    std::vector<const Value*> list;
    for (const auto& s : supports) list.push_back(&s);
    std::vector<double> got;
    for (const auto& share : inv::technicianShares(stores, line, list)) got.push_back(share.amount);
    // Doubles are compared exactly, so the shares must already be rounded to cents: an unrounded
    // 33.333 would fail.
    EXPECT_EQ(got, c.expected);
  }
}

// Checks which records each step of a load plan asks for. Step 0 takes the requested invoices,
// step 1 their lines, and step 2 uses the line ids found in the stores, so it gives a full answer
// only once the lines are there. The final loop checks that each report id is registered. For the
// salespersons by family it is the only check in these tests.
TEST_F(InvoiceReports, TheTurnoverPlansLoadInvoicesThenTheirLinesInChunks) {
  const ReportDefinition* report = findReport("invoice-ca-technicians");
  // Stops the test here on an unknown id, because the pointer is dereferenced on the next line.
  ASSERT_NE(report, nullptr);
  // i9 is passed twice and must be requested once, with the first order kept.
  const auto first = loadStep(*report, stores, {"i9", "i10", "i9"}, 0);
  ASSERT_TRUE(first);
  EXPECT_EQ((*first)["loads"][0]["values"], testing::json(R"(["i9","i10"])"));
  const auto lines = loadStep(*report, stores, {"i9", "i10"}, 1);
  EXPECT_EQ((*lines)["loads"][0]["store"], "invoiceLine");
  EXPECT_EQ((*lines)["loads"][0]["mode"], "children");
  const auto supports = loadStep(*report, stores, {"i9", "i10"}, 2);
  EXPECT_EQ((*supports)["loads"][0]["store"], "invoiceSupportTechnician");
  // l14 and l15 are line ids, not invoice ids: support technicians hang on the lines.
  EXPECT_EQ((*supports)["loads"][0]["values"], testing::json(R"(["l14","l15"])"));
  // The client's analytic is loaded only without analytic entry.
  const ReportDefinition* analytics = findReport("invoice-ca-analytics");
  // Under the base parameters the load is still present in the step, but with an empty list of
  // values.
  EXPECT_EQ((*loadStep(*analytics, stores, {"i1", "i5"}, 2))["loads"][0]["values"], testing::json("[]"));
  // With analyticalEntry at 0 the same step asks for sc1 and sc2, so the plan depends on the
  // company parameters as well as on the ids.
  company.setRecords({param("analyticalEntry", "0", "bit")});
  EXPECT_EQ((*loadStep(*analytics, stores, {"i1", "i5"}, 2))["loads"][0]["values"], testing::json(R"(["sc1","sc2"])"));
  // Puts the base parameters back, so that the checks below do not run with the changed setting.
  company.setRecords(baseParameters);
  // Sale types ask only for the devices of contract lines without a cost; contract types for
  // those of every line without one.
  EXPECT_EQ((*loadStep(*findReport("invoice-ca-sale-types"), stores, {"i14"}, 2))["loads"][0]["values"], testing::json(R"(["dv1"])"));
  // l22 has no cost but is not a contract line, and l23 is a contract line that already has a cost
  // of 3. Each one fails a different half of the sale type condition.
  add("invoiceLine", R"([{"Id":"l22","InvoiceId":"i14","Type":"P","CostPrice":0,"DeviceId":"dv2"},
                         {"Id":"l23","InvoiceId":"i14","Type":"E","CostPrice":3,"DeviceId":"dv3"}])");
  // Neither new line adds a device here: the list is still dv1 alone.
  EXPECT_EQ((*loadStep(*findReport("invoice-ca-sale-types"), stores, {"i14"}, 2))["loads"][0]["values"], testing::json(R"(["dv1"])"));
  // Contract types accept l22 whatever its type, which adds dv2, while the cost of l23 still keeps
  // dv3 out. In this report's step the devices are the second load, hence index 1.
  EXPECT_EQ((*loadStep(*findReport("invoice-ca-contract-types"), stores, {"i14"}, 2))["loads"][1]["values"],
            testing::json(R"(["dv1","dv2"])"));
  // Every member of the family has a builder.
  for (const char* id : {"invoice-ca-analytics", "invoice-ca-analytics-sale-type", "invoice-ca-sale-types", "invoice-ca-client-types",
                         "invoice-ca-contract-types", "invoice-ca-client-origins", "invoice-ca-cities", "invoice-ca-geo-areas",
                         "invoice-ca-device-category", "invoice-ca-clients", "invoice-ca-auxiliary-accounts", "invoice-ca-articles",
                         "invoice-ca-articles-detail", "invoice-ca-analytics-family", "invoice-ca-clients-detail", "invoice-ca-salespersons",
                         "invoice-ca-salespersons-family", "invoice-ca-salespersons-article", "invoice-ca-salespersons-detail",
                         "invoice-ca-technicians", "invoice-ca-technicians-family", "invoice-ca-technicians-article"})
    EXPECT_NE(findReport(id), nullptr) << id;
}

}  // namespace
}  // namespace vorlane::reports
