// Quotation lines copied with their tree: the duplicate of a whole quotation (a new header
// without its order, invoicing, quality-control, e-mail and financing traces, and every line
// under the copy of its parent), and a selection of another quotation's lines appended to
// this one. Nothing copied has been invoiced yet.
#include <algorithm>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "quotation_helpers.hpp"
#include "vorlane/calc/positions.hpp"
#include "vorlane/dates/dates.hpp"
#include "vorlane/engine/written.hpp"
#include "vorlane/rules/documents.hpp"
#include "vorlane/rules/quotation.hpp"

namespace vorlane::rules {

using namespace quotation;

bool canDuplicateQuotation(const Record& quotation) { return !idOf(quotation).empty(); }
bool canAddLinesFromQuotation(const Record& quotation) { return !idOf(quotation).empty(); }

namespace {

// A copy of a line for another quotation: every field but the tree's, nothing invoiced.
Record copiedLine(const Record& source, const std::string& id, const std::string& quotationId, Value parentId) {
  Record copy = source;
  copy["Id"] = id;
  copy["QuotationId"] = quotationId;
  copy["ParentId"] = std::move(parentId);
  copy["InvoicedQuantity"] = 0;
  copy["InvoicedPercentage"] = 0;
  return copy;
}

// What a duplicate does not inherit from its source.
const Record& duplicateResets() {
  static const Record resets = [] {
    Record r{{"Printed", false}, {"Model", false}, {"Completed", false}, {"CustomerOrder", false},
             {"Invoiced", false}, {"Deposit", 0}};
    for (const char* field :
         {"InvoiceId", "OrderDate", "ConstructionSiteId", "QualityControlDate", "QualityControlEntry",
          "QualityControlObservation", "QualityControlUserId", "EmailDate", "EmailUserId", "CeeAcceptanceDate",
          "AnahAcceptanceDate", "FinancingLabel", "FinancingAmount", "FinancingAcceptanceDate", "FinancingReference"})
      r[field] = nullptr;
    return r;
  }();
  return resets;
}

Record duplicateQuotation(const Record& q, RuleContext& ctx, TransactionContext& txn, const Value& params) {
  store::StoreState quotations = ctx.getStore("quotation");
  store::StoreState lines = ctx.getStore(LINES);
  if (!canDuplicateQuotation(q) || !quotations || !lines) return Value::object();
  const std::string sourceId = idOf(q);

  Record header = q;
  removeMember(header, "Id");
  removeMember(header, "QuotationNumber");
  const Value* date = params.is_object() ? findMember(params, "date") : nullptr;
  const Value* agency = params.is_object() ? findMember(params, "agencyId") : nullptr;
  header["Date"] = date && date->is_string() ? *date : Value(dates::todayIso(ctx.clock()));
  header["AgencyId"] = agency && agency->is_string() ? *agency : shared::orNull(member(q, "AgencyId"));
  overlay(header, duplicateResets());
  // The duplicate keeps its source's stored values: no creation default runs on it.
  auto newId = quotations.createItemLocally(std::move(header), &txn, {.skipRules = true});
  if (!newId) return Value::object();

  std::vector<const Record*> sources;
  for (const auto& entry : lines.itemsCache())
    if (refOf(*entry.record, "QuotationId") == sourceId) sources.push_back(entry.record.get());
  std::stable_sort(sources.begin(), sources.end(), [](const Record* a, const Record* b) {
    const double la = num(member(*a, "Level")), lb = num(member(*b, "Level"));
    if (la != lb) return la < lb;
    return calc::comparePosition(text(member(*a, "Position")), text(member(*b, "Position"))) < 0;
  });
  // Every new id is known before the first copy, so a component copied before its composite
  // still finds its parent.
  std::unordered_map<std::string, std::string> newIds;
  for (const Record* line : sources) newIds.emplace(idOf(*line), ctx.newRecordId());
  std::vector<Record> copies;
  copies.reserve(sources.size());
  for (const Record* line : sources) {
    auto parent = newIds.find(refOf(*line, "ParentId"));
    Record copy = copiedLine(*line, newIds.at(idOf(*line)), *newId,
                             parent == newIds.end() ? Value(nullptr) : Value(parent->second));
    copy["ToOrder"] = false;
    copy["Ordered"] = false;
    copies.push_back(std::move(copy));
  }
  if (!copies.empty())
    engine::requireWritten(lines.createItemsLocally(std::move(copies), &txn, {.skipRules = true}),
                           "the copied quotation lines");
  return Record{{"_createdEntity", "quotation"}, {"_createdId", *newId}};
}

Record addLinesFromQuotation(const Record& q, RuleContext& ctx, TransactionContext& txn, const Value& params) {
  const std::string targetId = idOf(q);
  const std::string sourceId = paramText(params, "sourceQuotationId");
  store::StoreState lines = ctx.getStore(LINES);
  if (targetId.empty() || sourceId.empty() || sourceId == targetId || !lines || !params.is_object() ||
      !member(params, "selectedLineIds").is_array())
    return Value::object();
  const std::vector<std::string> selectedIds = shared::paramIds(params, "selectedLineIds");
  const std::unordered_set<std::string> selected(selectedIds.begin(), selectedIds.end());
  calc::LineRefs selection;
  for (const auto& entry : lines.itemsCache())
    if (selected.contains(entry.id) && refOf(*entry.record, "QuotationId") == sourceId)
      selection.push_back(entry.record.get());

  RootLinePositions positions(lines, "QuotationId", targetId);
  std::unordered_map<std::string, std::string> copied;
  std::vector<Record> copies;
  for (const Value* line : calc::flattenLineTree(selection)) {
    const std::string id = ctx.newRecordId();
    auto parent = copied.find(refOf(*line, "ParentId"));
    Record copy = copiedLine(*line, id, targetId, parent == copied.end() ? Value(nullptr) : Value(parent->second));
    // Under a copied parent a line keeps its place; any other becomes a root line at the end.
    if (parent == copied.end()) {
      copy["Position"] = positions.next();
      copy["Level"] = 0;
    }
    copied.emplace(idOf(*line), id);
    copies.push_back(std::move(copy));
  }
  int count = 0;
  if (!copies.empty())
    if (auto ids = lines.createItemsLocally(std::move(copies), &txn)) count = static_cast<int>(ids->size());
  return Record{{"_createdCount", count}};
}

}  // namespace

BusinessRule& UCL_DEVIS_019_QuotationDuplicate() {
  static BusinessRule rule = makeRule(
      "quotation", {command()}, 0,
      [](const Record& q, std::string_view, RuleContext& ctx, TransactionContext& txn, const Value& params) -> Record {
        return duplicateQuotation(q, ctx, txn, params);
      },
      "duplicate-quotation");
  return rule;
}

BusinessRule& UCL_DEVIS_075_QuotationAddLinesFromAnotherQuotationCommand() {
  static BusinessRule rule = makeRule(
      "quotation", {command()}, 0,
      [](const Record& q, std::string_view, RuleContext& ctx, TransactionContext& txn, const Value& params) -> Record {
        return addLinesFromQuotation(q, ctx, txn, params);
      },
      "quotation-add-lines-from-quotation");
  return rule;
}

}  // namespace vorlane::rules
