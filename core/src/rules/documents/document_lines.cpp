// The document-line services: prices, margins, labels, client discount, commission, the
// document's client and the analytic of its lines, and composite components.
#include <algorithm>

#include "../shared/record_values.hpp"
#include "../shared/slot_reads.hpp"
#include "vorlane/calc/money.hpp"
#include "vorlane/calc/positions.hpp"
#include "vorlane/calc/rule_origin.hpp"
#include "vorlane/engine/written.hpp"
#include "vorlane/model/text.hpp"
#include "vorlane/rules/documents.hpp"
#include "vorlane/store/entity_store.hpp"

namespace vorlane::rules {
namespace {

using shared::find;
using shared::idOf;
using shared::isEmptyRef;
using shared::num;
using shared::refOf;
using shared::text;

// & < > as rich text needs them; the plain label never holds these entities.
std::string escapeHtml(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  // Works in one pass over the source, so the "&" of an entity just added is not escaped again:
  // "a<b" gives "a&lt;b". Other bytes pass unchanged, which keeps UTF-8 text whole.
  for (char c : s) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      default: out.push_back(c);
    }
  }
  return out;
}

}  // namespace

// ---- Prices.

Record reconcileDocumentLinePrices(const Record& line) {
  // Takes the sale price and discount as given and derives only what follows from them: 100 with a
  // discount of 10 and a quantity of 3 gives a net price of 90 and a total of 270. Cost and margin
  // are not touched.
  const double net = calc::applyDiscount(calc::amountOf(member(line, "UnitSalePrice")),
                                         calc::amountOf(member(line, "Discount")));
  return Record{{"UnitNetPrice", net},
                {"TotalAmount", calc::multiplyQuantity(net, calc::amountOf(member(line, "Quantity")))}};
}

// `previous` is borrowed for the call and may be null; the cost branch of documentLinePriceRule is
// the one that passes it.
Record applyDocumentLinePriceChain(const Record& line, std::string_view changedField, const Record* previous) {
  calc::PriceChainOptions options;
  options.previous = previous;
  return calc::applyPriceChain(line, changedField, DOCUMENT_LINE_PRICE_FIELDS(), options);
}

Record linePricesBeforeEdit(const Record& line, const engine::TransactionContext& transaction, std::string_view entity,
                            std::string_view field) {
  Record previous = line;
  const engine::RuleLogEntry* edit =
      transaction.findLatest(engine::LogType::Update, entity, engine::itemIdOf(line), field);
  // Puts back just this one field. Without a logged edit, or with an old value that is not a
  // number, the copy equals the line, and documentLinePriceRule then sees an unchanged cost and
  // only reconciles the prices.
  if (edit && edit->oldValue.is_number()) setMember(previous, field, edit->oldValue);
  return previous;
}

Record documentLinePriceRule(const Record& line, std::string_view changedField,
                             const engine::TransactionContext& transaction, std::string_view entity,
                             const std::vector<std::string>& chainTriggers) {
  // When the change comes from a rule, the sale price it left is kept, and only the net price and
  // total are brought in line with it.
  if (calc::isRuleOriginatedChange(&transaction, entity, idOf(line), changedField, chainTriggers))
    return reconcileDocumentLinePrices(line);
  if (changedField == "CostPrice") {
    const Record previous = linePricesBeforeEdit(line, transaction, entity, "CostPrice");
    // A cost equal to the one before the edit carries the margin of the current prices,
    // that is the current sale price itself: going through the margin rounded to two
    // decimals would move it (180 and 300 give 66.67 % and 300.01), and a cost of 0 would
    // send it to 0. This is the case of a composite whose summed prices the totals write.
    if (num(member(previous, "CostPrice")) == num(member(line, "CostPrice"))) return reconcileDocumentLinePrices(line);
    // The chain gets the line with its old cost beside the current one, so that both states of the
    // line are known to it.
    return applyDocumentLinePriceChain(line, changedField, &previous);
  }
  return applyDocumentLinePriceChain(line, changedField);
}

