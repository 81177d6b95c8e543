// Quotation deposits: the command that dispatches a receipt onto a quotation's deposit, and
// the rule that keeps a deposit receipt whole: its amount is the deposit line's, never more
// than what is left to receive on the quotation, with nothing remaining.
#include <algorithm>
#include <optional>
#include <string>

#include "../shared/record_values.hpp"
#include "command_values.hpp"
#include "vorlane/engine/written.hpp"
#include "vorlane/rules/payment_receipts.hpp"
#include "vorlane/rules/payments.hpp"

namespace vorlane::rules {
namespace {

using engine::BusinessRule;
using engine::RuleContext;
using engine::TransactionContext;
using payments::amountParam;
using payments::createdDetail;
using payments::detailsOf;
using payments::ReceiptView;
using payments::withDocumentAmount;
using shared::makeRule;
using shared::num;

}  // namespace

// A receipt holds one line per quotation deposit: a second dispatch grows it. The
// quotation's Deposit is the server's sum of those lines, so it is not touched here.
BusinessRule& UCL_ENCAISSEMENT_007_DispatchToQuotationDeposit() {
  static BusinessRule rule = makeRule(
      "paymentReceipt", {shared::command()}, 0,
      [](const Record& receipt, std::string_view, RuleContext& ctx, TransactionContext& txn,
         const Value& params) -> Record {
        auto quotation = shared::find(ctx.getStore("quotation"), shared::paramText(params, "quotationId"));
        if (!quotation) return Value::object();
        ReceiptView view = withDocumentAmount(ctx, receipt, num(member(*quotation, "TotalAmountIncludingTax")));
        const double amount = amountParam(params).value_or(
            std::min(num(member(view.current, "Amount")), num(member(view.current, "RemainingAmount"))));
        if (amount <= 0) return Value::object();
        const std::string quotationId = shared::idOf(*quotation);
        std::optional<std::string> detailId;
        for (const Record& d : detailsOf(ctx, shared::idOf(receipt)))
          if (shared::refOf(d, "QuotationId") == quotationId) {
            store::StoreState details = ctx.getStore("paymentReceiptDetail");
            const std::string id = shared::idOf(d);
            if (!details.updateItemLocally(id, Record{{"Amount", num(member(d, "Amount")) + amount}}, &txn).ok())
              return Value::object();
            detailId = id;
            break;
          }
        if (!detailId)
          detailId = createPaymentReceiptDetail(ctx, txn, member(receipt, "Id"), Value(quotationId), nullptr, nullptr,
                                                amount, PAYMENT_GAP_TYPES::NONE);
        if (!detailId) return Value::object();
        addDispatchedAmount(ctx, txn, view.current, amount, view.extra);
        return createdDetail(detailId);
      },
      std::string(DISPATCH_TO_QUOTATION_COMMAND));
  return rule;
}

// A receipt is a deposit receipt through its first line on a known quotation that is not a
// charge; the deposit line and the receipt then move together.
BusinessRule& UCL_ENCAISSEMENT_007_QuotationDepositAmountSync() {
  static BusinessRule rule = makeRule(
      "paymentReceipt", {"Amount", "DispatchedAmount"}, 2,
      [](const Record& receipt, std::string_view, RuleContext& ctx, TransactionContext& txn,
         const Value&) -> Record {
        store::StoreState quotations = ctx.getStore("quotation");
        std::optional<Record> deposit;
        store::RecordPtr quotation;
        for (const Record& d : detailsOf(ctx, shared::idOf(receipt))) {
          if (shared::text(member(d, "Gap")) == PAYMENT_GAP_TYPES::CHARGE) continue;
          quotation = shared::find(quotations, shared::refOf(d, "QuotationId"));
          if (quotation) {
            deposit = d;
            break;
          }
        }
        if (!deposit) return Value::object();
        Record out = Value::object();
        double amount = num(member(receipt, "Amount"));
        const double limit = num(member(*quotation, "TotalAmountIncludingTax")) - num(member(*quotation, "Deposit"));
        if (amount > limit) {
          amount = limit;
          out["Amount"] = amount;
        }
        // What the line gains or loses is dispatched or withdrawn with it, whether the amount
        // was typed or a dispatch moved the line: the receipt's dispatched amount never
        // drifts from its deposit line.
        const double lineAmount = num(member(*deposit, "Amount"));
        if (lineAmount != amount)
          out["DispatchedAmount"] = num(member(receipt, "DispatchedAmount")) + (amount - lineAmount);
        if (lineAmount != amount)
          engine::requireWritten(ctx.getStore("paymentReceiptDetail")
                                     .updateItemLocally(shared::idOf(*deposit), Record{{"Amount", amount}}, &txn),
                                 "the deposit's receipt detail");
        out["RemainingAmount"] = 0;
        return out;
      });
  return rule;
}

}  // namespace vorlane::rules
