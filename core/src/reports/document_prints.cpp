// The document prints' table and what their callers read: the print of one record, the
// escaped text and the VAT rows of a document's totals. Each print is built in its own file.
#include "vorlane/reports/document_prints.hpp"

#include "document_print_support.hpp"

namespace vorlane::reports {
namespace docprint {
namespace {

// Answers only when the record's agency is actually in the cache; an AgencyId that points to
// nothing there gives nullopt, not the bare id.
std::optional<std::string> ownAgencyOf(const Value& record, store::StoreRegistry& stores) {
  if (auto a = cached(stores, "agency", textField(record, "AgencyId"))) return textField(*a, "Id");
  return std::nullopt;
}

std::optional<std::string> agencyOf(const Value& record, store::StoreRegistry& stores) {
  if (auto own = ownAgencyOf(record, stores)) return own;
  // The loop returns on its first pass: it takes the first cached agency, and an empty store
  // simply falls through to nullopt.
  if (store::EntityStore* s = stores.getStoreByName("agency"))
    for (auto& a : s->getItems()) return textField(*a, "Id");
  return std::nullopt;
}

}  // namespace
}  // namespace docprint

// Works byte by byte, which leaves accented UTF-8 text intact since the five escaped characters
// are ASCII. Call it once per text: a second pass would turn "&amp;" into "&amp;amp;".
std::string escapeHtmlText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#039;"; break;
      default: out += c;
    }
  }
  return out;
}

// With several rates, each gets its own row computed from the lines, and storedVat is not used.
// With one rate or none, a single "TVA" row shows storedVat as given. Lines at 10 and 20 thus give
// two rows, while lines all at 20 give one.
Value vatTotalsRows(const std::vector<LineDescriptor>& lines, double storedVat) {
  Value rows = Value::array();
  const auto shares = vatBreakdownByRate(lines);
  if (shares.size() > 1) {
    for (const auto& [rate, share] : shares)
      rows.push_back(docprint::totalsRow(docprint::parts({docprint::t("TVA "), Cell::rate(rate), docprint::t(" sur "), Cell::money(share.ht)}),
                                         docprint::parts({Cell::money(share.vat)})));
  } else {
    rows.push_back(docprint::totalsRow(docprint::parts({docprint::t("TVA")}), docprint::parts({Cell::money(storedVat)})));
  }
  return rows;
}

const std::vector<DocumentPrint>& documentPrints() {
  using namespace docprint;
  // Built on the first call and kept for the life of the program, so references and pointers into
  // it stay valid. The entries are filled by position, so their values must follow the member
  // order of DocumentPrint. The three quotation prints share a main store and differ by id, plan
  // or builder.
  static const std::vector<DocumentPrint> all = {
      {"delivery-note", "deliveryNote", "useDeliveryNoteData", "deliveryNote", "Chargement du bon de livraison…", "BL #",
       lineDocumentPlan("deliveryNote", "deliveryNoteLine", "DeliveryNoteId"), buildDeliveryNote},
      {"invoice", "invoice", "useInvoiceData", "invoice", "Chargement de la facture…", "Facture #", invoicePlan(), buildInvoice},
      {"quotation", "quotation", "useQuotationData", "quotation", "Chargement du devis…", "Devis #",
       lineDocumentPlan("quotation", "quotationLine", "QuotationId"), buildQuotation},
      {"quotation-analysis", "quotation", "useQuotationData", "quotation", "Chargement du devis…", "Devis #",
       lineDocumentPlan("quotation", "quotationLine", "QuotationId"), buildQuotationAnalysis},
      {"quotation-dgd", "quotation", "useQuotationDgdData", "quotation", "Chargement du décompte…", "Devis #", dgdPlan(), buildQuotationDgd},
      {"intervention", "appointment", "useInterventionData", "workOrder", "Chargement du rendez-vous…", "Rendez-vous #",
       interventionPlan(), buildIntervention, "[useInterventionData] appointment not in cache after fetch", true, true},
      {"supplier-order", "supplierOrder", "useSupplierOrderData", "other", "Chargement de la commande fournisseur…", "Commande #",
       supplierOrderPlan(), buildSupplierOrder},
  };
  return all;
}

// Returns the store of the first Children load, in step order, or an empty string when the plan
// has none. A plan made by lineDocumentPlan with "quotationLine" gives "quotationLine".
std::string lineStoreOf(const DocumentPrint& document) {
  for (const auto& step : document.plan)
    for (const auto& load : step)
      if (load.mode == LoadSpec::Mode::Children) return load.store;
  return "";
}

// The id must match exactly. The pointer refers to the static table, so the caller does not own
// it, and an unknown id gives nullptr.
const DocumentPrint* findDocumentPrint(std::string_view id) {
  for (const auto& d : documentPrints())
    if (d.id == id) return &d;
  return nullptr;
}

// Prints only the first of the entity ids and reads from the stores without loading anything, so
// the document's plan must have run before.
Value buildDocumentPrint(const DocumentPrint& document, const ReportInput& input) {
  const std::string id = input.entityIds.empty() ? "" : input.entityIds.front();
  const auto record = docprint::cached(input.stores, document.mainStore, id);
  // The result for a missing record has the same three members as a found one, so callers can read
  // them without checking that they exist.
  if (!record) return Value{{"found", false}, {"agencyId", nullptr}, {"items", Value::array()}};
  // With ownAgencyOnly set, a record whose own agency is not cached gets a null agencyId;
  // otherwise the first cached agency stands in.
  const auto agency = document.ownAgencyOnly ? docprint::ownAgencyOf(*record, input.stores) : docprint::agencyOf(*record, input.stores);
  // Room for the three members first: growing the object would copy the items.
  Value out = Value::object();
  out.get_ref<Value::object_t&>().reserve(3);
  out["found"] = true;
  out["agencyId"] = agency ? Value(*agency) : Value(nullptr);
  out["items"] = document.build(input, *record);
  return out;
}

}  // namespace vorlane::reports
