// Operations of a quotation's final-invoicing and purchase dialogs: their rows from the
// quotation's lines as the stores hold them, the edit of a row, the amounts, the warning on a
// purchase without supplier and the bodies sent to the server.
#include <unordered_map>

#include "core_runtime_access.hpp"
#include "vorlane/calc/money.hpp"
#include "vorlane/calc/positions.hpp"
#include "vorlane/engine/engine.hpp"
#include "vorlane/model/written_json.hpp"
#include "vorlane/rules/quotation_invoicing.hpp"

namespace vorlane::api {
namespace quotation_invoicing_ops {
namespace {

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

// The rows as the answer's text, written from the rows the dialog holds: a copy of a thousand
// rows, made only to be printed and freed, cost as much as building them.
Json rowsJson(const std::vector<Value>& rows) { return writtenJson(rules::dialogRowsText(rows)); }

// Both dialogs' rows of one quotation, as the core edits them.
struct HeldRows {
  std::vector<Value> rows;
  std::unordered_map<std::string, std::size_t> index;
  void set(std::vector<Value> next) {
    rows = std::move(next);
    index.clear();
    index.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) index.emplace(textMember(rows[i], "Id"), i);
  }
  Value* find(const std::string& id) {
    auto it = index.find(id);
    return it == index.end() ? nullptr : &rows[it->second];
  }
};

// The rows of the dialogs open, by quotation id: the page draws a copy and sends one row's
// change per edit, not every row. A driver holds one session; the book is kept by session.
struct DialogRowsBook {
  std::unordered_map<std::string, HeldRows> finalInvoice;
  std::unordered_map<std::string, HeldRows> purchases;
};

DialogRowsBook& book(Session& s) {
  static std::unordered_map<const Session*, DialogRowsBook> books;
  return books[&s];
}

HeldRows& held(std::unordered_map<std::string, HeldRows>& rows, const std::string& id) { return rows[id]; }

Json rowsAndAmount(const HeldRows& h, bool situation) {
  return Json{{"rows", rowsJson(h.rows)}, {"amount", rules::finalInvoiceAmount(h.rows, situation)}};
}

const OpRegistrar registrar{
    // (quotation id): the rows of the final-invoice dialog, built from the lines in the store;
    // a row the dialog already holds keeps its edits.
    {"finalInvoiceRows", "(quotationId: string) => FinalInvoiceRow[]",
     [](Session& s, const Json& args) -> Result<Json> {
       const std::string id = textArgOr(args, 0);
       const auto lines = quotationLinesInTreeOrder(s, id);
       engine::RuleContext context(coreRuntime(s).engine());
       store::StoreState articles = context.getStore("article");
       std::unordered_map<std::string, std::string> references;
       references.reserve(lines.size());
       // Many lines name the same article: each is looked up once.
       for (const Value* line : lines) {
         const Value* id = findMember(*line, "ArticleId");
         auto text = id ? textOf(*id) : std::nullopt;
         if (!text || text->empty() || references.contains(std::string(*text))) continue;
         if (const Record* article = articleOf(articles, *line)) references.emplace(*text, textMember(*article, "Reference"));
       }
       HeldRows& h = held(book(s).finalInvoice, id);
       h.set(rules::buildFinalInvoiceRows(lines, references, h.rows));
       return rowsJson(h.rows);
     }},
    // (quotation id, row id, changes, situation): {row, amount} after one edit.
    {"finalInvoiceEditRow",
     "(quotationId: string, rowId: string, changes: FinalInvoiceRowChanges, "
     "situation: boolean) => { row: FinalInvoiceRow; amount: number }",
     [](Session& s, const Json& args) -> Result<Json> {
       HeldRows& h = held(book(s).finalInvoice, textArgOr(args, 0));
       Value* row = h.find(textArgOr(args, 1));
       if (!row) throw ArgumentError{"no row " + textArgOr(args, 1) + " in the dialog"};
       *row = rules::editFinalInvoiceRow(*row, optionalArg(args, 2));
       return Json{{"row", *row}, {"amount", rules::finalInvoiceAmount(h.rows, flagArg(args, 3))}};
     }},
    // (quotation id, ticked, situation): every enabled row ticked, or every row unticked.
    {"finalInvoiceSelectAll",
     "(quotationId: string, ticked: boolean, situation: boolean) => FinalInvoiceRowsAndAmount",
     [](Session& s, const Json& args) -> Result<Json> {
       HeldRows& h = held(book(s).finalInvoice, textArgOr(args, 0));
       const bool tick = flagArg(args, 1);
       for (Value& row : h.rows) row["Selected"] = tick && flagMember(row, "Enabled");
       return rowsAndAmount(h, flagArg(args, 2));
     }},
    // (quotation id, percentage text, situation): {rows, amount} after "Appliquer", or null
    // when the text is no number.
    {"finalInvoiceApplyPct",
     "(quotationId: string, pctText: string, situation: boolean) => FinalInvoiceRowsAndAmount | null",
     [](Session& s, const Json& args) -> Result<Json> {
       auto pct = rules::parsePercentText(textArgOr(args, 1));
       if (!pct) return Json(nullptr);
       HeldRows& h = held(book(s).finalInvoice, textArgOr(args, 0));
       h.set(rules::applyFinalInvoicePct(std::move(h.rows), *pct));
       return rowsAndAmount(h, flagArg(args, 2));
     }},
    {"finalInvoiceAmount", "(quotationId: string, situation: boolean) => number",
     [](Session& s, const Json& args) -> Result<Json> {
       return Json(rules::finalInvoiceAmount(held(book(s).finalInvoice, textArgOr(args, 0)).rows, flagArg(args, 1)));
     }},
    // (quotation id): over the invoice and quotation stores, what the dialog's header shows.
    {"quotationInvoicingState", "(quotationId: string) => QuotationInvoicingState",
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
    // (quotation id, {date, invoiceNumber, situation, updateStock}).
    {"finalInvoiceBody", "(quotationId: string, choice: FinalInvoiceChoice) => FinalInvoiceBody",
     [](Session& s, const Json& args) -> Result<Json> {
       const Json& c = optionalArg(args, 1);
       return rules::finalInvoiceBody(held(book(s).finalInvoice, textArgOr(args, 0)).rows,
                                      {textMember(c, "date"), textMember(c, "invoiceNumber"), flagMember(c, "situation"),
                                       flagMember(c, "updateStock")});
     }},
    // (quotation id): the purchase dialog's rows, from the lines in the store.
    {"purchaseRows", "(quotationId: string) => PurchaseRow[]",
     [](Session& s, const Json& args) -> Result<Json> {
       const std::string id = textArgOr(args, 0);
       const auto lines = quotationLinesInTreeOrder(s, id);
       engine::RuleContext context(coreRuntime(s).engine());
       store::StoreState store = context.getStore("article");
       std::unordered_map<std::string, rules::PurchaseArticle> articles;
       for (const Value* line : lines)
         if (const Record* article = articleOf(store, *line))
           articles.emplace(textMember(*line, "ArticleId"),
                            rules::PurchaseArticle{textMember(*article, "Reference"), numberMember(*article, "Available"),
                                                   numberMember(*article, "AvailableInVehicle")});
       HeldRows& h = held(book(s).purchases, id);
       h.set(rules::buildPurchaseRows(lines, articles, h.rows));
       return rowsJson(h.rows);
     }},
    // (quotation id, row id, changes): the row after one edit.
    {"purchaseEditRow", "(quotationId: string, rowId: string, changes: PurchaseRowChanges) => PurchaseRow",
     [](Session& s, const Json& args) -> Result<Json> {
       HeldRows& h = held(book(s).purchases, textArgOr(args, 0));
       Value* row = h.find(textArgOr(args, 1));
       if (!row) throw ArgumentError{"no row " + textArgOr(args, 1) + " in the dialog"};
       *row = rules::editPurchaseRow(*row, optionalArg(args, 2));
       return *row;
     }},
    {"purchaseSelectAll", "(quotationId: string, ticked: boolean) => PurchaseRow[]",
     [](Session& s, const Json& args) -> Result<Json> {
       HeldRows& h = held(book(s).purchases, textArgOr(args, 0));
       for (Value& row : h.rows) row["Selected"] = flagArg(args, 1);
       return rowsJson(h.rows);
     }},
    // (quotation id, supplier id, best price).
    {"purchasesNeedSupplier", "(quotationId: string, supplierId: string, bestPrice: boolean) => boolean",
     [](Session& s, const Json& args) -> Result<Json> {
       return Json(rules::purchasesNeedSupplier(held(book(s).purchases, textArgOr(args, 0)).rows, textArgOr(args, 1),
                                                flagArg(args, 2)));
     }},
    // (quotation id, {date, supplierId, bestPrice, senderTechnicianId, appointmentId, generatePurchaseOrder}).
    {"purchasesBody", "(quotationId: string, choice: PurchaseChoice) => PurchasesBody",
     [](Session& s, const Json& args) -> Result<Json> {
       const Json& c = optionalArg(args, 1);
       return rules::purchasesBody(held(book(s).purchases, textArgOr(args, 0)).rows,
                                   {textMember(c, "date"), textMember(c, "supplierId"), flagMember(c, "bestPrice"),
                                    textMember(c, "senderTechnicianId"), textMember(c, "appointmentId"),
                                    flagMember(c, "generatePurchaseOrder")});
     }},
    // (quotation id): the dialogs of that quotation closed, their rows dropped.
    {"closeQuotationDialogs", "(quotationId: string) => null",
     [](Session& s, const Json& args) -> Result<Json> {
       const std::string id = textArgOr(args, 0);
       book(s).finalInvoice.erase(id);
       book(s).purchases.erase(id);
       return Json(nullptr);
     }},
};

}  // namespace
}  // namespace quotation_invoicing_ops
}  // namespace vorlane::api
