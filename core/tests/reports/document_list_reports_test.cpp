// The quotation, customer order, delivery note, invoice and supplier order lists.
#include "reports/invoice_reports_fixture.hpp"

namespace vorlane::reports {
namespace {

// Checks the list reports through one table of cases, after adding two delivery notes to the rows
// that the fixture provides. A case names a report, the selected ids and the JSON parameters, then
// says where to look and what text to expect. The place is a row id with a cell name, "@rows" for
// the row ids in order, or "header.subtitle". A cell with several entries is compared as one text
// joined by "; ", so a missing entry, such as a quotation without a state, must leave no empty
// label behind.
TEST_F(InvoiceReports, DocumentLists) {
  // Both notes bear the same date, so the number decides. BL9 is expected before BL10, the order
  // of the numbers; a plain text comparison would put BL10 first.
  add("deliveryNote", R"([{"Id":"dn1","DeliveryNoteNumber":"BL10","Date":"2026-01-02","SiteClientId":"sc1","TotalAmountExcludingTax":10},
                          {"Id":"dn2","DeliveryNoteNumber":"BL9","Date":"2026-01-02","SiteClientId":"sc2","TotalAmountExcludingTax":5}])");
  // The balances add up like the other amounts: 120 for q1 and 10 for q2, whose deposit took 2 off
  // its 12, make 130. q2 is no order, so an order list given only q2 still prints its totals, at
  // 0. The remainder to invoice may go below zero, here to -50. A detailed invoice has one row per
  // VAT rate, and each row repeats the totals of the whole invoice, so these must not be summed
  // over the rows.
  run({
      {"a quotation without deposit: the balance is its TTC", "quotation-list", {"q1", "q2"}, "{}", "q1", "amounts", "HT=100; TTC=120; Solde=120"},
      {"the deposit comes off", "quotation-list", {"q1", "q2"}, "{}", "q2", "amounts", "HT=10; TTC=12; Solde=10"},
      {"no state, no state entry", "quotation-list", {"q1", "q2"}, "{}", "q1", "quotation", "Numéro=D1; Date=2026-01-05"},
      {"a state", "quotation-list", {"q1", "q2"}, "{}", "q2", "quotation", "Numéro=D2; Date=2026-01-06; État=Accepté"},
      {"the salesperson", "quotation-list", {"q1", "q2"}, "{}", "q1", "client", "Martin; Commercial=Durand"},
      {"grand totals in the same form", "quotation-list", {"q1", "q2"}, "{}", "__grandTotals", "amounts", "HT=110; TTC=132; Solde=130"},
      {"by client name", "quotation-list", {"q1", "q2"}, R"({"sortOrder":"client"})", "@rows", "", "q2,q1,__grandTotals"},
      {"customer orders only", "customer-order-list", {"q1", "q2"}, "{}", "header.subtitle", "", "1 commandes"},
      {"the order date", "customer-order-list", {"q1", "q2"}, "{}", "q1", "quotation", "Numéro=D1; Commande=2026-01-10"},
      {"no order at all", "customer-order-list", {"q2"}, "{}", "__grandTotals", "amounts", "HT=0; TTC=0; Solde=0"},
      {"invoiced beyond the order", "customer-order-tracking", {"q1"}, "{}", "q1", "amounts", "HT=100; TTC=120; Reste à facturer=-50"},
      {"the delivery notes by date then number", "delivery-note-list", {"dn1", "dn2"}, "{}", "@rows", "", "dn2,dn1,__grandTotals"},
      {"the client's reference", "delivery-note-list", {"dn1"}, "{}", "dn1", "clientReference", "C001"},
      {"one reminder", "invoice-list", {"i1", "i5", "i6"}, "{}", "i1", "reminders", "1 relance; Dernière=2026-04-10"},
      {"two reminders", "invoice-list", {"i1", "i5", "i6"}, "{}", "i5", "reminders", "2 relances"},
      {"none", "invoice-list", {"i1", "i5", "i6"}, "{}", "i6", "reminders", ""},
      {"by date", "invoice-list", {"i1", "i5", "i6"}, "{}", "@rows", "", "i5,i6,i1,__grandTotals"},
      {"the site of the site client", "invoice-list", {"i1"}, "{}", "i1", "site", "Maison"},
      {"the invoice's own name first", "invoice-list", {"i1", "i5"}, "{}", "i5", "client", "Albert Jean; Réf.=C002"},
      {"detailed: a row per rate", "invoice-list", {"i1"}, R"({"detailed":true})", "@rows", "", "i1-10,i1-20,__grandTotals"},
      {"detailed: the amounts of the rate", "invoice-list", {"i1"}, R"({"detailed":true})", "i1-20", "labour", "300"},
      {"detailed: an empty type is empty", "invoice-list", {"i1"}, R"({"detailed":true})", "i1-20", "contract", ""},
      {"detailed: the totals repeated", "invoice-list", {"i1"}, R"({"detailed":true})", "i1-10", "totals",
       "H.T.=1000; T.T.C.=1150; Solde=1150"},
      {"detailed: the totals repeated again", "invoice-list", {"i1"}, R"({"detailed":true})", "i1-20", "totals",
       "H.T.=1000; T.T.C.=1150; Solde=1150"},
      {"detailed subtitle", "invoice-list", {"i1"}, R"({"detailed":true})", "header.subtitle", "", "1 factures - détaillées par taux de TVA"},
      {"a closed and partial supplier order", "supplier-order-list", {"so1", "so2"}, "{}", "so1", "delivery", "Soldée, Partielle"},
      {"partial only", "supplier-order-list", {"so1", "so2"}, "{}", "so2", "delivery", "Partielle"},
      {"supplier orders by date", "supplier-order-list", {"so1", "so2"}, "{}", "@rows", "", "so2,so1,__grandTotals"},
      {"the supplier and its reference", "supplier-order-list", {"so1"}, "{}", "so1", "supplier", "Grossiste; Réf.=X9"},
  });
}

}  // namespace
}  // namespace vorlane::reports
