// The requested deposit and the retention follow their percentages and the total including
// tax (less bonuses, and for the retention less the financing); a typed amount gives the
// percentage back. On the lines, the invoiced quantity and percentage follow each other and
// the quantity, and the quotation's amount left to invoice follows the invoiced quantities.
#include <cmath>
#include <vector>

#include "quotation_helpers.hpp"
#include "vorlane/calc/money.hpp"
#include "vorlane/engine/written.hpp"
#include "vorlane/rules/quotation.hpp"

namespace vorlane::rules {

using namespace quotation;

// An empty id returns 0 before the scan; otherwise it could match bonuses that belong to no
// quotation. A missing bonus store also counts as no bonus, so the bases below then equal the full
// total.
double totalBonusForQuotation(const engine::RuleContext& context, std::string_view quotationId) {
  store::StoreState bonuses = context.getStore("bonus");
  if (!bonuses || quotationId.empty()) return 0;
  std::vector<calc::Amount> amounts;
  for (const auto& entry : bonuses.itemsCache())
    if (refOf(*entry.record, "QuotationId") == quotationId) amounts.push_back(calc::amountOf(member(*entry.record, "Amount")));
  return calc::sumMoney(amounts);
}

// Works out whether a quotation still has advance money to deduct. Advance invoices count as
// positive and the AdvanceInvoiceAmount of the other invoices as negative: 300 advanced and 100
// deducted leave 200, so there is an offer; once 300 is deducted the sum is 0 and there is none.
std::optional<QuotationDepositOffer> quotationDepositOffer(const std::vector<Value>& invoices,
                                                           std::string_view quotationId) {
  if (quotationId.empty()) return std::nullopt;
  std::vector<calc::Amount> parts;
  const Value* reference = nullptr;
  for (const Value& invoice : invoices) {
    // Credit notes are left out on both sides, so they neither add to the advance nor use it up.
    if (!invoice.is_object() || refOf(invoice, "QuotationId") != quotationId || isTrue(member(invoice, "CreditNote")))
      continue;
    const double amount = num(member(invoice, "AdvanceInvoiceAmount"));
    if (isTrue(member(invoice, "AdvanceInvoice"))) {
      parts.push_back(amount);
      // The first advance invoice in the order of the vector becomes the reference. The pointer
      // aims into the caller's vector, which is not changed here.
      if (!reference) reference = &invoice;
    } else {
      parts.push_back(-amount);
    }
  }
  if (!reference || calc::sumMoney(parts) <= 0) return std::nullopt;
  const Value& number = member(*reference, "InvoiceNumber");
  // The sum only decides whether there is an offer. The amount offered is the reference invoice's
  // whole total without tax, not what is left of the sum. A discarded number is turned into null,
  // so that the offer holds an ordinary JSON value.
  return QuotationDepositOffer{num(member(*reference, "TotalAmountWithoutTax")), number.is_discarded() ? Value(nullptr) : number};
}

namespace {

// The amounts the percentages apply to. ttc itself is kept for the guards of the two inverse
// rules, which do nothing without a positive total.
struct Bases {
  double ttc;
  double deposit;
  double retention;
};

// With a total of 1200, bonuses of 200 and a financing of 400, the deposit base is 1000 and the
// retention base 600.
Bases basesOf(const RuleContext& ctx, const Record& q) {
  const double ttc = num(member(q, "TotalAmountIncludingTax"));
  const double bonus = totalBonusForQuotation(ctx, idOf(q));
  return {ttc, ttc - bonus, ttc - bonus - num(member(q, "FinancingAmount"))};
}

// roundDownPayment: 0, 1 or 2 decimals for the requested deposit; 2 when not set.
int depositDecimals(const RuleContext& ctx) {
  const Value setting = ctx.getTypedValue("roundDownPayment");
  std::optional<double> n = numberOf(setting);
  if (!n) {
    const std::string t = text(setting);
    // The parameter may also be held as text. Only these exact one-digit texts are taken, which
    // makes the subtraction of '0' enough to convert them.
    if (t == "0" || t == "1" || t == "2") n = t[0] - '0';
  }
  // A number outside 0 to 2 falls back to 2 decimals like an unset one; a fraction inside the
  // range is cut by the cast, 1.5 giving 1.
  if (!n || *n < 0 || *n > 2) return 2;
  return static_cast<int>(*n);
}

}  // namespace

// Both amounts are recomputed whichever field changed, from bases read afresh. On the bases 1000
// and 600, a deposit of 30 % gives 300 and a retention of 5 % gives 30. The parameter sets the
// decimals of the deposit only; the retention keeps two.
BusinessRule& UCL_DEVIS_004_QuotationDepositAndRetentionCalc() {
  static BusinessRule rule = makeRule(
      "quotation", {"DepositPercentage", "RetentionPercentage", "TotalAmountIncludingTax", "FinancingAmount"}, 1,
      [](const Record& q, std::string_view, RuleContext& ctx, TransactionContext&, const Value&) -> Record {
        const Bases b = basesOf(ctx, q);
        return Record{
            {"RequestedDeposit",
             calc::roundToDecimal(num(member(q, "DepositPercentage")) * b.deposit / 100, depositDecimals(ctx))},
            {"RetentionAmount", calc::round2(num(member(q, "RetentionPercentage")) * b.retention / 100)}};
      });
  return rule;
}

BusinessRule& UCL_DEVIS_005_QuotationDepositPercentageFromAmount() {
  static BusinessRule rule =
      makeRule("quotation", {"RequestedDeposit"}, 1,
               [](const Record& q, std::string_view, RuleContext& ctx, TransactionContext&, const Value&) -> Record {
                 const Bases b = basesOf(ctx, q);
                 // Guards the division: with no total, or with bonuses equal to it, no percentage
                 // can express the amount, so the present one is left alone. Otherwise 250 typed
                 // on a base of 1000 gives 25.
                 if (b.ttc <= 0 || b.deposit == 0) return Value::object();
                 // Not rounded, so that the deposit rule finds the typed amount back.
                 return Record{{"DepositPercentage", num(member(q, "RequestedDeposit")) * 100 / b.deposit}};
               });
  return rule;
}

BusinessRule& UCL_DEVIS_006_QuotationRetentionPercentageFromAmount() {
  static BusinessRule rule =
      makeRule("quotation", {"RetentionAmount"}, 1,
               [](const Record& q, std::string_view, RuleContext& ctx, TransactionContext&, const Value&) -> Record {
                 const Bases b = basesOf(ctx, q);
                 // Same guard on the retention base, which reaches zero when bonuses and financing
                 // together cover the total. On a base of 600, a typed 60 gives 10 %.
                 if (b.ttc <= 0 || b.retention == 0) return Value::object();
                 return Record{{"RetentionPercentage", num(member(q, "RetentionAmount")) * 100 / b.retention}};
               });
  return rule;
}

// When the ordered quantity changes, the invoiced percentage still reflects the former quantity,
// and the rule uses it to find how much was left to invoice.
BusinessRule& UCL_DEVIS_055_QuotationLineAmountAndInvoicedQuantityFromQuantity() {
  static BusinessRule rule = makeRule(
      LINES, {"Quantity"}, 3,
      [](const Record& line, std::string_view, RuleContext&, TransactionContext&, const Value&) -> Record {
        const double p = num(member(line, "InvoicedPercentage"));
        const double q = num(member(line, "InvoicedQuantity"));
        const double quantity = num(member(line, "Quantity"));
        // A fully invoiced line stays fully invoiced, whatever its new quantity.
        if (p == 100) return Record{{"InvoicedQuantity", quantity}};
        // With 5 invoiced at 50 %, 5 * (100 / 50 - 1) = 5 were left; a new quantity of 12
        // therefore gives 7 invoiced. The rounding absorbs the stored percentage's own: 1 invoiced
        // at 33.333 % gives 2.00003, taken as 2.
        if (p > 0) {
          // What was left to invoice stays left.
          const double left = calc::round2(q * (100 / p - 1));
          return Record{{"InvoicedQuantity", quantity - left}};
        }
        // With nothing invoiced yet, a new quantity leaves the invoiced quantity as it is.
        return Value::object();
      });
  return rule;
}

BusinessRule& UCL_DEVIS_057_QuotationLineInvoicedQuantityFromPercentage() {
  static BusinessRule rule = makeRule(
      LINES, {"InvoicedPercentage"}, 3,
      [](const Record& line, std::string_view, RuleContext&, TransactionContext&, const Value&) -> Record {
        const double quantity = num(member(line, "Quantity"));
        // Without a positive quantity a percentage has no meaning, so the invoiced quantity is not
        // touched.
        if (quantity <= 0) return Value::object();
        return Record{
            {"InvoicedQuantity", calc::roundToDecimal(num(member(line, "InvoicedPercentage")) / 100 * quantity, 1)}};
      });
  return rule;
}

// Does two things: returns the line's percentage as its result, and writes the quotation's amount
// left to invoice directly to the store. That amount is summed again over all the lines instead of
// adjusted by a difference, so it cannot drift.
BusinessRule& UCL_DEVIS_056_QuotationLineInvoicedPercentageAndAmountToInvoice() {
  static BusinessRule rule = makeRule(
      LINES, {"InvoicedQuantity"}, 10,
      [](const Record& line, std::string_view, RuleContext& ctx, TransactionContext& txn, const Value&) -> Record {
        Record out = Value::object();
        const double quantity = num(member(line, "Quantity"));
        // Three decimals are kept, so 1 out of 3 gives 33.333, and the percentage rule, which
        // rounds to one decimal, finds 1 again.
        if (quantity > 0)
          out["InvoicedPercentage"] = calc::roundToDecimal(100 * num(member(line, "InvoicedQuantity")) / quantity, 3);
        const std::string quotationId = refOf(line, "QuotationId");
        store::StoreState lines = ctx.getStore(LINES);
        store::StoreState quotations = ctx.getStore("quotation");
        // A line without a price cannot change the amount left, so only its percentage is returned
        // and the quotation is not written.
        if (num(member(line, "NetPrice")) == 0 || quotationId.empty() || !lines || !quotations) return out;
        // Root lines only: members of a composite are priced through it.
        const std::string lineId = idOf(line);
        std::vector<calc::Amount> left;
        for (const auto& entry : lines.itemsCache()) {
          // The line being changed is taken from the record passed in, because the store's copy
          // may still hold its former invoiced quantity.
          const Record& other = entry.id == lineId ? line : *entry.record;
          if (refOf(other, "QuotationId") != quotationId || lines.deletedItemIds().contains(entry.id)) continue;
          if (isTrue(member(other, "NoTotal")) || !isEmptyRef(member(other, "ParentId"))) continue;
          // A line of 10 with 4 invoiced at a net price of 20 leaves 6 * 20 = 120.
          left.push_back((num(member(other, "Quantity")) - num(member(other, "InvoicedQuantity"))) *
                         num(member(other, "NetPrice")));
        }
        const double amount = calc::sumMoney(left);
        // The quotation may not be in the local store, in which case there is nothing to update.
        // Invoiced becomes true when the sum is exactly 0; a negative sum, with more invoiced than
        // ordered, leaves it false. The write joins the caller's transaction.
        if (quotations.getById(quotationId))
          engine::requireWritten(quotations.updateItemLocally(
                                     quotationId, Record{{"AmountToInvoice", amount}, {"Invoiced", amount == 0}}, &txn),
                                 "the quotation's amount to invoice");
        return out;
      });
  return rule;
}

}  // namespace vorlane::rules
