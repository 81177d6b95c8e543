// Delivery-note lines: defaults, commission, the document-line price chain, labels, the
// comment template, and what a chosen article brings (labels, prices, eco-participation,
// the client's discount for the article's discount type, composite components).
#include <vector>

#include "../shared/record_values.hpp"
#include "vorlane/rules/delivery_note.hpp"
#include "vorlane/rules/documents.hpp"

namespace vorlane::rules {

using engine::BusinessRule;
using engine::RuleContext;
using engine::TransactionContext;
using shared::creation;
using shared::find;
using shared::idOf;
using shared::isEmptyRef;
using shared::isTrue;
using shared::makeRule;
using shared::num;
using shared::refOf;
using shared::text;

namespace {

constexpr const char* LINES = "deliveryNoteLine";

store::RecordPtr noteOf(const RuleContext& ctx, const Record& line) {
  return find(ctx.getStore("deliveryNote"), refOf(line, "DeliveryNoteId"));
}

store::RecordPtr clientOfNote(const RuleContext& ctx, const Record& note) {
  store::RecordPtr link = find(ctx.getStore("siteClient"), refOf(note, "SiteClientId"));
  return link ? find(ctx.getStore("client"), refOf(*link, "ClientId")) : nullptr;
}

// The Discount of the client's first ClientDiscount row for that discount type; 0.
double findClientDiscountByType(const RuleContext& ctx, std::string_view clientId, std::string_view discountTypeId) {
  store::StoreState rows = ctx.getStore("clientDiscount");
  if (!rows || clientId.empty() || discountTypeId.empty()) return 0;
  for (const auto& entry : rows.itemsCache())
    if (refOf(*entry.record, "ClientId") == clientId && refOf(*entry.record, "DiscountTypeId") == discountTypeId)
      return num(member(*entry.record, "Discount"));
  return 0;
}

const std::vector<std::string>& priceTriggers() {
  static const std::vector<std::string> t = {"CostPrice", "UnitSalePrice", "Discount", "UnitNetPrice", "Quantity"};
  return t;
}

}  // namespace

BusinessRule& UCL_BL_024_DeliveryNoteLineDefaults() {
  static BusinessRule rule = makeRule(
      LINES, {creation()}, 0,
      [](const Record& line, std::string_view, RuleContext& ctx, TransactionContext&, const Value&) -> Record {
        Record out = Value::object();
        std::string type = text(member(line, "Type"));
        if (type.empty()) {
          type = "P";
          out["Type"] = type;
        }
        store::RecordPtr note = noteOf(ctx, line);
        if (note) overlay(out, inheritedSalespersonDefaults(line, type, refOf(*note, "SalespersonId"), ctx));
        if (type == "C") {
          out["Quantity"] = 0;
          out["VatId"] = nullptr;
          return out;
        }
        if (num(member(line, "Quantity")) == 0) out["Quantity"] = 1;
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

BusinessRule& UCL_BL_014_DeliveryNoteLinePriceChain() {
  static BusinessRule rule = makeRule(
      LINES, priceTriggers(), 1,
      [](const Record& line, std::string_view field, RuleContext&, TransactionContext& txn, const Value&) -> Record {
        Record out = documentLinePriceRule(line, field, txn, LINES, priceTriggers());
        if ((field == "Quantity" || field == "UnitNetPrice") && isTrue(member(line, "UpdateStock")))
          out["UpdateStock"] = false;
        return out;
      });
  return rule;
}

BusinessRule& UCL_BL_018_DeliveryNoteLineLabelRtfBidirectionalSync() {
  static BusinessRule rule = makeRule(LINES, {"Label", "RtfLabel"}, 1, labelRtfSyncRuleCompute());
  return rule;
}

BusinessRule& UCL_BL_035_DeliveryNoteLineCommentTemplateApply() {
  static BusinessRule rule =
      makeRule(LINES, {shared::command()}, 0, commentTemplateCommandCompute(), "apply-comment-template");
  return rule;
}

BusinessRule& UCL_BL_016_DeliveryNoteLineEcoParticipation() {
  static BusinessRule rule =
      makeRule(LINES, {"ArticleId"}, 11,
               [](const Record& line, std::string_view, RuleContext& ctx, TransactionContext&, const Value&) -> Record {
                 store::RecordPtr article = find(ctx.getStore("article"), refOf(line, "ArticleId"));
                 store::RecordPtr eco =
                     article ? find(ctx.getStore("ecoParticipation"), refOf(*article, "EcoParticipationId")) : nullptr;
                 if (!eco) return Value::object();
                 return Record{{"EcoParticipationAmount", shared::orNull(member(*eco, "Amount"))}};
               });
  return rule;
}

BusinessRule& UCL_BL_019_DeliveryNoteLineOnArticleSelected() {
  static BusinessRule rule = makeRule(
      LINES, {"ArticleId"}, 11,
      [](const Record& line, std::string_view, RuleContext& ctx, TransactionContext&, const Value&) -> Record {
        store::RecordPtr found = find(ctx.getStore("article"), refOf(line, "ArticleId"));
        if (!found) return Value::object();
        const Record& article = *found;
        Record out = articleLabelUpdates(article);
        if (text(member(line, "Type")) == "O") markChildLinesForDeletion(ctx, LINES, idOf(line));
        out["Type"] = shared::orNull(member(article, "Type"));
        out["CostPrice"] = num(member(article, "CostPrice"));
        out["UnitSalePrice"] = num(member(article, "SaleUnitPrice"));
        if (store::RecordPtr note = noteOf(ctx, line))
          if (store::RecordPtr client = clientOfNote(ctx, *note); client && !text(member(article, "Type")).empty())
            if (const double discount = findClientDiscountByType(ctx, idOf(*client), refOf(article, "DiscountTypeId"));
                discount > 0)
              out["Discount"] = discount;
        return out;
      });
  return rule;
}

BusinessRule& UCL_BL_027_DeliveryNoteLineAddOuvrageComponents() {
  static BusinessRule rule = makeRule(
      LINES, {"ArticleId"}, 12,
      [](const Record& line, std::string_view, RuleContext& ctx, TransactionContext& txn, const Value&) -> Record {
        store::StoreState lines = ctx.getStore(LINES);
        if (!lines) return Value::object();
        // The type the article wrote at the previous priority is in the store's copy.
        store::RecordPtr current = lines.getById(idOf(line));
        const Record& seen = current ? *current : line;
        if (text(member(seen, "Type")) != "O") return Value::object();
        createDocumentComponentLines(ctx, txn, LINES, "DeliveryNoteId", seen, refOf(seen, "ArticleId"), "P", false);
        return Value::object();
      });
  return rule;
}

}  // namespace vorlane::rules
