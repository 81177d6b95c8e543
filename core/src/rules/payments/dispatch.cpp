// The commands that dispatch a receipt: onto an invoice or an appointment, as a product or a
// charge gap, and the withdrawal or reversal of a dispatch line.
// Money moves only through the dispatch helpers, which write the detail, the receipt and the
// invoice together, so every dispatch balances.
#include <algorithm>
#include <optional>
#include <string>

#include "../shared/record_values.hpp"
#include "command_values.hpp"
#include "vorlane/catalogues/cells.hpp"
#include "vorlane/engine/written.hpp"
#include "vorlane/params/parameter_keys.hpp"
#include "vorlane/rules/payment_receipts.hpp"
#include "vorlane/rules/payments.hpp"

namespace vorlane::rules {
namespace {

using engine::BusinessRule;
using engine::RuleContext;
using engine::TransactionContext;
using payments::amountParam;
using payments::createdDetail;
using payments::ReceiptView;
using payments::withDocumentAmount;
using shared::isEmptyRef;
using shared::makeRule;
using shared::num;
namespace K = params::PARAMETER_KEYS;

std::string limitText(double limit) { return catalogues::toFixedText(limit, 2); }

}  // namespace

// Works out the amount first, then writes in a fixed order: the detail, the receipt's dispatched
// amount, the invoice's paid amount. The detail comes first because its failure ends the command
// before either total has moved.
BusinessRule& UCL_ENCAISSEMENT_005_DispatchToInvoice() {
  static BusinessRule rule = makeRule(
      "paymentReceipt", {shared::command()}, 0,
      [](const Record& receipt, std::string_view, RuleContext& ctx, TransactionContext& txn,
         const Value& params) -> Record {
        auto invoice = shared::find(ctx.getStore("invoice"), shared::paramText(params, "invoiceId"));
        if (!invoice) return Value::object();
        // The sign of the net decides the direction: a net of 120 offers 120 to a new receipt,
        // while a net of -20 on an invoice with 100 paid offers -100, a refund.
        const double net = num(member(*invoice, "NetToPay"));
        // 0 - paid, not -paid: nothing paid gives 0, never -0.
        ReceiptView view = withDocumentAmount(ctx, receipt, net > 0 ? net : 0 - num(member(*invoice, "PaidAmount")));
        // An amount given in the parameters wins, even 0, which then ends the command. The default
        // is computed from view.current, so a new receipt counts with the amount it has just taken
        // from the invoice.
        const double amount = amountParam(params).value_or(defaultInvoiceDispatchAmount(view.current, *invoice));
        // Only 0 is refused; a negative amount goes on, since refunds are dispatched this way.
        if (amount == 0) return Value::object();
        auto detail = createPaymentReceiptDetail(ctx, txn, member(receipt, "Id"), nullptr, member(*invoice, "Id"),
                                                 nullptr, amount, PAYMENT_GAP_TYPES::NONE);
        if (!detail) return Value::object();
        // view.extra carries the Amount a new receipt took from the invoice, so it is written
        // along with the dispatched amount. Passing the plain receipt here would lose it.
        addDispatchedAmount(ctx, txn, view.current, amount, view.extra);
        addInvoicePaidAmount(ctx, txn, view.current, *invoice, amount);
        return createdDetail(detail);
      },
      std::string(DISPATCH_TO_INVOICE_COMMAND));
  return rule;
}

// The appointment itself is not settled here: its payments are computed by the server.
BusinessRule& UCL_ENCAISSEMENT_006_DispatchToAppointment() {
  static BusinessRule rule = makeRule(
      "paymentReceipt", {shared::command()}, 0,
      [](const Record& receipt, std::string_view, RuleContext& ctx, TransactionContext& txn,
         const Value& params) -> Record {
        // The id is not looked up in a store; the caller supplies the appointment's amount next to
        // it.
        const std::string appointmentId = shared::paramText(params, "appointmentId");
        if (appointmentId.empty()) return Value::object();
        const Value& given = member(params, "appointmentAmount");
        const double appointmentAmount = given.is_number() ? given.get<double>() : 0;
        // A missing amount reads as 0 and is passed as nothing, so a new receipt is not given an
        // amount of 0 as if it came from the appointment.
        ReceiptView view =
            withDocumentAmount(ctx, receipt, appointmentAmount != 0 ? std::optional(appointmentAmount) : std::nullopt);
        // By default no more than the receipt still holds: an appointment of 80 with 50 remaining
        // gives 50. A new receipt without an amount or dispatches first takes the 80, so it gives
        // 80.
        const double amount = amountParam(params).value_or(
            std::min(appointmentAmount, num(member(view.current, "RemainingAmount"))));
        // Unlike the invoice command, this one refuses negative amounts as well as 0.
        if (amount <= 0) return Value::object();
        auto detail = createPaymentReceiptDetail(ctx, txn, member(receipt, "Id"), nullptr, nullptr,
                                                 Value(appointmentId), amount, PAYMENT_GAP_TYPES::NONE);
        if (!detail) return Value::object();
        addDispatchedAmount(ctx, txn, view.current, amount, view.extra);
        return createdDetail(detail);
      },
      std::string(DISPATCH_TO_APPOINTMENT_COMMAND));
  return rule;
}

// Books what is left on the receipt as a product, on a line tied to no document. By default it
// takes the whole remainder: 3.20 left over becomes a product of 3.20.
BusinessRule& UCL_ENCAISSEMENT_008_AddGapProduct() {
  static BusinessRule rule = makeRule(
      "paymentReceipt", {shared::command()}, 0,
      [](const Record& receipt, std::string_view, RuleContext& ctx, TransactionContext& txn,
         const Value& params) -> Record {
        const double amount = amountParam(params).value_or(num(member(receipt, "RemainingAmount")));
        if (amount == 0) return Value::object();
        // A limit of 0 or less means no limit. The check precedes the writes, so a refusal returns
        // its message with nothing changed; an amount equal to the limit passes.
        const double limit = num(ctx.getTypedValue(K::receiptProductLimit));
        if (limit > 0 && amount > limit)
          return Record{{"_error", "Le montant du produit ne peut pas dépasser " + limitText(limit) + "."}};
        auto detail = createPaymentReceiptDetail(ctx, txn, member(receipt, "Id"), nullptr, nullptr, nullptr, amount,
                                                 PAYMENT_GAP_TYPES::PRODUCT);
        if (!detail) return Value::object();
        addDispatchedAmount(ctx, txn, receipt, amount);
        return createdDetail(detail);
      },
      std::string(ADD_GAP_PRODUCT_COMMAND));
  return rule;
}

// A charge settles the document without using the receipt's money: the receipt's dispatched
// and remaining amounts stay as they are.
BusinessRule& UCL_ENCAISSEMENT_009_AddGapCharge() {
  static BusinessRule rule = makeRule(
      "paymentReceipt", {shared::command()}, 0,
      [](const Record& receipt, std::string_view, RuleContext& ctx, TransactionContext& txn,
         const Value& params) -> Record {
        const std::string invoiceId = shared::paramText(params, "invoiceId");
        const std::string appointmentId = shared::paramText(params, "appointmentId");
        // Stays null when the charge is for an appointment alone; the detail's invoice link and
        // the paid amount below both depend on it.
        store::RecordPtr invoice;
        double amount = 0;
        // The invoice takes precedence when both ids are given: it sets the amount, and the detail
        // then carries both links.
        if (!invoiceId.empty()) {
          invoice = shared::find(ctx.getStore("invoice"), invoiceId);
          if (!invoice) return Value::object();
          const double net = num(member(*invoice, "NetToPay"));
          // A charge never exceeds what is left to pay: with a net of 120, a request for 150
          // becomes 120, and so does a request without an amount.
          amount = std::min(amountParam(params).value_or(net), net);
        } else {
          if (appointmentId.empty()) return Value::object();
          // No appointment amount is read here, so without an explicit amount the charge is 0 and
          // nothing is written.
          amount = amountParam(params).value_or(0);
        }
        if (amount == 0) return Value::object();
        const double limit = num(ctx.getTypedValue(K::receiptChargeLimit));
        // The limit applies to the amount after the cap above: 150 asked on a net of 120 passes a
        // limit of 130.
        if (limit > 0 && amount > limit)
          return Record{{"_error", "Le montant de la charge ne peut pas dépasser " + limitText(limit) + "."}};
        auto detail = createPaymentReceiptDetail(ctx, txn, member(receipt, "Id"), nullptr,
                                                 invoice ? Value(invoiceId) : Value(nullptr),
                                                 appointmentId.empty() ? Value(nullptr) : Value(appointmentId), amount,
                                                 PAYMENT_GAP_TYPES::CHARGE);
        if (!detail) return Value::object();
        if (invoice) addInvoicePaidAmount(ctx, txn, receipt, *invoice, amount);
        return createdDetail(detail);
      },
      std::string(ADD_GAP_CHARGE_COMMAND));
  return rule;
}

// An unsaved line is simply withdrawn; a saved one is never edited nor deleted but reversed
// by a negative line, once the user has confirmed.
BusinessRule& UCL_ENCAISSEMENT_010_UndoDispatchDetail() {
  static BusinessRule rule = makeRule(
      "paymentReceipt", {shared::command()}, 0,
      [](const Record& receipt, std::string_view, RuleContext& ctx, TransactionContext& txn,
         const Value& params) -> Record {
        store::StoreState details = ctx.getStore("paymentReceiptDetail");
        auto detail = shared::find(details, shared::paramText(params, "detailId"));
        const std::string receiptId = shared::idOf(receipt);
        // The line must belong to this receipt. The test for an empty id keeps a receipt without
        // one from matching a line that has no receipt either.
        if (!detail || receiptId.empty() || shared::refOf(*detail, "PaymentReceiptId") != receiptId)
          return Value::object();
        const double amount = num(member(*detail, "Amount"));
        const std::string gap = shared::text(member(*detail, "Gap"));
        // Takes the line's effect back from the totals, for both paths below. A charge never added
        // to the receipt's dispatched amount, so only its invoice is corrected: undoing a charge
        // of 5 lowers the paid amount by 5 and leaves the receipt alone. A line without an invoice
        // touches just the receipt.
        auto withdraw = [&] {
          if (gap != PAYMENT_GAP_TYPES::CHARGE) addDispatchedAmount(ctx, txn, receipt, -amount);
          if (auto invoice = shared::find(ctx.getStore("invoice"), shared::refOf(*detail, "InvoiceId")))
            addInvoicePaidAmount(ctx, txn, receipt, *invoice, -amount);
        };
        if (shared::isNewIn(details, *detail)) {
          withdraw();
          engine::requireWritten(details.markForDeletion(shared::idOf(*detail)), "the deletion of the dispatch detail");
          return Value::object();
        }
        // Without the confirmation a saved line is left untouched, and a line of 0 has nothing to
        // reverse.
        if (!shared::isTrue(member(params, "confirmed")) || amount == 0) return Value::object();
        // The reversal repeats the line's documents and gap type, so the pair cancels out on the
        // same document: 40 and -40. Keeping the gap also lets a reversed charge be recognised as
        // a charge if it is undone in turn.
        auto reversal = createPaymentReceiptDetail(
            ctx, txn, Value(receiptId), shared::refOrNull(member(*detail, "QuotationId")),
            shared::refOrNull(member(*detail, "InvoiceId")), shared::refOrNull(member(*detail, "AppointmentId")),
            -amount, gap);
        if (!reversal) return Value::object();
        // The totals move only once the reversal exists; had its creation failed, they would no
        // longer match the lines.
        withdraw();
        return createdDetail(reversal);
      },
      std::string(UNDO_DISPATCH_DETAIL_COMMAND));
  return rule;
}

}  // namespace vorlane::rules