double computeDocumentLineMarginRate(const Record& line) {
  const double cost = num(member(line, "CostPrice"));
  // No rate can be worked out over a cost of 0, so the answer is 0 rather than a division by zero.
  if (cost == 0) return 0;
  return calc::backCalcRate(num(member(line, "UnitSalePrice")), cost).value_or(0);
}

double computeDocumentLineMarginAmount(const Record& line) {
  // Per unit and before any discount: a sale price of 300 over a cost of 180 gives 120, whatever
  // the quantity.
  return calc::round2(num(member(line, "UnitSalePrice")) - num(member(line, "CostPrice")));
}

double lineCostWithRate(const Record& line, double rate) {
  // The way back from a margin rate to a price: a cost of 180 with a rate of 50 gives 270.
  return calc::roundMoney(num(member(line, "CostPrice")) * (1 + rate / 100));
}

// ---- Labels.

Record articleLabelUpdates(const Record& article) {
  const std::string label = trimmedTextOf(member(article, "Label"));
  const std::string comment = trimmedTextOf(member(article, "Comment"));
  // Without a comment the label stands bare; with one, label and comment each get a paragraph.
  const std::string rich =
      comment.empty() ? escapeHtml(label) : "<p>" + escapeHtml(label) + "</p><p>" + escapeHtml(comment) + "</p>";
  // The plain label is taken from the rich one, so the pair already agrees by the comparison
  // labelRtfSyncCompute makes, and syncing either side changes nothing.
  return Record{{"RtfLabel", rich}, {"Label", stripHtml(rich)}};
}

// No value means that no template was found, which the command turns into an empty record. A
// template that is found but empty still returns both fields.
std::optional<Record> commentTemplateTexts(const engine::RuleContext& context, const Value& commentId) {
  const auto id = textOf(commentId);
  if (!id || id->empty()) return std::nullopt;
  store::RecordPtr comment = find(context.getStore("comment"), *id);
  if (!comment) return std::nullopt;
  const Value& rich = member(*comment, "RtfText");
  const Value& plain = member(*comment, "Text");
  // Text is used only when RtfText is missing; with both missing the content is empty.
  const std::string content = trimText(!isMissing(rich) ? text(rich) : !isMissing(plain) ? text(plain) : "");
  std::string label = stripHtml(content);
  // Content that strips down to nothing falls back on the template's own Label, so the line still
  // gets a readable text.
  if (label.empty()) label = text(member(*comment, "Label"));
  return Record{{"RtfLabel", content.empty() ? Value(nullptr) : Value(content)}, {"Label", label}};
}

Record labelRtfSyncCompute(const Record& line, bool richChanged) {
  const std::string label = text(member(line, "Label"));
  const std::string rich = text(member(line, "RtfLabel"));
  Record out = Value::object();
  if (richChanged) {
    // Emptying the rich label does not empty the plain one.
    if (rich.empty()) return out;
    std::string plain = stripHtml(rich);
    // Returned only when it differs. Afterwards the stripped rich text equals the label, so a sync
    // in the other direction finds nothing to do and the two cannot chase each other.
    if (plain != label) out["Label"] = std::move(plain);
    return out;
  }
  // A plain label that reads the same as the rich one keeps the rich formatting.
  if (stripHtml(rich) == label) return out;
  out["RtfLabel"] = shared::orNull(member(line, "Label"));
  return out;
}

engine::ComputeFn labelRtfSyncRuleCompute() {
  // The changed field gives the direction: RtfLabel updates the plain label, and any other trigger
  // is treated as a change of the plain one.
  return [](const Record& line, std::string_view field, engine::RuleContext&, engine::TransactionContext&,
            const Value&) -> Record { return labelRtfSyncCompute(line, field == "RtfLabel"); };
}

