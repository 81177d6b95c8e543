// Payment receipts: the chain Amount = Dispatched + Remaining, the bank data reset
// when the type changes, and the commands that dispatch a receipt onto an invoice or write a
// remainder off as a product gap. Money moves only through the dispatch helpers, which write
// the detail, the receipt and the invoice together, so every dispatch balances.
#include <algorithm>
#include <optional>
#include <string>

#include "../shared/record_values.hpp"
#include "vorlane/catalogues/cells.hpp"
#include "vorlane/params/parameter_keys.hpp"
#include "vorlane/rules/payment_receipts.hpp"
#include "vorlane/rules/payments.hpp"

namespace vorlane::rules {
namespace {

using engine::BusinessRule;
using engine::RuleContext;
using engine::TransactionContext;
using shared::isEmptyRef;
using shared::makeRule;
using shared::num;
namespace K = params::PARAMETER_KEYS;

// An explicit amount counts only when it is a number.
std::optional<double> amountParam(const Value& params) {
  if (!params.is_object()) return std::nullopt;
  const Value& v = member(params, "amount");
  if (!v.is_number()) return std::nullopt;
  return v.get<double>();
}

Value orNullText(const Value& v) { return isEmptyRef(v) ? Value(nullptr) : v; }

Record createdDetail(const std::optional<std::string>& id) {
  return id ? Record{{"_createdDetailId", *id}} : Value::object();
}

}  // namespace

bool canAddGapProduct(const Record& receipt) { return num(member(receipt, "RemainingAmount")) != 0; }

bool canAddGapCharge(const Record& receipt) { return !shared::isTrue(member(receipt, "Cancelled")); }

double defaultInvoiceDispatchAmount(const Record& receipt, const Record& invoice) {
  const double remaining = num(member(receipt, "RemainingAmount"));
  const double net = num(member(invoice, "NetToPay"));
  if (net > 0) return std::min(remaining, net);
  if (shared::text(member(receipt, "Type")) == PAYMENT_RECEIPT_TYPES::ADJUSTMENT)
    return std::max(remaining, -num(member(invoice, "PaidAmount")));
  return 0;
}

BusinessRule& UCL_ENCAISSEMENT_002_AmountDispatchedRemainingChain() {
  static BusinessRule rule = makeRule(
      "paymentReceipt", {"Amount", "DispatchedAmount", "RemainingAmount"}, 1,
      [](const Record& receipt, std::string_view field, RuleContext&, TransactionContext&, const Value&) -> Record {
        const double amount = num(member(receipt, "Amount"));
        if (field == "RemainingAmount")
          return Record{{"DispatchedAmount", amount - num(member(receipt, "RemainingAmount"))}};
        return Record{{"RemainingAmount", amount - num(member(receipt, "DispatchedAmount"))}};
      });
  return rule;
}

BusinessRule& UCL_ENCAISSEMENT_004_PaymentReceiptOnTypeChange() {
  static BusinessRule rule = makeRule(
      "paymentReceipt", {"Type"}, 1,
      [](const Record& receipt, std::string_view, RuleContext& ctx, TransactionContext&, const Value&) -> Record {
        Record out{{"Bic", nullptr}, {"Iban", nullptr},      {"Umr", nullptr},
                   {"UmrDate", nullptr}, {"ClientBank", nullptr}, {"UmrSequence", 0}};
        const std::string type = shared::text(member(receipt, "Type"));
        const bool mandate = type == PAYMENT_RECEIPT_TYPES::DIRECT_DEBIT || type == PAYMENT_RECEIPT_TYPES::TIP;
        const bool clientBank = type == PAYMENT_RECEIPT_TYPES::CHEQUE || type == PAYMENT_RECEIPT_TYPES::TIP;
        if (auto client = shared::find(ctx.getStore("client"), shared::refOf(receipt, "ClientId"))) {
          if (mandate) {
            for (const char* f : {"Bic", "Iban", "Umr", "UmrDate"}) out[f] = orNullText(member(*client, f));
            out["UmrSequence"] = isMissing(member(*client, "UmrSequence")) ? Value(0) : member(*client, "UmrSequence");
            if (isEmptyRef(member(receipt, "Deadline")) && !isEmptyRef(member(receipt, "Date")))
              out["Deadline"] = member(receipt, "Date");
          }
          if (clientBank) out["ClientBank"] = shared::orNull(member(*client, "Bank"));
        }
        const bool companyBank = type == PAYMENT_RECEIPT_TYPES::DIRECT_DEBIT ||
                                 type == PAYMENT_RECEIPT_TYPES::TRANSFER || type == PAYMENT_RECEIPT_TYPES::CARD ||
                                 type == PAYMENT_RECEIPT_TYPES::TIP;
        if (companyBank && isEmptyRef(member(receipt, "CompanyBankId"))) {
          const std::string bankId = shared::text(ctx.getTypedValue(K::bank));
          auto bank = shared::find(ctx.getStore("bank"), bankId);
          const std::string agency = shared::refOf(receipt, "AgencyId");
          if (bank && shared::refOf(*bank, "AgencyId") == agency) out["CompanyBankId"] = bankId;
        }
        return out;
      });
  return rule;
}

BusinessRule& UCL_ENCAISSEMENT_005_DispatchToInvoice() {
  static BusinessRule rule = makeRule(
      "paymentReceipt", {shared::command()}, 0,
      [](const Record& receipt, std::string_view, RuleContext& ctx, TransactionContext& txn,
         const Value& params) -> Record {
        auto invoice = shared::find(ctx.getStore("invoice"), shared::paramText(params, "invoiceId"));
        if (!invoice) return Value::object();
        Record current = receipt;
        Record extra = Value::object();
        if (shared::isNewIn(ctx.getStore("paymentReceipt"), receipt) && num(member(receipt, "Amount")) == 0) {
          const double net = num(member(*invoice, "NetToPay"));
          const double amount = net > 0 ? net : -num(member(*invoice, "PaidAmount"));
          current["Amount"] = amount;
          current["RemainingAmount"] = amount - num(member(receipt, "DispatchedAmount"));
          extra["Amount"] = amount;
        }
        const double amount = amountParam(params).value_or(defaultInvoiceDispatchAmount(current, *invoice));
        if (amount == 0) return Value::object();
        auto detail = createPaymentReceiptDetail(ctx, txn, member(receipt, "Id"), nullptr, member(*invoice, "Id"),
                                                 nullptr, amount, PAYMENT_GAP_TYPES::NONE);
        if (!detail) return Value::object();
        addDispatchedAmount(ctx, txn, current, amount, extra);
        addInvoicePaidAmount(ctx, txn, current, *invoice, amount);
        return createdDetail(detail);
      },
      std::string(DISPATCH_TO_INVOICE_COMMAND));
  return rule;
}

BusinessRule& UCL_ENCAISSEMENT_008_AddGapProduct() {
  static BusinessRule rule = makeRule(
      "paymentReceipt", {shared::command()}, 0,
      [](const Record& receipt, std::string_view, RuleContext& ctx, TransactionContext& txn,
         const Value& params) -> Record {
        const double amount = amountParam(params).value_or(num(member(receipt, "RemainingAmount")));
        if (amount == 0) return Value::object();
        const double limit = num(ctx.getTypedValue(K::receiptProductLimit));
        if (limit > 0 && amount > limit)
          return Record{{"_error", "Le montant du produit ne peut pas dépasser " + catalogues::toFixedText(limit, 2) + "."}};
        auto detail = createPaymentReceiptDetail(ctx, txn, member(receipt, "Id"), nullptr, nullptr, nullptr, amount,
                                                 PAYMENT_GAP_TYPES::PRODUCT);
        if (!detail) return Value::object();
        addDispatchedAmount(ctx, txn, receipt, amount);
        return createdDetail(detail);
      },
      std::string(ADD_GAP_PRODUCT_COMMAND));
  return rule;
}

}  // namespace vorlane::rules
