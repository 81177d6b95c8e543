// The quotation print (pro forma or order): the lines, the totals, the deposit and the
// internal disbursement when asked.
#include "document_print_support.hpp"

#include "vorlane/calc/money.hpp"
#include "vorlane/reports/disbursement.hpp"

namespace vorlane::reports::docprint {

// Builds the print of one quotation as an array of items: header, two frames and the line table,
// then the totals, deposit and disbursement when they apply, and last the end text and signatures.
// The stored lines are used twice, as descriptors for the table and the VAT rows, and as records
// for the disbursement. isChiffre governs the amounts of both lines and totals, while the
// disbursement depends on its own parameters alone.
Value buildQuotation(const ReportInput& input, const Value& quotation) {
  store::StoreRegistry& stores = input.stores;
  const bool priced = booleanParam(input.params, "isChiffre");
  const bool proForma = booleanParam(input.params, "isProForma");
  const bool componentsUnpriced = booleanParam(input.params, "detailNonChiffre");
  std::vector<LineDescriptor> lines;
  const auto stored = childrenOf(stores, "quotationLine", "QuotationId", textField(quotation, "Id"));
  for (const auto& l : stored) {
    LineDescriptor d = descriptorOf(*l, stores);
    const bool comment = d.type == "C";
    // Without isChiffre no line shows amounts; with detailNonChiffre only the lines that have a
    // parent lose theirs. This affects display alone: the descriptor keeps its figures, and
    // vatTotalsRows receives them.
    const bool hidden = !priced || (d.parentId && componentsUnpriced);
    d.noTotal = isTrueField(*l, "NoTotal");
    d.subTotal = isTrueField(*l, "SubTotal");
    d.pageBreakBefore = isTrueField(*l, "PageBreakBefore");
    d.quantity = num(*l, "Quantity");
    d.priceBrut = num(*l, "SalePrice");
    d.priceNet = num(*l, "NetPrice");
    d.amount = num(*l, "Amount");
    d.ecoAmount = num(*l, "EcoParticipationAmount");
    // Quantities stay visible on an unpriced print. A comment line has no quantity, but shows its
    // amount when it is also a subtotal; NoTotal removes both.
    d.showQuantity = !comment && !d.noTotal;
    d.showAmounts = (!comment || d.subTotal) && !d.noTotal && !hidden;
    lines.push_back(std::move(d));
  }
  // Also decides further down whether the deposit shows its value.
  const bool totalsShown = priced && !isTrueField(quotation, "DoNotPrintTotals");

  Value items = Value::array();
  // The pro forma parameter wins over the order flag, so an ordered quotation can still be printed
  // as a pro forma.
  const std::string label = proForma ? "Pro forma" : isTrueField(quotation, "CustomerOrder") ? "Commande" : "Devis";
  items.push_back(documentHeaderItem(quotation, input, label, "QuotationNumber", proForma));
  items.push_back(framesItem(Value::array(
      {frame("Adressé à", Value::array({infoLine("subtitle", textField(quotation, "Recipient")), infoLine("title", textField(quotation, "Name")),
                                         infoLine("muted", textField(quotation, "Description"))})),
       frame("Affaire", Value::array({infoLine("title", ""), infoLine("muted", "Devis valable 30 jours à compter de sa date d'émission.")}))})));
  // Asking for unpriced components also asks for the components themselves, so detailNonChiffre
  // works without detailOuvrage.
  items.push_back(linesGroupJson(buildArticleLinesGroup(
      lines, columnOptions(input.params, priced, booleanParam(input.params, "detailOuvrage") || componentsUnpriced))));

  if (totalsShown) {
    const double ttc = zero(quotation, "TotalAmountIncludingTax");
    Value rows = Value::array();
    rows.push_back(totalsRow(parts({t("Sous-total HT")}), parts({Cell::money(zero(quotation, "TotalAmountExcludingTax"))})));
    for (auto& r : vatTotalsRows(lines, zero(quotation, "TotalVatAmount"))) rows.push_back(std::move(r));
    rows.push_back(totalsRow(parts({t("Total TTC")}), parts({Cell::money(ttc)}), true));
    // Financing adds two rows after the total including tax: 1,200 with 200 financed prints the
    // 200 behind a minus sign, then a net of 1,000. Without financing the total including tax
    // stays the last row.
    if (const double financing = zero(quotation, "FinancingAmount"); financing != 0) {
      rows.push_back(totalsRow(financingLabel(quotation), parts({t(MINUS), Cell::money(financing)})));
      rows.push_back(totalsRow(parts({t("Net à payer")}), parts({Cell::money(calc::round2(ttc - financing))}), true));
    }
    items.push_back(Value{{"kind", "totals"}, {"id", "totals"}, {"rows", std::move(rows)}});
  }

  const double paid = zero(quotation, "Deposit"), requested = zero(quotation, "RequestedDeposit"),
               pct = zero(quotation, "DepositPercentage");
  // A deposit already paid hides the requested one and its percentage. With nothing paid, 300
  // requested at 30 prints "Acompte à verser 30 %" and 300. When totals are not shown, the label
  // remains and the value is empty.
  if (paid != 0 || requested != 0) {
    std::vector<Cell> label;
    if (paid != 0) {
      label.push_back(t("Acompte versé"));
    } else {
      label.push_back(t("Acompte à verser"));
      if (pct != 0) {
        label.push_back(t(" "));
        label.push_back(Cell::quantity(pct));
        label.push_back(t(" %"));
      }
    }
    Value value = totalsShown ? parts({Cell::money(paid != 0 ? paid : requested)}) : parts({t("")});
    items.push_back(keyValueItem("deposit", "ghost", "", "70%",
                                 Value::array({Value{{"label", parts(std::move(label))}, {"value", std::move(value)}}})));
  }
  const bool byKind = booleanParam(input.params, "showDisbursement");
  // Either parameter opens the block. showDisbursement lists the three kinds and the total;
  // showDisbursementCumulative alone gives just the total.
  if (byKind || booleanParam(input.params, "showDisbursementCumulative")) {
    std::vector<const Value*> all;
    // These pointers borrow the records held by stored, which has to outlive their use.
    for (const auto& l : stored) all.push_back(l.get());
    const Disbursement d = computeDisbursement(all);
    // The margin is the sale less the cost (PR), not less the purchase (PA): a sale of 100 with a
    // cost of 80 gives 20 whatever the purchase.
    const auto pair = [](std::string label, const DisbursementKind& k) {
      return Value{{"label", parts({t(std::move(label))})},
                   {"value", parts({t("PA "), Cell::money(k.purchase), t(" \u00b7 PR "), Cell::money(k.cost), t(" \u00b7 PV "),
                                    Cell::money(k.sale), t(" \u00b7 Marge "), Cell::money(calc::round2(k.sale - k.cost))})}};
    };
    Value pairs = Value::array();
    if (byKind) {
      pairs.push_back(pair("Pièces", d.pieces));
      pairs.push_back(pair("Main d'œuvre", d.labour));
      pairs.push_back(pair("Déplacement", d.travel));
    }
    pairs.push_back(pair("Total", disbursementTotal(d)));
    items.push_back(keyValueItem("disbursement", "outlined", "Déboursé (document interne)", "20%", std::move(pairs)));
  }
  items.push_back(Value{{"kind", "endText"}, {"id", "end-text"}});
  items.push_back(signaturesItem("Bon pour accord, le", "Signature et cachet du client"));
  return items;
}

}  // namespace vorlane::reports::docprint
