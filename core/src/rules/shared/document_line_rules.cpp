/*
 * Builds the rules and values that document lines share, from a SalesDocument descriptor or from
 * the names of a line store and a link field. The rule builders return a BusinessRule whose
 * compute function gives back the fields to change, an empty object meaning no change. Two rules
 * answer the same ArticleId trigger: the one at priority 11 copies the article's values, the one
 * at 12 adds component lines through the transaction. The remaining functions look up a line's
 * document, client, article and VAT, or prepare new line records for callers to complete and
 * store.
 */
#include "document_line_rules.hpp"

#include <vector>

#include "vorlane/calc/positions.hpp"
#include "vorlane/rules/documents.hpp"

namespace vorlane::rules::shared {

using namespace rule_names;

store::RecordPtr documentOfLine(const RuleContext& ctx, const SalesDocument& doc, const Record& line) {
  return find(ctx.getStore(doc.entity), refOf(line, doc.documentField));
}

// With `clientIsPayer` the whole choice is left to resolveInvoiceEffectiveClientId. Otherwise the
// document's SiteClientId leads to a siteClient record and its ClientId is the answer; a link that
// is empty or not loaded, or one without a client, gives nullopt rather than an empty id.
std::optional<std::string> clientIdOfDocument(const RuleContext& ctx, const SalesDocument& doc, const Record& document) {
  if (doc.clientIsPayer) return resolveInvoiceEffectiveClientId(document, ctx);
  store::RecordPtr link = find(ctx.getStore("siteClient"), refOf(document, "SiteClientId"));
  if (!link) return std::nullopt;
  std::string client = refOf(*link, "ClientId");
  if (client.empty()) return std::nullopt;
  return client;
}

store::RecordPtr clientOfDocument(const RuleContext& ctx, const SalesDocument& doc, const Record& document) {
  auto clientId = clientIdOfDocument(ctx, doc, document);
  return clientId ? find(ctx.getStore("client"), *clientId) : nullptr;
}

Value clientAnalyticOfDocument(const RuleContext& ctx, const Record& client) {
  // Only a boolean true turns this on; a parameter that is absent or of another type counts as
  // off.
  return isTrue(ctx.getTypedValue("analyticsInitialization")) && !isEmptyRef(member(client, "AnalyticId"))
             ? member(client, "AnalyticId")
             : Value(nullptr);
}

BusinessRule documentLinePriceChainRule(const SalesDocument& doc) {
  // Static because the compute function below uses the list without capturing it, long after this
  // call has returned. The descriptor is captured by copy, but its string views still need text
  // that outlives the rule, as the literals of the header constants do.
  static const std::vector<std::string> triggers = {"CostPrice", "UnitSalePrice", "Discount", "UnitNetPrice",
                                                    "Quantity"};
  return makeRule(std::string(doc.lineStore), triggers, 1,
                  [doc](const Record& line, std::string_view field, RuleContext&, TransactionContext& txn,
                        const Value&) -> Record {
                    Record out = documentLinePriceRule(line, field, txn, doc.lineStore, triggers);
                    // The flag is written only when it is true, so a line without it gains no
                    // extra change. An edit of CostPrice, UnitSalePrice or Discount leaves it
                    // alone.
                    if ((field == "Quantity" || field == "UnitNetPrice") && isTrue(member(line, doc.stockFlag)))
                      out[std::string(doc.stockFlag)] = false;
                    return out;
                  });
}

BusinessRule lineLabelSyncRule(std::string_view lineStore) {
  return makeRule(std::string(lineStore), {"Label", "RtfLabel"}, 1, labelRtfSyncRuleCompute());
}

BusinessRule lineCommentTemplateRule(std::string_view lineStore) {
  return makeRule(std::string(lineStore), {command()}, 0, commentTemplateCommandCompute(), "apply-comment-template");
}

BusinessRule articleChosenRule(std::string_view lineStore,
                               Record (*apply)(const Record& line, const Record& article, RuleContext& ctx)) {
  return makeRule(std::string(lineStore), {"ArticleId"}, 11,
                  [apply](const Record& line, std::string_view, RuleContext& ctx, TransactionContext&,
                          const Value&) -> Record {
                    store::RecordPtr article = find(ctx.getStore("article"), refOf(line, "ArticleId"));
                    if (!article) return Value::object();
                    return apply(line, *article, ctx);
                  });
}

std::optional<Value> vatIdOfRate(const engine::RuleContext& ctx, double rate) {
  store::StoreState vats = ctx.getStore("vat");
  if (!vats) return std::nullopt;
  for (const auto& entry : vats.itemsCache()) {
    // The cache can still hold an item marked as deleted, and a line must not be given its VAT.
    if (vats.deletedItemIds().contains(entry.id)) continue;
    // Rates are compared exactly, without tolerance: 5.5 finds a Vat1 of 5.5, not 5.49. When
    // several records have the rate, the first in cache order wins.
    if (auto v = numberOf(member(*entry.record, "Vat1")); v && *v == rate) return member(*entry.record, "Id");
  }
  return std::nullopt;
}

std::optional<Value> lineVatOnArticleChosen(const engine::RuleContext& ctx, const Record& line, const Record& article,
                                            const Record* client) {
  if (!isEmptyRef(member(line, "VatId")) || !isEmptyRef(member(line, "ParentId"))) return std::nullopt;
  const std::string type = text(member(article, "Type"));
  // Both types are tested because they can differ while the article is being applied: a line from
  // newDocumentLine is "P" even when the chosen article is "C".
  if (type == "C" || text(member(line, "Type")) == "C") return std::nullopt;
  if (client && !isEmptyRef(member(*client, "VatId"))) return member(*client, "VatId");
  // A rate that is zero, missing or without a VAT record falls through to the company default
  // instead of ending the search. With an article rate of 5.5, no such record and a default of 20,
  // the line gets the VAT whose Vat1 is 20.
  if (auto rate = numberOf(member(article, "Vat")); rate && *rate > 0)
    if (auto vat = vatIdOfRate(ctx, *rate)) return vat;
  if (auto rate = numberOf(ctx.getTypedValue("vatRate")))
    if (auto vat = vatIdOfRate(ctx, *rate)) return vat;
  return std::nullopt;
}

// The sale price changes name on the way: SaleUnitPrice on the article, UnitSalePrice on the line.
// A missing price becomes 0 and a missing type null, so all three fields overwrite what the line
// had.
Record articleTypeAndPrices(const Record& article) {
  return Record{{"Type", orNull(member(article, "Type"))},
                {"CostPrice", num(member(article, "CostPrice"))},
                {"UnitSalePrice", num(member(article, "SaleUnitPrice"))}};
}

store::RecordPtr compositeArticleOf(const RuleContext& ctx, const Record& line) {
  store::RecordPtr article = find(ctx.getStore("article"), refOf(line, "ArticleId"));
  return article && text(member(*article, "Type")) == "O" ? article : nullptr;
}

BusinessRule compositeComponentsRule(std::string_view lineStore,
                                     void (*addComponents)(RuleContext& ctx, TransactionContext& txn, const Record& line)) {
  return makeRule(std::string(lineStore), {"ArticleId"}, 12,
                  [addComponents](const Record& line, std::string_view, RuleContext& ctx, TransactionContext& txn,
                                  const Value&) -> Record {
                    // The new lines go through the transaction, so the chosen line itself has
                    // nothing to change and the result is an empty object.
                    if (compositeArticleOf(ctx, line)) addComponents(ctx, txn, line);
                    return Value::object();
                  });
}

Record newDocumentLine(std::string_view documentField, std::string_view documentId) {
  return Record{{std::string(documentField), std::string(documentId)},
                {"ParentId", nullptr},
                {"Level", 0},
                {"Type", "P"},
                {"Label", ""},
                {"Quantity", 1},
                {"UnitSalePrice", 0},
                {"Discount", 0},
                {"UnitNetPrice", 0},
                {"TotalAmount", 0}};
}

// The whole line store is scanned for lines whose ParentId is `lineId`. The collected pointers
// belong to the store's cache and serve only within this call.
std::optional<ComponentSlots> componentSlotsOf(const store::StoreState& lines, const Record& line, const std::string& lineId,
                                               std::size_t count) {
  calc::LineRefs children;
  for (const auto& entry : lines.itemsCache())
    if (refOf(*entry.record, "ParentId") == lineId) children.push_back(entry.record.get());
  auto positions = calc::positionsAfterLast(children, Value(lineId), static_cast<int>(count));
  if (!positions) return std::nullopt;
  // A composite without a Level counts as level 0, so its components get level 1.
  return ComponentSlots{std::move(*positions), num(member(line, "Level")) + 1};
}

// `index` must be below the `count` given to componentSlotsOf, since the position is read without
// a bounds check. The article link comes from the component's ComponentId, not its own Id, and
// both label fields start from its Label.
Record componentLineOf(std::string_view documentField, const Record& line, const std::string& lineId,
                       const ComponentSlots& slots, std::size_t index, const Record& component) {
  return Record{{std::string(documentField), orNull(member(line, documentField))},
                {"ParentId", lineId},
                {"Position", slots.positions[index]},
                {"Level", slots.level},
                {"ArticleId", refOrNull(member(component, "ComponentId"))},
                {"Label", orNull(member(component, "Label"))},
                {"RtfLabel", orNull(member(component, "Label"))},
                {"Quantity", num(member(component, "Quantity"))}};
}

}  // namespace vorlane::rules::shared
