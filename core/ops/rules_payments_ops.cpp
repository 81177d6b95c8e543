// Operations of the payment and invoice-command helpers for screens: the total of a deposit
// selection, the tests that offer the receipt's gap actions, the amount proposed for an
// invoice dispatch, the tests that offer a receipt or a credit note from a document, and the
// date written in a credit note's first comment.
#include "vorlane/api/ops.hpp"
#include "vorlane/locks/sales.hpp"
#include "vorlane/rules/banks.hpp"
#include "vorlane/rules/invoice_commands.hpp"
#include "vorlane/rules/payment_receipts.hpp"

namespace vorlane::api {
namespace rules_payments_ops {
namespace {

// Anything but a record is a record without fields.
Json recordArg(const Json& args, std::size_t index) {
  const Json& value = optionalArg(args, index);
  return value.is_object() ? value : Json::object();
}

const OpRegistrar registrar{
    // (payment receipts): anything but a record in the list is left out.
    {"computeBankDepositTotals", "(receipts: readonly EntityRecord[]) => { PaymentNumber: number; Amount: number }",
     [](Session&, const Json& args) -> Result<Json> {
       const Json& list = optionalArg(args, 0);
       std::vector<Record> receipts;
       if (list.is_array())
         for (const auto& r : list)
           if (r.is_object()) receipts.push_back(r);
       return rules::computeBankDepositTotals(receipts);
     }},
    {"canAddGapProduct", "(receipt: EntityRecord) => boolean",
     [](Session&, const Json& args) -> Result<Json> { return Json(rules::canAddGapProduct(recordArg(args, 0))); }},
    {"canAddGapCharge", "(receipt: EntityRecord) => boolean",
     [](Session&, const Json& args) -> Result<Json> { return Json(rules::canAddGapCharge(recordArg(args, 0))); }},
    // (receipt, invoice)
    {"defaultInvoiceDispatchAmount", "(receipt: EntityRecord, invoice: EntityRecord) => number",
     [](Session&, const Json& args) -> Result<Json> {
       return Json(rules::defaultInvoiceDispatchAmount(recordArg(args, 0), recordArg(args, 1)));
     }},
    {"canCreatePaymentReceiptFromInvoice", "(invoice: EntityRecord) => boolean",
     [](Session&, const Json& args) -> Result<Json> {
       return Json(rules::canCreatePaymentReceiptFromInvoice(recordArg(args, 0)));
     }},
    {"canCreatePaymentReceiptFromQuotation", "(quotation: EntityRecord) => boolean",
     [](Session&, const Json& args) -> Result<Json> {
       return Json(rules::canCreatePaymentReceiptFromQuotation(recordArg(args, 0)));
     }},
    {"canCreateCreditNoteFromInvoice", "(invoice: EntityRecord) => boolean",
     [](Session&, const Json& args) -> Result<Json> {
       return Json(rules::canCreateCreditNoteFromInvoice(recordArg(args, 0)));
     }},
    // (delivery note): whether "Facturer" may send it.
    {"isDeliveryNoteInvoiceable", "(deliveryNote: EntityRecord) => boolean",
     [](Session&, const Json& args) -> Result<Json> {
       return Json(locks::isDeliveryNoteInvoiceable(recordArg(args, 0)));
     }},
    // (date text)
    {"formatCreditNoteDate", "(date: string | null) => string",
     [](Session&, const Json& args) -> Result<Json> { return Json(rules::formatCreditNoteDate(optionalArg(args, 0))); }},
};

}  // namespace
}  // namespace rules_payments_ops
}  // namespace vorlane::api
