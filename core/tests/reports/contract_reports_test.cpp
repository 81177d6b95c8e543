// The contract lists and billing checks over a few contracts: the park, cancellations by
// reason, visits in a period, the coverage of an invoice and the maintenance after it.
#include "activity_fixture.hpp"

namespace vorlane::reports::activity {
namespace {

// Checks the contract reports by building each one from small JSON stores and comparing row ids,
// cells and header texts. The fixture's constructor fills the stores with contracts linked to
// clients, invoices and invoice lines, and visit() adds appointments where a case needs them. Each
// case then passes contract ids and optional JSON parameters to build() and reads the resulting
// document. The expectations depend on one another's data staying apart: a visit added for k1 in
// one case would remove the k1 rows expected in a later one, so every case needs a fresh fixture.
struct Contracts : ReportStores {
  Contracts() {
    add("contractType", R"([{"Id":"ty1","Label":"Entretien annuel"},{"Id":"ty0","Label":"Sans durée","ContractDuration":0}])");
    // scP and scZ share site s1 with sc1, the link used by k1. They differ in PayingClientNumber,
    // 4 against 0, so the payer lookup has one valid candidate and one to reject.
    add("siteClient", R"([{"Id":"sc1","ClientId":"c1","SiteId":"s1"},{"Id":"sc2","ClientId":"c2","SiteId":"s2"},
                          {"Id":"scP","ClientId":"c3","SiteId":"s1","PayingClientNumber":4},
                          {"Id":"scZ","ClientId":"c2","SiteId":"s1","PayingClientNumber":0}])");
    add("client", R"([{"Id":"c1","LegalEntityId":"le1","Reference":"R-B"},{"Id":"c2","LegalEntityId":"le2","Reference":"R-A"},
                      {"Id":"c3","LegalEntityId":"le3"}])");
    add("legalEntity", R"([{"Id":"le1","Name":"Martin"},{"Id":"le2","Name":"Durand"},{"Id":"le3","Name":"Syndic"}])");
    add("cancellationReason", R"([{"Id":"cr1","Label":"Déménagement"}])");
    add("vat", R"([{"Id":"v20","Vat1":20},{"Id":"v10","Vat1":10}])");
    // The gaps in these records are test data. k3 has a reason but no cancellation date, k4 a date
    // but a reason id absent from the store, k5 an invoice id absent from the store, and k2 no
    // AgencyId. Filling one in changes what the cases below prove.
    add("contract", R"([
      {"Id":"k1","AgencyId":"ag1","ContractNumber":"C1","SiteClientId":"sc1","ContractTypeId":"ty1","Active":true,"AmountWithoutTax":100,
       "Deadline":"2026-12-31","InvoiceId":"i1","LastMaintenance":"2025-03-01"},
      {"Id":"k2","ContractNumber":"C2","SiteClientId":"sc2","ContractTypeId":"ty0","Active":true,"AmountWithoutTax":50,"InvoiceId":"i2",
       "LastMaintenance":"2025-03-02"},
      {"Id":"k3","ContractNumber":"C3","SiteClientId":"sc2","Active":false,"CancellationReasonId":"cr1","AmountWithoutTax":10,"AmountVat":2},
      {"Id":"k4","ContractNumber":"C4","SiteClientId":"sc1","Active":false,"CancellationDate":"2026-02-01","CancellationReasonId":"gone",
       "AmountWithoutTax":30},
      {"Id":"k5","ContractNumber":"C5","SiteClientId":"sc1","Active":true,"InvoiceId":"missing","LastMaintenance":"2026-01-01"}])");
    add("device", R"([{"Id":"d1","ContractId":"k1","Order":1,"SerialNumber":"SN1"}])");
    add("invoice", R"([{"Id":"i1","Date":"2025-03-01","InvoiceNumber":"F1","TotalAmountIncludingTax":120},
                       {"Id":"i2","Date":"2025-03-01","InvoiceNumber":"F2","TotalAmountWithoutTax":50},
                       {"Id":"i3","Date":"2025-01-31","InvoiceNumber":"F3"}])");
    // il3 and il4 must stay out of the billing totals, one for its origin R12 and the other for
    // its type P. il6 has no VatId and is the sole link between k2 and invoice i3, since the
    // contract itself points to i2.
    add("invoiceLine", R"([
      {"Id":"il1","InvoiceId":"i1","ContractId":"k1","Type":"E","TotalAmount":80,"VatId":"v20"},
      {"Id":"il2","InvoiceId":"i1","ContractId":"k1","Type":"E","TotalAmount":20,"VatId":"v10"},
      {"Id":"il3","InvoiceId":"i1","ContractId":"k1","Type":"E","TotalAmount":99,"Origin":"R12"},
      {"Id":"il4","InvoiceId":"i1","ContractId":"k1","Type":"P","TotalAmount":5},
      {"Id":"il5","InvoiceId":"i2","ContractId":"k2","Type":"E","TotalAmount":50,"VatId":"v20"},
      {"Id":"il6","InvoiceId":"i3","ContractId":"k2","Type":"E","TotalAmount":7}])");
  }
  void visit(const char* contract, const char* day, bool absent) {
    // The a or p suffix keeps ids distinct when a contract gets an absent and a present visit on
    // the same day. All other flags are fixed, so two such visits differ in ClientAbsent alone.
    add("appointment", std::string(R"([{"Id":"v-)") + contract + day + (absent ? "a" : "p") + R"(","ContractId":")" + contract + R"(","StartDatetime":")" + day +
                           R"(T09:00:00","Archived":true,"MaintenanceVisit":true,"UnderContract":true,"ClientAbsent":)" +
                           (absent ? "true" : "false") + "}]");
  }
};

