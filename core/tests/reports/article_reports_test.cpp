// The articles of appointments and the two article lists: what counts as invoiced, comment
// lines, residences of a client paid by another, technicians, supplier breaks and tariffs.
#include "activity_fixture.hpp"

namespace vorlane::reports::activity {
namespace {

// Appointment a1 joins the hard cases: a client in a residence, another client who pays, two
// technicians and lines in different states of invoicing. a2 has a quotation, which takes it out
// of the uninvoiced reports.
struct Articles : ReportStores {
  Articles() {
    add("article", R"([
      {"Id":"p10","Reference":"P10","Type":"P","Label":"Vanne","SaleUnitPrice":99.99,"ArticleSupplierId":"sup1","ArticleFamilyId":"f1"},
      {"Id":"p9","Reference":"P9","Label":"Joint","SaleUnitPrice":5,"UnitPriceIncludingTax10":5.5,"UnitPriceIncludingTax20":6},
      {"Id":"c1","Reference":"COM","Label":"Commentaire"}])");
    add("articleSupplier", R"([{"Id":"sup1","Name":"Fournil"}])");
    add("articleFamily", R"([{"Id":"f1","Label":"Robinetterie"}])");
    add("technician", R"([{"Id":"t1","Name":"Alice"},{"Id":"t2","Name":"Bruno"}])");
    add("siteClient", R"([{"Id":"scA","ClientId":"A"}])");
    // Client A has a residence and the payer B has none, so the lines of a1 fall into two
    // different residence groups.
    add("client", R"([{"Id":"A","LegalEntityId":"leA","ResidenceId":"res1"},{"Id":"B","LegalEntityId":"leB"}])");
    add("legalEntity", R"([{"Id":"leA","Name":"Client A"},{"Id":"leB","Name":"Client B"}])");
    add("residence", R"([{"Id":"res1","Name":"Les Tilleuls"}])");
    add("appointment", R"([
      {"Id":"a1","AgencyId":"ag1","AppointmentNumber":"R1","SiteClientId":"scA","PayingClientId":"B","TechnicianId":"t1"},
      {"Id":"a2","AppointmentNumber":"R2","SiteClientId":"scA","QuotationId":"q1","TechnicianId":"t1"}])");
    add("interventionSupportTechnician", R"([{"Id":"s1","AppointmentId":"a1","TechnicianId":"t2"}])");
    // Line l1 is plainly uninvoiced, l2 is invoiced only through its paying-client record, l3 is
    // an invoiced comment, l4 belongs to the appointment with a quotation and l5 has no article.
    add("appointmentLine", R"([
      {"Id":"l1","AppointmentId":"a1","ArticleId":"p10","Invoice":false,"Quantity":2,"TotalAmount":20,"CostPrice":3},
      {"Id":"l2","AppointmentId":"a1","ArticleId":"p9","Invoice":false,"Quantity":1,"TotalAmount":5},
      {"Id":"l3","AppointmentId":"a1","ArticleId":"c1","Type":"C","Invoice":true,"Quantity":1},
      {"Id":"l4","AppointmentId":"a2","ArticleId":"p9","Invoice":false,"Quantity":4,"TotalAmount":8},
      {"Id":"l5","AppointmentId":"a1","Invoice":false,"Quantity":9}])");
    add("invoicePayingClient", R"([{"Id":"ip1","AppointmentLineId":"l2"}])");
  }
};

