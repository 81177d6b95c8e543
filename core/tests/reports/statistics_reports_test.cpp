// The statistics reports over a few appointment lines with their paying-client links,
// invoice lines and survey answers.
#include "followup_fixture.hpp"

namespace vorlane::reports {
namespace {

// Holds one small data set per report, in which most records differ from a counted one by a single
// trait, such as a missing link, contract or article. Changing a record can therefore remove the
// only proof of a rule, even when the totals still match.
struct StatisticsReports : ::testing::Test, FollowUpFixture {
  StatisticsReports() {
    add("agency", R"([{"Id":"ag1","Name":"Agence Lyon"}])");
    add("client", R"([{"Id":"c1","LegalEntityId":"le1"}])");
    add("legalEntity", R"([{"Id":"le1","Name":"Martin SA"}])");
    add("articleFamily", R"([{"Id":"f1","Label":"Chaudières"}])");
    add("article", R"([{"Id":"art1","Reference":"R1","Label":"Vanne","Type":"P","ArticleFamilyId":"f1"},{"Id":"art2","Reference":"R2"}])");
    add("tariff", R"([{"Id":"tf1","Label":"Tarif A"}])");
    add("device", R"([{"Id":"d1","TariffId":"tf1"}])");
    // Only p1 has both a contract and a paying client. p2 lacks the contract and p3 the paying
    // client, so their lines must stay out of the payer report.
    add("appointment", R"([
      {"Id":"a1","AgencyId":"ag1"},
      {"Id":"p1","AppointmentNumber":"RDV1","ContractId":"k1","PayingClientId":"c1","DeviceId":"d1"},
      {"Id":"p2","AppointmentNumber":"RDV2","PayingClientId":"c1"},
      {"Id":"p3","AppointmentNumber":"RDV3","ContractId":"k1"},
      {"Id":"s1"},{"Id":"s2"},{"Id":"s3"}])");
    // For a1, l1 counts through its payer link although Invoice is false, and l3 counts through
    // Invoice. l2 has no article and l4 has neither flag nor link. That leaves art1 with quantity
    // 1 + 2 = 3 and cost 1 x 3 + 2 x 4 = 11.
    add("appointmentLine", R"([
      {"Id":"l1","AppointmentId":"a1","ArticleId":"art1","Invoice":false,"Quantity":1,"TotalAmount":10,"CostPrice":3},
      {"Id":"l2","AppointmentId":"a1","Invoice":true,"Quantity":5,"TotalAmount":50},
      {"Id":"l3","AppointmentId":"a1","ArticleId":"art1","Invoice":true,"Quantity":2,"TotalAmount":20,"CostPrice":4},
      {"Id":"l4","AppointmentId":"a1","ArticleId":"art2","Invoice":false,"Quantity":9,"TotalAmount":90},
      {"Id":"pl1","AppointmentId":"p1","Type":"E","Label":"Contrat","Quantity":1,"TotalAmount":100},
      {"Id":"pl2","AppointmentId":"p1","Type":"P","ArticleId":"art1","Quantity":2,"TotalAmount":50},
      {"Id":"pl3","AppointmentId":"p1","Type":"C","TotalAmount":7},
      {"Id":"pl4","AppointmentId":"p1","Type":"M","TotalAmount":8},
      {"Id":"pl5","AppointmentId":"p2","Type":"P","TotalAmount":9},
      {"Id":"pl6","AppointmentId":"p3","Type":"P","TotalAmount":9}])");
    // x3 names no payer, yet pl2 still counts under c1, the paying client of its appointment. pl4
    // has no link at all and stays out, as does pl3, which is linked but of type C. The payer thus
    // keeps pl1 and pl2: 100 + 50 = 150.
    add("invoicePayingClient", R"([{"Id":"x1","AppointmentLineId":"l1","PayingClientId":"c1"},
      {"Id":"x2","AppointmentLineId":"pl1","PayingClientId":"c1"},{"Id":"x3","AppointmentLineId":"pl2"},
      {"Id":"x4","AppointmentLineId":"pl3","PayingClientId":"c1"},{"Id":"x5","AppointmentLineId":"pl5","PayingClientId":"c1"},
      {"Id":"x6","AppointmentLineId":"pl6","PayingClientId":"c1"}])");
    add("invoice", R"([{"Id":"i1"}])");
    // il1 and il4 merge into one row for art1, with amount 10 + 10 = 20. il2 has no article and
    // gets the placeholder family and article. il3 is a comment line and il5 belongs to an invoice
    // that is not asked for, so the grand quantity is 1 + 2 + 1 = 4.
    add("invoiceLine", R"([{"Id":"il1","InvoiceId":"i1","ArticleId":"art1","Quantity":1,"TotalAmount":10},
      {"Id":"il2","InvoiceId":"i1","Quantity":2,"TotalAmount":5},{"Id":"il3","InvoiceId":"i1","Type":"C","Quantity":4},
      {"Id":"il4","InvoiceId":"i1","ArticleId":"art1","Quantity":1,"TotalAmount":10},{"Id":"il5","InvoiceId":"i9","Quantity":1}])");
    add("satisfactionSurveyQuestion", R"([{"Id":"q1","Label":"Accueil"}])");
    // For s1 and s2, q1 has the marks 7, 7.5 and 12: three in its total, but only the 7 has a
    // column. n4 points to a question that is not stored and still makes a row. n5 belongs to s3,
    // which is not asked for, and n6 names no question, so four answers count.
    add("satisfactionSurveyAnswer", R"([{"Id":"n1","AppointmentId":"s1","SatisfactionSurveyQuestionId":"q1","AnswerValue":7},
      {"Id":"n2","AppointmentId":"s1","SatisfactionSurveyQuestionId":"q1","AnswerValue":7.5},
      {"Id":"n3","AppointmentId":"s2","SatisfactionSurveyQuestionId":"q1","AnswerValue":12},
      {"Id":"n4","AppointmentId":"s2","SatisfactionSurveyQuestionId":"q2","AnswerValue":10},
      {"Id":"n5","AppointmentId":"s3","SatisfactionSurveyQuestionId":"q1","AnswerValue":5},
      {"Id":"n6","AppointmentId":"s1","AnswerValue":5}])");
  }
};

