// The quotation follow-up reports over five quotations of two clients: a direct order, one
// ordered a week later, one invoiced without order, one waiting, one of another client.
#include "followup_fixture.hpp"

namespace vorlane::reports {
namespace {

// Checks how quotations are sorted into issued, waiting, converted and direct, and how the
// tracking, payer return and article output reports present them. The fixture's records are shared
// by the tests, while the classification test passes its own small quotations straight to
// classifyQuotationReturn. The report tests go through the whole build, where quotations reach
// their client by way of the site, or by the paying client, and are then grouped and totalled. The
// last test looks at the loading plan that comes before a build.
struct QuotationFollowUp : ::testing::Test, FollowUpFixture {
  QuotationFollowUp() {
    add("agency", R"([{"Id":"ag1","Name":"Agence Lyon"}])");
    add("analytic", R"([{"Id":"an1","Code":"A1"},{"Id":"an2","Code":"B2"}])");
    // Client c1 has the analytic an2, while its quotations q1 and q2 carry an1, so the result
    // shows which of the two is used for grouping. Client c2 has none and falls into the group
    // without analytic. Its name, Albert, also puts it before Martin SA although its reference is
    // CL2.
    add("client", R"([{"Id":"c1","LegalEntityId":"le1","Reference":"CL1","AnalyticId":"an2"},
                      {"Id":"c2","PhysicalEntityId":"pe2","Reference":"CL2"}])");
    add("legalEntity", R"([{"Id":"le1","Name":"Martin SA"}])");
    add("physicalEntity", R"([{"Id":"pe2","LastName":"Albert","FirstName":"Jean"}])");
    add("siteClient", R"([{"Id":"sc1","ClientId":"c1"},{"Id":"sc2","ClientId":"c2"},{"Id":"sc3","ClientId":"c1"}])");
    add("quotationState", R"([{"Id":"st1","Label":"Accepté"},{"Id":"st2","Label":"En cours"}])");
    // The order date of q1 has a time and its quotation date has none, yet both count as the same
    // day. Missing members matter as well: q3 has no paying client, so the payer report drops it,
    // and q4 and q5 have no state, which gives the "Sans état" rows.
    add("quotation", R"([
      {"Id":"q1","QuotationNumber":"D1","Date":"2026-03-02","OrderDate":"2026-03-02T10:00:00","CustomerOrder":true,
       "TotalAmountExcludingTax":100,"AnalyticId":"an1","QuotationStateId":"st1","SiteClientId":"sc1","PayingClientId":"c1","AgencyId":"ag1"},
      {"Id":"q2","Date":"2026-03-02","OrderDate":"2026-03-09","CustomerOrder":true,"TotalAmountExcludingTax":200,
       "AnalyticId":"an1","QuotationStateId":"st1","SiteClientId":"sc1","PayingClientId":"c1"},
      {"Id":"q3","Date":"2026-03-03","CustomerOrder":false,"InvoiceId":"inv1","TotalAmountExcludingTax":50,
       "QuotationStateId":"st2","SiteClientId":"sc2"},
      {"Id":"q4","Date":"2026-03-04","CustomerOrder":false,"TotalAmountExcludingTax":30,"SiteClientId":"sc3","PayingClientId":"c1"},
      {"Id":"q5","Date":"2026-03-05","CustomerOrder":false,"TotalAmountExcludingTax":10,"SiteClientId":"sc2","PayingClientId":"c2"}])");
    add("technician", R"([{"Id":"t1","Name":"Dupont"}])");
    // R2 and R10 tell natural order from text order, in which R10 would come first.
    add("article", R"([{"Id":"art1","Reference":"R2"},{"Id":"art2","Reference":"R10"}])");
    add("appointment", R"([
      {"Id":"ap1","QuotationId":"q1","AppointmentNumber":"RDV1","StartDatetime":"2026-03-10T08:00:00","InterventionReason":"Fuite","TechnicianId":"t1"},
      {"Id":"ap2","AppointmentNumber":"RDV2","StartDatetime":"2026-03-11T08:00:00"}])");
    // Only l1 and l2 can print. Line l3 has no article, l4 has one but is of type C, and l5
    // belongs to ap2, an intervention without quotation.
    add("appointmentLine", R"([
      {"Id":"l1","AppointmentId":"ap1","Type":"P","ArticleId":"art2","Label":"Joint","Quantity":2,"Invoice":true},
      {"Id":"l2","AppointmentId":"ap1","Type":"O","ArticleId":"art1","Label":"Ouvrage","Quantity":1},
      {"Id":"l3","AppointmentId":"ap1","Type":"M","Quantity":1},
      {"Id":"l4","AppointmentId":"ap1","Type":"C","ArticleId":"art1"},
      {"Id":"l5","AppointmentId":"ap2","Type":"P","ArticleId":"art1","Quantity":1}])");
  }
};

