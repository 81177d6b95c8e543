// Payment receipts: the tests the receipt screen uses to offer its gap actions and the
// default amount it proposes when a receipt is dispatched to an invoice.
#pragma once

#include <string_view>

#include "vorlane/model/value.hpp"

namespace vorlane::rules {

inline constexpr std::string_view DISPATCH_TO_INVOICE_COMMAND = "dispatch-to-invoice";
inline constexpr std::string_view ADD_GAP_PRODUCT_COMMAND = "add-gap-product";

// Something remains to dispatch.
bool canAddGapProduct(const Record& receipt);
// The receipt is not cancelled.
bool canAddGapCharge(const Record& receipt);
// With a net to pay above 0, the smaller of the receipt's remaining amount and that net; else,
// for an adjustment receipt, the greater of the remaining amount and minus the paid amount
// (giving back what was over-paid); 0 for any other type.
double defaultInvoiceDispatchAmount(const Record& receipt, const Record& invoice);

}  // namespace vorlane::rules
