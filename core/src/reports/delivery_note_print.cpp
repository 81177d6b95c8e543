// The delivery note print: the lines, the compact totals when priced and the signatures.
#include "document_print_support.hpp"

namespace vorlane::reports::docprint {

// Turns one delivery note into the ordered list of print items: header, delivery frame, article
// lines, totals, signatures. The isChiffre parameter decides whether money appears. It reaches
// each line through showAmounts, the table through columnOptions, and the totals item through the
// test before it, so these three must stay in step.
Value buildDeliveryNote(const ReportInput& input, const Value& note) {
  store::StoreRegistry& stores = input.stores;
  const bool priced = booleanParam(input.params, "isChiffre");
  std::vector<LineDescriptor> lines;
  for (const auto& l : childrenOf(stores, "deliveryNoteLine", "DeliveryNoteId", textField(note, "Id"))) {
    LineDescriptor d = descriptorOf(*l, stores);
    const bool comment = d.type == "C";
    d.quantity = num(*l, "Quantity");
    d.priceBrut = num(*l, "UnitSalePrice");
    d.priceNet = num(*l, "UnitNetPrice");
    d.amount = num(*l, "TotalAmount");
    // A comment line (type C) shows neither quantity nor amounts, even on a priced note; the
    // figures are still copied into the descriptor.
    d.showQuantity = !comment;
    d.showAmounts = !comment && priced;
    lines.push_back(std::move(d));
  }
  Value items = Value::array();
  items.push_back(documentHeaderItem(note, input, "Bon de livraison", "DeliveryNoteNumber", false));
  items.push_back(framesItem(Value::array({frame("Livré à", Value::array({infoLine("title", textField(note, "Name"))}))})));
  items.push_back(linesGroupJson(buildArticleLinesGroup(lines, columnOptions(input.params, priced, booleanParam(input.params, "detailOuvrage")))));
  // An unpriced note has no totals item at all, rather than one filled with zeros.
  if (priced)
    items.push_back(Value{{"kind", "compactTotals"},
                          {"id", "totals"},
                          {"ht", zero(note, "TotalAmountExcludingTax")},
                          {"vat", zero(note, "TotalAmountVat")},
                          {"ttc", zero(note, "TotalAmountIncludingTax")}});
  items.push_back(signaturesItem("Reçu le", "Signature du client"));
  return items;
}

}  // namespace vorlane::reports::docprint
