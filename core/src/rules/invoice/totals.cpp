// An invoice recomputed from its lines once per transaction: composites from their
// components, the header totals and the fields derived from them, subtotal comment lines and
// the VAT breakdown.
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "../shared/rule_names.hpp"
#include "vorlane/calc/money.hpp"
#include "vorlane/calc/positions.hpp"
#include "vorlane/calc/totals.hpp"
#include "vorlane/calc/vat_breakdown.hpp"
#include "vorlane/rules/documents.hpp"
#include "vorlane/rules/invoice.hpp"

namespace vorlane::rules {

using namespace shared::rule_names;

void invoiceTotalsRecalc(const engine::RuleContext& ctx, engine::TransactionContext& txn, const Record& invoice) {
  const std::string id = idOf(invoice);
  if (id.empty() || !ctx.getStore("invoiceLine")) return;
  processDocumentLineOuvrages(ctx, txn, "invoiceLine", "InvoiceId", id);

  store::StoreState lineStore = ctx.getStore("invoiceLine");
  const DocumentLineSet documentLines = documentLinesOf(lineStore, "InvoiceId", id);
  const std::vector<const Record*>& lines = documentLines.lines;
  const std::unordered_set<std::string>& composites = documentLines.composites;
  auto isComponent = [&](const Record& line) { return composites.count(refOf(line, "ParentId")) != 0; };
  auto isComment = [](const Record& line) { return text(member(line, "Type")) == "C"; };
  VatRates rateOf(ctx);

  calc::AggregateOptions options;
  options.getVatRate = [&](const Record& line) { return rateOf(member(line, "VatId")); };
  options.shouldExclude = [&](const Record& line) { return isComment(line) || isComponent(line); };
  Record out = calc::aggregateLinesToParent(lines, Value(id), {"InvoiceId", "TotalAmount"},
                                            {"TotalAmountWithoutTax", "TotalVatAmount", "TotalAmountIncludingTax"},
                                            options);
  const double ttc = num(out["TotalAmountIncludingTax"]);
  out["NetToPay"] = ttc - num(member(invoice, "PaidAmount"));
  out["WithheldOnGuaranteeAmount"] = calc::roundMoney(ttc * num(member(invoice, "WithheldOnGuaranteePercentage")) / 100);
  const bool creditNote = isTrue(member(invoice, "CreditNote"));
  if (ttc < 0 && !creditNote) out["CreditNote"] = true;
  if (ttc > 0 && creditNote) out["CreditNote"] = false;
  bool forContract = false;
  for (const Record* line : lines) forContract = forContract || text(member(*line, "Type")) == "E";
  if (forContract != isTrue(member(invoice, "ForContract"))) out["ForContract"] = forContract;
  const std::string advanceArticle = text(ctx.getTypedValue("advanceInvoiceArticle"));
  if (store::StoreState articles = ctx.getStore("article"); !advanceArticle.empty() && articles) {
    std::vector<calc::Amount> advances;
    for (const Record* line : lines) {
      store::RecordPtr article = find(articles, refOf(*line, "ArticleId"));
      if (article && text(member(*article, "Reference")) == advanceArticle)
        advances.push_back(calc::amountOf(member(*line, "TotalAmount")));
    }
    out["AdvanceInvoiceAmount"] = calc::sumMoney(advances);
  }

  // Subtotal comment lines cover the lines since the previous one.
  std::vector<calc::Amount> ht, withTax;
  std::vector<store::ItemUpdate> subtotals;
  for (const Value* v : calc::flattenLineTree(calc::LineRefs(lines.begin(), lines.end()))) {
    const Record& line = *v;
    if (isComponent(line)) continue;
    if (!isComment(line)) {
      const double amount = num(member(line, "TotalAmount"));
      if (amount == 0) continue;
      ht.emplace_back(amount);
      withTax.emplace_back(amount * (1 + rateOf(member(line, "VatId")) / 100));
    } else if (isTrue(member(line, "DisplaySubTotal"))) {
      const double value = calc::sumMoney(isTrue(member(line, "DisplaySubTotalIncludingTax")) ? withTax : ht);
      if (!store::sameFieldValue(member(line, "TotalAmount"), Value(value)))
        subtotals.push_back({idOf(line), Record{{"TotalAmount", value}}});
      ht.clear();
      withTax.clear();
    }
  }
  if (!subtotals.empty()) (void)lineStore.updateItemsLocally(subtotals, &txn);
  if (store::StoreState invoices = ctx.getStore("invoice"); invoices.getById(id))
    (void)invoices.updateItemLocally(id, out, &txn);

  if (store::StoreState rateAmounts = ctx.getStore("rateAmount")) {
    std::vector<calc::BreakdownEntry> entries;
    for (const Record* line : lines)
      if (!isComment(*line) && !isComponent(*line))
        entries.push_back({refOrNull(member(*line, "VatId")), calc::amountOf(member(*line, "TotalAmount"))});
    (void)calc::syncRateAmounts("InvoiceId", Value(id), entries, rateOf, rateAmounts.live(), txn);
  }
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
