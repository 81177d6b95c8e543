// Payment receipts: the receipt commands, the tests the receipt screen uses to offer its gap
// actions, the default amount it proposes when a receipt is dispatched to an invoice, and the
// tests that offer a receipt from an invoice or a quotation.
#pragma once

#include <string_view>

#include "vorlane/model/value.hpp"

namespace vorlane::rules {

inline constexpr std::string_view DISPATCH_TO_INVOICE_COMMAND = "dispatch-to-invoice";
inline constexpr std::string_view DISPATCH_TO_APPOINTMENT_COMMAND = "dispatch-to-appointment";
inline constexpr std::string_view DISPATCH_TO_QUOTATION_COMMAND = "dispatch-to-quotation";
inline constexpr std::string_view ADD_GAP_PRODUCT_COMMAND = "add-gap-product";
inline constexpr std::string_view ADD_GAP_CHARGE_COMMAND = "add-gap-charge";
inline constexpr std::string_view UNDO_DISPATCH_DETAIL_COMMAND = "undo-dispatch-detail";
inline constexpr std::string_view CREATE_PAYMENT_RECEIPT_FROM_INVOICE_COMMAND = "create-payment-receipt-from-invoice";
inline constexpr std::string_view CREATE_PAYMENT_RECEIPT_FROM_QUOTATION_COMMAND =
    "create-payment-receipt-from-quotation";

// Something remains to dispatch.
bool canAddGapProduct(const Record& receipt);
// The receipt is not cancelled.
bool canAddGapCharge(const Record& receipt);
// With a net to pay above 0, the smaller of the receipt's remaining amount and that net; else,
// for an adjustment receipt, the greater of the remaining amount and minus the paid amount
// (giving back what was over-paid); 0 for any other type.
double defaultInvoiceDispatchAmount(const Record& receipt, const Record& invoice);

// A receipt can be opened from the invoice: something is left to pay, or to give back.
bool canCreatePaymentReceiptFromInvoice(const Record& invoice);
// A deposit receipt can be taken on the quotation: the client has ordered.
bool canCreatePaymentReceiptFromQuotation(const Record& quotation);

}  // namespace vorlane::rules
