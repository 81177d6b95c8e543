/*
 * Carries out the actions posted on one quotation, such as making a construction site, a delivery
 * note, an invoice or purchases from it. quotationActionRoute recognises the action, loads the
 * quotation and hands it to one handler. The handlers that make documents check their conditions
 * first, create the new records through the store, and then write the links or progress back where
 * the action keeps any. The new record's id is needed by its lines and by the quotation, so
 * creation comes before both. The one ChangeLog of the request goes along to each store write.
 */
#include "quotation_actions.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <map>
#include <set>

#include "catalog.hpp"
#include "vorlane/model/value.hpp"

namespace vorlane::devserver {
namespace {

HttpResponse quotationAnswer(int status, const Value& v) { return jsonResponse(status, toJsonText(v)); }

HttpResponse quotationRefusal(int status, const std::string& message, const std::string& code) {
  return quotationAnswer(status, Value{{"Message", message}, {"ErrorCode", code}});
}

// The pointer is dereferenced without a test, so pass only route names that the catalogue holds.
const EntityInfo& quotationEntity(const char* route) { return *catalog().byRoute(route); }

// Empty stands for a missing field, a null and a record that is no object alike. Values that are
// not strings come back as their JSON text: 12 gives "12" and true gives "true".
std::string fieldText(const Value& record, const char* field) {
  if (!record.is_object()) return {};
  auto it = record.find(field);
  if (it == record.end() || it->is_null()) return {};
  if (it->is_string()) return it->get<std::string>();
  return toJsonText(*it);
}

// Only a JSON number counts: the string "5" gives 0, as does a missing field.
double fieldNumber(const Value& record, const char* field) {
  if (!record.is_object()) return 0;
  auto it = record.find(field);
  return it != record.end() && it->is_number() ? it->get<double>() : 0;
}

// Only a JSON true counts; 1 and "true" both give false.
bool fieldFlag(const Value& record, const char* field) {
  if (!record.is_object()) return false;
  auto it = record.find(field);
  return it != record.end() && it->is_boolean() && it->get<bool>();
}

// 8-4-4-4-12 hexadecimal digits: the only shape of a record id this server makes.
bool isUuid(const std::string& s) {
  if (s.size() != 36) return false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    // At the four dash places a dash is required, elsewhere a hexadecimal digit of either case.
    // The cast is needed because isxdigit is undefined for a negative char.
    if (dash ? s[i] != '-' : !std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
  }
  return true;
}

// Local time, with no zone in the text unless the format asks for one. The result must fit the 40
// bytes with its terminator, since strftime's return value is not looked at; a full date and time
// takes 19 characters.
std::string localStamp(const char* format) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buffer[40];
  std::strftime(buffer, sizeof buffer, format, &local);
  return buffer;
}

// Reads the quotation's lines in one large page and copies them out of the parsed answer, which
// ends with this function. A failed fetch or an answer without a Data array gives an empty list,
// so callers see it as a quotation without lines.
std::vector<Value> linesOfQuotation(EntityStore& store, const std::string& quotationId, const Principal& who) {
  Value filter{{"Operator", "AND"}, {"Conditions", Value::array({Value{{"Rule", Value{{"QuotationId", quotationId}}}}})}};
  auto page = store.fetch(quotationEntity("quotationLine"), Value{{"Filters", filter}, {"PageSize", 100000}}, who);
  std::vector<Value> out;
  if (!page) return out;
  auto parsed = parseJson(*page);
  if (parsed && parsed->is_object() && parsed->contains("Data") && (*parsed)["Data"].is_array())
    for (const Value& r : (*parsed)["Data"]) out.push_back(r);
  return out;
}

// The same reading as linesOfQuotation without a filter, for a whole entity; failures give an
// empty list here too.
std::vector<Value> allOf(EntityStore& store, const char* route, const Principal& who) {
  auto page = store.fetch(quotationEntity(route), Value{{"PageSize", 100000}}, who);
  std::vector<Value> out;
  if (!page) return out;
  auto parsed = parseJson(*page);
  if (parsed && parsed->is_object() && parsed->contains("Data") && (*parsed)["Data"].is_array())
    for (const Value& r : (*parsed)["Data"]) out.push_back(r);
  return out;
}

// The id of the first record made, or empty when the store's answer lists none. Callers test for
// empty before they use the id as a link.
std::string createdId(const Value& made) {
  if (!made.is_object() || !made.contains("CreatedModels") || made["CreatedModels"].empty()) return {};
  return fieldText(made["CreatedModels"][0], "Id");
}

// A change for the store: the Id says which record, the other members what to write.
Value patchOf(const std::string& id, std::initializer_list<std::pair<const char*, Value>> fields) {
  Value p{{"Id", id}};
  for (const auto& [k, v] : fields) p[k] = v;
  return p;
}

// The body's lines, each naming a line of this quotation; nullopt (with the refusal) otherwise.
struct PostedLine {
  // Both pointers are borrowed, line from the vector of stored lines and posted from the request
  // body. Those two must outlive the PostedLine and must not be modified while it is in use.
  const Value* line;
  const Value* posted;
};

std::optional<HttpResponse> postedLines(const Value& body, const std::vector<Value>& lines, std::vector<PostedLine>& out) {
  if (!body.is_object() || !body.contains("lines") || !body["lines"].is_array())
    return quotationRefusal(400, "lines est requis", "BadRequest");
  // Looks lines up by id, so that each posted entry is matched to the stored line and prices come
  // from the store, not from the request.
  std::map<std::string, const Value*> byId;
  for (const Value& l : lines) byId.emplace(fieldText(l, "Id"), &l);
  for (const Value& posted : body["lines"]) {
    auto it = byId.find(fieldText(posted, "lineId"));
    // An entry without a lineId looks up the empty text and is refused here as well. `out` may
    // already hold earlier entries by then, so it is of use only when nullopt is returned. An
    // empty array passes, and the callers decide what that means.
    if (it == byId.end()) return quotationRefusal(409, "Ligne étrangère à ce devis", "LineNotInQuotation");
    out.push_back({it->second, &posted});
  }
  return std::nullopt;
}

HttpResponse sendEmail(EntityStore& store, const Principal& who, const Value& q, ChangeLog& changes) {
  if (!fieldFlag(q, "Completed")) return quotationRefusal(409, "Le devis doit être terminé", "QuotationNotCompleted");
  store.change(quotationEntity("quotation"),
               Value::array({patchOf(fieldText(q, "Id"), {{"EmailDate", localStamp("%Y-%m-%dT%H:%M:%S")}, {"EmailUserId", who.userId}})}), who,
               changes);
  return quotationAnswer(200, Value{{"sent", false}});
}

// The next "CH<year>-NNN" after the highest of this year.
std::string nextSiteNumber(EntityStore& store, const Principal& who) {
  // The year is part of the prefix, so numbering starts again at 001 in a new year, by local time.
  const std::string prefix = "CH" + localStamp("%Y") + "-";
  int highest = 0;
  for (const Value& site : allOf(store, "constructionSite", who)) {
    const std::string number = fieldText(site, "ConstructionSiteNumber");
    if (number.rfind(prefix, 0) != 0) continue;
    try {
      // stoi reads the leading digits, so "012" counts as 12. A number with no digits after the
      // prefix, or one too large for an int, throws and is passed over.
      highest = std::max(highest, std::stoi(number.substr(prefix.size())));
    } catch (...) {
    }
  }
  char buffer[16];
  // Three digits are a minimum width: after 7 and 12 comes "013", and after 999 comes "1000". Gaps
  // are not filled, since only the highest counts.
  std::snprintf(buffer, sizeof buffer, "%03d", highest + 1);
  return prefix + buffer;
}

// Makes a site from a completed quotation and links the two. The ConstructionSiteId written at the
// end is what the first test looks for, so a later call on the linked quotation gets a 409 and no
// second site.
HttpResponse createConstructionSite(EntityStore& store, const Principal& who, const Value& q, ChangeLog& changes) {
  if (!fieldText(q, "ConstructionSiteId").empty())
    return quotationRefusal(409, "Le devis est déjà lié à un chantier", "QuotationAlreadyLinked");
  if (!fieldFlag(q, "Completed")) return quotationRefusal(409, "Le devis doit être terminé", "QuotationNotCompleted");
  const std::string number = nextSiteNumber(store, who);
  Value site{{"ConstructionSiteNumber", number}, {"CreationDate", localStamp("%Y-%m-%dT00:00:00")}, {"Finished", false}};
  const std::string label = fieldText(q, "Name");
  site["Label"] = label.empty() ? "Chantier du devis " + fieldText(q, "QuotationNumber") : label;
  // Only fields that have a value are copied, so the new site gets no empty ids.
  for (const char* f : {"PayingClientId", "SalespersonId", "AgencyId", "TechnicianId"})
    if (const std::string v = fieldText(q, f); !v.empty()) site[f] = v;
  const std::string siteId = createdId(store.create(quotationEntity("constructionSite"), Value::array({site}), who, changes));
  // Without an id there is nothing to link, so the quotation is left unchanged.
  if (siteId.empty()) return quotationRefusal(500, "Chantier non créé", "ConstructionSiteNotCreated");
  store.change(quotationEntity("quotation"), Value::array({patchOf(fieldText(q, "Id"), {{"ConstructionSiteId", siteId}})}), who, changes);
  return quotationAnswer(200, Value{{"constructionSiteId", siteId}, {"constructionSiteNumber", number}});
}

// The start of a delivery note or an invoice: the link to the quotation, today's date at midnight,
// and those of the named fields that the quotation fills. A caller may replace the Date
// afterwards.
Value documentHeader(const Value& q, std::initializer_list<const char*> fields) {
  Value h{{"QuotationId", fieldText(q, "Id")}, {"Date", localStamp("%Y-%m-%dT00:00:00")}};
  for (const char* f : fields)
    if (const std::string v = fieldText(q, f); !v.empty()) h[f] = v;
  return h;
}

// Makes a delivery note from an ordered quotation. The note is created before its lines because
// each line carries its id.
HttpResponse createDeliveryNote(EntityStore& store, const Principal& who, const Value& q, ChangeLog& changes) {
  if (!fieldFlag(q, "CustomerOrder")) return quotationRefusal(409, "Le devis doit être passé en commande client", "QuotationNotOrdered");
  const Value header = documentHeader(q, {"SiteClientId", "PaymentMethodId", "AnalyticId", "AgencyId", "SalespersonId", "ConstructionSiteId", "DepotId"});
  const std::string noteId = createdId(store.create(quotationEntity("deliveryNote"), Value::array({header}), who, changes));
  if (noteId.empty()) return quotationRefusal(500, "Bon de livraison non créé", "DeliveryNoteNotCreated");
  Value lines = Value::array();
  for (const Value& l : linesOfQuotation(store, fieldText(q, "Id"), who)) {
    const std::string type = fieldText(l, "Type");
    // Only lines of type "P" that name an article are delivered; the rest of the quotation's lines
    // are left out.
    if (type != "P" || fieldText(l, "ArticleId").empty()) continue;
    // Prices change name on the way: SalePrice becomes UnitSalePrice, NetPrice becomes
    // UnitNetPrice and Amount becomes TotalAmount.
    lines.push_back(Value{{"DeliveryNoteId", noteId}, {"Type", type}, {"ArticleId", fieldText(l, "ArticleId")},
                          {"Label", fieldText(l, "Label")}, {"Quantity", fieldNumber(l, "Quantity")},
                          {"UnitSalePrice", fieldNumber(l, "SalePrice")}, {"UnitNetPrice", fieldNumber(l, "NetPrice")},
                          {"TotalAmount", fieldNumber(l, "Amount")}, {"Position", fieldText(l, "Position")}, {"Level", 0}});
  }
  // When no line qualifies, the note stays without lines and the store is not called.
  if (!lines.empty()) store.create(quotationEntity("deliveryNoteLine"), lines, who, changes);
  return quotationAnswer(200, Value{{"deliveryNoteId", noteId}});
}

// Rounds to cents, halves away from zero: 10.126 becomes 1012.6, then 1013, then 10.13.
double round2(double v) { return std::round(v * 100) / 100; }

// Invoices the posted lines of an ordered quotation, either by percentage of each line
// (situationInvoicing) or by quantity. The loop only prepares the invoice lines and the progress
// to record on the quotation lines. The store is written after it, once the total is known and no
// posted entry can be refused any more.
HttpResponse createFinalInvoice(EntityStore& store, const HttpRequest& request, const Principal& who, const Value& q, ChangeLog& changes) {
  if (!fieldFlag(q, "CustomerOrder")) return quotationRefusal(409, "Le devis doit être passé en commande client", "QuotationNotOrdered");
  // An empty body is read as an empty object, so that it is refused for its missing lines and not
  // as invalid JSON.
  auto body = parseJson(request.body.empty() ? std::string("{}") : request.body);
  if (!body) return quotationRefusal(400, "JSON invalide", "BadRequest");
  const std::string quotationId = fieldText(q, "Id");
  const std::vector<Value> lines = linesOfQuotation(store, quotationId, who);
  std::vector<PostedLine> posted;
  if (auto refused = postedLines(*body, lines, posted)) return std::move(*refused);
  if (posted.empty()) return quotationRefusal(400, "Aucune ligne à facturer", "NoLine");
  const bool situation = fieldFlag(*body, "situationInvoicing");
  Value header = documentHeader(q, {"SiteClientId", "PayingClientId", "PaymentMethodId", "AnalyticId", "AgencyId", "SalespersonId", "SaleTypeId", "ConstructionSiteId"});
  // A posted date replaces today's, with its time dropped: "2025-03-14T09:30:00" becomes
  // "2025-03-14T00:00:00".
  if (const std::string date = fieldText(*body, "date"); !date.empty()) header["Date"] = date.substr(0, 10) + "T00:00:00";
  if (const std::string number = fieldText(*body, "invoiceNumber"); !number.empty()) header["InvoiceNumber"] = number;
  if (situation) header["Situation"] = 1;
  Value invoiceLines = Value::array();
  Value linePatches = Value::array();
  double total = 0;
  for (const PostedLine& p : posted) {
    const Value& l = *p.line;
    const double quantity = fieldNumber(l, "Quantity");
    const double net = fieldNumber(l, "NetPrice");
    Value invoiceLine{{"Type", fieldText(l, "Type")}, {"Label", fieldText(l, "Label")}, {"QuotationId", quotationId}, {"Position", fieldText(l, "Position")}, {"Level", 0}};
    for (const char* f : {"ArticleId", "VatId", "AnalyticId"})
      if (const std::string v = fieldText(l, f); !v.empty()) invoiceLine[f] = v;
    double amount = 0;
    if (situation) {
      const double already = fieldNumber(l, "InvoicedPercentage");
      // Limits the percentage to what is left of the line: with 30 already invoiced, a posted 80
      // becomes 70, an Amount of 200 gives 140, and the line moves to 100. The inner max keeps the
      // upper bound from falling below 0 when more than 100 is recorded, as clamp needs ordered
      // bounds.
      const double pct = std::clamp(fieldNumber(*p.posted, "percentage"), 0.0, std::max(0.0, 100 - already));
      amount = round2(fieldNumber(l, "Amount") * pct / 100);
      invoiceLine["Quantity"] = quantity;
      invoiceLine["InvoicedPercentage"] = pct;
      invoiceLine["AlreadyInvoiceedPercentage"] = already;
      linePatches.push_back(patchOf(fieldText(l, "Id"), {{"InvoicedPercentage", round2(already + pct)}}));
    } else {
      // By quantity: 3 at a net price of 12.5 gives 37.5, and a line with 2 invoiced before moves
      // to 5.
      const double qty = fieldNumber(*p.posted, "quantity");
      amount = round2(qty * net);
      invoiceLine["Quantity"] = qty;
      // The quantity as it stood before this invoice; the new sum goes to the quotation line only.
      invoiceLine["AlreadyInvoicedQuantity"] = fieldNumber(l, "InvoicedQuantity");
      linePatches.push_back(patchOf(fieldText(l, "Id"), {{"InvoicedQuantity", round2(fieldNumber(l, "InvoicedQuantity") + qty)}}));
    }
    invoiceLine["UnitSalePrice"] = fieldNumber(l, "SalePrice");
    invoiceLine["UnitNetPrice"] = net;
    invoiceLine["TotalAmount"] = amount;
    // Adds the rounded amounts, so the header's total agrees with the lines as printed. The
    // rounding after the loop removes the residue of binary sums, such as 0.1 + 0.2.
    total += amount;
    invoiceLines.push_back(std::move(invoiceLine));
  }
  header["TotalAmountWithoutTax"] = round2(total);
  const std::string invoiceId = createdId(store.create(quotationEntity("invoice"), Value::array({header}), who, changes));
  if (invoiceId.empty()) return quotationRefusal(500, "Facture non créée", "InvoiceNotCreated");
  // The lines were built before the invoice existed, so they get its id now. If the invoice was
  // not created, neither its lines nor the progress on the quotation are written.
  for (Value& l : invoiceLines) l["InvoiceId"] = invoiceId;
  store.create(quotationEntity("invoiceLine"), invoiceLines, who, changes);
  store.change(quotationEntity("quotationLine"), linePatches, who, changes);
  // InvoiceId names the latest invoice; another one made from the same quotation replaces it.
  store.change(quotationEntity("quotation"), Value::array({patchOf(quotationId, {{"Invoiced", true}, {"InvoiceId", invoiceId}})}), who, changes);
  return quotationAnswer(200, Value{{"invoiceId", invoiceId}});
}

// Makes one purchase for each posted line with a quantity to order, then marks those lines as
// ordered. Purchases and marks are collected in step, and nothing is stored until the whole
// request has passed the checks.
HttpResponse generatePurchases(EntityStore& store, const HttpRequest& request, const Principal& who, const Value& q, ChangeLog& changes) {
  auto body = parseJson(request.body.empty() ? std::string("{}") : request.body);
  if (!body) return quotationRefusal(400, "JSON invalide", "BadRequest");
  const std::string quotationId = fieldText(q, "Id");
  const std::vector<Value> lines = linesOfQuotation(store, quotationId, who);
  std::vector<PostedLine> posted;
  if (auto refused = postedLines(*body, lines, posted)) return std::move(*refused);
  const std::string supplierId = fieldText(*body, "supplierId");
  const bool bestPrice = fieldFlag(*body, "isBestPrice");
  Value purchases = Value::array();
  Value ordered = Value::array();
  for (const PostedLine& p : posted) {
    const Value& l = *p.line;
    // One unsuitable line refuses the whole request, even when its quantity is 0, because this
    // test comes before the quantity is read. Type "O" is refused even if the line is flagged
    // ToOrder.
    if (!fieldFlag(l, "ToOrder") || fieldText(l, "ArticleId").empty() || fieldText(l, "Type") == "O")
      return quotationRefusal(409, "Ligne à ne pas commander", "LineNotToOrder");
    const double qty = fieldNumber(*p.posted, "orderQuantity");
    // A missing, zero or negative quantity means that the line is not ordered now; it gets neither
    // a purchase nor the Ordered mark.
    if (qty <= 0) continue;
    Value purchase{{"Date", localStamp("%Y-%m-%dT00:00:00")}, {"QuotationId", quotationId}, {"ArticleId", fieldText(l, "ArticleId")},
                   {"Label", fieldText(l, "Label")}, {"Amount", qty}, {"Price", fieldNumber(l, "PurchasePrice")},
                   {"TotalPrice", round2(qty * fieldNumber(l, "PurchasePrice"))}, {"Delivered", false}};
    if (const std::string date = fieldText(*body, "date"); !date.empty()) purchase["Date"] = date.substr(0, 10) + "T00:00:00";
    if (!supplierId.empty()) purchase["ArticleSupplierId"] = supplierId;
    // These two come from the request, whose names start in lower case, while the fields below are
    // taken over from the quotation.
    for (const auto& [from, to] : {std::pair{"senderTechnicianId", "SenderTechnicianId"}, std::pair{"appointmentId", "AppointmentId"}})
      if (const std::string v = fieldText(*body, from); !v.empty()) purchase[to] = v;
    for (const char* f : {"SiteClientId", "AgencyId", "AnalyticId", "DepotId", "ConstructionSiteId"})
      if (const std::string v = fieldText(q, f); !v.empty()) purchase[f] = v;
    purchases.push_back(std::move(purchase));
    ordered.push_back(patchOf(fieldText(l, "Id"), {{"Ordered", true}}));
  }
  // A supplier is asked for only when there is something to buy and isBestPrice is not set. This
  // waits until after the loop, as only then is it known whether any purchase remains.
  if (!purchases.empty() && supplierId.empty() && !bestPrice)
    return quotationRefusal(409, "Un fournisseur est requis", "SupplierRequired");
  if (!purchases.empty()) {
    store.create(quotationEntity("purchase"), purchases, who, changes);
    store.change(quotationEntity("quotationLine"), ordered, who, changes);
  }
  // With nothing to order the answer is still 200, with a count of 0.
  return quotationAnswer(200, Value{{"purchaseCount", purchases.size()}});
}

}  // namespace