DocumentLineSet documentLinesOf(const store::StoreState& lineStore, std::string_view parentField,
                                std::string_view parentId) {
  // The lines are pointers to the store's own records, good while the store keeps those records;
  // `composites` holds ids, copied for the lines of type "O".
  DocumentLineSet set;
  if (!lineStore) return set;
  // The deleted set is searched (each id hashed) only for the document's lines, and only
  // when something is marked: a document recalculated at each line created walks its lines
  // every time.
  const store::IdSet& deleted = lineStore.deletedItemIds();
  const bool anyDeleted = !deleted.empty();
  for (const auto& entry : lineStore.itemsCache()) {
    if (!shared::refIs(*entry.record, parentField, parentId) || (anyDeleted && deleted.contains(entry.id))) continue;
    set.lines.push_back(entry.record.get());
    if (shared::textView(member(*entry.record, "Type")) == "O") set.composites.insert(entry.id);
  }
  return set;
}

engine::ComputeFn lineCommissionRuleCompute() {
  return [](const Record& line, std::string_view, engine::RuleContext& ctx, engine::TransactionContext&,
            const Value&) -> Record {
    store::RecordPtr salesperson = find(ctx.getStore("salesperson"), refOf(line, "SalespersonId"));
    // A line whose salesperson is not found gets a commission of 0, because commissionForLineType
    // accepts a null record.
    return Record{{"Commission", commissionForLineType(text(member(line, "Type")), salesperson.get())}};
  };
}

engine::ComputeFn commentTemplateCommandCompute() {
  return [](const Record&, std::string_view, engine::RuleContext& ctx, engine::TransactionContext&,
            const Value& params) -> Record {
    // Parameters that are not an object count as no comment id, which ends in an empty record.
    auto texts = commentTemplateTexts(ctx, params.is_object() ? member(params, "commentId") : Value(nullptr));
    return texts ? *texts : Value::object();
  };
}

// The store state is taken once here, and every lookup of this object uses it.
VatRates::VatRates(const engine::RuleContext& context) : vats_(context.getStore("vat")) {}

double VatRates::operator()(const Value& vatId) {
  // A text id is compared where it stands (asked once per line of a document, and lines
  // share a few rates); other ids as their text.
  std::string scratch;
  const std::string* held = vatId.get_ptr<const std::string*>();
  if (!held) scratch = text(vatId);
  const std::string_view id = held ? std::string_view(*held) : std::string_view(scratch);
  // A line without VAT has a rate of 0 and takes no place in the list of known rates.
  if (id.empty()) return 0;
  for (const auto& [known, rate] : known_)
    if (known == id) return rate;
  store::RecordPtr vat = find(vats_, id);
  const double rate = vat ? num(member(*vat, "Vat1")) : 0;
  // The id is copied because the view points into the argument or the local scratch text. An id
  // that is not found is remembered too, with 0. A rate once read stays fixed for the life of this
  // object.
  known_.emplace_back(std::string(id), rate);
  return rate;
}

// ---- Client discount, commission, client, analytic.

double lookupClientDiscount(const engine::RuleContext& context, std::string_view clientId, std::string_view lineType) {
  // The line type only has to be present: the discount found is the same for every type.
  if (clientId.empty() || lineType.empty()) return 0;
  store::StoreState discounts = context.getStore("clientDiscount");
  if (!discounts) return 0;
  for (const auto& entry : discounts.itemsCache()) {
    if (discounts.deletedItemIds().contains(entry.id)) continue;
    // The first row of the client that is not marked for deletion decides, even if its discount is
    // 0.
    if (refOf(*entry.record, "ClientId") == clientId) return num(member(*entry.record, "Discount"));
  }
  return 0;
}

double commissionForLineType(std::string_view lineType, const Record* salesperson) {
  if (!salesperson) return 0;
  // Each line type reads its own commission field on the salesperson; a type outside this list
  // gives no field and so 0.
  const char* field = lineType == "E"   ? "ContractCommission"
                      : lineType == "P" ? "PieceCommission"
                      : lineType == "M" ? "LabourCommission"
                      : lineType == "D" ? "TravelCommission"
                      : lineType == "O" ? "WorksCommission"
                                        : nullptr;
  return field ? num(member(*salesperson, field)) : 0;
}

