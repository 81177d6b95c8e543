// Receipt lists, VAT reports and commissions over the shared records.
#include "reports/invoice_reports_fixture.hpp"

namespace vorlane::reports {
namespace {

// Compares the receipt, VAT and commission reports with expected texts, one table of cases per
// family. A case names the report, the selected ids, the parameters, the row, the column and the
// expected text, and may end with a setting such as cashDiscount=1. The row "@rows" stands for the
// joined row ids, and names starting with "header." read the document's header, both leaving the
// column empty. The records come from the shared InvoiceReports fixture, so a change to one of
// them can affect several tables.
TEST_F(InvoiceReports, ReceiptLists) {
  // Row ids join the receipt, the payment detail and a position; a receipt without detail still
  // prints one row, with "none" in place of the detail and an amount of 0. The subtitle therefore
  // counts receipts and not rows. In the list to deposit, the grand totals row stays even when no
  // receipt qualifies. Of the same four receipts, r3 appears there once the cash discount is set.
  run({
      {"three details, three rows", "payment-receipt-list", {"r1"}, "{}", "@rows", "", "r1-rd1-0,r1-rd2-1,r1-rd3-2"},
      {"each with its document", "payment-receipt-list", {"r1"}, "{}", "r1-rd2-1", "document", "D1"},
      {"a deposited cheque shows the deposit's date", "payment-receipt-list", {"r1"}, "{}", "r1-rd1-0", "deposit", "2026-02-05"},
      {"a card payment its own", "payment-receipt-list", {"r2"}, "{}", "r2-dA-0", "deposit", "2026-02-02"},
      {"a gap P prints its entry", "payment-receipt-list", {"r1"}, "{}", "r1-rd3-2", "document", "F5; Écart=P"},
      {"the receipt's head", "payment-receipt-list", {"r1"}, "{}", "r1-rd1-0", "receipt", "01/02/2026 - E1; Martin SA"},
      {"an unknown type as stored, no detail at 0", "payment-receipt-list", {"r5"}, "{}", "r5-none-0", "type", "Q"},
      {"no detail at 0", "payment-receipt-list", {"r5"}, "{}", "r5-none-0", "amount", "0"},
      {"the counts are of receipts", "payment-receipt-list", {"r1", "r5"}, "{}", "header.subtitle", "", "2 encaissements"},
      {"cash is not to deposit without the cash discount", "payment-receipt-to-deposit", {"r1", "r2", "r3", "r4"}, "{}", "@rows", "",
       "__grandTotals"},
      {"with it, an undeposited cash receipt is", "payment-receipt-to-deposit", {"r1", "r2", "r3", "r4"}, "{}", "@rows", "",
       "r3,__grandTotals", "cashDiscount=1"},
      {"with its label", "payment-receipt-to-deposit", {"r3"}, "{}", "r3", "client", "Albert Jean; Comptoir", "cashDiscount=1"},
  });
}

// The three VAT reports start from different amounts: what was invoiced, what was received and
// what is still due. The last two work back from an amount that includes tax: 120 received at 20 %
// splits into 100 and 20, and 55 due at 10 % into 50 and 5.
TEST_F(InvoiceReports, VatReports) {
  // Group headers hold the rate twice: "label" is finished French text, "TVA 5,5 %", while
  // "labelCell" keeps the plain number, "TVA 5.5", for the page to write in its own language. A
  // change to one must keep the other in step. The document text has a non-breaking space before
  // the euro sign, so an ordinary space there fails the comparison. In the unpaid report, vi3 is
  // selected but owes nothing, and the subtitle counts just the one invoice left.
  run({
      {"VAT rounded per invoice", "vat-invoices", {"vi1", "vi2"}, "{}", "rate-20", "vat", "0.02"},
      {"HT summed", "vat-invoices", {"vi1", "vi2"}, "{}", "rate-20", "ht", "0.1"},
      {"the rate's label: a number the page writes in the interface language", "vat-invoices", {"vi3"}, "{}", "rate-20", "rate", "TVA 20"},
      {"a composite at its own rate only", "vat-invoices", {"vi5"}, "{}", "@rows", "", "rate-10,__grandTotals"},
      {"its amount", "vat-invoices", {"vi5"}, "{}", "rate-10", "ht", "100"},
      {"a receipt of 120 for 100 HT at 20 %: TTC", "vat-receipts", {"vr1"}, "{}", "vr1-20-0", "ttc", "120"},
      {"HT", "vat-receipts", {"vr1"}, "{}", "vr1-20-0", "ht", "100"},
      {"VAT", "vat-receipts", {"vr1"}, "{}", "vr1-20-0", "vat", "20"},
      {"the document text", "vat-receipts", {"vr1"}, "{}", "vr1-20-0", "documents", "V3 : 120,00\u00a0€"},
      {"the rest of a receipt on its own rate", "vat-receipts", {"vr2"}, "{}", "vr2-10-0", "ttc", "30"},
      {"without a document text", "vat-receipts", {"vr2"}, "{}", "vr2-10-0", "documents", ""},
      {"an unknown type is Autre", "vat-receipts", {"vr2"}, "{}", "vr2-10-0", "type", "Autre"},
      {"a gap C is neither printed nor subtracted", "vat-receipts", {"vr3"}, "{}", "@rows", "",
       "rate-5.5__header,vr3-5.5-0,rate-5.5__totals,__grandTotals"},
      {"so the whole receipt is on its rate", "vat-receipts", {"vr3"}, "{}", "vr3-5.5-0", "ttc", "100"},
      {"a decimal rate", "vat-receipts", {"vr3"}, "{}", "rate-5.5__header", "label", "TVA 5,5 %"},
      {"written by the page in the interface language", "vat-receipts", {"vr3"}, "{}", "rate-5.5__header", "labelCell", "TVA 5.5"},
      {"so is each rate of the amounts still due", "vat-unpaid", {"vi4"}, "{}", "rate-10__header", "labelCell", "TVA 10"},
      {"due 55 on 50 HT at 10 %: HT", "vat-unpaid", {"vi4"}, "{}", "vi4-10", "ht", "50"},
      {"VAT", "vat-unpaid", {"vi4"}, "{}", "vi4-10", "vat", "5"},
      {"remaining", "vat-unpaid", {"vi4"}, "{}", "vi4-10", "remaining", "55"},
      {"nothing due, nothing listed", "vat-unpaid", {"vi3", "vi4"}, "{}", "header.subtitle", "", "1 factures impayées"},
  });
}

// Covers commissions on invoices, interventions and receipts, then the technicians' cash takings.
// Amounts are rounded to cents: 5 % of 123.45 is 6.1725 and prints as 6.17. With the settled
// option, rows and subtitle differ on purpose: ci2 alone is listed, but the three selected
// invoices are counted.
TEST_F(InvoiceReports, Commissions) {
  // For receipts, the commission follows the share that was paid: 50 out of 100 is one half, which
  // leaves 40 of labour and a commission of 4. For cash takings, the columns have different
  // scopes: "count" and "ttc" take in both interventions, whereas "cashCount", "labour" and the
  // types look at the one paid in cash. This is why the labour is 0 next to a total of 180. An
  // intervention whose client was absent is not counted, and when it is the only one selected its
  // technician has no group at all.
  run({
      {"123.45 at 5 %", "salesperson-invoice-commissions", {"ci1"}, "{}", "Durand|ci1", "composite", "6.17"},
      {"components earn nothing", "salesperson-invoice-commissions", {"ci1"}, "{}", "Durand|ci1", "pieces", ""},
      {"the invoice's total", "salesperson-invoice-commissions", {"ci1"}, "{}", "Durand|ci1", "total", "6.17"},
      {"settled: only paid invoices with a receipt", "salesperson-invoice-commissions", {"ci1", "ci2", "ci3"}, R"({"settled":true})",
       "@rows", "", "Durand__header,Durand|ci2,Durand__totals,__grandTotals"},
      {"dated by the latest receipt", "salesperson-invoice-commissions", {"ci1", "ci2", "ci3"}, R"({"settled":true})", "Durand|ci2",
       "invoice", "C2; 2026-02-10"},
      {"settled title", "salesperson-invoice-commissions", {"ci1", "ci2", "ci3"}, R"({"settled":true})", "header.title", "",
       "Commissions commerciaux sur factures soldées"},
      {"all selected invoices counted", "salesperson-invoice-commissions", {"ci1", "ci2", "ci3"}, R"({"settled":true})", "header.subtitle",
       "", "3 factures sélectionnées"},
      {"a flat rate without line rates", "technician-intervention-commissions", {"ap1", "ap2"}, "{}", "t1|it1", "commission", "15"},
      {"an absent client counts nowhere", "technician-intervention-commissions", {"ap1", "ap2"}, "{}", "t1|it1", "count", "1"},
      {"the amounts still print", "technician-intervention-commissions", {"ap1", "ap2"}, "{}", "t1|it1", "labour", "100"},
      {"only the absent: no group", "technician-intervention-commissions", {"ap2"}, "{}", "@rows", "", "__grandTotals"},
      {"a detail of 50 on 100 TTC: the share", "technician-receipt-commissions", {"tr1"}, "{}", "t1-0", "labour", "40"},
      {"its commission", "technician-receipt-commissions", {"tr1"}, "{}", "t1-0", "commission", "4"},
      {"the group header", "technician-receipt-commissions", {"tr1"}, "{}", "t1__header", "label", "Alain (1 ligne)"},
      {"the intervention", "technician-receipt-commissions", {"tr1"}, "{}", "t1-0", "intervention", "X; Dépannage; Réf.=C001"},
      {"paid the next day is not cash", "technician-cash-receipts", {"apC1", "apC2"}, "{}", "t1", "cashCount", "1"},
      {"but counts in T.T.C.", "technician-cash-receipts", {"apC1", "apC2"}, "{}", "t1", "ttc", "180"},
      {"and in Interv.", "technician-cash-receipts", {"apC1", "apC2"}, "{}", "t1", "count", "2"},
      {"only the cash intervention's lines", "technician-cash-receipts", {"apC1", "apC2"}, "{}", "t1", "labour", "0"},
      {"by type", "technician-cash-receipts", {"apC1", "apC2"}, "{}", "t1", "byType", "B=1"},
      {"detailed", "technician-cash-receipts", {"apC1", "apC2"}, R"({"detailed":true})", "t1__header", "label",
       "Alain (1 intervention au comptant)"},
      {"detailed rows", "technician-cash-receipts", {"apC1", "apC2"}, R"({"detailed":true})", "apC2", "invoice", "K2"},
  });
}

}  // namespace
}  // namespace vorlane::reports
