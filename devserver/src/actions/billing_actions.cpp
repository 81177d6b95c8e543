/*
 * Carries out two billing operations: invoicing delivery notes and refunding what is left on a
 * payment receipt. The dispatcher at the end matches the POST path; the handler checks the body,
 * reads the source records from the store, creates the new ones and then patches the source. That
 * last patch keeps the work from being done twice: an invoiced note carries its invoice's id, and
 * a refunded receipt has a remainder of 0. Request fields are checked before the first write.
 */
#include "actions/billing_actions.hpp"

#include <algorithm>
#include <cctype>
#include <map>
#include <regex>

#include "actions/action_support.hpp"
#include "store/catalog.hpp"
#include "vorlane/model/value.hpp"

namespace vorlane::devserver {
namespace {

using actions::reply;
using actions::refuse;
using actions::entity;
using actions::stringOf;
using actions::number;
using actions::flag;
using actions::createdId;

// A field the source lacks becomes an explicit null, so the copy always has the member.
Value orNull(const Value& record, const char* name) {
  auto it = record.find(name);
  return it == record.end() ? Value(nullptr) : *it;
}

// A failed fetch and a search without matches both give an empty list; callers cannot tell them
// apart.
std::vector<Value> recordsWhere(EntityStore& store, const char* route, const char* key, const std::string& id, const Principal& who) {
  Value filters{{"Operator", "AND"}, {"Conditions", Value::array({Value{{"Rule", Value{{key, id}}}}})}};
  return actions::recordsOf(store.fetch(entity(route), Value{{"Filters", filters}, {"PageSize", 100000}}, who));
}

bool isCalendarDay(const std::string& text) {
  // Matches a day with or without a time: "2024-03-05" and "2024-03-05T10:00:00" both pass, which
  // is why callers look for a length of 10 before adding midnight. Static, so the expression is
  // compiled once.
  static const std::regex day(R"(^\d{4}-\d{2}-\d{2}(T\d{2}:\d{2}:\d{2})?$)");
  return std::regex_match(text, day);
}

// A delivery note the page may invoice: not pending, with an amount, not invoiced yet.
bool invoiceable(const Value& note) {
  // A missing amount reads as 0 and rules the note out, while a negative one is accepted.
  // InvoiceId is what generateFromDeliveryNotes() fills in at the end.
  return !flag(note, "InvoicingPending") && number(note, "TotalAmountIncludingTax") != 0 && stringOf(note, "InvoiceId").empty();
}

// One invoice per invoiceable delivery note: its header and its lines (tree kept), and the
// note's link to it. Notes that are not invoiceable, or not found, are left out.
HttpResponse generateFromDeliveryNotes(EntityStore& store, const HttpRequest& request, const Principal& who, ChangeLog& changes) {
  auto body = parseJson(request.body);
  if (!body || !body->is_object() || !(*body)["deliveryNoteIds"].is_array())
    return refuse(400, "deliveryNoteIds requis", "BadRequestException");
  const std::string date = stringOf(*body, "invoiceDate");
  if (!isCalendarDay(date)) return refuse(400, "Date de facture invalide", "BadRequestException");
  // Every id is checked before the first note is handled, so one malformed id refuses the request
  // with no invoice made.
  for (const Value& id : (*body)["deliveryNoteIds"])
    if (!id.is_string() || !isUuidText(id.get<std::string>())) return refuse(400, "Identifiant de bon de livraison invalide", "BadRequestException");
  Value created = Value::array();
  for (const Value& id : (*body)["deliveryNoteIds"]) {
    // Read inside the loop, not beforehand, so that a link written earlier in this same request is
    // taken into account when an id is listed twice.
    auto note = store.get(entity("deliverynote"), id.get<std::string>(), who);
    if (!note || !invoiceable(*note)) continue;
    const double total = number(*note, "TotalAmountIncludingTax");
    // A bare day gets midnight: "2024-03-05" becomes "2024-03-05T00:00:00". The deadline is the
    // invoice date itself, and with nothing paid yet the net to pay is the full total.
    Value header{{"Date", date.size() == 10 ? date + "T00:00:00" : date},
                 {"Deadline", date.size() == 10 ? date + "T00:00:00" : date},
                 {"InvoiceNumber", "F-" + stringOf(*note, "DeliveryNoteNumber")},
                 {"TotalAmountWithoutTax", number(*note, "TotalAmountExcludingTax")},
                 {"TotalVatAmount", number(*note, "TotalAmountVat")},
                 {"TotalAmountIncludingTax", total},
                 {"PaidAmount", 0},
                 {"NetToPay", total}};
    for (const char* f : {"Name", "SiteClientId", "AgencyId", "SalespersonId", "AnalyticId", "PaymentMethodId", "QuotationId",
                          "ConstructionSiteId", "AddressId"})
      header[f] = orNull(*note, f);
    // The header goes first because its id is needed by the lines and by the note's link.
    const std::string invoiceId = createdId(store.create(entity("invoice"), Value::array({header}), who, changes));
    // Without an id the note is skipped and stays unlinked, so a later request can still invoice
    // it.
    if (invoiceId.empty()) continue;
    std::vector<Value> lines = recordsWhere(store, "deliverynoteline", "DeliveryNoteId", id.get<std::string>(), who);
    // Parents first, so that each copy finds its parent's copy.
    std::stable_sort(lines.begin(), lines.end(), [](const Value& a, const Value& b) { return number(a, "Level") < number(b, "Level"); });
    // From a source line's id to its copy's id. If line A at level 0 is copied as X, the map holds
    // A to X, and line B under A then gets X as its ParentId.
    std::map<std::string, std::string> copies;
    for (const Value& line : lines) {
      Value copy{{"InvoiceId", invoiceId}};
      for (const char* f : {"Type", "Label", "RtfLabel", "Quantity", "UnitSalePrice", "Discount", "UnitNetPrice", "TotalAmount",
                            "VatId", "ArticleId", "Position", "Level", "CostPrice", "SalespersonId", "Commission", "TechnicianId"})
        copy[f] = orNull(line, f);
      auto parent = copies.find(stringOf(line, "ParentId"));
      copy["ParentId"] = parent == copies.end() ? Value(nullptr) : Value(parent->second);
      // Lines are created one at a time, since a child needs the id its parent's copy has just
      // received.
      const std::string made = createdId(store.create(entity("invoiceline"), Value::array({copy}), who, changes));
      // A line whose copy has no id stays out of the map, so its children are attached to no
      // parent.
      if (!made.empty()) copies.emplace(stringOf(line, "Id"), made);
    }
    // Linked last, once the lines have been copied; from here on invoiceable() turns the note
    // down.
    store.change(entity("deliverynote"), Value::array({Value{{"Id", id}, {"InvoiceId", invoiceId}}}), who, changes);
    created.push_back(invoiceId);
  }
  return reply(200, Value{{"createdInvoiceIds", created}});
}

// The company parameter `specific`, as stored.
std::string specificParameter(EntityStore& store, const Principal& who) {
  // Returns from the first record found. No record, or a value that is not a string, gives an
  // empty text.
  for (const Value& p : recordsWhere(store, "parameter", "Name", "specific", who)) return stringOf(p, "Value");
  return {};
}

// The remainder of a saved receipt refunded by a transfer: a refund receipt of minus the
// remainder, and the receipt itself left with nothing to dispatch.
HttpResponse refundRemainder(EntityStore& store, const HttpRequest& request, const Principal& who, const std::string& receiptId, ChangeLog& changes) {
  // The operation exists for a single value of the parameter; any other, or none, is refused
  // before the body is looked at.
  if (specificParameter(store, who) != "TRELM47") return refuse(403, "Remboursement non prévu pour cette société", "RefundNotEnabled");
  auto body = parseJson(request.body);
  if (!body || !body->is_object()) return refuse(400, "JSON invalide", "JsonException");
  const std::string date = stringOf(*body, "date");
  const std::string bankId = stringOf(*body, "companyBankId");
  if (!isCalendarDay(date)) return refuse(400, "Date invalide", "BadRequestException");
  // The id's shape is tested first, so the store is not asked about a malformed one. Both cases
  // get the same answer.
  if (!isUuidText(bankId) || !store.get(entity("bank"), bankId, who)) return refuse(400, "Banque introuvable", "BadRequestException");
  auto receipt = store.get(entity("paymentreceipt"), receiptId, who);
  if (!receipt) return refuse(404, "Encaissement introuvable", "NotFound");
  // From here the refusals concern the receipt's state, each a 409 with its own code, and all come
  // before the first write.
  if (flag(*receipt, "Cancelled")) return refuse(409, "Encaissement annulé", "ReceiptCancelled");
  if (flag(*receipt, "TransferredtoAcoounting")) return refuse(409, "Encaissement transféré en comptabilité", "ReceiptTransferred");
  if (!stringOf(*receipt, "BankDepositId").empty()) return refuse(409, "Encaissement remis en banque", "ReceiptDeposited");
  // The sign is kept and only 0 is refused; a missing remainder reads as 0.
  const double remainder = number(*receipt, "RemainingAmount");
  if (remainder == 0) return refuse(409, "Pas de reste à rembourser", "NoRemainder");
  // For a receipt of 100 with 70 dispatched and 30 left, the refund has an amount and a dispatched
  // amount of -30 and nothing remaining. The receipt then becomes 100 dispatched, 0 remaining.
  Value refund{{"Date", date.size() == 10 ? date + "T00:00:00" : date},
               {"Type", "V"},
               {"Refund", true},
               {"Amount", -remainder},
               {"DispatchedAmount", -remainder},
               {"RemainingAmount", 0},
               {"ClientId", orNull(*receipt, "ClientId")},
               {"AgencyId", orNull(*receipt, "AgencyId")},
               {"CompanyBankId", bankId},
               {"Label", "Remboursement"}};
  const std::string refundId = createdId(store.create(entity("paymentreceipt"), Value::array({refund}), who, changes));
  store.change(entity("paymentreceipt"),
               Value::array({Value{{"Id", receiptId}, {"DispatchedAmount", number(*receipt, "Amount")}, {"RemainingAmount", 0}}}), who,
               changes);
  return reply(200, Value{{"refundReceiptId", refundId}});
}

}  // namespace

// Accepts 36 characters with dashes at positions 8, 13, 18 and 23 and hexadecimal digits of either
// case elsewhere. It sits outside the unnamed namespace, so other sources can call it too.
bool isUuidText(const std::string& text) {
  if (text.size() != 36) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    if (dash ? text[i] != '-' : !std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
  }
  return true;
}

std::optional<HttpResponse> billingActionRoute(EntityStore& store, const HttpRequest& request, const Principal& who,
                                               const std::vector<std::string>& segs, ChangeLog& changes) {
  // No value leaves the request to the caller.
  if (request.method != "POST") return std::nullopt;
  if (segs.size() == 2 && iequals(segs[0], "invoice") && iequals(segs[1], "generate-from-delivery-notes"))
    return generateFromDeliveryNotes(store, request, who, changes);
  if (segs.size() == 3 && iequals(segs[0], "paymentReceipt") && iequals(segs[2], "refund-remainder")) {
    // refundRemainder() does not test the receipt id itself and relies on this check, whereas the
    // delivery note ids come in the body and are checked by their handler.
    if (!isUuidText(segs[1])) return refuse(400, "Identifiant d'encaissement invalide", "BadRequestException");
    return refundRemainder(store, request, who, segs[1], changes);
  }
  return std::nullopt;
}

}  // namespace vorlane::devserver
