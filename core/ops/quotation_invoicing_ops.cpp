// Operations of a quotation's final-invoicing and purchase dialogs: their rows from the
// quotation's lines as the stores hold them, the edit of a row, the amounts, the warning on a
// purchase without supplier and the bodies sent to the server.
#include <unordered_map>

#include "core_runtime_access.hpp"
#include "vorlane/calc/money.hpp"
#include "vorlane/calc/positions.hpp"
#include "vorlane/engine/engine.hpp"
#include "vorlane/rules/quotation_invoicing.hpp"

namespace vorlane::api {
namespace {

std::vector<Value> listArg(const Json& args, std::size_t index) {
  const Json& value = optionalArg(args, index);
  if (value.is_null()) return {};
  if (!value.is_array()) throw ArgumentError{"argument " + std::to_string(index + 1) + " must be a list"};
  return std::vector<Value>(value.begin(), value.end());
}

std::string textArgOr(const Json& args, std::size_t index) { return std::string(textOf(optionalArg(args, index)).value_or("")); }

bool flagArg(const Json& args, std::size_t index) {
  const Json& value = optionalArg(args, index);
  return value.is_boolean() && value.get<bool>();
}

std::string textMember(const Json& object, const char* name) {
  const Value* v = object.is_object() ? findMember(object, name) : nullptr;
  return v ? std::string(textOf(*v).value_or("")) : std::string();
}

bool flagMember(const Json& object, const char* name) {
  const Value* v = object.is_object() ? findMember(object, name) : nullptr;
  return v && v->is_boolean() && v->get<bool>();
}

double numberMember(const Value& record, const char* name) {
  const Value* v = findMember(record, name);
  return v ? numberOf(*v).value_or(0) : 0;
}

// The quotation's lines in the store (those marked for deletion left out), in tree order.
std::vector<const Value*> quotationLinesInTreeOrder(Session& s, const std::string& quotationId) {
  engine::RuleContext context(coreRuntime(s).engine());
  std::vector<const Value*> lines;
  store::StoreState store = context.getStore("quotationLine");
  if (!store || quotationId.empty()) return lines;
  for (const auto& entry : store.itemsCache()) {
    if (store.deletedItemIds().contains(entry.id)) continue;
    const Value* quotation = findMember(*entry.record, "QuotationId");
    if (quotation && textOf(*quotation).value_or("") == std::string_view(quotationId)) lines.push_back(entry.record.get());
  }
  return calc::flattenLineTree(lines);
}

const Record* articleOf(store::StoreState& articles, const Value& line) {
  const Value* id = findMember(line, "ArticleId");
  if (!articles || !id) return nullptr;
  auto text = textOf(*id);
  return text && !text->empty() ? articles.get(*text) : nullptr;
}

Json rowsJson(std::vector<Value> rows) {
  Json out = Json::array();
  for (Value& r : rows) out.push_back(std::move(r));
  return out;
}

const OpRegistrar registrar{
    // (quotation id, previous rows?): the rows of the final-invoice dialog.
    {"finalInvoiceRows",
     [](Session& s, const Json& args) -> Result<Json> {
       const std::string id = textArgOr(args, 0);
       const auto lines = quotationLinesInTreeOrder(s, id);
       engine::RuleContext context(coreRuntime(s).engine());
       store::StoreState articles = context.getStore("article");
       std::unordered_map<std::string, std::string> references;
       for (const Value* line : lines)
         if (const Record* article = articleOf(articles, *line))
           references.emplace(textMember(*line, "ArticleId"), textMember(*article, "Reference"));
       return rowsJson(rules::buildFinalInvoiceRows(lines, references, listArg(args, 1)));
     }},
    {"finalInvoiceEditRow",
     [](Session&, const Json& args) -> Result<Json> { return rules::editFinalInvoiceRow(arg(args, 0), optionalArg(args, 1)); }},
    // (rows, percentage text): the rows after "Appliquer", or null when the text is no number.
    {"finalInvoiceApplyPct",
     [](Session&, const Json& args) -> Result<Json> {
       auto pct = rules::parsePercentText(textArgOr(args, 1));
       if (!pct) return Json(nullptr);
       return rowsJson(rules::applyFinalInvoicePct(listArg(args, 0), *pct));
     }},
    {"finalInvoiceAmount",
     [](Session&, const Json& args) -> Result<Json> { return Json(rules::finalInvoiceAmount(listArg(args, 0), flagArg(args, 1))); }},
    // (quotation id): over the invoice and quotation stores, what the dialog's header shows.
    {"quotationInvoicingState",
     [](Session& s, const Json& args) -> Result<Json> {
       const std::string id = textArgOr(args, 0);
       engine::RuleContext context(coreRuntime(s).engine());
       std::vector<Value> invoices;
       if (store::StoreState store = context.getStore("invoice"); store && !id.empty())
         for (const auto& entry : store.itemsCache())
           if (!store.deletedItemIds().contains(entry.id)) invoices.push_back(*entry.record);
       double total = 0;
       if (store::StoreState quotations = context.getStore("quotation"))
         if (const Record* q = quotations.get(id)) total = numberMember(*q, "TotalAmountExcludingTax");
       const double invoiced = rules::quotationAlreadyInvoiced(invoices, id);
       return Json{{"alreadyInvoiced", invoiced},
                   {"remainingToInvoice", calc::round2(total - invoiced)},
                   {"situation", rules::quotationHasSituationInvoice(invoices, id)}};
     }},
    // (rows, {date, invoiceNumber, situation, updateStock}).
    {"finalInvoiceBody",
     [](Session&, const Json& args) -> Result<Json> {
       const Json& c = optionalArg(args, 1);
       return rules::finalInvoiceBody(listArg(args, 0), {textMember(c, "date"), textMember(c, "invoiceNumber"),
                                                         flagMember(c, "situation"), flagMember(c, "updateStock")});
     }},
    // (quotation id, previous rows?): the rows of the purchase dialog.
    {"purchaseRows",
     [](Session& s, const Json& args) -> Result<Json> {
       const auto lines = quotationLinesInTreeOrder(s, textArgOr(args, 0));
       engine::RuleContext context(coreRuntime(s).engine());
       store::StoreState store = context.getStore("article");
       std::unordered_map<std::string, rules::PurchaseArticle> articles;
       for (const Value* line : lines)
         if (const Record* article = articleOf(store, *line))
           articles.emplace(textMember(*line, "ArticleId"),
                            rules::PurchaseArticle{textMember(*article, "Reference"), numberMember(*article, "Available"),
                                                   numberMember(*article, "AvailableInVehicle")});
       return rowsJson(rules::buildPurchaseRows(lines, articles, listArg(args, 1)));
     }},
    {"purchaseEditRow",
     [](Session&, const Json& args) -> Result<Json> { return rules::editPurchaseRow(arg(args, 0), optionalArg(args, 1)); }},
    {"purchasesNeedSupplier",
     [](Session&, const Json& args) -> Result<Json> {
       return Json(rules::purchasesNeedSupplier(listArg(args, 0), textArgOr(args, 1), flagArg(args, 2)));
     }},
    // (rows, {date, supplierId, bestPrice, senderTechnicianId, appointmentId, generatePurchaseOrder}).
    {"purchasesBody",
     [](Session&, const Json& args) -> Result<Json> {
       const Json& c = optionalArg(args, 1);
       return rules::purchasesBody(listArg(args, 0),
                                   {textMember(c, "date"), textMember(c, "supplierId"), flagMember(c, "bestPrice"),
                                    textMember(c, "senderTechnicianId"), textMember(c, "appointmentId"),
                                    flagMember(c, "generatePurchaseOrder")});
     }},
};

}  // namespace
}  // namespace vorlane::api