// Each case gives a name, the report, the record ids, the options as JSON, the row key, the field
// and the expected text. An empty row key goes with fields of the whole document, such as @rows or
// @subtitle.
TEST_F(StatisticsReports, ReportsReadAsTheTableSays) {
  const std::vector<std::string> payers = {"p1", "p2", "p3"};
  // Row keys are built from group values plus a suffix: c1__header and c1__totals surround the
  // lines of payer c1, and Chaudières|art1 is an article within its family. Renaming a family
  // label in the data therefore changes the keys expected here.
  checkCases(*this, {
      {"a line linked to a payer counts, one without article never", "invoiced-articles-stats", {"a1"}, "{}", "", "@rows", "art1,__grandTotals"},
      {"quantities summed", "invoiced-articles-stats", {"a1"}, "{}", "art1", "quantity", "3"},
      {"the cost", "invoiced-articles-stats", {"a1"}, "{}", "art1", "cost", "11"},
      {"the article's type", "invoiced-articles-stats", {"a1"}, "{}", "art1", "type", "P"},
      {"no contract or no paying client adds nothing", "payer-stats", payers, "{}", "", "@subtitle", "1 payeurs - 2 lignes"},
      {"the payer header", "payer-stats", payers, "{}", "c1__header", "@label", "Martin SA (2 lignes)"},
      {"the contract line's tariff", "payer-stats", payers, "{}", "pl1", "tariff", "Tarif A"},
      {"no tariff on another line", "payer-stats", payers, "{}", "pl2", "tariff", ""},
      {"the article reference, else the label", "payer-stats", payers, "{}", "pl1", "article", "Contrat"},
      {"the type label", "payer-stats", payers, "{}", "pl2", "type", "Pièces"},
      {"the payer's total", "payer-stats", payers, "{}", "c1__totals", "amount", "150"},
      {"detailed: 100 of contract", "payer-stats", payers, R"({"detailed":true})", "pl1", "contract", "100"},
      {"detailed: 50 of pieces", "payer-stats", payers, R"({"detailed":true})", "pl2", "pieces", "50"},
      {"detailed: 150 under Déplac. on the total", "payer-stats", payers, R"({"detailed":true})", "c1__totals", "travel", "150"},
      {"detailed: the total's label", "payer-stats", payers, R"({"detailed":true})", "c1__totals", "@label", "Total payeur"},
      {"lines without article under their own family", "sales-quantity-tracking", {"i1"}, "{}", "", "@rows",
       "(vide)__header,(vide)|(sans),(vide)__totals,Chaudières__header,Chaudières|art1,Chaudières__totals,__grandTotals"},
      {"(sans famille)", "sales-quantity-tracking", {"i1"}, "{}", "(vide)__header", "@label", "(sans famille)"},
      {"(sans article)", "sales-quantity-tracking", {"i1"}, "{}", "(vide)|(sans)", "article", "(sans article)"},
      {"an article's lines summed", "sales-quantity-tracking", {"i1"}, "{}", "Chaudières|art1", "amount", "20"},
      {"comment lines left out", "sales-quantity-tracking", {"i1"}, "{}", "__grandTotals", "quantity", "4"},
      {"marks 7.5 or 12 count in Total only", "satisfaction-survey-stats", {"s1", "s2"}, "{}", "q1", "total", "3"},
      {"a whole mark fills its column", "satisfaction-survey-stats", {"s1", "s2"}, "{}", "q1", "note7", "1"},
      {"an empty mark column", "satisfaction-survey-stats", {"s1", "s2"}, "{}", "q1", "note10", ""},
      {"an unknown question", "satisfaction-survey-stats", {"s1", "s2"}, "{}", "q2", "question", "(question inconnue)"},
      {"the counts", "satisfaction-survey-stats", {"s1", "s2"}, "{}", "", "@subtitle", "2 interventions - 4 réponses"},
  });
}

}  // namespace
}  // namespace vorlane::reports
