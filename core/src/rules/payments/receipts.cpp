// Payment receipts: the defaults of a new receipt, the chain Amount = Dispatched + Remaining,
// the client's bank data brought in when the client changes, and the bank data reset when
// the type changes.
#include <algorithm>
#include <string>

#include "../shared/record_values.hpp"
#include "vorlane/dates/dates.hpp"
#include "vorlane/params/parameter_keys.hpp"
#include "vorlane/rules/agencies.hpp"
#include "vorlane/rules/delivery_note.hpp"
#include "vorlane/rules/payment_receipts.hpp"
#include "vorlane/rules/payments.hpp"
#include "../shared/document_agency.hpp"

namespace vorlane::rules {
namespace {

using engine::BusinessRule;
using engine::RuleContext;
using engine::TransactionContext;
using shared::isEmptyRef;
using shared::makeRule;
using shared::num;
namespace K = params::PARAMETER_KEYS;

// The client's bank account and mandate, empty texts as null and no sequence as 0.
void copyMandate(const Record& client, Record& out) {
  // Both callers rely on each of these fields being written on every call. A text that refOrNull
  // finds empty goes out as null, so it replaces what the receipt held instead of leaving it
  // there.
  for (const char* f : {"Bic", "Iban", "Umr", "UmrDate"}) out[f] = shared::refOrNull(member(client, f));
  const Value& sequence = member(client, "UmrSequence");
  out["UmrSequence"] = isMissing(sequence) ? Value(0) : sequence;
}

}  // namespace

// Tests for non-zero, not for positive: a receipt with more dispatched than cashed in has a
// negative remaining amount and passes as well.
bool canAddGapProduct(const Record& receipt) { return num(member(receipt, "RemainingAmount")) != 0; }

// Unlike the gap product, the remaining amount plays no part here. Only cancellation blocks the
// charge.
bool canAddGapCharge(const Record& receipt) { return !shared::isTrue(member(receipt, "Cancelled")); }

// Proposes how much of the receipt to put on one invoice. With 100 remaining and 60 net to pay it
// gives 60; with 40 remaining it gives 40, so the dispatch exceeds neither side.
double defaultInvoiceDispatchAmount(const Record& receipt, const Record& invoice) {
  const double remaining = num(member(receipt, "RemainingAmount"));
  const double net = num(member(invoice, "NetToPay"));
  if (net > 0) return std::min(remaining, net);
  // With nothing left to pay, an adjustment can still take money back from the invoice, but no
  // more than was paid on it. With -50 remaining and 30 paid, max(-50, -30) gives -30; with -20
  // remaining it gives -20. For the other types the proposal is 0.
  if (shared::text(member(receipt, "Type")) == PAYMENT_RECEIPT_TYPES::ADJUSTMENT)
    return std::max(remaining, -num(member(invoice, "PaidAmount")));
  return 0;
}

// The input date and the creator are those of this entry, whatever the record came with.
BusinessRule& UCL_ENCAISSEMENT_001_PaymentReceiptDefaults() {
  // The rule is a function-local static, built at the first call. Later calls return the same
  // object, which lets registerPaymentRules hand its address to the catalogue.
  static BusinessRule rule = makeRule(
      "paymentReceipt", {shared::creation()}, 0,
      [](const Record& receipt, std::string_view, RuleContext& ctx, TransactionContext&, const Value&) -> Record {
        // Read once from the context's clock, so that Date and InputDate agree when both are
        // filled in here.
        const std::string today = dates::todayIso(ctx.clock());
        Record out = Value::object();
        if (isEmptyRef(member(receipt, "Date"))) out["Date"] = today;
        if (isEmptyRef(member(receipt, "Type"))) {
          // Without a configured type the field is left out of the result altogether, rather than
          // set to an empty value.
          const Value type = ctx.getTypedValue(K::receiptType);
          if (!isEmptyRef(type)) out["Type"] = type;
        }
        out["InputDate"] = today;
        const auto& user = ctx.auth().userId;
        out["CreatorUserId"] = user ? Value(*user) : Value(nullptr);
        // The default agency is resolved only for a receipt that comes without one, so an agency
        // chosen beforehand is kept.
        if (isEmptyRef(member(receipt, "AgencyId"))) out["AgencyId"] = idValue(resolveDefaultAgencyId(ctx));
        return out;
      });
  return rule;
}

// Keeps Amount = Dispatched + Remaining by recomputing one side from the other two. The two
// branches are inverses, so a run on the field just written gives back the amount it was derived
// from.
BusinessRule& UCL_ENCAISSEMENT_002_AmountDispatchedRemainingChain() {
  static BusinessRule rule = makeRule(
      "paymentReceipt", {"Amount", "DispatchedAmount", "RemainingAmount"}, 1,
      [](const Record& receipt, std::string_view field, RuleContext&, TransactionContext&, const Value&) -> Record {
        const double amount = num(member(receipt, "Amount"));
        // A typed remaining amount moves the dispatched one: Amount 100 and Remaining 30 give
        // Dispatched 70. A change of Amount or of Dispatched goes the other way: Amount raised to
        // 120 with Dispatched 70 gives Remaining 50.
        if (field == "RemainingAmount")
          return Record{{"DispatchedAmount", amount - num(member(receipt, "RemainingAmount"))}};
        return Record{{"RemainingAmount", amount - num(member(receipt, "DispatchedAmount"))}};
      });
  return rule;
}

// The agency follows the client only while the receipt is new: a saved receipt stays with
// the agency it was cashed in.
BusinessRule& UCL_ENCAISSEMENT_003_PaymentReceiptOnClientChange() {
  static BusinessRule rule = makeRule(
      "paymentReceipt", {"ClientId"}, 1,
      [](const Record& receipt, std::string_view, RuleContext& ctx, TransactionContext&, const Value&) -> Record {
        auto client = shared::find(ctx.getStore("client"), shared::refOf(receipt, "ClientId"));
        // An empty or unknown client changes nothing: label, bank data and agency stay as they
        // were.
        if (!client) return Value::object();
        Record out = Value::object();
        const std::string name = getClientDisplayName(*client, ctx);
        // A client without a display name leaves the present label in place, whereas the bank and
        // VAT fields below are written even when the client has none, so that nothing of the
        // former client lingers.
        if (!name.empty()) out["Label"] = name;
        out["ClientBank"] = shared::orNull(member(*client, "Bank"));
        out["VatId"] = shared::orNull(member(*client, "VatId"));
        if (shared::isNewIn(ctx.getStore("paymentReceipt"), receipt))
          out["AgencyId"] = shared::agencyForChosenClient(receipt, *client, ctx);
        // Copied whatever the receipt's type. The filtering by type belongs to the type rule,
        // which runs on a change of Type.
        copyMandate(*client, out);
        return out;
      });
  return rule;
}

BusinessRule& UCL_ENCAISSEMENT_004_PaymentReceiptOnTypeChange() {
  static BusinessRule rule = makeRule(
      "paymentReceipt", {"Type"}, 1,
      [](const Record& receipt, std::string_view, RuleContext& ctx, TransactionContext&, const Value&) -> Record {
        // The result starts with all the client's bank data cleared, and the steps below overwrite
        // what the new type needs. Without a client the cleared values stand.
        Record out{{"Bic", nullptr}, {"Iban", nullptr},      {"Umr", nullptr},
                   {"UmrDate", nullptr}, {"ClientBank", nullptr}, {"UmrSequence", 0}};
        const std::string type = shared::text(member(receipt, "Type"));
        // The client's data wanted depends on the type: DIRECT_DEBIT takes the mandate, CHEQUE
        // takes the client's bank, and TIP takes both.
        const bool mandate = type == PAYMENT_RECEIPT_TYPES::DIRECT_DEBIT || type == PAYMENT_RECEIPT_TYPES::TIP;
        const bool clientBank = type == PAYMENT_RECEIPT_TYPES::CHEQUE || type == PAYMENT_RECEIPT_TYPES::TIP;
        if (auto client = shared::find(ctx.getStore("client"), shared::refOf(receipt, "ClientId"))) {
          if (mandate) {
            copyMandate(*client, out);
            // A mandate type needs a deadline, so the receipt's own date is proposed, but a
            // deadline already entered is never replaced.
            if (isEmptyRef(member(receipt, "Deadline")) && !isEmptyRef(member(receipt, "Date")))
              out["Deadline"] = member(receipt, "Date");
          }
          if (clientBank) out["ClientBank"] = shared::orNull(member(*client, "Bank"));
        }
        const bool companyBank = type == PAYMENT_RECEIPT_TYPES::DIRECT_DEBIT ||
                                 type == PAYMENT_RECEIPT_TYPES::TRANSFER || type == PAYMENT_RECEIPT_TYPES::CARD ||
                                 type == PAYMENT_RECEIPT_TYPES::TIP;
        // CompanyBankId is not among the fields cleared above: a bank already chosen survives the
        // type change, and the default is looked up only when there is none.
        if (companyBank && isEmptyRef(member(receipt, "CompanyBankId"))) {
          const std::string bankId = shared::text(ctx.getTypedValue(K::bank));
          auto bank = shared::find(ctx.getStore("bank"), bankId);
          const std::string agency = shared::refOf(receipt, "AgencyId");
          // The bank set in the parameters is proposed only if it belongs to the receipt's agency;
          // otherwise the field stays empty for the user to choose.
          if (bank && shared::refOf(*bank, "AgencyId") == agency) out["CompanyBankId"] = bankId;
        }
        return out;
      });
  return rule;
}

}  // namespace vorlane::rules
