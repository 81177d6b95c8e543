// A delivery note recomputed from its lines once per transaction: composites from their
// components, the header totals and the VAT breakdown. Lines of amount 0 count nowhere.
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "../shared/rule_names.hpp"
#include "vorlane/calc/totals.hpp"
#include "vorlane/calc/vat_breakdown.hpp"
#include "vorlane/rules/delivery_note.hpp"
#include "vorlane/rules/documents.hpp"

namespace vorlane::rules {

using namespace shared::rule_names;

namespace {

void deliveryNoteTotalsRecalc(const RuleContext& ctx, TransactionContext& txn, const std::string& id) {
  processDocumentLineOuvrages(ctx, txn, "deliveryNoteLine", "DeliveryNoteId", id);
  store::StoreState lineStore = ctx.getStore("deliveryNoteLine");
  const DocumentLineSet documentLines = documentLinesOf(lineStore, "DeliveryNoteId", id);
  const std::vector<const Record*>& lines = documentLines.lines;
  const std::unordered_set<std::string>& composites = documentLines.composites;
  auto excluded = [&](const Record& line) {
    return text(member(line, "Type")) == "C" || composites.count(refOf(line, "ParentId")) != 0 ||
           num(member(line, "TotalAmount")) == 0;
  };
  VatRates rateOf(ctx);
  calc::AggregateOptions options;
  options.getVatRate = [&](const Record& line) { return rateOf(member(line, "VatId")); };
  options.shouldExclude = excluded;
  const Record totals = calc::aggregateLinesToParent(
      lines, Value(id), {"DeliveryNoteId", "TotalAmount"},
      {"TotalAmountExcludingTax", "TotalAmountVat", "TotalAmountIncludingTax"}, options);
  if (store::StoreState notes = ctx.getStore("deliveryNote"); notes.getById(id))
    (void)notes.updateItemLocally(id, totals, &txn);
  if (store::StoreState rateAmounts = ctx.getStore("rateAmount")) {
    std::vector<calc::BreakdownEntry> entries;
    for (const Record* line : lines)
      if (!excluded(*line))
        entries.push_back({refOrNull(member(*line, "VatId")), calc::amountOf(member(*line, "TotalAmount"))});
    (void)calc::syncRateAmounts("DeliveryNoteId", Value(id), entries, rateOf, rateAmounts.live(), txn);
  }
}

}  // namespace

BusinessRule& UCL_BL_017_AUTO_DeliveryNoteLinesTotals() {
  static BusinessRule rule = makeRule(
      "deliveryNoteLine",
      {"TotalAmount", "VatId", "Type", "Position", "ParentId", "Level", "CostPrice", "UnitSalePrice", "Discount",
       "Quantity", creation(), std::string(engine::TRIGGERS::DELETION)},
      engine::POST_CASCADE_PRIORITY,
      [](const Record& line, std::string_view, RuleContext& ctx, TransactionContext& txn, const Value&) -> Record {
        const std::string noteId = refOf(line, "DeliveryNoteId");
        if (noteId.empty()) return Value::object();
        const std::string key = "__delivery-note-totals-recalc__:" + noteId;
        if (txn.isProcessedKey(key)) return Value::object();
        txn.markProcessedKey(key);
        if (!find(ctx.getStore("deliveryNote"), noteId) || !ctx.getStore("deliveryNoteLine")) return Value::object();
        deliveryNoteTotalsRecalc(ctx, txn, noteId);
        return Value::object();
      });
  return rule;
}

}  // namespace vorlane::rules
