// Operations of the quotation and document-line helpers that screens use: the composite
// components test, the blocked-client test, the margins shown beside a line, the labels
// an article gives a line, and the tests that enable the commands making a document from a
// quotation or copying lines into it.
#include "core_runtime_access.hpp"
#include "line_placement.hpp"
#include "vorlane/rules/documents.hpp"
#include "vorlane/rules/quotation.hpp"

namespace vorlane::api {
namespace rules_quotation_ops {
namespace {

// A record argument; anything else reads as an empty record.
Json recordOrEmpty(const Json& args, std::size_t index) {
  // The fallback is a temporary, so both branches are returned by value. An empty record lets the
  // field lookups below find nothing and fall back to their defaults, where a null or a list would
  // have to be handled case by case.
  const Json& value = optionalArg(args, index);
  return value.is_object() ? value : Json::object();
}

// An unreadable number becomes 0, which the rule cannot tell from a 0 that was really sent.
double numberOrZero(const Json& args, std::size_t index) {
  return numberOf(optionalArg(args, index)).value_or(0);
}

// A new context is built over the session's engine for each call, so handlers share no context
// between operations.
engine::RuleContext contextOf(Session& s) { return engine::RuleContext(coreRuntime(s).engine()); }

const OpRegistrar registrar{
    {"canAddOuvrageComponents", "(line: EntityRecord, article: EntityRecord) => boolean",
     [](Session&, const Json& args) -> Result<Json> {
       return Json(rules::canAddOuvrageComponents(recordOrEmpty(args, 0), recordOrEmpty(args, 1)));
     }},
    {"isSiteClientBlocked", "(siteClientId: string | null) => boolean",
     [](Session& s, const Json& args) -> Result<Json> {
       // The id is tested first: without one the answer is false, no context is built and `*id` is
       // not read while empty.
       auto id = textOf(optionalArg(args, 0));
       return Json(id && rules::isSiteClientBlocked(contextOf(s), *id));
     }},
    // The line editor's "Montant marge": (net − labour − cost) × quantity.
    {"computeTotalMarginAmount", "(line: EntityRecord) => number",
     [](Session&, const Json& args) -> Result<Json> {
       // The record is kept in a local because it is read three times below; each call of
       // recordOrEmpty would copy it again.
       const Json line = recordOrEmpty(args, 0);
       // The two prices are read here and passed beside the line. A missing SalePrice or CostPrice
       // counts as 0.
       return Json(rules::computeTotalMarginAmount(line, numberOf(member(line, "SalePrice")).value_or(0),
                                                   numberOf(member(line, "CostPrice")).value_or(0)));
     }},
    {"computeDocumentLineMarginRate", "(line: EntityRecord) => number",
     [](Session&, const Json& args) -> Result<Json> {
       return Json(rules::computeDocumentLineMarginRate(recordOrEmpty(args, 0)));
     }},
    {"computeDocumentLineMarginAmount", "(line: EntityRecord) => number",
     [](Session&, const Json& args) -> Result<Json> {
       return Json(rules::computeDocumentLineMarginAmount(recordOrEmpty(args, 0)));
     }},
    {"lineCostWithRate", "(line: EntityRecord, rate: number | null) => number",
     [](Session&, const Json& args) -> Result<Json> {
       // The signature allows a null rate; a rate that gives no number is passed as 0, so the rule
       // has no separate case for it.
       return Json(rules::lineCostWithRate(recordOrEmpty(args, 0), numberOrZero(args, 1)));
     }},
    {"canCreateAppointmentFromQuotation", "(quotation: EntityRecord) => boolean",
     [](Session&, const Json& args) -> Result<Json> {
       return Json(rules::canCreateAppointmentFromQuotation(recordOrEmpty(args, 0)));
     }},
    {"canDuplicateQuotation", "(quotation: EntityRecord) => boolean",
     [](Session&, const Json& args) -> Result<Json> { return Json(rules::canDuplicateQuotation(recordOrEmpty(args, 0))); }},
    {"canCreateAdvanceInvoiceFromQuotation", "(quotation: EntityRecord) => boolean",
     [](Session&, const Json& args) -> Result<Json> {
       return Json(rules::canCreateAdvanceInvoiceFromQuotation(recordOrEmpty(args, 0)));
     }},
    {"canAddLinesFromQuotation", "(quotation: EntityRecord) => boolean",
     [](Session&, const Json& args) -> Result<Json> {
       return Json(rules::canAddLinesFromQuotation(recordOrEmpty(args, 0)));
     }},
    {"quotationDepositOffer",
     "(invoices: readonly EntityRecord[], quotationId: string) => QuotationDepositOffer | null",
     [](Session&, const Json& args) -> Result<Json> {
       const Json& invoices = optionalArg(args, 0);
       // Unlike the record arguments, a wrong list is refused. Read as empty, it would look the
       // same as a quotation without invoices. The message counts from 1, so index 0 is argument
       // 1.
       if (!invoices.is_array()) throw ArgumentError{"argument 1 must be a list of invoices"};
       // Members are copied as they are, with no filter for records, so the rule receives whatever
       // the list holds.
       std::vector<Value> list(invoices.begin(), invoices.end());
       auto offer = rules::quotationDepositOffer(list, textOf(optionalArg(args, 1)).value_or(""));
       // No offer is a valid answer and is sent as null, the second case of the signature.
       if (!offer) return Json(nullptr);
       return Json{{"amount", offer->amount}, {"invoiceNumber", offer->invoiceNumber}};
     }},
    {"newLineDefaults", "(kind: SalesDocumentKind, documentId: string) => EntityRecord",
     [](Session& s, const Json& args) -> Result<Json> {
       const std::string kind = stringArg(args, 0);
       // A missing document id becomes the empty text and does not stop the operation.
       const std::string documentId(textOf(optionalArg(args, 1)).value_or(""));
       auto defaults = rules::newLineDefaults(kind, documentId);
       // This check must come before the field is chosen below, because that choice has no case of
       // its own for an unknown kind.
       if (!defaults) throw ArgumentError{"no line defaults for documents of kind \"" + kind + "\""};
       // The last branch takes everything that is neither a quotation nor an invoice. It is right
       // only as long as newLineDefaults accepts no further kind; a fourth one would need its own
       // field here.
       const std::string field = kind == "quotation" ? "QuotationId" : kind == "invoice" ? "InvoiceId" : "DeliveryNoteId";
       // The line store's name is built from the kind: "invoice" gives the store "invoiceLine" and
       // the field "InvoiceId". Placing comes after the defaults exist and before they are
       // returned, so the two steps cannot be swapped.
       placeAfterLastRootLine(s, *defaults, kind + "Line", field, documentId);
       return *defaults;
     }},
    {"articleLabelUpdates", "(article: EntityRecord) => { RtfLabel: string; Label: string }",
     [](Session&, const Json& args) -> Result<Json> { return rules::articleLabelUpdates(recordOrEmpty(args, 0)); }},
};

}  // namespace
}  // namespace rules_quotation_ops
}  // namespace vorlane::api
