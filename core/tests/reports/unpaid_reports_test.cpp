// Invoice follow-up, unpaid invoices now and at a date; now is 2026-04-30T10:00:00.
#include "reports/invoice_reports_fixture.hpp"

namespace vorlane::reports {
namespace {

// Runs the invoice reports through one table of cases held by the fixture's run. A row gives a
// case name, a report, the invoice ids, the parameters as JSON, a place in the result, a field and
// the expected text. The place is a row id or a header path, or "@rows", which compares the whole
// sequence of row ids, so that grouping, sorting and filtering are checked together. The rows
// cover the unpaid list, its holdback mode, the same list at a past date and the payment tracking.
// Expected dates and delays depend on the fixed clock.
TEST_F(InvoiceReports, InvoiceFollowUpAndUnpaid) {
  // Five ids go in but the plain list counts four invoices: u1 is entirely held back, so it shows
  // only in holdback mode, where it is the single row. Cases about other invoices pass their own
  // ids.
  const std::vector<std::string> unpaid = {"u1", "u2", "u3", "u4", "u5"};
  // Delays count whole days: u3 shows 30 on 30 April, while a1 shows 14 on 15 March, which puts
  // its deadline at 1 March. The client total of 80 is 50 for u3, as the tracking header shows,
  // plus 30 for u4. At 15 March a1 still owes 100 against 60 today, so 40 paid in between is added
  // back. An invoice without client takes a group key made from its name, as in
  // "name:Passant__header", and a tracked invoice without receipts gets a placeholder row ending
  // in "-none".
  run({
      {"the whole remainder held back is left out", "invoice-unpaid", unpaid, "{}", "@rows", "",
       "c2__header,u3,u4,c2__totals,c1__header,u2,c1__totals,c3__header,u5,c3__totals,__grandTotals"},
      {"count of the kept invoices", "invoice-unpaid", unpaid, "{}", "header.subtitle", "", "4 factures"},
      {"not yet due: no delay", "invoice-unpaid", unpaid, "{}", "u2", "delay", ""},
      {"whole days since the deadline", "invoice-unpaid", unpaid, "{}", "u3", "delay", "30"},
      {"the group header", "invoice-unpaid", unpaid, "{}", "c2__header", "label", "Albert Jean - Réf. C002 - Retard max 30 j"},
      {"the phones", "invoice-unpaid", unpaid, "{}", "c1__header", "label", "Martin SA - Réf. C001 - Tél. 0102 / 0607"},
      {"the client's total", "invoice-unpaid", unpaid, "{}", "c2__totals", "remaining", "80"},
      {"the analytic code", "invoice-unpaid", unpaid, "{}", "u3", "invoice", "U3; Analytique=B2"},
      {"holdback mode lists only the holdbacks", "invoice-unpaid", unpaid, R"({"guaranteeHoldback":true})", "@rows", "",
       "c1__header,u1,c1__totals,__grandTotals"},
      {"with the holdback's deadline", "invoice-unpaid", unpaid, R"({"guaranteeHoldback":true})", "u1", "deadline", "2026-06-01"},
      {"and its amount", "invoice-unpaid", unpaid, R"({"guaranteeHoldback":true})", "u1", "remaining", "100"},
      {"holdback subtitle", "invoice-unpaid", unpaid, R"({"guaranteeHoldback":true})", "header.subtitle", "", "1 factures - R.G."},
      {"by amount, ties by name", "invoice-unpaid", unpaid, R"({"sortOrder":"amount"})", "@rows", "",
       "c3__header,u5,c3__totals,c2__header,u3,u4,c2__totals,c1__header,u2,c1__totals,__grandTotals"},
      {"by delay", "invoice-unpaid", unpaid, R"({"sortOrder":"delay"})", "@rows", "",
       "c2__header,u3,u4,c2__totals,c3__header,u5,c3__totals,c1__header,u2,c1__totals,__grandTotals"},
      {"an invoice without client groups under its name", "invoice-unpaid", {"u6"}, "{}", "name:Passant__header", "label",
       "Passant - Retard max 29 j"},
      {"at a date: a later payment is added back, an earlier one not", "invoice-unpaid-at-date", {"a1", "a2", "a4", "u2"},
       R"({"asOfDate":"2026-03-15"})", "a1", "remaining", "100"},
      {"at a date: a later credit note is added back", "invoice-unpaid-at-date", {"a1", "a2", "a4", "u2"}, R"({"asOfDate":"2026-03-15"})",
       "a2", "remaining", "60"},
      {"at a date: what falls due after is not listed", "invoice-unpaid-at-date", {"a1", "a2", "a4", "u2"},
       R"({"asOfDate":"2026-03-15"})", "@rows", "", "c1__header,a1,a2,c1__totals,__grandTotals"},
      {"at a date: the delay at that date", "invoice-unpaid-at-date", {"a1"}, R"({"asOfDate":"2026-03-15"})", "a1", "delay", "14"},
      {"at a date: the title", "invoice-unpaid-at-date", {"a1"}, R"({"asOfDate":"2026-03-15T08:00:00"})", "header.title", "",
       "Impayés au 15/03/2026"},
      {"a credit note whose credit invoice is missing is ignored", "invoice-unpaid-at-date", {"a4"}, R"({"asOfDate":"2026-03-25"})", "a4",
       "remaining", "5"},
      {"an empty date is today's midnight", "invoice-unpaid-at-date", {"a1"}, R"({"asOfDate":""})", "header.title", "",
       "Impayés au 30/04/2026"},
      {"payments before today are not added back", "invoice-unpaid-at-date", {"a1"}, R"({"asOfDate":""})", "a1", "remaining", "60"},
      {"tracking: no detail", "invoice-payment-tracking", {"u3"}, "{}", "u3-none", "type", "Aucun encaissement"},
      {"tracking: its total", "invoice-payment-tracking", {"u3"}, "{}", "u3__totals", "amount", "0"},
      {"tracking: the header", "invoice-payment-tracking", {"u3"}, "{}", "u3__header", "label",
       "Facture U3 - du 01/03/2026 - Albert Jean - Réf. C002 - T.T.C. 50,00\u00a0€ - Reste dû 50,00\u00a0€"},
      {"tracking: the details settled", "invoice-payment-tracking", {"a1"}, "{}", "a1__totals", "amount", "65"},
      {"tracking: the receipt's type as stored", "invoice-payment-tracking", {"a1"}, "{}", "dA", "type", "B"},
  });
}

}  // namespace
}  // namespace vorlane::reports
