// The invoice print (a credit note when its amounts are negative): the addressee, the payment,
// the lines and the totals down to the net to pay and the withheld guarantee.
#include "document_print_support.hpp"

#include "vorlane/rules/display_names.hpp"

namespace vorlane::reports::docprint {
namespace {

// Whom the invoice is addressed to: its recipient, then its civility and name, the name being
// the invoiced client's (the payer, else the client at the site) when the invoice carries
// none, then the lines of its billing address, else of the site's address.
Value invoiceAddressee(const Value& invoice, store::StoreRegistry& stores) {
  // The siteClient serves twice: it gives the client when the invoice has no payer, and the site
  // when the invoice has no address of its own.
  const auto siteClient = cached(stores, "siteClient", textField(invoice, "SiteClientId"));
  std::string clientId = textField(invoice, "PayingClientId");
  if (clientId.empty() && siteClient) clientId = textField(*siteClient, "ClientId");
  const auto client = cached(stores, "client", clientId);
  // Read even when the invoice carries a name, though it is used only in the branch below.
  const auto physical = client ? cached(stores, "physicalEntity", textField(*client, "PhysicalEntityId")) : nullptr;
  std::string name = textField(invoice, "Name");
  std::string civility = textField(invoice, "Civility");
  if (name.empty() && client) {
    const auto legal = cached(stores, "legalEntity", textField(*client, "LegalEntityId"));
    // A missing entity is passed as an empty Value, so the shared naming rule decides between the
    // two and no null is dereferenced.
    name = labels::entityPersonName(legal ? *legal : Value(), physical ? *physical : Value());
    // The person's civility is taken only when there is no legal entity, so that a company is not
    // printed with a person's title. A civility on the invoice itself is kept.
    if (civility.empty() && physical && !legal) civility = textField(*physical, "Civility");
  }
  Value lines = Value::array({infoLine("subtitle", textField(invoice, "Recipient")), infoLine("title", join({civility, name}))});
  auto address = cached(stores, "address", textField(invoice, "AddressId"));
  // The site's address is used when the invoice's address record is not found. One that is found
  // but has blank fields is kept, and its blank lines are simply left out.
  if (!address && siteClient)
    if (const auto site = cached(stores, "site", textField(*siteClient, "SiteId"))) address = cached(stores, "address", textField(*site, "AddressId"));
  if (address) {
    for (const char* field : {"Address1", "AdditionalAddress"})
      if (std::string part = textField(*address, field); !part.empty()) lines.push_back(infoLine("text", std::move(part)));
    if (std::string city = join({textField(*address, "Zip"), textField(*address, "City")}); !city.empty())
      lines.push_back(infoLine("text", std::move(city)));
  }
  return lines;
}

}  // namespace


// The line document's loads, then the invoiced client and the addresses the addressee reads.
LoadPlan invoicePlan() {
  using M = LoadSpec::Mode;
  // The shared plan must have at least two waves, with the invoice loaded as "record" in the
  // first, because plan[1] is extended with loads that read its fields.
  LoadPlan plan = lineDocumentPlan("invoice", "invoiceLine", "InvoiceId");
  plan[1].push_back({"siteClients", "siteClient", M::ByValue, "Id", "record.SiteClientId"});
  plan[1].push_back({"payers", "client", M::ByValue, "Id", "record.PayingClientId"});
  plan[1].push_back({"", "address", M::ByValue, "Id", "record.AddressId"});
  // These two waves go at the end because they depend on one another: the clients and sites need
  // siteClients, and the entities and the site address need clients, payers and sites.
  plan.push_back({{"clients", "client", M::ByValue, "Id", "siteClients.ClientId"}, {"sites", "site", M::ByValue, "Id", "siteClients.SiteId"}});
  plan.push_back({{"", "legalEntity", M::ByValue, "Id", "clients.LegalEntityId"},
                  {"", "physicalEntity", M::ByValue, "Id", "clients.PhysicalEntityId"},
                  {"", "legalEntity", M::ByValue, "Id", "payers.LegalEntityId"},
                  {"", "physicalEntity", M::ByValue, "Id", "payers.PhysicalEntityId"},
                  {"", "address", M::ByValue, "Id", "sites.AddressId"}});
  return plan;
}

// Fills the line descriptors first, then pushes the items in print order. The totals come from the
// invoice record; the lines serve the table and the VAT rows. When isChiffre is off, the amounts
// in the lines, the totals and the guarantee are all left out.
Value buildInvoice(const ReportInput& input, const Value& invoice) {
  store::StoreRegistry& stores = input.stores;
  const bool priced = booleanParam(input.params, "isChiffre");
  std::vector<LineDescriptor> lines;
  for (const auto& l : childrenOf(stores, "invoiceLine", "InvoiceId", textField(invoice, "Id"))) {
    LineDescriptor d = descriptorOf(*l, stores);
    const bool comment = d.type == "C";
    // Either subtotal flag is enough, whether it asks for the subtotal before or after tax.
    d.subTotal = isTrueField(*l, "DisplaySubTotal") || isTrueField(*l, "DisplaySubTotalIncludingTax");
    d.pageBreakBefore = isTrueField(*l, "PageBreakBefore");
    d.quantity = num(*l, "Quantity");
    d.priceBrut = num(*l, "UnitSalePrice");
    d.priceNet = num(*l, "UnitNetPrice");
    d.amount = num(*l, "TotalAmount");
    d.ecoAmount = num(*l, "EcoParticipationAmount");
    d.showQuantity = !comment;
    // A comment line normally shows no amount, but one that carries a subtotal must, as the
    // subtotal is printed there. Without prices neither shows.
    d.showAmounts = (!comment || d.subTotal) && priced;
    lines.push_back(std::move(d));
  }

  Value items = Value::array();
  // A credit note is recognised by its flag or by a total before tax below zero, so a negative
  // invoice without the flag is also titled "Avoir".
  const bool credit = isTrueField(invoice, "CreditNote") || zero(invoice, "TotalAmountWithoutTax") < 0;
  items.push_back(documentHeaderItem(invoice, input, credit ? "Avoir" : "Facture", "InvoiceNumber", false));

  const double ttc = zero(invoice, "TotalAmountIncludingTax"), net = zero(invoice, "NetToPay");
  std::string payment;
  // With a total of 120, a net of 50 prints the deadline, if there is one, and a net of 0 prints
  // "Facture acquittée". With a total of zero or less, as on a credit note, the text stays empty.
  if (ttc > 0 && net > 0) {
    const std::string deadline = reportDate(textField(invoice, "Deadline"));
    payment = deadline.empty() ? "" : "Échéance : " + deadline;
  } else if (ttc > 0) {
    payment = "Facture acquittée";
  }
  items.push_back(framesItem(Value::array({frame("Adressé à", invoiceAddressee(invoice, stores)),
                                           frame("Règlement", Value::array({infoLine("text", payment)}))})));

  items.push_back(linesGroupJson(buildArticleLinesGroup(lines, columnOptions(input.params, priced, booleanParam(input.params, "detailOuvrage")))));

  if (priced) {
    Value rows = Value::array();
    rows.push_back(totalsRow(parts({t("Sous-total HT")}), parts({Cell::money(zero(invoice, "TotalAmountWithoutTax"))})));
    for (auto& r : vatTotalsRows(lines, zero(invoice, "TotalVatAmount"))) rows.push_back(std::move(r));
    rows.push_back(totalsRow(parts({t("Total TTC")}), parts({Cell::money(ttc)}), true));
    // A zero advance adds no row; otherwise the minus sign is put before the amount as a separate
    // cell.
    if (const double advance = zero(invoice, "AdvanceInvoiceAmount"); advance != 0)
      rows.push_back(totalsRow(parts({t("Acompte déjà facturé")}), parts({t(MINUS), Cell::money(advance)})));
    const double financing = zero(invoice, "FinancingAmount");
    if (financing != 0) rows.push_back(totalsRow(financingLabel(invoice), parts({t(MINUS), Cell::money(financing)})));
    // The financed part already has its own row, so it is taken off the paid amount and not shown
    // twice. With 500 paid and 300 financed this row shows 200; with 300 paid and 300 financed it
    // is left out.
    if (const double paid = zero(invoice, "PaidAmount") - financing; paid > 0)
      rows.push_back(totalsRow(parts({t("Déjà réglé")}), parts({Cell::money(paid)})));
    // The net is the invoice's own NetToPay and is not worked out from the rows above, so a row
    // added to this table does not change it.
    rows.push_back(totalsRow(parts({t("Net à payer")}), parts({Cell::money(net)}), true));
    items.push_back(Value{{"kind", "totals"}, {"id", "totals"}, {"rows", std::move(rows)}});

    // Printed after the totals as an item of its own, when a percentage above zero is withheld.
    // The deadline is added to the label only when it gives a printable date.
    if (const double pct = zero(invoice, "WithheldOnGuaranteePercentage"); pct > 0) {
      std::vector<Cell> label{t("Retenue de garantie : "), Cell::quantity(pct), t(" %")};
      if (const std::string due = reportDate(textField(invoice, "WithheldOnGuaranteeDeadline")); !due.empty())
        label.push_back(t(" (Échéance : " + due + ")"));
      // An absent amount leaves the value blank, while the label with its percentage still prints.
      const auto amount = num(invoice, "WithheldOnGuaranteeAmount");
      items.push_back(keyValueItem("guarantee", "ghost", "", "70%",
                                   Value::array({Value{{"label", parts(std::move(label))},
                                                       {"value", amount ? parts({Cell::money(*amount)}) : parts({t("")})}}})));
    }
  }
  items.push_back(Value{{"kind", "endText"}, {"id", "end-text"}});
  return items;
}

}  // namespace vorlane::reports::docprint