Record inheritedSalespersonDefaults(const Record& line, std::string_view lineType, std::string_view documentSalespersonId,
                                    const engine::RuleContext& context) {
  Record out = Value::object();
  // A salesperson already on the line is never replaced, and a document without one has nothing to
  // pass on.
  if (!isEmptyRef(member(line, "SalespersonId")) || documentSalespersonId.empty()) return out;
  out["SalespersonId"] = std::string(documentSalespersonId);
  // A line under a parent inherits the salesperson but gets no Commission field; only a root line
  // receives one.
  if (isEmptyRef(member(line, "ParentId"))) {
    store::RecordPtr salesperson = find(context.getStore("salesperson"), documentSalespersonId);
    out["Commission"] = commissionForLineType(lineType, salesperson.get());
  }
  return out;
}

std::optional<std::string> resolveInvoiceEffectiveClientId(const Record& document, const engine::RuleContext& context) {
  // The paying client comes first. The client of the site link is looked up only when the document
  // names no payer.
  if (std::string payer = refOf(document, "PayingClientId"); !payer.empty()) return payer;
  store::RecordPtr link = find(context.getStore("siteClient"), refOf(document, "SiteClientId"));
  if (!link) return std::nullopt;
  std::string client = refOf(*link, "ClientId");
  if (client.empty()) return std::nullopt;
  return client;
}

std::optional<std::string> saleTypeAnalyticCode(const Record& saleType, std::string_view lineType) {
  // Type "E" has a commission field but no analytic field here, so it yields no code, like an
  // unknown type.
  const char* field = lineType == "P"   ? "PieceAnalytic"
                      : lineType == "M" ? "LabourAnalytic"
                      : lineType == "D" ? "TravelAnalytic"
                      : lineType == "O" ? "OtherAnalytic"
                                        : nullptr;
  if (!field) return std::nullopt;
  std::string code = refOf(saleType, field);
  if (code.empty()) return std::nullopt;
  return code;
}

std::optional<std::string> findAnalyticIdByCode(const engine::RuleContext& context, std::string_view code) {
  store::StoreState analytics = context.getStore("analytic");
  // The empty code must stop here, since it would match an analytic whose own Code reads as an
  // empty text.
  if (!analytics || code.empty()) return std::nullopt;
  for (const auto& entry : analytics.itemsCache())
    if (text(member(*entry.record, "Code")) == code) return entry.id;
  return std::nullopt;
}

std::optional<std::string> resolveSalesLineAnalyticId(const engine::RuleContext& context, const Record& document,
                                                      std::string_view lineType) {
  // Lines of type "E" get no analytic at all, not even the document's. For the others the order is
  // the sale type's code for the line type, then the sale type's AnalyticId, then the document's
  // own.
  if (lineType.empty() || lineType == "E") return std::nullopt;
  if (store::RecordPtr saleType = find(context.getStore("saleType"), refOf(document, "SaleTypeId"))) {
    // A code that no analytic carries does not end the search: it falls through to the sale type's
    // AnalyticId.
    if (auto code = saleTypeAnalyticCode(*saleType, lineType))
      if (auto id = findAnalyticIdByCode(context, *code)) return id;
    if (std::string id = refOf(*saleType, "AnalyticId"); !id.empty()) return id;
  }
  std::string own = refOf(document, "AnalyticId");
  if (own.empty()) return std::nullopt;
  return own;
}

std::optional<std::string> resolveInvoiceLineAnalyticId(const engine::RuleContext& context, const Record& invoice,
                                                        const Record& line) {
  return resolveSalesLineAnalyticId(context, invoice, text(member(line, "Type")));
}

// ---- New root lines.

