// A delivery note recomputed from its lines once per transaction: composites from their
// components, the header totals and the VAT breakdown. Lines of amount 0 count nowhere.
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "../shared/rule_names.hpp"
#include "vorlane/calc/money.hpp"
#include "vorlane/engine/written.hpp"
#include "vorlane/rules/delivery_note.hpp"
#include "vorlane/rules/documents.hpp"
#include "vorlane/store/vat_breakdown.hpp"

namespace vorlane::rules {

using namespace shared::rule_names;

namespace {

// What the totals read of a line, looked up once per line for both passes: imported rows
// recalculate the note at each creation.
struct NoteLineFacts {
  const Record* line = nullptr;
  const Value* amount = nullptr;  // TotalAmount (the shared undefined value when absent)
  const Value* vatId = nullptr;
  double rate = 0;                // of VatId, for the counted lines
  bool excluded = false;          // comments, components of a composite and lines of no amount
  bool ownLine = false;           // DeliveryNoteId strictly equal to the note's id
};

// The steps of the recalculation, each a function of its own (never inlined): run at each
// row imported, as one body with the rule that calls it the browser ran it on its baseline
// code through the first rows while its optimising compiler worked on it.

// What the totals read of each line of the note, in line order.
[[gnu::noinline]] std::vector<NoteLineFacts> noteLineFacts(const DocumentLineReads& documentLines, VatRates& rateOf) {
  const std::unordered_set<std::string>& composites = documentLines.composites;
  std::vector<NoteLineFacts> facts;
  facts.reserve(documentLines.lines.size());
  for (const DocumentLineRead& read : documentLines.lines) {
    NoteLineFacts f;
    f.line = read.line;
    f.amount = read.amount;
    f.vatId = read.vatId;
    f.excluded = read.type == "C" ||
                 (!composites.empty() && composites.count(refOf(*read.line, "ParentId")) != 0) || num(*f.amount) == 0;
    f.ownLine = read.ownLine;
    if (!f.excluded) f.rate = rateOf(*f.vatId);
    facts.push_back(f);
  }
  return facts;
}

// The note's VAT breakdown rows in step with its counted lines.
[[gnu::noinline]] void syncNoteRateAmounts(const RuleContext& ctx, TransactionContext& txn, const std::string& id,
                                           const std::vector<NoteLineFacts>& facts, VatRates& rateOf) {
  store::StoreState rateAmounts = ctx.getStore("rateAmount");
  if (!rateAmounts) return;
  std::vector<calc::BreakdownRef> entries;
  entries.reserve(facts.size());
  for (const NoteLineFacts& f : facts)
    if (!f.excluded) entries.push_back({f.vatId, calc::amountOf(*f.amount)});
  engine::requireWritten(calc::syncRateAmounts("DeliveryNoteId", Value(id), entries, rateOf, rateAmounts.live(), txn),
                         "the delivery note's VAT rate amounts");
}

[[gnu::noinline]] void deliveryNoteTotalsRecalc(const RuleContext& ctx, TransactionContext& txn, const std::string& id) {
  const DocumentLineReads documentLines =
      documentLineReadsAfterComposites(ctx, txn, "deliveryNoteLine", "DeliveryNoteId", id);
  // Holds the lines read above while the note and its rate rows are written.
  const store::StoreState lineStore = ctx.getStore("deliveryNoteLine");
  VatRates rateOf(ctx);
  const std::vector<NoteLineFacts> facts = noteLineFacts(documentLines, rateOf);
  // Summed in line order without rounding and rounded once, as calc::aggregateLinesToParent
  // sums them.
  double htSum = 0, vatSum = 0;
  for (const NoteLineFacts& f : facts) {
    if (!f.ownLine || f.excluded) continue;
    const double amount = numberOf(*f.amount).value_or(0.0);
    htSum += amount;
    vatSum += amount * f.rate / 100;
  }
  const double totalHT = calc::roundMoney(htSum);
  const double totalVat = calc::roundMoney(vatSum);
  Record totals = Record::object();
  setMember(totals, "TotalAmountExcludingTax", Value(totalHT));
  setMember(totals, "TotalAmountVat", Value(totalVat));
  setMember(totals, "TotalAmountIncludingTax", Value(calc::sumMoney({totalHT, totalVat})));
  if (store::StoreState notes = ctx.getStore("deliveryNote"); notes.getById(id))
    engine::requireWritten(notes.updateItemLocally(id, totals, &txn), "the delivery note's totals");
  // The lines' VAT ids are read where they stand (held by lineStore above).
  syncNoteRateAmounts(ctx, txn, id, facts, rateOf);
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