// The buckets are not exclusive: a quotation ordered later counts as both issued and converted,
// and a waiting one is also issued. A direct order stands apart and counts in none of the other
// three. Being invoiced without an order ends the waiting but does not make a quotation converted.
TEST_F(QuotationFollowUp, ClassifiesEachQuotationIntoItsBuckets) {
  struct Case {
    const char* what;
    const char* quotation;
    long long quotes, waiting, converted, direct;
  };
  const Case cases[] = {
      {"dated and ordered on 2026-03-02: a direct order only", R"({"Date":"2026-03-02","OrderDate":"2026-03-02T10:00:00","CustomerOrder":true,"TotalAmountExcludingTax":5})", 0, 0, 0, 1},
      {"ordered a week later: issued and converted", R"({"Date":"2026-03-02","OrderDate":"2026-03-09","CustomerOrder":true})", 1, 0, 1, 0},
      {"invoiced but never ordered: issued only", R"({"Date":"2026-03-02","CustomerOrder":false,"InvoiceId":"i"})", 1, 0, 0, 0},
      {"neither ordered nor invoiced: waiting", R"({"Date":"2026-03-02","CustomerOrder":false})", 1, 1, 0, 0},
      {"an order flag without order date is not direct", R"({"Date":"2026-03-02","CustomerOrder":true})", 1, 0, 1, 0},
  };
  for (const auto& c : cases) {
    // Each case starts from new buckets, so the counts read below come from its quotation alone.
    // Only counts are compared here; the amounts are covered by the report cases.
    followup::QuotationBuckets b;
    followup::classifyQuotationReturn(testing::json(c.quotation), b);
    EXPECT_EQ(b.quotes.count, c.quotes) << c.what;
    EXPECT_EQ(b.waiting.count, c.waiting) << c.what;
    EXPECT_EQ(b.converted.count, c.converted) << c.what;
    EXPECT_EQ(b.direct.count, c.direct) << c.what;
  }
}

