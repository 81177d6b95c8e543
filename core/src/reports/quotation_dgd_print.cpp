// The quotation's general statement print: the invoices of the quotation, their progress and
// what is left to invoice.
#include "document_print_support.hpp"

#include "vorlane/calc/money.hpp"

namespace vorlane::reports::docprint {

// Builds the printed statement of one quotation as an array of items, pushed in the order header,
// address frame, invoice table, totals. The quotation's total excluding tax is the base of every
// percentage and of the amount left to invoice. Each invoice gives one table row and one amount,
// and the amounts are summed once the rows are done. dgdPlan names the records this needs; the
// invoices are then read back from the stores through the same QuotationId link that the plan
// loads them by.
Value buildQuotationDgd(const ReportInput& input, const Value& quotation) {
  store::StoreRegistry& stores = input.stores;
  const double q = zero(quotation, "TotalAmountExcludingTax");
  // A quotation with a zero total gives 0 % instead of a division by zero. The result is not
  // capped: with a total of 10,000, an invoice of 2,500 gives 25 and one of 12,000 gives 120.
  const auto progress = [q](double amount) { return q == 0 ? 0.0 : amount / q * 100; };
  Value items = Value::array();
  items.push_back(documentHeaderItem(quotation, input, isTrueField(quotation, "Invoiced") ? "Décompte général définitif" : "Décompte général",
                             "QuotationNumber", false));
  Value amountLine = infoLine("muted", "");
  amountLine["parts"] = parts({t("Devis N° " + textField(quotation, "QuotationNumber") + " \u2014 Montant HT : "), Cell::money(q)});
  items.push_back(framesItem(Value::array({frame(
      "Adressé à", Value::array({infoLine("subtitle", textField(quotation, "Recipient")), infoLine("title", textField(quotation, "Name")),
                                  std::move(amountLine)}))})));

  auto invoices = childrenOf(stores, "invoice", "QuotationId", textField(quotation, "Id"));
  // Dates are compared as text, so an invoice without a date comes first. The sort is stable:
  // invoices of the same date keep the order childrenOf gave them.
  stableSortByKey(invoices, [](const store::RecordPtr& i) { return textField(*i, "Date"); },
                  [](const std::string& a, const std::string& b) { return a.compare(b); });
  Value rows = Value::array();
  std::vector<calc::Amount> invoiced;
  for (const auto& i : invoices) {
    const double situation = zero(*i, "Situation"), ht = zero(*i, "TotalAmountWithoutTax"), held = zero(*i, "WithheldOnGuaranteeAmount");
    invoiced.emplace_back(ht);
    // A positive situation number wins over the advance flag, so an advance invoice with Situation
    // 3 prints "Situation N° 3". The number is printed from the stored member, not from the double
    // used for the test.
    const std::string document = situation > 0   ? "Situation N° " + toText(member(*i, "Situation"))
                                 : isTrueField(*i, "AdvanceInvoice") ? "Facture d'acompte"
                                                                     : "Facture";
    rows.push_back(Value{{"id", textField(*i, "Id")},
                         {"cells",
                          Value{{"document", parts({t(document)})},
                                {"number", parts({t(textField(*i, "InvoiceNumber"))})},
                                {"date", parts({t(reportDate(textField(*i, "Date")))})},
                                {"ht", parts({Cell::money(ht)})},
                                {"progress", parts({Cell::quantity(progress(ht)), t(" %")})},
                                {"held", held != 0 ? parts({Cell::money(held)}) : parts({t("")})}}}});
  }
  // The key ties a column to the cells of the rows above, so a key changed in one place has to
  // change in the other.
  const auto column = [](const char* key, const char* label, const char* width, const char* align) {
    return Value{{"key", key}, {"label", label}, {"width", width}, {"align", align}};
  };
  items.push_back(Value{{"kind", "table"},
                        {"id", "invoices"},
                        {"columns", Value::array({column("document", "Document", "28%", ""), column("number", "N°", "16%", ""),
                                                  column("date", "Date", "14%", "right"), column("ht", "Montant HT", "14%", "right"),
                                                  column("progress", "Avancement", "14%", "right"),
                                                  column("held", "Retenue de garantie", "14%", "right")})},
                        {"rows", std::move(rows)}});
  // The overall progress is worked out from the summed amount, not from the rows' percentages.
  // With 7,500 invoiced on 10,000 it is 75 % and 2,500 is left; invoicing beyond the quotation
  // makes the amount left negative.
  const double total = calc::sumMoney(invoiced);
  items.push_back(Value{{"kind", "totals"},
                        {"id", "totals"},
                        {"rows", Value::array({totalsRow(parts({t("Montant du devis HT")}), parts({Cell::money(q)})),
                                               totalsRow(parts({t("Total facturé HT")}), parts({Cell::money(total)})),
                                               totalsRow(parts({t("Avancement")}), parts({Cell::quantity(progress(total)), t(" %")})),
                                               totalsRow(parts({t("Reste à facturer HT")}), parts({Cell::money(calc::round2(q - total))}), true)})}});
  return items;
}

// The three loads sit in one stage because none needs the result of another: the quotation and its
// invoices are both found from the selected id, and the agencies are read as a table.
LoadPlan dgdPlan() {
  return {{{"record", "quotation", LoadSpec::Mode::ByValue, "Id", "selection"},
           {"invoices", "invoice", LoadSpec::Mode::Children, "QuotationId", "selection"},
           {"", "agency", LoadSpec::Mode::Table, "", "", AGENCIES_PAGE_SIZE}}};
}

}  // namespace vorlane::reports::docprint
