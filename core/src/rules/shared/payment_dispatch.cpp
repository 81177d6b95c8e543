// The dispatch of a payment receipt: its detail records and the amounts it moves on the
// invoice and on the receipt itself.
#include "vorlane/dates/dates.hpp"
#include "vorlane/entities/catalogue.hpp"
#include "vorlane/params/parameter_keys.hpp"
#include "vorlane/rules/payments.hpp"
#include "vorlane/store/entity_store.hpp"

namespace vorlane::rules {
namespace {

// Writes null for an absent id, so the field is present on the record. An empty text is kept as it
// is.
Value idOrNull(const Value& v) { return isMissing(v) ? Value(nullptr) : v; }

double amountOr0(const Value& v) {
  auto n = numberOf(v);
  return n ? *n : 0.0;
}

}  // namespace

// Creates the detail record alone and returns its id, or nullopt when the detail store is
// unavailable or the creation gives no id. The totals on the invoice and the receipt are moved by
// the two functions below, which a caller runs in the same transaction to keep them in step.
std::optional<std::string> createPaymentReceiptDetail(const engine::RuleContext& context,
                                                      engine::TransactionContext& transaction, const Value& receiptId,
                                                      const Value& quotationId, const Value& invoiceId,
                                                      const Value& appointmentId, double amount, std::string_view gap) {
  namespace D = fields::PaymentReceiptDetail;
  store::StoreState details = context.getStore(ENTITIES::PAYMENT_RECEIPT_DETAIL.endpoint);
  if (!details) return std::nullopt;
  Record detail = Value::object();
  setMember(detail, D::PaymentReceiptId, idOrNull(receiptId));
  setMember(detail, D::QuotationId, idOrNull(quotationId));
  setMember(detail, D::InvoiceId, idOrNull(invoiceId));
  setMember(detail, D::AppointmentId, idOrNull(appointmentId));
  setMember(detail, D::Amount, amount);
  setMember(detail, D::Gap, std::string(gap));
  // The local calendar date, as every stored date: a detail entered late in the evening is
  // dated that evening, not the next UTC day.
  setMember(detail, D::DispatchingDate, dates::todayIso(context.clock()));
  auto id = details.createItemLocally(std::move(detail), &transaction);
  if (!id) return std::nullopt;
  return *id;
}

// True means the invoice was updated. False covers a zero amount, a direct debit held back by the
// parameter, a missing id or store, and a failed update, so it does not by itself signal an error.
bool addInvoicePaidAmount(const engine::RuleContext& context, engine::TransactionContext& transaction,
                          const Record& receipt, const Record& invoice, double amount) {
  namespace I = fields::Invoice;
  if (amount == 0) return false;
  auto type = textOf(member(receipt, fields::PaymentReceipt::Type));
  if (type && *type == PAYMENT_RECEIPT_TYPES::DIRECT_DEBIT) {
    const Value onRemittance = context.getTypedValue(params::PARAMETER_KEYS::updateBalanceOnSepaRemittance);
    if (onRemittance.is_boolean() && onRemittance.get<bool>()) return false;
  }
  auto invoiceId = textOf(member(invoice, I::Id));
  store::StoreState invoices = context.getStore(ENTITIES::INVOICE.endpoint);
  if (!invoiceId || !invoices) return false;
  // The new total starts from the `invoice` record passed in, so that record must be current: a
  // second call with the same old copy would overwrite the first amount. With 40 paid, 60 added
  // and a total of 100, PaidAmount becomes 100 and NetToPay 0; a negative amount takes a payment
  // back.
  const double paid = amountOr0(member(invoice, I::PaidAmount)) + amount;
  Record updates = Value::object();
  setMember(updates, I::PaidAmount, paid);
  setMember(updates, I::NetToPay, amountOr0(member(invoice, I::TotalAmountIncludingTax)) - paid);
  return invoices.updateItemLocally(*invoiceId, updates, &transaction).ok();
}

// Unlike addInvoicePaidAmount, a zero amount still writes, so the changes in `extra` reach the
// receipt even when nothing is dispatched.
bool addDispatchedAmount(const engine::RuleContext& context, engine::TransactionContext& transaction,
                         const Record& receipt, double amount, const Record& extra) {
  namespace R = fields::PaymentReceipt;
  auto receiptId = textOf(member(receipt, R::Id));
  store::StoreState receipts = context.getStore(ENTITIES::PAYMENT_RECEIPT.endpoint);
  if (!receiptId || !receipts) return false;
  const double dispatched = amountOr0(member(receipt, R::DispatchedAmount)) + amount;
  const Value& extraAmount = member(extra, R::Amount);
  // An Amount in `extra` replaces the stored one in the same update, so the remainder is taken
  // from it. With Amount 100, 30 dispatched, 20 more and a new Amount of 120, DispatchedAmount
  // becomes 50 and RemainingAmount 70.
  const double total = amountOr0(isMissing(extraAmount) ? member(receipt, R::Amount) : extraAmount);
  // Starting from `extra` and setting the two computed fields afterwards lets them win over any
  // values it holds for them.
  Record updates = extra.is_object() ? extra : Value::object();
  setMember(updates, R::DispatchedAmount, dispatched);
  setMember(updates, R::RemainingAmount, total - dispatched);
  return receipts.updateItemLocally(*receiptId, updates, &transaction).ok();
}

}  // namespace vorlane::rules