TEST_F(QuotationFollowUp, ReportsReadAsTheTableSays) {
  const std::vector<std::string> all = {"q1", "q2", "q3", "q4", "q5"};
  // By default q1, q2 and q4 fall under B2, the analytic of their client, and q3 and q5 under
  // none. The issued total of B2 is 200 + 30 = 230, as the 100 of q1 is a direct order; adding 50
  // and 10 from the other group gives the grand total of 290 for 4 quotations. Row ids join the
  // group's code and the state, so a row without analytic starts with the bare separator.
  checkCases(*this, {
      {"by the client's analytic, groups by natural code", "quotation-tracking", all, "{}", "", "@rows",
       "__none____header,|En cours,|Sans état,__none____totals,B2__header,B2|Accepté,B2|Sans état,B2__totals,__grandTotals"},
      {"the direct order counts in direct only", "quotation-tracking", all, "{}", "B2|Accepté", "direct", "Nombre: 1 | Montant: 100"},
      {"the later order counts in issued", "quotation-tracking", all, "{}", "B2|Accepté", "quotes", "Nombre: 1 | Montant: 200"},
      {"and in converted", "quotation-tracking", all, "{}", "B2|Accepté", "converted", "Nombre: 1 | Montant: 200"},
      {"the invoiced one is neither waiting", "quotation-tracking", all, "{}", "|En cours", "waiting", "Nombre: 0 | Montant: 0"},
      {"nor converted", "quotation-tracking", all, "{}", "|En cours", "quotes", "Nombre: 1 | Montant: 50"},
      {"a quotation without state waits", "quotation-tracking", all, "{}", "B2|Sans état", "waiting", "Nombre: 1 | Montant: 30"},
      {"the group totals", "quotation-tracking", all, "{}", "B2__totals", "quotes", "Nombre: 2 | Montant: 230"},
      {"the grand totals", "quotation-tracking", all, "{}", "__grandTotals", "quotes", "Nombre: 4 | Montant: 290"},
      {"the header's count", "quotation-tracking", all, "{}", "", "@subtitle", "5 devis"},
      {"the first record's agency", "quotation-tracking", all, "{}", "", "@agency", "Agence Lyon"},
      {"payer returns: one row per client, by name", "quotation-payer-returns", all, "{}", "", "@rows", "CL2-0,CL1-1,__grandTotals"},
      {"payer returns: two quotations of one client in one row", "quotation-payer-returns", all, "{}", "CL1-1", "quotes",
       "Nombre: 2 | Montant: 230"},
      {"payer returns: the client cell", "quotation-payer-returns", all, "{}", "CL1-1", "client", "Martin SA | Réf.: CL1"},
      {"payer returns: without paying client left out", "quotation-payer-returns", all, "{}", "", "@subtitle", "4 devis · 2 clients"},
      {"outputs: only lines with article of a quotation's appointment, by natural reference", "quotation-article-outputs",
       {"ap1", "ap2"}, "{}", "", "@rows", "l2,l1"},
      {"outputs: the composite filter", "quotation-article-outputs", {"ap1", "ap2"}, R"({"typeFilter":"composite"})", "", "@rows", "l2"},
      {"outputs: the piece filter", "quotation-article-outputs", {"ap1", "ap2"}, R"({"typeFilter":"piece"})", "", "@rows", "l1"},
      {"outputs: the intervention cell", "quotation-article-outputs", {"ap1"}, "{}", "l1", "intervention",
       "RDV1 - 10/03/2026 | Motif: Fuite | Dupont"},
      {"outputs: the quotation cell", "quotation-article-outputs", {"ap1"}, "{}", "l1", "quotation", "D1 | 02/03/2026"},
      {"outputs: the line type", "quotation-article-outputs", {"ap1"}, "{}", "l2", "lineType", "Ouvrage"},
      {"outputs: to invoice", "quotation-article-outputs", {"ap1"}, "{}", "l1", "invoiced", "Oui"},
      {"outputs: the count", "quotation-article-outputs", {"ap1"}, "{}", "", "@subtitle", "2 lignes"},
  });
}

TEST_F(QuotationFollowUp, WithAnalyticEntryTheQuotationsOwnAnalyticGroups) {
  // This setting has to be in place before the build, since it changes which analytic the report
  // groups by.
  setting("analyticalEntry", "true", "bit");
  // Quotations q1 and q2 move from B2 to their own A1. Quotation q4 has no analytic of its own and
  // goes to the group without one, even though its client has B2: the client's analytic does not
  // serve as a fallback.
  const Value doc = build("quotation-tracking", {"q1", "q2", "q3", "q4"});
  EXPECT_EQ(joinedRowIds(doc), "__none____header,|En cours,|Sans état,__none____totals,A1__header,A1|Accepté,A1__totals,__grandTotals");
  EXPECT_EQ(readOf(doc, "__none____header", "@label"), "Sans analytique");
}

TEST_F(QuotationFollowUp, PlansLoadTheSiteClientsThenTheClients) {
  const ReportDefinition* report = findReport("quotation-tracking");
  // Stops the test here if the report is not found, because the pointer is dereferenced just
  // below.
  ASSERT_NE(report, nullptr);
  // Quotations q1 and q3 are at different sites, so the step has to gather both site ids from the
  // stored quotations. The comparison is on the JSON text, which makes the order of members and
  // values part of what is checked.
  const auto step = loadStep(*report, stores, {"q1", "q3"}, 1);
  EXPECT_EQ(toJsonText((*step)["loads"][0]), R"({"store":"siteClient","mode":"byValue","field":"Id","values":["sc1","sc2"],"pageSize":200})");
  // For this report, step 3 is the one flagged as last; adding a level of linked records to its
  // plan would move that flag.
  const auto last = loadStep(*report, stores, {"q1"}, 3);
  EXPECT_EQ((*last)["last"], true);
}

}  // namespace
}  // namespace vorlane::reports
