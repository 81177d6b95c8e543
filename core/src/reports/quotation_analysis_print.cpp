// The quotation analysis print: the quotation's costs by kind, their margins and its totals.
#include "document_print_support.hpp"

#include "vorlane/calc/money.hpp"
#include "vorlane/reports/disbursement.hpp"

namespace vorlane::reports::docprint {

// Returns the items in print order: an optional header, the identity frames, the cost table and
// the totals. The cost table is computed from the quotation's lines, while the totals are read
// from amounts stored on the quotation itself, so the two blocks have separate sources.
Value buildQuotationAnalysis(const ReportInput& input, const Value& quotation) {
  store::StoreRegistry& stores = input.stores;
  std::vector<const Value*> all;
  const auto stored = childrenOf(stores, "quotationLine", "QuotationId", textField(quotation, "Id"));
  // `all` only borrows raw pointers, so `stored` must stay in scope until the disbursement has
  // been computed.
  for (const auto& l : stored) all.push_back(l.get());
  const Disbursement d = computeDisbursement(all);
  const DisbursementKind total = disbursementTotal(d);

  Value items = Value::array();
  if (booleanParam(input.params, "showHeaderImage"))
    items.push_back(documentHeaderItem(quotation, input, "Analyse devis", "QuotationNumber", false));
  // The title falls back to the recipient when the quotation has no name.
  std::string name = textField(quotation, "Name");
  if (name.empty()) name = textField(quotation, "Recipient");
  items.push_back(framesItem(Value::array(
      {frame("Devis analysé", Value::array({infoLine("title", name), infoLine("muted", textField(quotation, "Description"))})),
       frame("Référence", Value::array({infoLine("title", textField(quotation, "QuotationNumber")), infoLine("muted", "Analyse de rentabilité")}))})));

  // Builds one table row from a kind's figures. The margin is derived here, not stored: a cost of
  // 80 and a sale of 100 give 20. Only the total row sets `subtotal`.
  const auto row = [](std::string label, const DisbursementKind& k, bool subtotal) {
    return Value{{"label", std::move(label)},
                 {"purchase", k.purchase},
                 {"cost", k.cost},
                 {"sale", k.sale},
                 {"margin", calc::round2(k.sale - k.cost)},
                 {"rate", markupRate(k)},
                 {"subtotal", subtotal}};
  };
  Value cost{{"kind", "costTable"},
             {"id", "disbursement"},
             {"title", "Répartition des coûts"},
             {"rows", Value::array({row("Pièces", d.pieces, false), row("Main d'œuvre", d.labour, false),
                                    row("Déplacement", d.travel, false), row("Total", total, true)})}};
  // The time line prints unless the parameter is exactly false.
  const Value& includeTime = member(input.params, "includeTime");
  // A missing parameter or the text "false" is not a boolean, so the minutes are still added. Only
  // a real false leaves the key out.
  if (!(includeTime.is_boolean() && !includeTime.get<bool>())) cost["timeMinutes"] = d.totalTimeMinutes;
  items.push_back(std::move(cost));

  // An absent amount goes through `zero` and not through the cost table's figures. The flag on the
  // last row sets the tax-inclusive total apart.
  items.push_back(Value{{"kind", "totals"},
                        {"id", "totals"},
                        {"rows", Value::array({totalsRow(parts({t("Sous-total HT")}), parts({Cell::money(zero(quotation, "TotalAmountExcludingTax"))})),
                                               totalsRow(parts({t("TVA")}), parts({Cell::money(zero(quotation, "TotalVatAmount"))})),
                                               totalsRow(parts({t("Total TTC")}), parts({Cell::money(zero(quotation, "TotalAmountIncludingTax"))}), true)})}});
  return items;
}

}  // namespace vorlane::reports::docprint
