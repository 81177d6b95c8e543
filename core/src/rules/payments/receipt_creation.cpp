// Receipts opened from a document: from an invoice, for what is left to pay (or to give
// back), and from a quotation, for its deposit. Both create the receipt and dispatch it whole
// onto the document in one step, so the receipt opens balanced.
#include <algorithm>
#include <optional>
#include <set>
#include <string>

#include "../shared/record_values.hpp"
#include "command_values.hpp"
#include "vorlane/dates/dates.hpp"
#include "vorlane/engine/written.hpp"
#include "vorlane/rules/payment_receipts.hpp"
#include "vorlane/rules/payments.hpp"

namespace vorlane::rules {
namespace {

using engine::BusinessRule;
using engine::RuleContext;
using engine::TransactionContext;
using shared::isTrue;
using shared::makeRule;
using shared::num;
using shared::refOf;
using shared::refOrNull;

Record createdReceipt(const std::string& id) {
  return Record{{"_createdEntity", "paymentReceipt"}, {"_createdId", id}};
}

// The document's payer: its paying client, else the client of its site.
std::string payerOf(const RuleContext& ctx, const Record& document) {
  std::string payer = refOf(document, "PayingClientId");
  if (!payer.empty()) return payer;
  auto link = shared::find(ctx.getStore("siteClient"), refOf(document, "SiteClientId"));
  return link ? refOf(*link, "ClientId") : std::string();
}

// A receipt of that amount, nothing dispatched yet; its creation rules add what it lacks.
std::optional<std::string> createReceipt(const RuleContext& ctx, TransactionContext& txn, Record receipt,
                                         double amount) {
  store::StoreState receipts = ctx.getStore("paymentReceipt");
  if (!receipts) return std::nullopt;
  receipt["Amount"] = amount;
  receipt["DispatchedAmount"] = 0;
  receipt["RemainingAmount"] = amount;
  auto id = receipts.createItemLocally(std::move(receipt), &txn);
  if (!id) return std::nullopt;
  return *id;
}

// Dispatches the whole receipt onto the document: one line, nothing remaining, and an
// invoice settled by that amount (as the receipt's type allows).
void dispatchWhole(const RuleContext& ctx, TransactionContext& txn, const std::string& receiptId,
                   const Value& quotationId, const store::RecordPtr& invoice, double amount) {
  if (!createPaymentReceiptDetail(ctx, txn, Value(receiptId), quotationId,
                                  invoice ? member(*invoice, "Id") : Value(nullptr), nullptr, amount,
                                  PAYMENT_GAP_TYPES::NONE))
    return;
  store::StoreState receipts = ctx.getStore("paymentReceipt");
  engine::requireWritten(
      receipts.updateItemLocally(receiptId, Record{{"DispatchedAmount", amount}, {"RemainingAmount", 0}}, &txn),
      "the receipt's dispatched amount");
  if (!invoice) return;
  auto stored = receipts.getById(receiptId);
  if (stored) addInvoicePaidAmount(ctx, txn, *stored, *invoice, amount);
}

}  // namespace

bool canCreatePaymentReceiptFromInvoice(const Record& invoice) { return num(member(invoice, "NetToPay")) != 0; }

bool canCreatePaymentReceiptFromQuotation(const Record& quotation) {
  return isTrue(member(quotation, "CustomerOrder"));
}

// An over-paid invoice gets a receipt that gives back everything paid on it.
BusinessRule& UCL_ENCAISSEMENT_016_CreatePaymentReceiptFromInvoice() {
  static BusinessRule rule = makeRule(
      "invoice", {shared::command()}, 0,
      [](const Record& invoice, std::string_view, RuleContext& ctx, TransactionContext& txn, const Value&) -> Record {
        if (!canCreatePaymentReceiptFromInvoice(invoice)) return Value::object();
        const double net = num(member(invoice, "NetToPay"));
        const double amount = net > 0 ? net : 0 - num(member(invoice, "PaidAmount"));
        const std::string payer = payerOf(ctx, invoice);
        Record fields{{"ForContract", isTrue(member(invoice, "ForContract"))},
                      {"ClientId", payer.empty() ? Value(nullptr) : Value(payer)},
                      {"AnalyticId", refOrNull(member(invoice, "AnalyticId"))},
                      {"AgencyId", refOrNull(member(invoice, "AgencyId"))}};
        auto receiptId = createReceipt(ctx, txn, std::move(fields), amount);
        if (!receiptId) return Value::object();
        const std::string invoiceId = shared::idOf(invoice);
        if (isTrue(member(invoice, "ForContract")))
          if (store::StoreState links = ctx.getStore("contractPaymentReceipt")) {
            std::set<std::string> contracts;
            store::StoreState lines = ctx.getStore("invoiceLine");
            if (lines)
              for (const auto& entry : lines.itemsCache()) {
                const Record& line = *entry.record;
                if (lines.isItemDeleted(entry.id) || refOf(line, "InvoiceId") != invoiceId) continue;
                const std::string contract = refOf(line, "ContractId");
                if (shared::text(member(line, "Type")) != "E" || contract.empty()) continue;
                if (contracts.insert(contract).second)
                  engine::requireWritten(
                      links.createItemLocally(Record{{"PaymentReceiptId", *receiptId}, {"ContractId", contract}}, &txn),
                      "the receipt's contract link");
              }
          }
        if (amount != 0)
          dispatchWhole(ctx, txn, *receiptId, nullptr, shared::find(ctx.getStore("invoice"), invoiceId), amount);
        return createdReceipt(*receiptId);
      },
      std::string(CREATE_PAYMENT_RECEIPT_FROM_INVOICE_COMMAND));
  return rule;
}

// The deposit still to receive, as requested: never a negative receipt when more than the
// total was already received. An amount the user typed is taken as given.
BusinessRule& UCL_DEVIS_016_QuotationCreatePaymentReceiptDefaults() {
  static BusinessRule rule = makeRule(
      "quotation", {shared::command()}, 0,
      [](const Record& quotation, std::string_view, RuleContext& ctx, TransactionContext& txn,
         const Value& params) -> Record {
        if (!canCreatePaymentReceiptFromQuotation(quotation)) return Value::object();
        const auto given = payments::amountParam(params);
        const double amount =
            given ? *given
                  : std::min(num(member(quotation, "TotalAmountIncludingTax")) - num(member(quotation, "Deposit")),
                             num(member(quotation, "RequestedDeposit")));
        if (!given && amount <= 0) return Value::object();
        const std::string payer = payerOf(ctx, quotation);
        if (payer.empty()) return Value::object();
        Record fields{{"ClientId", payer},
                      {"AgencyId", refOrNull(member(quotation, "AgencyId"))},
                      {"AnalyticId", refOrNull(member(quotation, "AnalyticId"))},
                      {"Date", dates::todayIso(ctx.clock())}};
        auto receiptId = createReceipt(ctx, txn, std::move(fields), amount);
        if (!receiptId) return Value::object();
        // The deposit line is what makes the receipt a deposit receipt, so it is written even
        // for an amount of 0.
        dispatchWhole(ctx, txn, *receiptId, member(quotation, "Id"), nullptr, amount);
        return createdReceipt(*receiptId);
      },
      std::string(CREATE_PAYMENT_RECEIPT_FROM_QUOTATION_COMMAND));
  return rule;
}

}  // namespace vorlane::rules
