// The document's salesperson, or its technician, carried to every line after the user changed
// it on the header and confirmed: with the salesperson, a root line also takes that
// salesperson's commission for its type (component lines are paid through their composite).
#include <vector>

#include "line_documents.hpp"
#include "vorlane/engine/written.hpp"
#include "vorlane/rules/documents.hpp"
#include "vorlane/rules/line_filling.hpp"

namespace vorlane::rules {

using namespace line_filling;

bool quotationHasLines(const store::StoreState& lineStore, std::string_view quotationId) {
  if (!lineStore || quotationId.empty()) return false;
  for (const auto& entry : lineStore.itemsCache())
    if (!lineStore.deletedItemIds().contains(entry.id) && refOf(*entry.record, "QuotationId") == quotationId)
      return true;
  return false;
}

namespace {

// Writes the document's `field` on each of its lines not marked for deletion where it
// differs, with the commission of root lines when the field is the salesperson; the lines'
// own rules follow in the transaction.
Record fillLines(const LineDocument& doc, const Record& document, const RuleContext& ctx, TransactionContext& txn,
                 std::string_view field) {
  const std::string documentId = idOf(document);
  store::StoreState lines = ctx.getStore(doc.lineStore);
  if (documentId.empty() || !lines) return Value::object();
  const std::string value = refOf(document, field);
  const bool withCommission = field == "SalespersonId";
  store::RecordPtr salesperson = withCommission ? find(ctx.getStore("salesperson"), value) : nullptr;
  std::vector<store::ItemUpdate> updates;
  for (const auto& entry : lines.itemsCache()) {
    const Record& line = *entry.record;
    if (lines.deletedItemIds().contains(entry.id) || refOf(line, doc.documentField) != documentId) continue;
    Record changed = Value::object();
    if (refOf(line, field) != value) changed[std::string(field)] = refOrNull(member(document, field));
    if (withCommission && isEmptyRef(member(line, "ParentId"))) {
      const double commission = commissionForLineType(text(member(line, "Type")), salesperson.get());
      if (commission != num(member(line, "Commission"))) changed["Commission"] = commission;
    }
    if (!changed.empty()) updates.push_back({entry.id, std::move(changed)});
  }
  if (!updates.empty()) engine::requireWritten(lines.updateItemsLocally(updates, &txn), "the staff lines");
  return Value::object();
}

engine::ComputeFn fillCommand(const LineDocument& doc, std::string_view field) {
  return [&doc, field](const Record& document, std::string_view, RuleContext& ctx, TransactionContext& txn,
                       const Value&) -> Record { return fillLines(doc, document, ctx, txn, field); };
}

}  // namespace

BusinessRule& UCL_DEVIS_084_CMD_FillCommercialLines() {
  static BusinessRule rule = makeRule("quotation", {command()}, 0, fillCommand(quotationLines(), "SalespersonId"),
                                      "quotation-fill-commercial-lines");
  return rule;
}

BusinessRule& UCL_DEVIS_084_CMD_FillTechnicianLines() {
  static BusinessRule rule = makeRule("quotation", {command()}, 0, fillCommand(quotationLines(), "TechnicianId"),
                                      "quotation-fill-technician-lines");
  return rule;
}

BusinessRule& UCL_FACTURE_009_CMD_FillCommercialLines() {
  static BusinessRule rule =
      makeRule("invoice", {command()}, 0, fillCommand(invoiceLines(), "SalespersonId"), "fill-commercial-lines");
  return rule;
}

}  // namespace vorlane::rules
