// Delivery-note lines: defaults, commission, the document-line price chain, labels, the
// comment template, and what a chosen article brings (labels, prices, eco-participation,
// the client's discount for the article's discount type, composite components).
#include <vector>

#include "../shared/document_line_rules.hpp"
#include "vorlane/rules/delivery_note.hpp"
#include "vorlane/rules/documents.hpp"

namespace vorlane::rules {

using namespace shared::rule_names;
using shared::DELIVERY_NOTE_DOCUMENT;

namespace {

// Reacts to the creation of a delivery-note line and to changes of its salesperson, article,
// amounts and labels. Several rules only bind shared document-line builders to this store name or
// to the delivery-note descriptor; defaults, article choice and components have logic of their own
// here. Choosing an article fires more than one rule: one writes labels, prices, discount and VAT,
// and a later one reads the type so written to create the component lines. Each rule is a
// function-local static, built on the first call and returned by reference.
constexpr const char* LINES = "deliveryNoteLine";

store::RecordPtr noteOf(const RuleContext& ctx, const Record& line) {
  return shared::documentOfLine(ctx, DELIVERY_NOTE_DOCUMENT, line);
}

store::RecordPtr clientOfNote(const RuleContext& ctx, const Record& note) {
  return shared::clientOfDocument(ctx, DELIVERY_NOTE_DOCUMENT, note);
}

// The Discount of the client's first ClientDiscount row for that discount type; 0.
double findClientDiscountByType(const RuleContext& ctx, std::string_view clientId, std::string_view discountTypeId) {
  store::StoreState rows = ctx.getStore("clientDiscount");
  // A missing store or either id being empty gives 0, which the article rule treats as no
  // discount.
  if (!rows || clientId.empty() || discountTypeId.empty()) return 0;
  for (const auto& entry : rows.itemsCache())
    if (refOf(*entry.record, "ClientId") == clientId && refOf(*entry.record, "DiscountTypeId") == discountTypeId)
      return num(member(*entry.record, "Discount"));
  return 0;
}

}  // namespace

// The type is settled first because the inherited salesperson values and the comment case both
// depend on it. Fields already filled are kept, except on a comment line.
BusinessRule& UCL_BL_024_DeliveryNoteLineDefaults() {
  static BusinessRule rule = makeRule(
      LINES, {creation()}, 0,
      [](const Record& line, std::string_view, RuleContext& ctx, TransactionContext&, const Value&) -> Record {
        Record out = Value::object();
        std::string type = text(member(line, "Type"));
        if (type.empty()) {
          // A character rather than "P": GCC 12 reports that C-string assignment as an overlapping copy.
          type = 'P';
          out["Type"] = type;
        }
        store::RecordPtr note = noteOf(ctx, line);
        // The local type is passed, since the line's own Type may still be empty at this point.
        if (note) overlay(out, inheritedSalespersonDefaults(line, type, refOf(*note, "SalespersonId"), ctx));
        // Comment lines leave here with quantity 0 and no VAT, whatever they came with, but after
        // receiving the salesperson defaults.
        if (type == "C") {
          out["Quantity"] = 0;
          out["VatId"] = nullptr;
          return out;
        }
        // A quantity of 0 counts as not given: a new line sent with 0 starts at 1.
        if (num(member(line, "Quantity")) == 0) out["Quantity"] = 1;
        // The client's VAT is used only when the line has none and the client has one; otherwise
        // VatId is not written.
        if (isEmptyRef(member(line, "VatId")) && note)
          if (store::RecordPtr client = clientOfNote(ctx, *note))
            if (!isEmptyRef(member(*client, "VatId"))) out["VatId"] = member(*client, "VatId");
        return out;
      });
  return rule;
}

BusinessRule& UCL_BL_036_DeliveryNoteLineDefaultCommissionFromSalesperson() {
  static BusinessRule rule =
      makeRule(LINES, {"SalespersonId"}, 1, lineCommissionRuleCompute());
  return rule;
}

// The chain comes whole from the shared builder, with the descriptor telling it which document it
// serves; a change to the calculation belongs there.
BusinessRule& UCL_BL_014_DeliveryNoteLinePriceChain() {
  static BusinessRule rule = shared::documentLinePriceChainRule(DELIVERY_NOTE_DOCUMENT);
  return rule;
}

BusinessRule& UCL_BL_018_DeliveryNoteLineLabelRtfBidirectionalSync() {
  static BusinessRule rule = shared::lineLabelSyncRule(LINES);
  return rule;
}

BusinessRule& UCL_BL_035_DeliveryNoteLineCommentTemplateApply() {
  static BusinessRule rule = shared::lineCommentTemplateRule(LINES);
  return rule;
}

BusinessRule& UCL_BL_016_DeliveryNoteLineEcoParticipation() {
  static BusinessRule rule =
      shared::articleChosenRule(LINES, [](const Record&, const Record& article, RuleContext& ctx) -> Record {
        store::RecordPtr eco = find(ctx.getStore("ecoParticipation"), refOf(article, "EcoParticipationId"));
        // An article without an eco-participation row changes nothing, so an amount already on the
        // line remains.
        if (!eco) return Value::object();
        return Record{{"EcoParticipationAmount", orNull(member(*eco, "Amount"))}};
      });
  return rule;
}

// Gathers the updates in layers: labels first, then type and prices laid over them, then discount
// and VAT. It also marks child lines for deletion as a side effect.
BusinessRule& UCL_BL_019_DeliveryNoteLineOnArticleSelected() {
  static BusinessRule rule = shared::articleChosenRule(
      LINES, [](const Record& line, const Record& article, RuleContext& ctx) -> Record {
        Record out = articleLabelUpdates(article);
        // The line still shows its type from before this choice, so this removes the components of
        // the former composite. Those of the new article are created afterwards by the components
        // rule.
        if (text(member(line, "Type")) == "O") markChildLinesForDeletion(ctx, LINES, idOf(line));
        overlay(out, shared::articleTypeAndPrices(article));
        store::RecordPtr note = noteOf(ctx, line);
        store::RecordPtr client = note ? clientOfNote(ctx, *note) : nullptr;
        // The discount needs a client and an article with a type. Only a value above 0 is written,
        // so a client without a matching discount leaves the line's Discount as it was.
        if (client && !text(member(article, "Type")).empty())
          if (const double discount = findClientDiscountByType(ctx, idOf(*client), refOf(article, "DiscountTypeId"));
              discount > 0)
            out["Discount"] = discount;
        if (auto vat = shared::lineVatOnArticleChosen(ctx, line, article, client.get())) out["VatId"] = *vat;
        return out;
      });
  return rule;
}

// Priority 12 makes it run after the article's values are written. It returns an empty record
// because its result is the new child lines, not a change to this one.
BusinessRule& UCL_BL_027_DeliveryNoteLineAddOuvrageComponents() {
  static BusinessRule rule = makeRule(
      LINES, {"ArticleId"}, 12,
      [](const Record& line, std::string_view, RuleContext& ctx, TransactionContext& txn, const Value&) -> Record {
        store::StoreState lines = ctx.getStore(LINES);
        if (!lines) return Value::object();
        // The type the article wrote at the previous priority is in the store's copy.
        store::RecordPtr current = lines.getById(idOf(line));
        // Falls back to the record passed in when the store has no copy. The reference points into
        // current, which must stay in scope while seen is used.
        const Record& seen = current ? *current : line;
        if (text(member(seen, "Type")) != "O") return Value::object();
        createDocumentComponentLines(ctx, txn, LINES, "DeliveryNoteId", seen, refOf(seen, "ArticleId"), "P", false);
        return Value::object();
      });
  return rule;
}

}  // namespace vorlane::rules
