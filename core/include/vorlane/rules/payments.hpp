// The codes of payment receipts and of their dispatch details, and the dispatch of a receipt
// onto invoices, quotations and appointments: the detail record, the invoice's paid amount
// and the receipt's dispatched and remaining amounts.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "vorlane/engine/engine.hpp"
#include "vorlane/model/value.hpp"

namespace vorlane::rules {

// PaymentReceipt.Type.
struct PAYMENT_RECEIPT_TYPES {
  static constexpr std::string_view CARD = "B";
  static constexpr std::string_view CHEQUE = "C";
  static constexpr std::string_view CASH = "E";
  static constexpr std::string_view DIRECT_DEBIT = "P";
  static constexpr std::string_view ADJUSTMENT = "R";
  static constexpr std::string_view TIP = "T";
  static constexpr std::string_view TRANSFER = "V";
};
// PaymentReceipt.TipMode: how a TIP payment is settled.
struct TIP_MODES {
  static constexpr std::string_view CHEQUE = "C";
  static constexpr std::string_view DIRECT_DEBIT = "P";
};
// PaymentReceiptDetail.Gap: what kind of dispatch a detail is.
struct PAYMENT_GAP_TYPES {
  static constexpr std::string_view NONE = "";
  static constexpr std::string_view PRODUCT = "P";
  static constexpr std::string_view CHARGE = "C";
};

// A new PaymentReceiptDetail dated today (local calendar), missing ids as null; its id, or
// none when there is no detail store. Its creation rules run.
std::optional<std::string> createPaymentReceiptDetail(const engine::RuleContext& context,
                                                      engine::TransactionContext& transaction, const Value& receiptId,
                                                      const Value& quotationId, const Value& invoiceId,
                                                      const Value& appointmentId, double amount, std::string_view gap);
// Adds the amount to the invoice's PaidAmount and sets NetToPay = TotalAmountIncludingTax -
// PaidAmount, unrounded; nothing for 0, or for a direct debit while updateBalanceOnSepaRemittance
// is on (the balance then moves when the debit is remitted). True when the change went to the
// invoice store.
bool addInvoicePaidAmount(const engine::RuleContext& context, engine::TransactionContext& transaction,
                          const Record& receipt, const Record& invoice, double amount);
// Writes `extra` onto the receipt with DispatchedAmount + amount and RemainingAmount = (the
// extra Amount, else the receipt's, else 0) - the new dispatched amount. True when the change
// went to the receipt store.
bool addDispatchedAmount(const engine::RuleContext& context, engine::TransactionContext& transaction,
                         const Record& receipt, double amount, const Record& extra = Value::object());

}  // namespace vorlane::rules