TEST(ArticleReports, Cases) {
  runCases<Articles>({
      {"a line with Invoice false but a paying-client record is in 13 and 14 and absent from 17 to 20",
       [](Articles& s) {
         const Value detail = s.build("appointment-invoiced-articles-detail", {"a1", "a2"});
         // a2 is counted as an intervention although its only line, l4, is not invoiced. The two
         // articles are c1 and p9.
         EXPECT_EQ(header(detail)["subtitle"], "2 interventions · 2 articles");
         EXPECT_EQ(rowIds(detail), (std::vector<std::string>{"c1__header", "c1__totals", "p9__header", "l2", "p9__totals", "__grandTotals"}));
         // The row id joins the client and the line.
         EXPECT_EQ(cell(row(s.build("appointment-invoiced-articles-residence", {"a1"}), "A-l2"), "quantity"), "1");
         for (const char* id : {"appointment-uninvoiced-articles-detail", "appointment-uninvoiced-articles", "appointment-uninvoiced-articles-residence",
                                "appointment-uninvoiced-articles-technician"}) {
           SCOPED_TRACE(id);
           // The search is for "l2" anywhere in the id, because some of these reports put a client
           // or technician before the line.
           for (const auto& r : rowIds(s.build(id, {"a1", "a2"}))) EXPECT_EQ(r.find("l2"), std::string::npos) << r;
         }
         const Value uninvoiced = s.build("appointment-uninvoiced-articles", {"a1", "a2"});
         EXPECT_EQ(header(uninvoiced)["subtitle"], "1 interventions · 1 articles");  // a2 has a quotation
         // Only l1 qualifies: l2 has its paying-client record, l3 is invoiced, l4 has a quotation
         // behind it and l5 has no article.
         EXPECT_EQ(rowIds(uninvoiced), (std::vector<std::string>{"p10", "__grandTotals"}));
         // Cost price 3 times quantity 2.
         EXPECT_EQ(cell(row(uninvoiced, "p10"), "cost"), "6");
         EXPECT_EQ(row(s.build("appointment-uninvoiced-articles-detail", {"a1"}), "p10__header")["label"], "P10 · P");
       }},
      {"an article whose lines are all comments prints its header and totals only",
       [](Articles& s) {
         const Value doc = s.build("appointment-invoiced-articles-detail", {"a1"});
         // Article c1 has no Type, so the label stops at the reference, without the separator seen
         // in "P10 · P".
         EXPECT_EQ(row(doc, "c1__header")["label"], "COM");
         // The comment line is not printed as a row but its quantity still enters the totals.
         EXPECT_EQ(cell(row(doc, "c1__totals"), "quantity"), "1");
       }},
      {"client A paid by B, 2 units: 2 in each residence group",
       [](Articles& s) {
         const Value doc = s.build("appointment-uninvoiced-articles-residence", {"a1"});
         // The group without residence counts as one of the two.
         EXPECT_EQ(header(doc)["subtitle"], "1 interventions · 2 résidences");
         // The same line l1 appears once under each client, so the client prefix is what keeps the
         // row ids distinct. The group without residence comes last here.
         EXPECT_EQ(rowIds(doc), (std::vector<std::string>{"res1__header", "A-l1", "res1__totals", "__none____header", "B-l1", "__none____totals",
                                                          "__grandTotals"}));
         EXPECT_EQ(row(doc, "res1__header")["label"], "Les Tilleuls");
         EXPECT_EQ(row(doc, "__none____header")["label"], "Sans résidence");
         EXPECT_EQ(cell(row(doc, "res1__totals"), "quantity"), "2");
         EXPECT_EQ(cell(row(doc, "__none____totals"), "quantity"), "2");
         EXPECT_EQ(cell(row(doc, "B-l1"), "client"), "Client B");
       }},
      {"two technicians get the lines in full, the grand total counts them twice",
       [](Articles& s) {
         const Value doc = s.build("appointment-uninvoiced-articles-technician", {"a1", "a2"});
         EXPECT_EQ(header(doc)["subtitle"], "1 interventions · 2 techniciens");
         // The rows are by technician and client. Only client A appears; the payer B gets no row
         // in this report.
         EXPECT_EQ(rowIds(doc), (std::vector<std::string>{"t1__header", "t1-A", "t1__totals", "t2__header", "t2-A", "t2__totals", "__grandTotals"}));
         // The support technician receives the whole 20 of l1, not half of it.
         EXPECT_EQ(cell(row(doc, "t2-A"), "amount"), "20");
         // 2 units under each technician, so 4 for a line of 2.
         EXPECT_EQ(cell(row(doc, "__grandTotals"), "quantity"), "4");
       }},
      {"the article list sorted \"supplier-reference\" puts \"Sans fournisseur\" first",
       [](Articles& s) {
         // The first depot has a blank location and must be passed over for the A3 of the second.
         s.add("articleDepot", R"([{"Id":"dp1","ArticleId":"p9","Location":""},{"Id":"dp2","ArticleId":"p9","Location":"A3"}])");
         const Value doc = s.build("article-list", {"p10", "p9", "c1"}, R"({"sortOrder":"supplier-reference"})");
         // The header ids number the supplier breaks in printing order instead of using the
         // supplier's id. Inside a break the order is by reference, COM before P9.
         EXPECT_EQ(rowIds(doc), (std::vector<std::string>{"supplier-0__header", "c1", "p9", "supplier-1__header", "p10"}));
         EXPECT_EQ(row(doc, "supplier-0__header")["label"], "Sans fournisseur");
         EXPECT_EQ(row(doc, "supplier-1__header")["label"], "Fournil");
         EXPECT_EQ(cell(row(doc, "p9"), "location"), "A3");
         // p9 has no purchase price, and the cell shows 0 rather than staying empty.
         EXPECT_EQ(cell(row(doc, "p9"), "purchasePrice"), "0");
         EXPECT_EQ(rowIds(s.build("article-list", {"p10", "p9"})), (std::vector<std::string>{"p9", "p10"}));  // natural order
       }},
      {"10 % off 99.99 is 89.99; both rates 20 give \"TTC 20 (1)\" and \"TTC 20 (2)\"",
       [](Articles& s) {
         // Equal rates are the point of this setup: both columns would read "TTC 20", so a number
         // is added to tell them apart.
         s.company.setRecords({Value{{"Name", "vatIncludingRate1"}, {"Value", "20"}, {"Type", "decimal"}},
                               Value{{"Name", "vatIncludingRate2"}, {"Value", "20"}, {"Type", "decimal"}}});
         s.add("articleTariffType", R"([{"Id":"tt1","Label":"Revendeur"},{"Id":"tt2","Label":"Public"}])");
         // at1 has both a discount and a price of 1, so the result shows which one is used; at2
         // has only a price.
         s.add("articleTariff", R"([{"Id":"at1","ArticleId":"p10","ArticleTariffTypeId":"tt1","Discount":10,"Price":1,"Quantity":5},
                                   {"Id":"at2","ArticleId":"p10","ArticleTariffTypeId":"tt2","Price":80}])");
         const Value doc = s.build("article-tariff-detail", {"p10", "p9"}, R"({"sortOrder":"family-reference"})");
         // The columns are checked by position: the table is the second item, and its fourth and
         // fifth columns hold the two prices with tax.
         const Value& columns = doc["items"][1]["columns"];
         EXPECT_EQ(columns[3]["label"], "TTC 20 (1)");
         EXPECT_EQ(columns[4]["label"], "TTC 20 (2)");
         // p9 has no tariff and gets a single standard row. It comes first because it has no
         // family.
         EXPECT_EQ(rowIds(doc), (std::vector<std::string>{"p9__header", "p9-standard", "p10__header", "at2", "at1"}));
         EXPECT_EQ(row(doc, "p10__header")["label"], "Robinetterie · P10 · Vanne");
         // 99.99 x 0.90 = 89.991, rounded to 89.99. The discount applies to the article's sale
         // price, and the price of 1 on the tariff is ignored.
         EXPECT_EQ(cell(row(doc, "at1"), "ht"), "89.99");
         // 89.99 x 1.20 = 107.988, rounded to 107.99.
         EXPECT_EQ(cell(row(doc, "at1"), "ttc1"), "107.99");
         EXPECT_EQ(cell(row(doc, "at2"), "quantity"), "");
         EXPECT_EQ(cell(row(doc, "p9-standard"), "ttc2"), "6");
       }},
  });
}

}  // namespace
}  // namespace vorlane::reports::activity
