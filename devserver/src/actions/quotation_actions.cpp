/*
 * Turns a quotation into the documents that follow it: a construction site, a delivery note, an
 * invoice, or purchases with their supplier orders. The route at the end recognises the request,
 * loads the quotation and hands it to one creator, which checks the quotation's state, builds
 * records from it and its lines, and writes them through the store. A parent record is created
 * before its children, because they carry the Id the store gives it, and the quotation or its
 * lines are marked afterwards. What is written goes into the caller's `changes`. The invoice
 * totals and due date rules are also offered to the rest of the server through two thin functions.
 */
#include "actions/quotation_actions.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <map>
#include <set>

#include "store/clock.hpp"
#include "actions/action_support.hpp"
#include "store/catalog.hpp"
#include "vorlane/calc/due_dates.hpp"
#include "vorlane/calc/money.hpp"
#include "vorlane/calc/totals.hpp"
#include "vorlane/model/value.hpp"

namespace vorlane::devserver {
namespace {

using actions::reply;
using actions::refuse;
using actions::entity;
using actions::text;
using actions::number;
using actions::flag;
using actions::isUuid;
using actions::createdId;

std::string localStamp(const char* format) { return clockStamp(format); }

std::vector<Value> linesOfQuotation(EntityStore& store, const std::string& quotationId, const Principal& who) {
  // The filter is a tree the store evaluates: one AND over a single rule on QuotationId. The large
  // page size is there to get the lines in one answer, since totals and line checks need them
  // together.
  Value filter{{"Operator", "AND"}, {"Conditions", Value::array({Value{{"Rule", Value{{"QuotationId", quotationId}}}}})}};
  return actions::recordsOf(store.fetch(entity("quotationLine"), Value{{"Filters", filter}, {"PageSize", 100000}}, who));
}

// Also asks for one very large page, because its callers look for a highest number or build a full
// rate table, and a partial page would give a wrong result.
std::vector<Value> allOf(EntityStore& store, const char* route, const Principal& who) {
  return actions::recordsOf(store.fetch(entity(route), Value{{"PageSize", 100000}}, who));
}

// Builds a partial record for the store's change call: the Id to find it by, and the fields to
// set, so that a creator names just what it alters.
Value patchOf(const std::string& id, std::initializer_list<std::pair<const char*, Value>> fields) {
  Value p{{"Id", id}};
  for (const auto& [k, v] : fields) p[k] = v;
  return p;
}

// The body's lines, each naming a line of this quotation; nullopt (with the refusal) otherwise.
struct PostedLine {
  // Both pointers are borrowed, one from the vector of loaded lines and one from the parsed body.
  // Those two must stay alive and unchanged in size while the pairs are used, which is why the
  // callers keep them as locals.
  const Value* line;
  const Value* posted;
};

// Here nullopt means success and a value is the refusal to send back. Lines are indexed by Id, and
// the pairs are added to `out` in the order posted. After a refusal `out` may hold the pairs found
// before the bad one, so it must not be used. An empty list is accepted: the invoice refuses it
// itself, while the purchases simply answer zero.
std::optional<HttpResponse> postedLines(const Value& body, const std::vector<Value>& lines, std::vector<PostedLine>& out) {
  if (!body.is_object() || !body.contains("lines") || !body["lines"].is_array())
    return refuse(400, "lines est requis", "BadRequest");
  std::map<std::string, const Value*> byId;
  for (const Value& l : lines) byId.emplace(text(l, "Id"), &l);
  for (const Value& posted : body["lines"]) {
    auto it = byId.find(text(posted, "lineId"));
    // A line Id that is not among this quotation's lines refuses the whole request, so one
    // quotation's action cannot mark the lines of another.
    if (it == byId.end()) return refuse(409, "Ligne étrangère à ce devis", "LineNotInQuotation");
    out.push_back({it->second, &posted});
  }
  return std::nullopt;
}

// The next "CH<year>-NNN" after the highest of this year.
std::string nextSiteNumber(EntityStore& store, const Principal& who) {
  // The year is part of the prefix, so numbering starts again at 001 when the year changes.
  const std::string prefix = "CH" + localStamp("%Y") + "-";
  int highest = 0;
  for (const Value& site : allOf(store, "constructionSite", who)) {
    const std::string number = text(site, "ConstructionSiteNumber");
    // rfind with position 0 tests the start of the text alone: numbers of other years or of
    // another form are left out of the maximum.
    if (number.rfind(prefix, 0) != 0) continue;
    try {
      // The suffix is compared as a number, so 1000 ranks above 999, which a text comparison would
      // get wrong. A suffix that is no number, or is too large for an int, throws and that site is
      // passed over.
      highest = std::max(highest, std::stoi(number.substr(prefix.size())));
    } catch (...) {
    }
  }
  char buffer[16];
  // Pads to three digits without cutting longer numbers: a highest of 12 gives "013", 999 gives
  // "1000", and no site at all gives "001". The buffer has room for any int.
  std::snprintf(buffer, sizeof buffer, "%03d", highest + 1);
  return prefix + buffer;
}

HttpResponse createConstructionSite(EntityStore& store, const Principal& who, const Value& q, ChangeLog& changes) {
  // A quotation leads to one site at most, so the link is tested first; the state of completion
  // matters only for a quotation not yet linked.
  if (!text(q, "ConstructionSiteId").empty())
    return refuse(409, "Le devis est déjà lié à un chantier", "QuotationAlreadyLinked");
  if (!flag(q, "Completed")) return refuse(409, "Le devis doit être terminé", "QuotationNotCompleted");
  const std::string number = nextSiteNumber(store, who);
  Value site{{"ConstructionSiteNumber", number}, {"CreationDate", localStamp("%Y-%m-%dT00:00:00")}, {"Finished", false}};
  const std::string label = text(q, "Name");
  site["Label"] = label.empty() ? "Chantier du devis " + text(q, "QuotationNumber") : label;
  // Empty references are left out of the record rather than written as empty texts.
  for (const char* f : {"PayingClientId", "SalespersonId", "AgencyId", "TechnicianId"})
    if (const std::string v = text(q, f); !v.empty()) site[f] = v;
  const std::string siteId = createdId(store.create(entity("constructionSite"), Value::array({site}), who, changes));
  if (siteId.empty()) return refuse(500, "Chantier non créé", "ConstructionSiteNotCreated");
  // The link back is written once the site has an Id. It is also what makes a second request
  // answer 409 through the first test above.
  store.change(entity("quotation"), Value::array({patchOf(text(q, "Id"), {{"ConstructionSiteId", siteId}})}), who, changes);
  return reply(200, Value{{"constructionSiteId", siteId}, {"constructionSiteNumber", number}});
}

// Starts a document from its quotation: the link back, today's date at midnight, and those of the
// listed fields that have a value. The caller chooses the list because the documents do not share
// the same fields, and may replace the date afterwards.
Value documentHeader(const Value& q, std::initializer_list<const char*> fields) {
  Value h{{"QuotationId", text(q, "Id")}, {"Date", localStamp("%Y-%m-%dT00:00:00")}};
  for (const char* f : fields)
    if (const std::string v = text(q, f); !v.empty()) h[f] = v;
  return h;
}

HttpResponse createDeliveryNote(EntityStore& store, const Principal& who, const Value& q, ChangeLog& changes) {
  if (!flag(q, "CustomerOrder")) return refuse(409, "Le devis doit être passé en commande client", "QuotationNotOrdered");
  const Value header = documentHeader(q, {"SiteClientId", "PaymentMethodId", "AnalyticId", "AgencyId", "SalespersonId", "ConstructionSiteId", "DepotId"});
  // The note comes first, since its lines need its Id; without an Id the function stops before any
  // line is written.
  const std::string noteId = createdId(store.create(entity("deliveryNote"), Value::array({header}), who, changes));
  if (noteId.empty()) return refuse(500, "Bon de livraison non créé", "DeliveryNoteNotCreated");
  Value lines = Value::array();
  for (const Value& l : linesOfQuotation(store, text(q, "Id"), who)) {
    const std::string type = text(l, "Type");
    // Only lines of type "P" that name an article are delivered. A quotation without such lines
    // still gives a note, with no lines.
    if (type != "P" || text(l, "ArticleId").empty()) continue;
    lines.push_back(Value{{"DeliveryNoteId", noteId}, {"Type", type}, {"ArticleId", text(l, "ArticleId")},
                          {"Label", text(l, "Label")}, {"Quantity", number(l, "Quantity")},
                          {"UnitSalePrice", number(l, "SalePrice")}, {"UnitNetPrice", number(l, "NetPrice")},
                          {"TotalAmount", number(l, "Amount")}, {"Position", text(l, "Position")}, {"Level", 0}});
  }
  if (!lines.empty()) store.create(entity("deliveryNoteLine"), lines, who, changes);
  return reply(200, Value{{"deliveryNoteId", noteId}});
}

// Rounds to two decimals through hundredths: 10.126 becomes 1012.6, then 1013, then 10.13.
double round2(double v) { return std::round(v * 100) / 100; }

// An invoice the server makes is totalled as the invoice totals rule totals it from its lines:
// the amounts excluding tax of the lines that count (not comments), the VAT of each at its
// rate summed then rounded once, the total including tax and the net to pay (nothing paid
// yet), and one VAT breakdown row per VAT id. An invoice without them would ask nothing of a
// payment until one of its lines was edited.
struct InvoiceTotals {
  // The amounts to merge into the invoice's header, and the breakdown rows, which still lack their
  // InvoiceId because the invoice does not exist when they are computed.
  Value header;
  Value rateAmounts;
};

// The due date the invoice header rules give a new invoice: from its date, its payment method and
// the payment day of the client it is addressed to (the paying client, else the site's client).
// An invoice made without it could not be saved from the page ("Échéance" is required), so
// nothing could be paid on it.
std::optional<std::string> invoiceDueDate(EntityStore& store, const Principal& who, const Value& header) {
  // Stays empty when the header names no payment method or the store does not find it; the
  // calculation is then given a null pointer.
  std::optional<Value> method;
  if (const std::string id = text(header, "PaymentMethodId"); !id.empty()) method = store.get(entity("paymentMethod"), id, who);
  std::string clientId = text(header, "PayingClientId");
  // The paying client is preferred. Otherwise SiteClientId names a link record, not the client
  // itself, so its ClientId has to be read first.
  if (clientId.empty())
    if (const std::string link = text(header, "SiteClientId"); !link.empty())
      if (auto siteClient = store.get(entity("siteClient"), link, who)) clientId = text(*siteClient, "ClientId");
  // 0 is passed on when no client is found.
  double paymentDay = 0;
  if (!clientId.empty())
    if (auto client = store.get(entity("client"), clientId, who)) paymentDay = number(*client, "PaymentDay");
  return calc::computeDueDate(text(header, "Date"), method ? &*method : nullptr, paymentDay);
}

InvoiceTotals invoiceTotals(EntityStore& store, const Principal& who, const Value& lines) {
  std::map<std::string, double> rates;
  for (const Value& vat : allOf(store, "vat", who)) rates[text(vat, "Id")] = number(vat, "Vat1");
  // A missing or unknown VAT id counts as a rate of 0, so such a line adds its amount without tax
  // instead of stopping the invoice.
  auto rateOf = [&rates](const std::string& vatId) {
    auto it = rates.find(vatId);
    return it == rates.end() ? 0.0 : it->second;
  };
  std::vector<Record> counted;
  std::vector<std::string> order;
  std::map<std::string, std::vector<calc::Amount>> byVat;
  for (const Value& l : lines) {
    if (text(l, "Type") == "C") continue;
    Record line = l;
    // The aggregation picks lines by their parent's Id, and these have none yet. A temporary "new"
    // is put on copies and asked for below; the caller's lines stay unmarked.
    line["InvoiceId"] = "new";
    counted.push_back(line);
    const std::string vatId = text(l, "VatId");
    // Remembers the ids in the order first met, because the map alone would give the breakdown
    // rows sorted by id rather than in the order of the lines.
    if (!byVat.count(vatId)) order.push_back(vatId);
    byVat[vatId].push_back(number(l, "TotalAmount"));
  }
  calc::AggregateOptions options;
  // The callback holds references to locals of this function, so `options` must not be kept beyond
  // it.
  options.getVatRate = [&rateOf](const Record& line) { return rateOf(text(line, "VatId")); };
  InvoiceTotals out;
  out.header = calc::aggregateLinesToParent(counted, Value("new"), {"InvoiceId", "TotalAmount"},
                                            {"TotalAmountWithoutTax", "TotalVatAmount", "TotalAmountIncludingTax"}, options);
  out.header["PaidAmount"] = 0;
  out.header["NetToPay"] = out.header["TotalAmountIncludingTax"];
  out.rateAmounts = Value::array();
  for (const std::string& vatId : order) {
    // A group's amounts are summed before tax is applied, so rounding happens once per rate: 100
    // and 50 at 20 % give 150 excluding tax and 150 * 1.2 = 180 including it. Lines without a VAT
    // id form a group of their own, stored with a null id.
    const double ht = calc::sumMoney(byVat[vatId]);
    out.rateAmounts.push_back(Value{{"VatId", vatId.empty() ? Value(nullptr) : Value(vatId)},
                                    {"TotalAmountExcludingTax", ht},
                                    {"TotalAmountIncludingTax", calc::roundMoney(ht * (1 + rateOf(vatId) / 100))}});
  }
  return out;
}

HttpResponse createFinalInvoice(EntityStore& store, const HttpRequest& request, const Principal& who, const Value& q, ChangeLog& changes) {
  if (!flag(q, "CustomerOrder")) return refuse(409, "Le devis doit être passé en commande client", "QuotationNotOrdered");
  auto body = parseJson(request.body.empty() ? std::string("{}") : request.body);
  if (!body) return refuse(400, "JSON invalide", "BadRequest");
  const std::string quotationId = text(q, "Id");
  const std::vector<Value> lines = linesOfQuotation(store, quotationId, who);
  std::vector<PostedLine> posted;
  if (auto refused = postedLines(*body, lines, posted)) return std::move(*refused);
  // Checked before anything is written, so an empty selection cannot leave an invoice without
  // lines or mark the quotation as invoiced.
  if (posted.empty()) return refuse(400, "Aucune ligne à facturer", "NoLine");
  // Chooses how the posted lines are read: a share in percent of each line's amount when set, a
  // quantity at the line's net price otherwise. The progress kept on the quotation line follows
  // the same choice.
  const bool situation = flag(*body, "situationInvoicing");
  Value header = documentHeader(q, {"SiteClientId", "PayingClientId", "PaymentMethodId", "AnalyticId", "AgencyId", "SalespersonId", "SaleTypeId", "ConstructionSiteId"});
  // Keeps the first ten characters, the day, and sets the time to midnight like the default date.
  // This must come before the due date is computed, as that starts from the header's date.
  if (const std::string date = text(*body, "date"); !date.empty()) header["Date"] = date.substr(0, 10) + "T00:00:00";
  if (const std::string number = text(*body, "invoiceNumber"); !number.empty()) header["InvoiceNumber"] = number;
  if (situation) header["Situation"] = 1;
  Value invoiceLines = Value::array();
  Value linePatches = Value::array();
  for (const PostedLine& p : posted) {
    const Value& l = *p.line;
    const double quantity = number(l, "Quantity");
    const double net = number(l, "NetPrice");
    Value invoiceLine{{"Type", text(l, "Type")}, {"Label", text(l, "Label")}, {"QuotationId", quotationId}, {"Position", text(l, "Position")}, {"Level", 0}};
    for (const char* f : {"ArticleId", "VatId", "AnalyticId"})
      if (const std::string v = text(l, f); !v.empty()) invoiceLine[f] = v;
    double amount = 0;
    if (situation) {
      const double already = number(l, "InvoicedPercentage");
      // The share is held between 0 and what is left to invoice: with 70 already invoiced, a
      // request for 50 becomes 30, so a line of 1000 gives 300 and its progress becomes 100. The
      // inner max keeps the upper bound from going below 0, which std::clamp does not allow, when
      // more than 100 is already recorded.
      const double pct = std::clamp(number(*p.posted, "percentage"), 0.0, std::max(0.0, 100 - already));
      amount = round2(number(l, "Amount") * pct / 100);
      invoiceLine["Quantity"] = quantity;
      invoiceLine["InvoicedPercentage"] = pct;
      invoiceLine["AlreadyInvoiceedPercentage"] = already;
      linePatches.push_back(patchOf(text(l, "Id"), {{"InvoicedPercentage", round2(already + pct)}}));
    } else {
      const double qty = number(*p.posted, "quantity");
      // The amount comes from the quantity posted and the line's net price: 4 at 12.50 gives 50.
      // The quantity invoiced before goes on the invoice line, and the new running total is kept
      // for the quotation line.
      amount = round2(qty * net);
      invoiceLine["Quantity"] = qty;
      invoiceLine["AlreadyInvoicedQuantity"] = number(l, "InvoicedQuantity");
      linePatches.push_back(patchOf(text(l, "Id"), {{"InvoicedQuantity", round2(number(l, "InvoicedQuantity") + qty)}}));
    }
    // The line's cost and discount go with it: the invoice's margin is read from them.
    invoiceLine["CostPrice"] = number(l, "CostPrice");
    invoiceLine["Discount"] = number(l, "Discount");
    invoiceLine["UnitSalePrice"] = number(l, "SalePrice");
    invoiceLine["UnitNetPrice"] = net;
    invoiceLine["TotalAmount"] = amount;
    invoiceLines.push_back(std::move(invoiceLine));
  }
  // Needs the header's final date, payment method and clients, so it comes after them and before
  // the invoice is created. Without a computed date the Deadline field is left out.
  if (auto due = invoiceDueDate(store, who, header)) header["Deadline"] = *due + "T00:00:00";
  // The totals are taken from the very lines about to be stored and merged into the header, so the
  // invoice is created with its amounts instead of being corrected afterwards.
  const InvoiceTotals totals = invoiceTotals(store, who, invoiceLines);
  for (const auto& [field, value] : totals.header.items()) header[field] = value;
  const std::string invoiceId = createdId(store.create(entity("invoice"), Value::array({header}), who, changes));
  if (invoiceId.empty()) return refuse(500, "Facture non créée", "InvoiceNotCreated");
  // The lines and breakdown rows were built without their parent; they receive its Id here, just
  // before being stored.
  for (Value& l : invoiceLines) l["InvoiceId"] = invoiceId;
  store.create(entity("invoiceLine"), invoiceLines, who, changes);
  Value breakdown = totals.rateAmounts;
  for (Value& row : breakdown) row["InvoiceId"] = invoiceId;
  if (!breakdown.empty()) store.create(entity("rateAmount"), breakdown, who, changes);
  // The progress gathered in the loop is written after the invoice has its Id, so a refused
  // invoice does not use up quantity or percentage on the quotation.
  store.change(entity("quotationLine"), linePatches, who, changes);
  store.change(entity("quotation"), Value::array({patchOf(quotationId, {{"Invoiced", true}, {"InvoiceId", invoiceId}})}), who, changes);
  return reply(200, Value{{"invoiceId", invoiceId}});
}

// One purchase per line to order, with the quantity chosen, bought from the supplier chosen or
// else from the article's own; with `generatePurchaseOrder`, the purchases of each supplier go
// on a new supplier order of that supplier, still to finish before it is sent.
HttpResponse generatePurchases(EntityStore& store, const HttpRequest& request, const Principal& who, const Value& q, ChangeLog& changes) {
  auto body = parseJson(request.body.empty() ? std::string("{}") : request.body);
  if (!body) return refuse(400, "JSON invalide", "BadRequest");
  const std::string quotationId = text(q, "Id");
  const std::vector<Value> lines = linesOfQuotation(store, quotationId, who);
  std::vector<PostedLine> posted;
  if (auto refused = postedLines(*body, lines, posted)) return std::move(*refused);
  const std::string supplierId = text(*body, "supplierId");
  const bool bestPrice = flag(*body, "isBestPrice");
  std::string date = localStamp("%Y-%m-%dT00:00:00");
  if (const std::string given = text(*body, "date"); !given.empty()) date = given.substr(0, 10) + "T00:00:00";
  Value purchases = Value::array();
  Value ordered = Value::array();
  for (const PostedLine& p : posted) {
    // One unsuitable line refuses the whole request: it must be marked to order, name an article
    // and not be of type "O". Nothing has been stored at this stage, so the refusal leaves no
    // trace.
    const Value& l = *p.line;
    if (!flag(l, "ToOrder") || text(l, "ArticleId").empty() || text(l, "Type") == "O")
      return refuse(409, "Ligne à ne pas commander", "LineNotToOrder");
    const double qty = number(*p.posted, "orderQuantity");
    // A line with nothing to order is passed over without an error, and is not marked as ordered
    // either.
    if (qty <= 0) continue;
    const double price = number(l, "PurchasePrice");
    // Nothing received yet: the whole quantity remains to deliver.
    Value purchase{{"Date", date}, {"QuotationId", quotationId}, {"ArticleId", text(l, "ArticleId")}, {"Label", text(l, "Label")},
                   {"Designation", text(l, "Label")}, {"Amount", qty}, {"Price", price}, {"TotalPrice", round2(qty * price)},
                   {"Delivered", 0}, {"DeliveredArticles", 0}, {"RemainingArticles", qty}};
    // A supplier given in the body wins for all the lines; the article is loaded only when none
    // was given. If the article names none either, the purchase is kept without a supplier.
    std::string supplier = supplierId;
    if (supplier.empty())
      if (auto article = store.get(entity("article"), text(l, "ArticleId"), who)) supplier = text(*article, "ArticleSupplierId");
    if (!supplier.empty()) purchase["ArticleSupplierId"] = supplier;
    for (const auto& [from, to] : {std::pair{"senderTechnicianId", "SenderTechnicianId"}, std::pair{"appointmentId", "AppointmentId"}})
      if (const std::string v = text(*body, from); !v.empty()) purchase[to] = v;
    for (const char* f : {"SiteClientId", "AgencyId", "AnalyticId", "DepotId", "ConstructionSiteId"})
      if (const std::string v = text(q, f); !v.empty()) purchase[f] = v;
    purchases.push_back(std::move(purchase));
    // Kept in step with `purchases`: one mark for each purchase built, stored at the end with
    // them.
    ordered.push_back(patchOf(text(l, "Id"), {{"Ordered", true}}));
  }
  // The body must name a supplier or ask for the best price, even if the articles have suppliers
  // of their own. Tested after the loop so that a request which orders nothing needs neither.
  if (!purchases.empty() && supplierId.empty() && !bestPrice)
    return refuse(409, "Un fournisseur est requis", "SupplierRequired");
  std::size_t orderCount = 0;
  if (flag(*body, "generatePurchaseOrder")) {
    // The map holds pointers into `purchases`, so nothing may be added to that array from here on.
    // A purchase without a supplier joins no group: it is still stored, but on no order.
    std::map<std::string, std::vector<Value*>> bySupplier;
    for (Value& p : purchases)
      if (const std::string s = text(p, "ArticleSupplierId"); !s.empty()) bySupplier[s].push_back(&p);
    // The agency's depot receives what was ordered.
    std::string depot;
    if (const std::string agency = text(q, "AgencyId"); !agency.empty())
      if (auto a = store.get(entity("agency"), agency, who)) depot = text(*a, "DepotId");
    for (auto& [supplier, ofSupplier] : bySupplier) {
      double total = 0;
      // Adds the totals already rounded on the purchases, so the order agrees with the sum of its
      // lines: 3 at 2.50 and 2 at 4 give 7.50 + 8 = 15.50.
      for (const Value* p : ofSupplier) total += number(*p, "TotalPrice");
      Value order{{"Date", date}, {"DeliveryDate", date}, {"ArticleSupplierId", supplier}, {"QuotationId", quotationId},
                  {"TotalPrice", round2(total)}, {"Finished", false}, {"CreationDate", date}};
      for (const char* f : {"SiteClientId", "AgencyId", "AnalyticId", "ConstructionSiteId"})
        if (const std::string v = text(q, f); !v.empty()) order[f] = v;
      if (!depot.empty()) order["DepotId"] = depot;
      if (const std::string v = text(*body, "appointmentId"); !v.empty()) order["AppointmentId"] = v;
      // The order is created before its purchases are stored, because its Id is then written into
      // them through the pointers.
      const std::string orderId = createdId(store.create(entity("supplierOrder"), Value::array({order}), who, changes));
      if (orderId.empty()) return refuse(500, "Commande fournisseur non créée", "SupplierOrderNotCreated");
      for (Value* p : ofSupplier) {
        (*p)["SupplierOrderId"] = orderId;
        // A depot taken from the quotation stays on the purchase; the agency's depot only fills an
        // empty one.
        if (!depot.empty() && text(*p, "DepotId").empty()) (*p)["DepotId"] = depot;
      }
      ++orderCount;
    }
  }
  if (!purchases.empty()) {
    // Purchases are stored last, complete with their order and depot, and the quotation's lines
    // are marked as ordered just after. With nothing to order both steps are skipped and the
    // answer counts 0.
    store.create(entity("purchase"), purchases, who, changes);
    store.change(entity("quotationLine"), ordered, who, changes);
  }
  return reply(200, Value{{"purchaseCount", purchases.size()}, {"supplierOrderCount", orderCount}});
}

}  // namespace

// Gives server code outside this unit the same totals rule as the invoices made here, so the two
// cannot drift apart. The result's parts are moved, as the local copy is no longer needed.
ServerInvoiceTotals serverInvoiceTotals(EntityStore& store, const Principal& who, const Value& lines) {
  InvoiceTotals totals = invoiceTotals(store, who, lines);
  return {std::move(totals.header), std::move(totals.rateAmounts)};
}

// Offers the due date rule in the same way. The header passed should already have its date,
// payment method and client fields, as the result is derived from them; nullopt means no date
// could be computed.
std::optional<std::string> serverInvoiceDueDate(EntityStore& store, const Principal& who, const Value& header) {
  return invoiceDueDate(store, who, header);
}

std::optional<HttpResponse> quotationActionRoute(EntityStore& store, const HttpRequest& request, const Principal& who,
                                                 const std::vector<std::string>& segs, ChangeLog& changes) {
  static const std::set<std::string> kActions = {"create-construction-site", "create-delivery-note",
                                                 "create-final-invoice", "generate-purchases"};
  // Anything but a POST of exactly three segments under "quotation" is left to other routes
  // through nullopt, which is not a refusal.
  if (request.method != "POST" || segs.size() != 3 || !iequals(segs[0], "quotation")) return std::nullopt;
  std::string action = segs[2];
  // The action is compared in lower case, so its spelling in the path may vary in case. The
  // unsigned char parameter matters: std::tolower is undefined for negative values.
  std::transform(action.begin(), action.end(), action.begin(), [](unsigned char c) { return std::tolower(c); });
  if (!kActions.contains(action)) return std::nullopt;
  // From here the route is ours, so problems are answered instead of passed on: 400 for a
  // malformed id, before the store is asked, and 404 when the store finds no such quotation for
  // this user.
  if (!isUuid(segs[1])) return refuse(400, "Identifiant de devis invalide", "BadQuotationId");
  auto quotation = store.get(entity("quotation"), segs[1], who);
  if (!quotation) return refuse(404, "Devis introuvable", "NotFound");
  if (action == "create-construction-site") return createConstructionSite(store, who, *quotation, changes);
  if (action == "create-delivery-note") return createDeliveryNote(store, who, *quotation, changes);
  if (action == "create-final-invoice") return createFinalInvoice(store, request, who, *quotation, changes);
  // No test is needed here: the action is in the known set and the other three names have been
  // handled, so adding a name to the set also needs a branch above.
  return generatePurchases(store, request, who, *quotation, changes);
}

}  // namespace vorlane::devserver