RootLinePositions::RootLinePositions(const store::StoreState& lineStore, std::string_view documentField,
                                     std::string_view documentId) {
  if (!lineStore) return;
  calc::LineRefs group;
  // Lines marked for deletion are counted as well, so a new line's key comes after theirs.
  for (const auto& entry : lineStore.itemsCache())
    if (shared::refIs(*entry.record, documentField, documentId)) group.push_back(entry.record.get());
  // The null value stands for the absent parent: only root lines set the last position, not the
  // components below them.
  last_ = calc::lastPositionInGroup(group, Value(nullptr));
}

std::string RootLinePositions::next() {
  auto key = calc::positionBetween(last_ ? std::optional<std::string_view>(*last_) : std::nullopt, std::nullopt);
  if (!key) return {};
  // Moving the last key forward lets several calls in a row give rising keys before any of the
  // lines is in the store. When no key can be made, the text is empty and the last key stays where
  // it was.
  last_ = *key;
  return *key;
}

// ---- Composite articles.

std::vector<Record> componentArticlesOf(const engine::RuleContext& context, std::string_view articleId) {
  std::vector<Record> out;
  store::StoreState components = context.getStore("componentArticle");
  if (!components || articleId.empty()) return out;
  for (const auto& entry : components.itemsCache()) {
    if (components.deletedItemIds().contains(entry.id)) continue;
    // Copied rather than pointed to, so the list does not depend on the store's records while the
    // caller creates lines.
    if (refOf(*entry.record, "MainArticleId") == articleId) out.push_back(*entry.record);
  }
  // The stable sort keeps components with the same Order in the store's order, so repeated calls
  // number them alike.
  std::stable_sort(out.begin(), out.end(),
                   [](const Record& a, const Record& b) { return num(member(a, "Order")) < num(member(b, "Order")); });
  return out;
}

void markChildLinesForDeletion(const engine::RuleContext& context, std::string_view lineEndpoint,
                               std::string_view lineId) {
  store::StoreState lines = context.getStore(lineEndpoint);
  if (!lines || lineId.empty()) return;
  // The ids are collected first and marked in one call, because marking changes the deleted set
  // this walk consults. Only direct children are taken, not the children of children.
  std::vector<std::string> children;
  for (const auto& entry : lines.itemsCache())
    if (!lines.deletedItemIds().contains(entry.id) && shared::refIs(*entry.record, "ParentId", lineId))
      children.push_back(entry.id);
  if (!children.empty())
    engine::requireWritten(lines.markItemsForDeletion(children), "the deletion of the child lines");
}

}  // namespace vorlane::rules

