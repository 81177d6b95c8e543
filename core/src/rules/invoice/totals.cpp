// An invoice recomputed from its lines once per transaction: composites from their
// components, the header totals and the fields derived from them, subtotal comment lines and
// the VAT breakdown.
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "../shared/rule_names.hpp"
#include "vorlane/calc/money.hpp"
#include "vorlane/calc/positions.hpp"
#include "vorlane/engine/written.hpp"
#include "vorlane/rules/documents.hpp"
#include "vorlane/rules/invoice.hpp"
#include "vorlane/store/vat_breakdown.hpp"

namespace vorlane::rules {

using namespace shared::rule_names;

namespace {

// What the passes below read of a line, looked up once per line: the header sums, the
// contract flag, the subtotals and the VAT breakdown each read the same members, and lines
// copied one by one recalculate the whole invoice at each creation.
struct InvoiceLineFacts {
  const Record* line = nullptr;
  const Value* amount = nullptr;  // TotalAmount (the shared undefined value when absent)
  const Value* vatId = nullptr;
  double rate = 0;                // of VatId
  bool comment = false, component = false, contract = false;
  bool subtotal = false;          // a comment line showing the subtotal of the lines above
  bool ownLine = false;           // InvoiceId strictly equal to the invoice's id
};

// The steps of the recalculation below, each a function of its own (never inlined): as one
// body of 11 KB of WebAssembly, run at each line created, the browser ran it on its baseline
// code through the first hundred lines while its optimising compiler worked on it; each step
// now tiers up on its own.

// What the passes read of each line of the invoice, in line order; whether any is a subtotal.
[[gnu::noinline]] std::vector<InvoiceLineFacts> invoiceLineFacts(const DocumentLineReads& documentLines, VatRates& rateOf,
                                                                 bool& anySubtotal) {
  const std::unordered_set<std::string>& composites = documentLines.composites;
  std::vector<InvoiceLineFacts> facts;
  facts.reserve(documentLines.lines.size());
  anySubtotal = false;
  for (const DocumentLineRead& read : documentLines.lines) {
    InvoiceLineFacts f;
    f.line = read.line;
    f.amount = read.amount;
    f.vatId = read.vatId;
    f.comment = read.type == "C";
    f.contract = read.type == "E";
    f.component = !composites.empty() && composites.count(refOf(*read.line, "ParentId")) != 0;
    f.ownLine = read.ownLine;
    if (!f.comment && !f.component) f.rate = rateOf(*f.vatId);
    f.subtotal = f.comment && isTrue(member(*read.line, "DisplaySubTotal"));
    anySubtotal = anySubtotal || f.subtotal;
    facts.push_back(f);
  }
  return facts;
}

// The header's totals and the fields derived from them, as they are to be written.
[[gnu::noinline]] Record invoiceHeaderTotals(const engine::RuleContext& ctx, const Record& invoice,
                                             const std::vector<InvoiceLineFacts>& facts) {
  // Sums accumulate in line order without rounding and are rounded once, as
  // calc::aggregateLinesToParent sums them.
  double htSum = 0, vatSum = 0;
  for (const InvoiceLineFacts& f : facts) {
    if (!f.ownLine || f.comment || f.component) continue;
    const double amount = numberOf(*f.amount).value_or(0.0);
    htSum += amount;
    vatSum += amount * f.rate / 100;
  }
  const double totalHT = calc::roundMoney(htSum);
  const double totalVat = calc::roundMoney(vatSum);
  Record out = Record::object();
  setMember(out, "TotalAmountWithoutTax", Value(totalHT));
  setMember(out, "TotalVatAmount", Value(totalVat));
  setMember(out, "TotalAmountIncludingTax", Value(calc::sumMoney({totalHT, totalVat})));
  const double ttc = num(out["TotalAmountIncludingTax"]);
  out["NetToPay"] = ttc - num(member(invoice, "PaidAmount"));
  out["WithheldOnGuaranteeAmount"] = calc::roundMoney(ttc * num(member(invoice, "WithheldOnGuaranteePercentage")) / 100);
  const bool creditNote = isTrue(member(invoice, "CreditNote"));
  if (ttc < 0 && !creditNote) out["CreditNote"] = true;
  if (ttc > 0 && creditNote) out["CreditNote"] = false;
  bool forContract = false;
  for (const InvoiceLineFacts& f : facts) forContract = forContract || f.contract;
  if (forContract != isTrue(member(invoice, "ForContract"))) out["ForContract"] = forContract;
  const std::string advanceArticle = text(ctx.getTypedValue("advanceInvoiceArticle"));
  if (store::StoreState articles = ctx.getStore("article"); !advanceArticle.empty() && articles) {
    std::vector<calc::Amount> advances;
    for (const InvoiceLineFacts& f : facts) {
      store::RecordPtr article = find(articles, refOf(*f.line, "ArticleId"));
      if (article && text(member(*article, "Reference")) == advanceArticle) advances.push_back(calc::amountOf(*f.amount));
    }
    out["AdvanceInvoiceAmount"] = calc::sumMoney(advances);
  }
  return out;
}

// The subtotal comment lines whose amount moves: each covers the lines since the previous
// one, in the tree's order.
[[gnu::noinline]] std::vector<store::ItemUpdate> invoiceSubtotals(const std::vector<InvoiceLineFacts>& facts) {
  std::vector<calc::Amount> ht, withTax;
  std::vector<store::ItemUpdate> subtotals;
  calc::LineRefs lines;
  lines.reserve(facts.size());
  for (const InvoiceLineFacts& f : facts) lines.push_back(f.line);
  for (std::size_t i : calc::lineTreeOrder(lines)) {
    const InvoiceLineFacts& f = facts[i];
    if (f.component) continue;
    const Record& line = *f.line;
    if (!f.comment) {
      const double amount = num(*f.amount);
      if (amount == 0) continue;
      ht.emplace_back(amount);
      withTax.emplace_back(amount * (1 + f.rate / 100));
    } else if (f.subtotal) {
      const double value = calc::sumMoney(isTrue(member(line, "DisplaySubTotalIncludingTax")) ? withTax : ht);
      if (!store::sameFieldValue(*f.amount, Value(value))) subtotals.push_back({idOf(line), Record{{"TotalAmount", value}}});
      ht.clear();
      withTax.clear();
    }
  }
  return subtotals;
}

// The invoice's VAT breakdown rows in step with its counted lines.
[[gnu::noinline]] void syncInvoiceRateAmounts(const engine::RuleContext& ctx, engine::TransactionContext& txn,
                                              const std::string& id, const std::vector<InvoiceLineFacts>& facts,
                                              VatRates& rateOf) {
  store::StoreState rateAmounts = ctx.getStore("rateAmount");
  if (!rateAmounts) return;
  std::vector<calc::BreakdownRef> entries;
  entries.reserve(facts.size());
  for (const InvoiceLineFacts& f : facts)
    if (!f.comment && !f.component) entries.push_back({f.vatId, calc::amountOf(*f.amount)});
  engine::requireWritten(calc::syncRateAmounts("InvoiceId", Value(id), entries, rateOf, rateAmounts.live(), txn),
                         "the invoice's VAT rate amounts");
}

}  // namespace

void invoiceTotalsRecalc(const engine::RuleContext& ctx, engine::TransactionContext& txn, const Record& invoice) {
  const std::string id = idOf(invoice);
  if (id.empty() || !ctx.getStore("invoiceLine")) return;
  const DocumentLineReads documentLines = documentLineReadsAfterComposites(ctx, txn, "invoiceLine", "InvoiceId", id);
  // Holds the lines read above while the invoice and its rate rows are written.
  store::StoreState lineStore = ctx.getStore("invoiceLine");
  VatRates rateOf(ctx);

  bool anySubtotal = false;
  const std::vector<InvoiceLineFacts> facts = invoiceLineFacts(documentLines, rateOf, anySubtotal);
  const Record out = invoiceHeaderTotals(ctx, invoice, facts);

  // Subtotals are worked out only when there is one to write (the tree's order is sorted for them).
  if (anySubtotal)
    if (const std::vector<store::ItemUpdate> subtotals = invoiceSubtotals(facts); !subtotals.empty())
      engine::requireWritten(lineStore.updateItemsLocally(subtotals, &txn), "the invoice's subtotals");
  if (store::StoreState invoices = ctx.getStore("invoice"); invoices.getById(id))
    engine::requireWritten(invoices.updateItemLocally(id, out, &txn), "the invoice's totals");

  // The lines' VAT ids are read where they stand (held by lineStore above).
  syncInvoiceRateAmounts(ctx, txn, id, facts, rateOf);
}

BusinessRule& UCL_FACTURE_018_AUTO_InvoiceLinesTotals() {
  static BusinessRule rule = makeRule(
      "invoiceLine",
      {"TotalAmount", "VatId", "DisplaySubTotal", "DisplaySubTotalIncludingTax", "Type", "Position", "ParentId", "Level",
       "CostPrice", "UnitSalePrice", "Discount", "Quantity", creation(), std::string(engine::TRIGGERS::DELETION)},
      engine::POST_CASCADE_PRIORITY,
      [](const Record& line, std::string_view, RuleContext& ctx, TransactionContext& txn, const Value&) -> Record {
        const std::string invoiceId = refOf(line, "InvoiceId");
        if (invoiceId.empty()) return Value::object();
        const std::string key = "__invoice-totals-recalc__:" + invoiceId;
        if (txn.isProcessedKey(key)) return Value::object();
        txn.markProcessedKey(key);
        store::RecordPtr invoice = find(ctx.getStore("invoice"), invoiceId);
        if (!invoice || !ctx.getStore("invoiceLine")) return Value::object();
        invoiceTotalsRecalc(ctx, txn, *invoice);
        return Value::object();
      });
  return rule;
}

}  // namespace vorlane::rules