TEST(ContractReports, Cases) {
  runCases<Contracts>({
      {"with showParc a contract without device prints its header only; the payer is the other paying client of the site",
       [](Contracts& s) {
         const Value doc = s.build("contract-list", {"k1", "k2"}, R"({"showParc":true})");
         EXPECT_EQ(rowIds(doc), (std::vector<std::string>{"k1__header", "k1-d1", "k2__header"}));  // by type
         EXPECT_EQ(row(doc, "k1__header")["label"], "Martin - Entretien annuel - échéance 31/12/2026");
         EXPECT_EQ(cell(row(doc, "k1-d1"), "serial"), "SN1");
         const Value list = s.build("contract-list", {"k1", "k2"});
         EXPECT_EQ(cell(row(list, "k1"), "payer"), "Syndic");  // a number of 0 is no payer
         EXPECT_EQ(cell(row(list, "k1"), "contract"), "Entretien annuel | HT: 100");
         EXPECT_EQ(cell(row(list, "k1"), "followUp"), "Ent. fait: Non");
         EXPECT_EQ(header(list)["subtitle"], "2 contrats");
       }},
      {"a reason without cancellation date is listed only without bounds; an unknown reason goes under \"Sans motif\"",
       [](Contracts& s) {
         const Value doc = s.build("contract-cancellation-list", {"k1", "k3", "k4"});
         // k1 is requested too but is active, so it gives no row.
         EXPECT_EQ(rowIds(doc), (std::vector<std::string>{"reason-Déménagement__header", "k3", "reason-Déménagement__totals",
                                                          "reason-Sans motif__header", "k4", "reason-Sans motif__totals", "__grandTotals"}));
         EXPECT_EQ(cell(row(doc, "reason-Déménagement__totals"), "client"), "1 contrats");
         // k3 has 10 without tax plus 2 of VAT, hence 12.
         EXPECT_EQ(cell(row(doc, "reason-Déménagement__totals"), "amount"), "12");
         EXPECT_EQ(cell(row(doc, "__grandTotals"), "client"), "2 contrats");
         const Value bounded = s.build("contract-cancellation-list", {"k3", "k4"}, R"({"periodFrom":"2026-01-01"})");
         EXPECT_EQ(rowIds(bounded), (std::vector<std::string>{"reason-Sans motif__header", "k4", "reason-Sans motif__totals", "__grandTotals"}));
         EXPECT_EQ(header(bounded)["subtitle"], "1 contrats résiliés, du 01/01/2026");
       }},
      {"an inactive contract has no visit row; with a bound an appointment without start does not count",
       [](Contracts& s) {
         s.add("appointment", R"([{"Id":"x1","ContractId":"k1","StartDatetime":"2026-02-01T08:00:00"},{"Id":"x2","ContractId":"k1"},
                                 {"Id":"x3","ContractId":"k3","StartDatetime":"2026-02-01T08:00:00"}])");
         const Value doc = s.build("contract-maintenance-count", {"k1", "k3"});
         EXPECT_EQ(rowIds(doc), (std::vector<std::string>{"k1", "__grandTotals"}));
         // x2 has no start, yet it counts as long as no period is given; with periodTo it drops
         // out and 1 remains.
         EXPECT_EQ(cell(row(doc, "k1"), "visits"), "2");
         EXPECT_EQ(cell(row(s.build("contract-maintenance-count", {"k1"}, R"({"periodTo":"2026-12-31"})"), "k1"), "visits"), "1");
       }},
      {"12 months from 2025-01-31 cover to 2026-01-30, from 2024-02-29 to 2025-02-27",
       [](Contracts&) {
         // The end is the day before the same date 12 months later: 2026-01-31 less one day. From
         // 29 February the target is first clamped to 2025-02-28, which gives the 27th.
         EXPECT_EQ(coverageEnd("2025-01-31", 12), "2026-01-30");
         EXPECT_EQ(coverageEnd("2024-02-29T00:00:00", 12), "2025-02-27");
         // Zero months end the day before the start, so the covered range is empty.
         EXPECT_EQ(coverageEnd("2025-03-01", 0), "2025-02-28");
         EXPECT_EQ(coverageEnd("", 12), "");
       }},
      {"a present archived maintenance visit on 2025-06-01 hides the invoice, an absent one does not",
       [](Contracts& s) {
         s.visit("k1", "2025-06-01", true);
         EXPECT_EQ(header(s.build("contract-invoiced-not-done", {"k1"}))["subtitle"], "2 facturations");
         s.visit("k1", "2025-06-01", false);
         // The absent visit is still in the store; one present visit is enough to remove both rate
         // rows of i1.
         EXPECT_EQ(header(s.build("contract-invoiced-not-done", {"k1"}))["subtitle"], "0 facturations");
       }},
      {"an origin \"R…\" is ignored; lines at 20 and 10 give two rows and two rate totals",
       [](Contracts& s) {
         const Value doc = s.build("contract-invoiced-not-done", {"k1", "k2"}, R"({"periodFrom":"2025-02-01"})");
         // The bound drops i3, dated 2025-01-31. Row ids join contract, invoice and VAT rate, and
         // the rate totals come in ascending order.
         EXPECT_EQ(rowIds(doc), (std::vector<std::string>{"k2-i2-20", "k1-i1-20", "k1-i1-10", "by-rate__header", "rate-10", "rate-20", "__grandTotals"}));
         EXPECT_EQ(cell(row(doc, "k1-i1-20"), "ht"), "80");
         EXPECT_EQ(cell(row(doc, "k1-i1-20"), "vat"), "16");
         // 80 from i1 plus 50 from i2; the VAT is 16 plus 10. With the 20 billed at rate 10, the
         // grand total is 150.
         EXPECT_EQ(cell(row(doc, "rate-20"), "ht"), "130");
         EXPECT_EQ(cell(row(doc, "rate-20"), "vat"), "26");
         EXPECT_EQ(cell(row(doc, "__grandTotals"), "ht"), "150");
         EXPECT_EQ(row(doc, "by-rate__header")["label"], "Totaux par taux de TVA");
         // Three counts the contract, invoice and rate rows, not the two invoices behind them.
         EXPECT_EQ(header(doc)["subtitle"], "3 facturations, du 01/02/2025");
         const Value byDate = s.build("contract-invoiced-not-done", {"k1", "k2"}, R"({"sortOrder":"date-reference"})");
         // Without periodFrom i3 is back, and its line without VatId is grouped under rate 0.
         EXPECT_EQ(rowIds(byDate).front(), "k2-i3-0");  // 2025-01-31 first
       }},
      {"ContractDuration 0: no visit can hide the invoice",
       [](Contracts& s) {
         // The visit falls on the very day of i2, which a coverage of one month or more would
         // include. With 0 months coverage ends on 2025-02-28, so i2 stays listed along with i3.
         s.visit("k2", "2025-03-01", false);
         const Value doc = s.build("contract-invoiced-not-done", {"k2"});
         EXPECT_EQ(header(doc)["subtitle"], "2 facturations");
       }},
      {"overdue: last maintenance the day of the invoice is not listed, the day after is; an uncached invoice is left out",
       [](Contracts& s) {
         const Value doc = s.build("contract-maintenance-overdue", {"k1", "k2", "k5"});
         // k1 has both dates on 2025-03-01, while k2 was maintained on 2025-03-02 for an invoice
         // of 2025-03-01. The invoice id of k5 finds no record, so there is no date to compare.
         EXPECT_EQ(rowIds(doc), (std::vector<std::string>{"k2", "__grandTotals"}));
         EXPECT_EQ(cell(row(doc, "k2"), "ht"), "50");
         EXPECT_EQ(cell(row(doc, "__grandTotals"), "paid"), "0");
         EXPECT_EQ(header(doc)["subtitle"], "1 contrats");
         // The agency comes from k1, first in the request, even though k1 has no row in the
         // result. The next check puts k2 first, which has no AgencyId, and the name is empty.
         EXPECT_EQ(header(doc)["agencyName"], "Agence Lyon");
         EXPECT_EQ(header(s.build("contract-maintenance-overdue", {"k2", "k1"}))["agencyName"], "");  // the first contract's agency
       }},
  });
}

}  // namespace
}  // namespace vorlane::reports::activity