namespace vorlane::rules {

namespace {

// What was read of one line: whether it belongs to the document, and then what the totals read
// of it.
struct LineRead {
  // When false, `read` was not filled for this record and must not be used.
  bool inDocument = false;
  DocumentLineRead read;
};

// The lines of one line store read for one document, by slot of the store.
struct RememberedLines {
  // The three texts together are the key: the same document id under another endpoint or field is
  // a separate entry.
  std::string endpoint, field, documentId;
  shared::SlotReads<LineRead> slots;
  std::size_t lines = 0;  // of the document at the last read: the next read's list is sized for one more
};

// A few documents at a time: the one being filled and those its rules recalculate beside it.
constexpr std::size_t kRememberedDocuments = 4;
// Each thread has its own list, so no locking is needed, and what one thread remembers is not seen
// by another.
thread_local std::vector<RememberedLines> rememberedLines;

RememberedLines& rememberedFor(std::string_view endpoint, std::string_view field, std::string_view documentId) {
  for (RememberedLines& r : rememberedLines)
    if (r.documentId == documentId && r.field == field && r.endpoint == endpoint) return r;
  // Drops the entry added first, not the one used least recently: with four remembered, a fifth
  // document pushes out the first. Since entries can move, a returned reference holds only until
  // the next call that adds one.
  if (rememberedLines.size() >= kRememberedDocuments) rememberedLines.erase(rememberedLines.begin());
  RememberedLines& added = rememberedLines.emplace_back();
  added.endpoint = endpoint;
  added.field = field;
  added.documentId = documentId;
  return added;
}

// The reads of every line, from the remembered ones where the slot holds the same record
// (every line read afresh without `memo`).
DocumentLineReads readDocumentLines(const store::StoreState& lineStore, RememberedLines* memo,
                                    std::string_view field, std::string_view documentId) {
  DocumentLineReads out;
  if (!lineStore) return out;
  const Value idValue = Value(std::string(documentId));  // a text (braces would make a list)
  const store::IdSet& deleted = lineStore.deletedItemIds();
  const bool anyDeleted = !deleted.empty();
  auto readLine = [&](const Record& line, LineRead& slot) {
    slot.inDocument = shared::refIs(line, field, documentId);
    if (!slot.inDocument) return;
    slot.read.line = &line;
    // These are addresses inside the record, not copies, so a read is good only as long as that
    // record exists.
    slot.read.amount = &member(line, "TotalAmount");
    slot.read.vatId = &member(line, "VatId");
    slot.read.type = shared::textView(member(line, "Type"));
    // A stricter test than the one for belonging to the document: here the field itself must equal
    // the id as a text value.
    slot.read.ownLine = strictEquals(member(line, field), idValue);
  };
  LineRead fresh;
  std::size_t slots = 0;
  // A list grown line by line is copied at each doubling, in WebAssembly past a few hundred
  // bytes by a call out to the page's script.
  if (memo) out.lines.reserve(memo->lines + 1);
  for (const auto& entry : lineStore.itemsCache()) {
    const LineRead* slot = &fresh;
    if (memo) {
      // The slot number rises for every entry of the store, before any is skipped, so it is the
      // position in the store and not among the document's lines.
      slot = &memo->slots.at(slots++, entry.record, readLine);
    } else {
      // The one slot is reused for every line, and readLine leaves early for lines of other
      // documents, so it is cleared to carry nothing over from the line before.
      fresh = LineRead{};
      readLine(*entry.record, fresh);
    }
    // Deletion is checked at each call and not remembered: the mark lives in the store's set, not
    // in the record, so a remembered read would not notice it.
    if (!slot->inDocument || (anyDeleted && deleted.contains(entry.id))) continue;
    out.lines.push_back(slot->read);
    if (slot->read.type == "O") out.composites.insert(entry.id);
  }
  if (memo) {
    memo->slots.keep(slots);
    // A document of 40 lines makes the next read reserve 41, enough for one added line without
    // growing the list.
    memo->lines = out.lines.size();
  }
  return out;
}

}  // namespace

DocumentLineReads documentLineReadsOf(const store::StoreState& lineStore, std::string_view documentField,
                                      std::string_view documentId) {
  return readDocumentLines(lineStore, nullptr, documentField, documentId);
}

DocumentLineReads documentLineReadsAfterComposites(const engine::RuleContext& context,
                                                   engine::TransactionContext& transaction,
                                                   std::string_view lineEndpoint, std::string_view documentField,
                                                   std::string_view documentId) {
  DocumentLineReads set = readDocumentLines(context.getStore(lineEndpoint),
                                            &rememberedFor(lineEndpoint, documentField, documentId), documentField,
                                            documentId);
  // Without composites there is nothing to recompute, and the first read serves as the result.
  if (set.composites.empty()) return set;
  // This pass may write to the component and composite lines, so the first read can point to
  // outdated values; the lines are read again whatever it returns.
  processDocumentLineOuvrages(context, transaction, lineEndpoint, documentField, documentId);
  // Looked for again: the composites pass runs rules, which may have read other documents.
  return readDocumentLines(context.getStore(lineEndpoint), &rememberedFor(lineEndpoint, documentField, documentId),
                           documentField, documentId);
}

// For each composite, the discount first goes down to its components, then their summed prices
// come back up to it. The order matters, because the sums use the components' new net prices.
// Returns whether anything was written.
bool processDocumentLineOuvrages(const engine::RuleContext& context, engine::TransactionContext& transaction,
                                 std::string_view lineEndpoint, std::string_view documentField,
                                 std::string_view documentId) {
  using shared::num;
  using shared::refOf;
  store::StoreState initial = context.getStore(lineEndpoint);
  if (!initial || documentId.empty()) return false;
  // Ids rather than records, gathered before the first write, since the updates below change the
  // store being walked.
  std::vector<std::string> composites;
  const bool anyDeleted = !initial.deletedItemIds().empty();
  for (const auto& entry : initial.itemsCache())
    if (shared::refIs(*entry.record, documentField, documentId) && shared::textView(member(*entry.record, "Type")) == "O" &&
        !(anyDeleted && initial.deletedItemIds().contains(entry.id)))
      composites.push_back(entry.id);
  bool wrote = false;
  for (const std::string& compositeId : composites) {
    // The state is asked for again at each composite, so it includes what the previous ones wrote.
    store::StoreState lines = context.getStore(lineEndpoint);
    store::RecordPtr composite = lines.getById(compositeId);
    if (!composite) continue;
    const double discount = num(member(*composite, "Discount"));
    std::vector<std::string> components;
    std::vector<store::ItemUpdate> updates;
    for (const auto& entry : lines.itemsCache()) {
      const Record& c = *entry.record;
      if (lines.deletedItemIds().contains(entry.id) || !shared::refIs(c, "ParentId", compositeId)) continue;
      components.push_back(entry.id);
      Record u = Value::object();
      // Each field is put in the update only when it differs, so a component already in line
      // causes no write.
      if (num(member(c, "Discount")) != discount) u["Discount"] = discount;
      // Components carry no VAT of their own: any they hold is cleared.
      if (!isEmptyRef(member(c, "VatId"))) u["VatId"] = nullptr;
      const double sale = num(member(c, "UnitSalePrice"));
      const double net = sale == 0 ? 0 : calc::applyDiscount(sale, discount);
      if (!store::sameFieldValue(member(c, "UnitNetPrice"), Value(net))) u["UnitNetPrice"] = net;
      const double total = calc::multiplyQuantity(net, calc::amountOf(member(c, "Quantity")));
      if (!store::sameFieldValue(member(c, "TotalAmount"), Value(total))) u["TotalAmount"] = total;
      if (!u.empty()) updates.push_back({entry.id, std::move(u)});
    }
    // A composite without components keeps the prices it has instead of being set to 0.
    if (components.empty()) continue;
    if (!updates.empty()) {
      engine::requireWritten(lines.updateItemsLocally(updates, &transaction), "the component lines");
      wrote = true;
    }
    // Read again after the update, so the sums see the net prices just written.
    store::StoreState fresh = context.getStore(lineEndpoint);
    std::vector<calc::Amount> sales, costs, discounts;
    for (const std::string& id : components) {
      const Record* c = fresh.get(id);
      if (!c) continue;
      const double q = num(member(*c, "Quantity"));
      const double sale = num(member(*c, "UnitSalePrice"));
      // Each product is rounded before it is added, so the sum is made of money amounts and not of
      // hidden fractions.
      sales.emplace_back(calc::roundMoney(q * sale));
      costs.emplace_back(calc::roundMoney(q * num(member(*c, "CostPrice"))));
      discounts.emplace_back(calc::roundMoney(q * (sale - num(member(*c, "UnitNetPrice")))));
    }
    store::RecordPtr current = fresh.getById(compositeId);
    if (!current) continue;
    const double quantity = num(member(*current, "Quantity"));
    // Undoes the sign that a negative composite brings to its components. With a composite
    // quantity of -1 and a component of -2 at 50, the product is -100, the unit price becomes 100,
    // and the total without discount is again -100.
    const double sign = quantity < 0 ? -1 : 1;
    const double sale = sign * calc::sumMoney(sales);
    const double cost = sign * calc::sumMoney(costs);
    const double discountAmount = sign * calc::sumMoney(discounts);
    // The rate is worked back from the sums: two units at 50 with net 45 give a discount of 10 on
    // 100, so a rate of 10 and a net price of 90. A sale of 0 allows no division, and the
    // composite then keeps its own discount.
    const double rate = sale != 0 ? calc::round2(discountAmount * 100 / sale) : num(member(*current, "Discount"));
    const double net = calc::applyDiscount(sale, rate);
    const Record values{{"CostPrice", cost},
                        {"UnitSalePrice", sale},
                        {"Discount", rate},
                        {"UnitNetPrice", net},
                        {"TotalAmount", calc::multiplyQuantity(net, quantity)}};
    bool differs = false;
    for (auto it = values.begin(); it != values.end() && !differs; ++it)
      differs = !store::sameFieldValue(member(*current, it.key()), it.value());
    // The five values are written together as soon as one differs; if none does, nothing is
    // written and the composite leaves the returned flag as it was.
    if (differs) {
      engine::requireWritten(fresh.updateItemLocally(compositeId, values, &transaction), "the composite line's values");
      wrote = true;
    }
  }
  return wrote;
}

void createDocumentComponentLines(const engine::RuleContext& context, engine::TransactionContext& transaction,
                                  std::string_view lineEndpoint, std::string_view documentField, const Record& line,
                                  std::string_view articleId, std::string_view type, bool keysAfterDeletedChildren) {
  using shared::num;
  using shared::refOf;
  store::StoreState lines = context.getStore(lineEndpoint);
  const std::string lineId = shared::idOf(line);
  // The id is required because every line created here points to it through ParentId.
  if (!lines || lineId.empty()) return;
  const std::vector<Record> components = componentArticlesOf(context, articleId);
  if (components.empty()) return;
  calc::LineRefs siblings;
  // With `keysAfterDeletedChildren`, children marked for deletion still count, so the new keys
  // follow theirs; otherwise those children are ignored when the last position is sought.
  for (const auto& entry : lines.itemsCache())
    if (shared::refIs(*entry.record, "ParentId", lineId) &&
        (keysAfterDeletedChildren || !lines.deletedItemIds().contains(entry.id)))
      siblings.push_back(entry.record.get());
  // All keys are asked for at once, before the first creation, so a failure leaves no half-made
  // list of components.
  auto keys = calc::positionsAfterLast(siblings, Value(lineId), static_cast<int>(components.size()));
  if (!keys) return;
  // Components sit one level below their line: level 0 gives 1.
  const double level = num(member(line, "Level")) + 1;
  for (std::size_t i = 0; i < components.size(); ++i) {
    const Record& c = components[i];
    // The caller's type wins over the component's own, and "P" is used when neither is given.
    std::string lineType = type.empty() ? refOf(c, "Type") : std::string(type);
    if (lineType.empty()) lineType = "P";
    const double sale = num(member(c, "SalePrice"));
    // A new component starts without a discount, so its net price equals its sale price. The total
    // is the component's SaleAmount as stored, not a product worked out here;
    // processDocumentLineOuvrages derives it from price and quantity when it runs.
    Record created{{std::string(documentField), shared::orNull(member(line, documentField))},
                   {"ParentId", lineId},
                   {"Position", (*keys)[i]},
                   {"Level", level},
                   {"ArticleId", shared::refOrNull(member(c, "ComponentId"))},
                   {"Label", shared::orNull(member(c, "Label"))},
                   {"RtfLabel", shared::orNull(member(c, "Label"))},
                   {"Quantity", num(member(c, "Quantity"))},
                   {"UnitSalePrice", sale},
                   {"UnitNetPrice", sale},
                   {"TotalAmount", num(member(c, "SaleAmount"))},
                   {"CostPrice", num(member(c, "CostPrice"))},
                   {"Type", lineType}};
    engine::requireWritten(lines.createItemLocally(std::move(created), &transaction), "the document's component line");
  }
}

}  // namespace vorlane::rules