// Answers nullopt for a request that is not one of these actions, so that the caller can go on to
// other routes. From the id check onwards it always gives an answer.
std::optional<HttpResponse> quotationActionRoute(EntityStore& store, const HttpRequest& request, const Principal& who,
                                                 const std::vector<std::string>& segs, ChangeLog& changes) {
  static const std::set<std::string> kActions = {"send-email", "create-construction-site", "create-delivery-note",
                                                 "create-final-invoice", "generate-purchases"};
  if (request.method != "POST" || segs.size() != 3 || !iequals(segs[0], "quotation")) return std::nullopt;
  std::string action = segs[2];
  // The names in kActions are in lower case, so the path's action is brought to it before the
  // lookup. The unsigned char parameter keeps tolower defined for bytes above 127.
  std::transform(action.begin(), action.end(), action.begin(), [](unsigned char c) { return std::tolower(c); });
  if (!kActions.contains(action)) return std::nullopt;
  if (!isUuid(segs[1])) return quotationRefusal(400, "Identifiant de devis invalide", "BadQuotationId");
  auto quotation = store.get(quotationEntity("quotation"), segs[1], who);
  if (!quotation) return quotationRefusal(404, "Devis introuvable", "NotFound");
  if (action == "send-email") return sendEmail(store, who, *quotation, changes);
  if (action == "create-construction-site") return createConstructionSite(store, who, *quotation, changes);
  if (action == "create-delivery-note") return createDeliveryNote(store, who, *quotation, changes);
  if (action == "create-final-invoice") return createFinalInvoice(store, request, who, *quotation, changes);
  // Only generate-purchases is left at this point. A name added to kActions needs its own branch
  // above, or it would end up here.
  return generatePurchases(store, request, who, *quotation, changes);
}

}  // namespace vorlane::devserver
