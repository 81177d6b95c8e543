// The invoice, delivery note and quotation prints: their loads, their lines as the line
// table reads them, and their print items.
#include "vorlane/reports/document_prints.hpp"

#include <algorithm>
#include <cstdio>

#include "vorlane/calc/money.hpp"
#include "vorlane/labels/display_names.hpp"
#include "vorlane/text/collation.hpp"
#include "vorlane/reports/disbursement.hpp"

namespace vorlane::reports {
namespace {

std::optional<double> num(const Value& r, std::string_view field) { return numberOf(member(r, field)); }
double zero(const Value& r, std::string_view field) { return num(r, field).value_or(0); }
bool isTrueField(const Value& r, std::string_view field) {
  const Value& v = member(r, field);
  return v.is_boolean() && v.get<bool>();
}

store::RecordPtr cached(store::StoreRegistry& stores, std::string_view storeName, std::string_view id) {
  if (id.empty()) return nullptr;
  store::EntityStore* s = stores.getStoreByName(storeName);
  return s ? s->getById(id) : nullptr;
}

std::vector<store::RecordPtr> childrenOf(store::StoreRegistry& stores, std::string_view storeName, std::string_view key,
                                         std::string_view parentId) {
  std::vector<store::RecordPtr> out;
  store::EntityStore* s = stores.getStoreByName(storeName);
  if (!s) return out;
  for (auto& r : s->getItems())
    if (textField(*r, key) == parentId) out.push_back(std::move(r));
  return out;
}

// Typed cells printed one after another.
Value parts(std::initializer_list<Cell> cells) {
  Value out = Value::array();
  for (const auto& c : cells) out.push_back(cellJson(c));
  return out;
}
Value parts(std::vector<Cell> cells) {
  Value out = Value::array();
  for (const auto& c : cells) out.push_back(cellJson(c));
  return out;
}
Cell t(std::string text) { return Cell::ofText(std::move(text)); }

// "− " (minus sign) before a deducted amount.
const std::string MINUS = "\u2212 ";

Value totalsRow(Value label, Value value, bool emphasized = false) {
  return Value{{"label", std::move(label)}, {"value", std::move(value)}, {"emphasized", emphasized}};
}

Value infoLine(std::string kind, std::string text) { return Value{{"kind", std::move(kind)}, {"text", std::move(text)}}; }

Value frame(std::string title, Value lines, std::string variant = "filled") {
  return Value{{"title", std::move(title)}, {"variant", std::move(variant)}, {"lines", std::move(lines)}};
}

Value framesItem(Value frames) { return Value{{"kind", "frames"}, {"id", "parties"}, {"frames", std::move(frames)}}; }

Value keyValueItem(std::string id, std::string variant, std::string title, std::string labelWidth, Value pairs) {
  return Value{{"kind", "keyValue"}, {"id", std::move(id)},          {"variant", std::move(variant)},
               {"title", std::move(title)}, {"labelWidth", std::move(labelWidth)}, {"pairs", std::move(pairs)}};
}

Value signaturesItem(std::string left, std::string right) {
  return Value{{"kind", "signatures"}, {"id", "signatures"}, {"left", std::move(left)}, {"right", std::move(right)}};
}

Value documentHeaderItem(const Value& record, const ReportInput& input, std::string label, std::string_view numberField, bool proForma) {
  std::string date = textField(record, "Date");
  if (date.empty()) date = input.today;
  return Value{{"kind", "header"},
               {"id", "header"},
               {"label", std::move(label)},
               {"number", textField(record, numberField)},
               {"date", std::move(date)},
               {"isProForma", proForma},
               {"showLogo", booleanParam(input.params, "showHeaderImage")}};
}

std::string join(std::initializer_list<std::string> partsOf) {
  std::string out;
  for (const auto& p : partsOf) {
    if (p.empty()) continue;
    if (!out.empty()) out += ' ';
    out += p;
  }
  return out;
}

// The line's rich label when it shows something, else its plain label as text.
std::string designationOf(const Value& line) {
  const std::string rich = textField(line, "RtfLabel");
  return isBlankHtml(rich) ? escapeHtmlText(textField(line, "Label")) : rich;
}

// The common reading of a document line; the document then sets what it shows.
LineDescriptor descriptorOf(const Value& line, store::StoreRegistry& stores) {
  LineDescriptor d;
  d.id = textField(line, "Id");
  d.type = textField(line, "Type");
  if (auto p = textOf(member(line, "ParentId")); p && !p->empty()) d.parentId = std::string(*p);
  const Value& pos = member(line, "Position");
  d.position = pos.is_string() ? pos.get<std::string>() : (pos.is_number() ? toText(pos) : "");
  d.designationHtml = designationOf(line);
  if (auto article = cached(stores, "article", textField(line, "ArticleId"))) {
    d.reference = textField(*article, "Reference");
    if (d.type != "C")
      if (auto unit = cached(stores, "unity", textField(*article, "UnityId"))) d.unit = textField(*unit, "Label");
  }
  if (auto vat = cached(stores, "vat", textField(line, "VatId"))) d.vatRate = num(*vat, "Vat1");
  return d;
}

std::optional<std::string> ownAgencyOf(const Value& record, store::StoreRegistry& stores) {
  if (auto a = cached(stores, "agency", textField(record, "AgencyId"))) return textField(*a, "Id");
  return std::nullopt;
}

std::optional<std::string> agencyOf(const Value& record, store::StoreRegistry& stores) {
  if (auto own = ownAgencyOf(record, stores)) return own;
  if (store::EntityStore* s = stores.getStoreByName("agency"))
    for (auto& a : s->getItems()) return textField(*a, "Id");
  return std::nullopt;
}

LoadPlan lineDocumentPlan(std::string mainStore, std::string lineStore, std::string key) {
  return {{{"record", std::move(mainStore), LoadSpec::Mode::ByValue, "Id", "selection"},
           {"lines", std::move(lineStore), LoadSpec::Mode::Children, std::move(key), "selection"},
           {"", "agency", LoadSpec::Mode::Table, "", "", AGENCIES_PAGE_SIZE},
           {"", "unity", LoadSpec::Mode::Table, "", "", 200},
           {"", "vat", LoadSpec::Mode::Table, "", "", LABEL_TABLE_PAGE_SIZE}},
          {{"", "article", LoadSpec::Mode::ByValue, "Id", "lines.ArticleId"}}};
}

LineTableOptions columnOptions(const Value& params, bool priced, bool detail) {
  LineTableOptions o;
  o.showReference = booleanParam(params, "showColumnRef");
  o.showUnit = booleanParam(params, "showColumnUnit");
  o.showGross = booleanParam(params, "showColumnGross");
  o.showVat = booleanParam(params, "showColumnVat");
  o.showPrices = priced;
  o.detailComponents = detail;
  return o;
}

Value financingLabel(const Value& record) {
  const std::string label = textField(record, "FinancingLabel");
  return parts({t(label.empty() ? "Financement" : "Financement \u2014 " + label)});
}

// ---- Invoice.

// Whom the invoice is addressed to: its recipient, then its civility and name, the name being
// the invoiced client's (the payer, else the client at the site) when the invoice carries
// none, then the lines of its billing address, else of the site's address.
Value invoiceAddressee(const Value& invoice, store::StoreRegistry& stores) {
  const auto siteClient = cached(stores, "siteClient", textField(invoice, "SiteClientId"));
  std::string clientId = textField(invoice, "PayingClientId");
  if (clientId.empty() && siteClient) clientId = textField(*siteClient, "ClientId");
  const auto client = cached(stores, "client", clientId);
  const auto physical = client ? cached(stores, "physicalEntity", textField(*client, "PhysicalEntityId")) : nullptr;
  std::string name = textField(invoice, "Name");
  std::string civility = textField(invoice, "Civility");
  if (name.empty() && client) {
    const auto legal = cached(stores, "legalEntity", textField(*client, "LegalEntityId"));
    name = labels::entityPersonName(legal ? *legal : Value(), physical ? *physical : Value());
    if (civility.empty() && physical && !legal) civility = textField(*physical, "Civility");
  }
  Value lines = Value::array({infoLine("subtitle", textField(invoice, "Recipient")), infoLine("title", join({civility, name}))});
  auto address = cached(stores, "address", textField(invoice, "AddressId"));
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

// The line document's loads, then the invoiced client and the addresses the addressee reads.
LoadPlan invoicePlan() {
  using M = LoadSpec::Mode;
  LoadPlan plan = lineDocumentPlan("invoice", "invoiceLine", "InvoiceId");
  plan[1].push_back({"siteClients", "siteClient", M::ByValue, "Id", "record.SiteClientId"});
  plan[1].push_back({"payers", "client", M::ByValue, "Id", "record.PayingClientId"});
  plan[1].push_back({"", "address", M::ByValue, "Id", "record.AddressId"});
  plan.push_back({{"clients", "client", M::ByValue, "Id", "siteClients.ClientId"}, {"sites", "site", M::ByValue, "Id", "siteClients.SiteId"}});
  plan.push_back({{"", "legalEntity", M::ByValue, "Id", "clients.LegalEntityId"},
                  {"", "physicalEntity", M::ByValue, "Id", "clients.PhysicalEntityId"},
                  {"", "legalEntity", M::ByValue, "Id", "payers.LegalEntityId"},
                  {"", "physicalEntity", M::ByValue, "Id", "payers.PhysicalEntityId"},
                  {"", "address", M::ByValue, "Id", "sites.AddressId"}});
  return plan;
}

Value buildInvoice(const ReportInput& input, const Value& invoice) {
  store::StoreRegistry& stores = input.stores;
  const bool priced = booleanParam(input.params, "isChiffre");
  std::vector<LineDescriptor> lines;
  for (const auto& l : childrenOf(stores, "invoiceLine", "InvoiceId", textField(invoice, "Id"))) {
    LineDescriptor d = descriptorOf(*l, stores);
    const bool comment = d.type == "C";
    d.subTotal = isTrueField(*l, "DisplaySubTotal") || isTrueField(*l, "DisplaySubTotalIncludingTax");
    d.pageBreakBefore = isTrueField(*l, "PageBreakBefore");
    d.quantity = num(*l, "Quantity");
    d.priceBrut = num(*l, "UnitSalePrice");
    d.priceNet = num(*l, "UnitNetPrice");
    d.amount = num(*l, "TotalAmount");
    d.ecoAmount = num(*l, "EcoParticipationAmount");
    d.showQuantity = !comment;
    d.showAmounts = (!comment || d.subTotal) && priced;
    lines.push_back(std::move(d));
  }

  Value items = Value::array();
  const bool credit = isTrueField(invoice, "CreditNote") || zero(invoice, "TotalAmountWithoutTax") < 0;
  items.push_back(documentHeaderItem(invoice, input, credit ? "Avoir" : "Facture", "InvoiceNumber", false));

  const double ttc = zero(invoice, "TotalAmountIncludingTax"), net = zero(invoice, "NetToPay");
  std::string payment;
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
    if (const double advance = zero(invoice, "AdvanceInvoiceAmount"); advance != 0)
      rows.push_back(totalsRow(parts({t("Acompte déjà facturé")}), parts({t(MINUS), Cell::money(advance)})));
    const double financing = zero(invoice, "FinancingAmount");
    if (financing != 0) rows.push_back(totalsRow(financingLabel(invoice), parts({t(MINUS), Cell::money(financing)})));
    if (const double paid = zero(invoice, "PaidAmount") - financing; paid > 0)
      rows.push_back(totalsRow(parts({t("Déjà réglé")}), parts({Cell::money(paid)})));
    rows.push_back(totalsRow(parts({t("Net à payer")}), parts({Cell::money(net)}), true));
    items.push_back(Value{{"kind", "totals"}, {"id", "totals"}, {"rows", std::move(rows)}});

    if (const double pct = zero(invoice, "WithheldOnGuaranteePercentage"); pct > 0) {
      std::vector<Cell> label{t("Retenue de garantie : "), Cell::quantity(pct), t(" %")};
      if (const std::string due = reportDate(textField(invoice, "WithheldOnGuaranteeDeadline")); !due.empty())
        label.push_back(t(" (Échéance : " + due + ")"));
      const auto amount = num(invoice, "WithheldOnGuaranteeAmount");
      items.push_back(keyValueItem("guarantee", "ghost", "", "70%",
                                   Value::array({Value{{"label", parts(std::move(label))},
                                                       {"value", amount ? parts({Cell::money(*amount)}) : parts({t("")})}}})));
    }
  }
  items.push_back(Value{{"kind", "endText"}, {"id", "end-text"}});
  return items;
}

// ---- Delivery note.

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
    d.showQuantity = !comment;
    d.showAmounts = !comment && priced;
    lines.push_back(std::move(d));
  }
  Value items = Value::array();
  items.push_back(documentHeaderItem(note, input, "Bon de livraison", "DeliveryNoteNumber", false));
  items.push_back(framesItem(Value::array({frame("Livré à", Value::array({infoLine("title", textField(note, "Name"))}))})));
  items.push_back(linesGroupJson(buildArticleLinesGroup(lines, columnOptions(input.params, priced, booleanParam(input.params, "detailOuvrage")))));
  if (priced)
    items.push_back(Value{{"kind", "compactTotals"},
                          {"id", "totals"},
                          {"ht", zero(note, "TotalAmountExcludingTax")},
                          {"vat", zero(note, "TotalAmountVat")},
                          {"ttc", zero(note, "TotalAmountIncludingTax")}});
  items.push_back(signaturesItem("Reçu le", "Signature du client"));
  return items;
}

// ---- Quotation.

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
    const bool hidden = !priced || (d.parentId && componentsUnpriced);
    d.noTotal = isTrueField(*l, "NoTotal");
    d.subTotal = isTrueField(*l, "SubTotal");
    d.pageBreakBefore = isTrueField(*l, "PageBreakBefore");
    d.quantity = num(*l, "Quantity");
    d.priceBrut = num(*l, "SalePrice");
    d.priceNet = num(*l, "NetPrice");
    d.amount = num(*l, "Amount");
    d.ecoAmount = num(*l, "EcoParticipationAmount");
    d.showQuantity = !comment && !d.noTotal;
    d.showAmounts = (!comment || d.subTotal) && !d.noTotal && !hidden;
    lines.push_back(std::move(d));
  }
  const bool totalsShown = priced && !isTrueField(quotation, "DoNotPrintTotals");

  Value items = Value::array();
  const std::string label = proForma ? "Pro forma" : isTrueField(quotation, "CustomerOrder") ? "Commande" : "Devis";
  items.push_back(documentHeaderItem(quotation, input, label, "QuotationNumber", proForma));
  items.push_back(framesItem(Value::array(
      {frame("Adressé à", Value::array({infoLine("subtitle", textField(quotation, "Recipient")), infoLine("title", textField(quotation, "Name")),
                                         infoLine("muted", textField(quotation, "Description"))})),
       frame("Affaire", Value::array({infoLine("title", ""), infoLine("muted", "Devis valable 30 jours à compter de sa date d'émission.")}))})));
  items.push_back(linesGroupJson(buildArticleLinesGroup(
      lines, columnOptions(input.params, priced, booleanParam(input.params, "detailOuvrage") || componentsUnpriced))));

  if (totalsShown) {
    const double ttc = zero(quotation, "TotalAmountIncludingTax");
    Value rows = Value::array();
    rows.push_back(totalsRow(parts({t("Sous-total HT")}), parts({Cell::money(zero(quotation, "TotalAmountExcludingTax"))})));
    for (auto& r : vatTotalsRows(lines, zero(quotation, "TotalVatAmount"))) rows.push_back(std::move(r));
    rows.push_back(totalsRow(parts({t("Total TTC")}), parts({Cell::money(ttc)}), true));
    if (const double financing = zero(quotation, "FinancingAmount"); financing != 0) {
      rows.push_back(totalsRow(financingLabel(quotation), parts({t(MINUS), Cell::money(financing)})));
      rows.push_back(totalsRow(parts({t("Net à payer")}), parts({Cell::money(calc::round2(ttc - financing))}), true));
    }
    items.push_back(Value{{"kind", "totals"}, {"id", "totals"}, {"rows", std::move(rows)}});
  }

  const double paid = zero(quotation, "Deposit"), requested = zero(quotation, "RequestedDeposit"),
               pct = zero(quotation, "DepositPercentage");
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
  if (byKind || booleanParam(input.params, "showDisbursementCumulative")) {
    std::vector<const Value*> all;
    for (const auto& l : stored) all.push_back(l.get());
    const Disbursement d = computeDisbursement(all);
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

// ---- Supplier order.

Value buildSupplierOrder(const ReportInput& input, const Value& order) {
  store::StoreRegistry& stores = input.stores;
  Value items = Value::array();
  items.push_back(documentHeaderItem(order, input, "Commande fournisseur", "SupplierOrderNumber", false));

  const auto supplier = cached(stores, "articleSupplier", textField(order, "ArticleSupplierId"));
  Value supplierLines = Value::array({infoLine("title", supplier ? textField(*supplier, "Name") : "")});
  if (supplier) {
    if (const std::string phone = textField(*supplier, "Phone"); !phone.empty()) supplierLines.push_back(infoLine("text", "Tél. " + phone));
    if (const std::string email = textField(*supplier, "Email"); !email.empty()) supplierLines.push_back(infoLine("text", email));
  }
  items.push_back(framesItem(Value::array({frame("Fournisseur", std::move(supplierLines))})));

  Value reference = Value::array();
  if (const std::string ref = textField(order, "OrderReference"); !ref.empty()) reference.push_back(infoLine("text", "Référence : " + ref));
  if (const std::string due = reportDate(textField(order, "DeliveryDate")); !due.empty())
    reference.push_back(infoLine("text", "Livraison souhaitée : " + due));
  if (const std::string intro = textField(order, "Introduction"); !intro.empty()) reference.push_back(infoLine("text", intro));
  if (!reference.empty()) items.push_back(Value{{"kind", "infoLines"}, {"id", "reference"}, {"lines", std::move(reference)}});

  auto purchases = childrenOf(stores, "purchase", "SupplierOrderId", textField(order, "Id"));
  stableSortByKey(purchases, [](const store::RecordPtr& p) { return textField(*p, "Date"); },
                  [](const std::string& a, const std::string& b) { return a.compare(b); });
  const bool showClient = booleanParam(input.params, "showClient");
  std::vector<LineDescriptor> lines;
  std::vector<calc::Amount> totals;
  for (std::size_t k = 0; k < purchases.size(); ++k) {
    const Value& p = *purchases[k];
    LineDescriptor d;
    d.id = textField(p, "Id");
    d.type = "P";
    char position[32];
    std::snprintf(position, sizeof position, "%06zu", k);
    d.position = position;
    std::string designation = textField(p, "Designation");
    if (designation.empty()) designation = textField(p, "Label");
    d.designationHtml = escapeHtmlText(designation);
    if (showClient)
      if (auto site = cached(stores, "siteClient", textField(p, "SiteClientId")))
        if (const std::string name = labels::clientLabelById(stores, textField(*site, "ClientId")); !name.empty())
          d.designationHtml += "<br/><em>Client : " + escapeHtmlText(name) + "</em>";
    d.reference = textField(p, "ArticleReferenceFromSupplier");
    if (d.reference.empty())
      if (auto article = cached(stores, "article", textField(p, "ArticleId"))) d.reference = textField(*article, "Reference");
    d.quantity = num(p, "Amount");
    d.priceBrut = d.priceNet = num(p, "Price");
    d.amount = num(p, "TotalPrice");
    totals.push_back(d.amount);
    lines.push_back(std::move(d));
  }
  LineTableOptions options;
  options.showReference = true;
  options.showPrices = true;
  items.push_back(linesGroupJson(buildArticleLinesGroup(lines, options)));
  const auto total = num(order, "TotalPrice");
  items.push_back(Value{{"kind", "totals"},
                        {"id", "totals"},
                        {"rows", Value::array({totalsRow(parts({t("Total H.T.")}), parts({Cell::money(total ? *total : calc::sumMoney(totals))}), true)})}});
  return items;
}

// ---- Quotation analysis.

Value buildQuotationAnalysis(const ReportInput& input, const Value& quotation) {
  store::StoreRegistry& stores = input.stores;
  std::vector<const Value*> all;
  const auto stored = childrenOf(stores, "quotationLine", "QuotationId", textField(quotation, "Id"));
  for (const auto& l : stored) all.push_back(l.get());
  const Disbursement d = computeDisbursement(all);
  const DisbursementKind total = disbursementTotal(d);

  Value items = Value::array();
  if (booleanParam(input.params, "showHeaderImage"))
    items.push_back(documentHeaderItem(quotation, input, "Analyse devis", "QuotationNumber", false));
  std::string name = textField(quotation, "Name");
  if (name.empty()) name = textField(quotation, "Recipient");
  items.push_back(framesItem(Value::array(
      {frame("Devis analysé", Value::array({infoLine("title", name), infoLine("muted", textField(quotation, "Description"))})),
       frame("Référence", Value::array({infoLine("title", textField(quotation, "QuotationNumber")), infoLine("muted", "Analyse de rentabilité")}))})));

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
  if (!(includeTime.is_boolean() && !includeTime.get<bool>())) cost["timeMinutes"] = d.totalTimeMinutes;
  items.push_back(std::move(cost));

  items.push_back(Value{{"kind", "totals"},
                        {"id", "totals"},
                        {"rows", Value::array({totalsRow(parts({t("Sous-total HT")}), parts({Cell::money(zero(quotation, "TotalAmountExcludingTax"))})),
                                               totalsRow(parts({t("TVA")}), parts({Cell::money(zero(quotation, "TotalVatAmount"))})),
                                               totalsRow(parts({t("Total TTC")}), parts({Cell::money(zero(quotation, "TotalAmountIncludingTax"))}), true)})}});
  return items;
}

// ---- Quotation general statement.

Value buildQuotationDgd(const ReportInput& input, const Value& quotation) {
  store::StoreRegistry& stores = input.stores;
  const double q = zero(quotation, "TotalAmountExcludingTax");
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
  stableSortByKey(invoices, [](const store::RecordPtr& i) { return textField(*i, "Date"); },
                  [](const std::string& a, const std::string& b) { return a.compare(b); });
  Value rows = Value::array();
  std::vector<calc::Amount> invoiced;
  for (const auto& i : invoices) {
    const double situation = zero(*i, "Situation"), ht = zero(*i, "TotalAmountWithoutTax"), held = zero(*i, "WithheldOnGuaranteeAmount");
    invoiced.emplace_back(ht);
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
  const double total = calc::sumMoney(invoiced);
  items.push_back(Value{{"kind", "totals"},
                        {"id", "totals"},
                        {"rows", Value::array({totalsRow(parts({t("Montant du devis HT")}), parts({Cell::money(q)})),
                                               totalsRow(parts({t("Total facturé HT")}), parts({Cell::money(total)})),
                                               totalsRow(parts({t("Avancement")}), parts({Cell::quantity(progress(total)), t(" %")})),
                                               totalsRow(parts({t("Reste à facturer HT")}), parts({Cell::money(calc::round2(q - total))}), true)})}});
  return items;
}

LoadPlan dgdPlan() {
  return {{{"record", "quotation", LoadSpec::Mode::ByValue, "Id", "selection"},
           {"invoices", "invoice", LoadSpec::Mode::Children, "QuotationId", "selection"},
           {"", "agency", LoadSpec::Mode::Table, "", "", AGENCIES_PAGE_SIZE}}};
}

// ---- Intervention order.

std::string joinParts(std::initializer_list<std::string> list, const char* separator = " ") {
  std::string out;
  for (const auto& p : list) {
    if (p.empty()) continue;
    if (!out.empty()) out += separator;
    out += p;
  }
  return out;
}

Value kvPair(std::string label, Value value) { return Value{{"label", parts({t(std::move(label))})}, {"value", std::move(value)}}; }
Value textParts(std::string text) { return parts({t(std::move(text))}); }
std::string orDash(std::string text) { return text.empty() ? "\u2014" : text; }

std::string technicianCode(const Value* technician) {
  if (!technician) return "";
  std::string code = textField(*technician, "WorkOrderCode");
  return code.empty() ? textField(*technician, "Name") : code;
}

Value buildIntervention(const ReportInput& input, const Value& appt) {
  store::StoreRegistry& stores = input.stores;
  const bool report = isTrueField(appt, "Validated");
  const std::string number = textField(appt, "AppointmentNumber");
  const std::string start = textField(appt, "StartDatetime");
  const std::string id = textField(appt, "Id");
  Value items = Value::array();

  Value header = documentHeaderItem(appt, input, report ? "CRI" : "Bon d'intervention", "AppointmentNumber", false);
  header["id"] = "agency-header";
  header["date"] = start.empty() ? input.today : start;
  items.push_back(std::move(header));

  const std::string title = std::string(report ? "COMPTE RENDU D'INTERVENTION" : "BON D'INTERVENTION") + (number.empty() ? "" : " N° " + number);
  Value callFrame = frame("", Value::array(), "ghost");
  callFrame["labelWidth"] = "35%";
  callFrame["pairs"] = Value::array({kvPair("Appel du", textParts(reportDate(textField(appt, "InputDatetime")))),
                                     kvPair("Référence", textParts(textField(appt, "Requestor")))});
  items.push_back(Value{{"kind", "frames"}, {"id", "title-bar"}, {"frames", Value::array({frame("", Value::array({infoLine("title", title)}), "ghost"), std::move(callFrame)})}});

  // The client and the site.
  const auto siteClient = cached(stores, "siteClient", textField(appt, "SiteClientId"));
  const auto site = siteClient ? cached(stores, "site", textField(*siteClient, "SiteId")) : nullptr;
  const auto address = site ? cached(stores, "address", textField(*site, "AddressId")) : nullptr;
  const auto client = siteClient ? cached(stores, "client", textField(*siteClient, "ClientId")) : nullptr;
  const std::string siteAddress = address ? joinParts({textField(*address, "Address1"), textField(*address, "AdditionalAddress")}) : "";
  const std::string zip = address ? textField(*address, "Zip") : "", city = address ? textField(*address, "City") : "";
  std::string clientName, phone, email, reference;
  if (client) {
    if (auto person = cached(stores, "physicalEntity", textField(*client, "PhysicalEntityId")))
      clientName = joinParts({textField(*person, "Civility"), textField(*person, "FirstName"), textField(*person, "LastName")});
    if (clientName.empty())
      if (auto legal = cached(stores, "legalEntity", textField(*client, "LegalEntityId"))) clientName = textField(*legal, "Name");
    for (const char* f : {"HomePhone", "MobilePhone", "OfficePhone"})
      if (phone.empty()) phone = textField(*client, f);
    email = textField(*client, "Email");
    reference = textField(*client, "Reference");
    if (reference.empty()) reference = textField(*client, "Id");
  }
  Value clientLines = Value::array({infoLine("title", clientName), infoLine("text", siteAddress), infoLine("text", joinParts({zip, city})),
                                    infoLine("muted", phone), infoLine("muted", email)});
  std::string siteName = site ? textField(*site, "Name") : "";
  if (siteName.empty()) siteName = clientName;
  items.push_back(framesItem(Value::array(
      {frame(reference.empty() ? "Client" : "Client (" + reference + ")", std::move(clientLines)),
       frame("Site intervention", Value::array({infoLine("title", siteName), infoLine("text", siteAddress), infoLine("text", joinParts({zip, city}))}))})));
  items.back()["id"] = "client-site";

  // The contract, and the device's history when asked.
  Value contractFrame = frame("Contrat", Value::array(), "outlined");
  if (auto contract = cached(stores, "contract", textField(appt, "ContractId"))) {
    const auto money = [&](std::string_view field) {
      const auto v = num(*contract, field);
      return v ? parts({Cell::money(*v)}) : textParts("\u2014");
    };
    Value ttc = Value::array();
    if (const auto v = num(*contract, "AmountIncludingTax")) ttc.push_back(cellJson(Cell::money(*v)));
    if (isTrueField(*contract, "MaintenanceDone")) ttc.push_back(cellJson(t(ttc.empty() ? "PAYÉ" : " PAYÉ")));
    contractFrame["labelWidth"] = "45%";
    contractFrame["pairs"] = Value::array({kvPair("N° contrat", textParts(orDash(textField(*contract, "ContractNumber")))),
                                           kvPair("Souscription", textParts(orDash(reportDate(textField(*contract, "SubscriptionDate"))))),
                                           kvPair("Échéance", textParts(orDash(reportDate(textField(*contract, "Deadline"))))),
                                           kvPair("Dernier entretien", textParts(orDash(reportDate(textField(*contract, "LastMaintenance"))))),
                                           kvPair("Prochain entretien", textParts(orDash(reportDate(textField(*contract, "NextMaintenance"))))),
                                           kvPair("Contrat HT", money("AmountWithoutTax")), kvPair("TVA", money("AmountVat")),
                                           kvPair("TTC", std::move(ttc))});
  } else {
    contractFrame["lines"] = Value::array({infoLine("muted", "Aucun contrat lié à ce rendez-vous.")});
  }
  const std::string deviceId = textField(appt, "DeviceId");
  if (booleanParam(input.params, "showServiceHistory")) {
    std::vector<store::RecordPtr> earlier;
    if (store::EntityStore* s = stores.getStoreByName("appointment"); s && !deviceId.empty())
      for (auto& a : s->getItems()) {
        if (textField(*a, "DeviceId") != deviceId || textField(*a, "Id") == id) continue;
        const std::string when = textField(*a, "StartDatetime");
        if (!start.empty() && !when.empty() && !(when < start)) continue;
        earlier.push_back(std::move(a));
      }
    // Newest first, appointments without start last.
    stableSortByKey(earlier, [](const store::RecordPtr& a) { return textField(*a, "StartDatetime"); },
                    [](const std::string& a, const std::string& b) {
                      if (a.empty() != b.empty()) return a.empty() ? 1 : -1;
                      return b.compare(a);
                    });
    if (earlier.size() > 10) earlier.resize(10);
    Value history = frame("Historique", Value::array(), "outlined");
    if (earlier.empty()) {
      history["lines"] = Value::array({infoLine("muted", "Aucun historique.")});
    } else {
      Value rows = Value::array();
      for (const auto& a : earlier) {
        const auto tech = cached(stores, "technician", textField(*a, "TechnicianId"));
        rows.push_back(Value{{"date", reportDate(textField(*a, "StartDatetime"))},
                             {"technician", technicianCode(tech.get())},
                             {"description", textField(*a, "InterventionReason")}});
      }
      history["history"] = std::move(rows);
    }
    items.push_back(Value{{"kind", "frames"}, {"id", "contract-history"}, {"frames", Value::array({std::move(contractFrame), std::move(history)})}});
  } else {
    items.push_back(Value{{"kind", "frames"}, {"id", "contract"}, {"row", true}, {"frames", Value::array({std::move(contractFrame)})}});
  }

  // The devices of the site, the current one first.
  Value devices = Value::array();
  if (store::EntityStore* s = stores.getStoreByName("device"); s && site) {
    std::vector<store::RecordPtr> list;
    for (auto& d : s->getItems())
      if (textField(*d, "SiteId") == textField(*site, "Id")) list.push_back(std::move(d));
    std::stable_partition(list.begin(), list.end(), [&](const store::RecordPtr& d) { return textField(*d, "Id") == deviceId; });
    for (const auto& d : list) {
      const auto brand = cached(stores, "deviceBrand", textField(*d, "DeviceBrandId"));
      const auto type = cached(stores, "deviceType", textField(*d, "DeviceTypeId"));
      devices.push_back(Value{{"isCurrent", textField(*d, "Id") == deviceId},
                              {"marque", brand ? textField(*brand, "Label") : ""},
                              {"type", type ? textField(*type, "Label") : ""},
                              {"energie", ""},
                              {"numeroSerie", textField(*d, "SerialNumber")},
                              {"miseEnService", reportDate(textField(*d, "CommissioningDate"))}});
    }
  }
  Value devicesFrame = frame("", Value::array(), "outlined");
  devicesFrame["devices"] = std::move(devices);
  devicesFrame["observations"] = textField(appt, "AppointmentComment");
  items.push_back(Value{{"kind", "frames"}, {"id", "devices-obs"}, {"frames", Value::array({std::move(devicesFrame)})}});

  // The appointment itself.
  const auto dayPart = num(appt, "DayPart");
  const auto type = cached(stores, "interventionType", textField(appt, "InterventionTypeId"));
  const auto technician = cached(stores, "technician", textField(appt, "TechnicianId"));
  Value details = Value::array({kvPair("Date", textParts(reportDate(start))),
                                kvPair("Tranche horaire", textParts(dayPart == 0.0 ? "Matin" : dayPart == 1.0 ? "Après-midi" : "Journée")),
                                kvPair("Motif", textParts(textField(appt, "InterventionReason"))),
                                kvPair("Type", textParts(orDash(type ? textField(*type, "Label") : ""))),
                                kvPair("Technicien", textParts(orDash(technicianCode(technician.get()))))});
  if (report) {
    const bool absent = isTrueField(appt, "ClientAbsent");
    details.push_back(kvPair("Arrivée", textParts(absent ? "Absent" : textField(appt, "ArrivalHour"))));
    if (!absent) details.push_back(kvPair("Départ", textParts(textField(appt, "DepartureHour"))));
  }
  Value detailFrame = frame("", Value::array());
  detailFrame["labelWidth"] = "30%";
  detailFrame["pairs"] = std::move(details);
  items.push_back(Value{{"kind", "frames"},
                        {"id", "appt-details"},
                        {"frames", Value::array({frame("", Value::array({infoLine("muted", "")}), "ghost"), std::move(detailFrame)})}});

  // The lines and the totals.
  std::vector<LineDescriptor> lines;
  VatBuckets buckets;
  for (const auto& l : childrenOf(stores, "appointmentLine", "AppointmentId", id)) {
    LineDescriptor d = descriptorOf(*l, stores);
    d.unit.clear();
    const bool comment = d.type == "C";
    d.quantity = num(*l, "Quantity");
    d.priceNet = num(*l, "UnitSalePrice");
    d.amount = num(*l, "TotalAmount");
    d.showQuantity = d.showAmounts = !comment;
    if (!d.parentId && !comment) buckets.add(d.vatRate.value_or(0), d.amount);
    lines.push_back(std::move(d));
  }
  if (!lines.empty()) {
    LineTableOptions o;
    o.showVat = true;
    o.showPrices = true;
    o.detailComponents = booleanParam(input.params, "detailOuvrage");
    items.push_back(linesGroupJson(buildArticleLinesGroup(lines, o)));
  }
  Value reportFrames = Value::array();
  // Decided: the "Compte rendu" parameter is honoured; off, only the compact totals print.
  const Value& withReport = member(input.params, "showCompteRendu");
  if (!(withReport.is_boolean() && !withReport.get<bool>())) {
    Value reportFrame = frame("Compte Rendu", Value::array(), "outlined");
    if (const std::string text = textField(appt, "Report"); !text.empty())
      reportFrame["html"] = escapeHtmlText(text);
    else
      reportFrame["emptyMm"] = 30;
    reportFrames.push_back(std::move(reportFrame));
  }
  Value totalsFrame = frame("", Value::array(), "ghost");
  Value compact{{"ht", zero(appt, "TotalAmountWithoutTax")}, {"vat", zero(appt, "Vat")}, {"ttc", zero(appt, "TotalAmountIncludingTax")}};
  if (const auto single = buckets.getSums().singleTauxRate) compact["vatRate"] = *single;
  totalsFrame["compact"] = std::move(compact);
  reportFrames.push_back(std::move(totalsFrame));
  items.push_back(Value{{"kind", "frames"}, {"id", "report-totals"}, {"row", true}, {"frames", std::move(reportFrames)}});

  // The checks: answers entered, or the checks to do before the visit.
  struct Group {
    std::string label;
    std::vector<store::RecordPtr> checks;
  };
  std::vector<Group> groups;
  if (store::EntityStore* s = stores.getStoreByName("check")) {
    std::map<std::string, std::size_t> byDevice;
    for (auto& c : s->getItems()) {
      if (textField(*c, "AppointmentId") != id || isBlankHtml(textField(*c, "Value"))) continue;
      const std::string device = textField(*c, "DeviceId");
      auto [at, fresh] = byDevice.try_emplace(device, groups.size());
      if (fresh) {
        std::string label;
        if (auto d = cached(stores, "device", device)) {
          const auto labelOf = [&](const char* storeName, const char* field) {
            auto r = cached(stores, storeName, textField(*d, field));
            return r ? textField(*r, "Label") : std::string();
          };
          const std::string serial = textField(*d, "SerialNumber");
          label = joinParts({labelOf("deviceBrand", "DeviceBrandId"), labelOf("deviceCategory", "DeviceCategoryId"),
                             labelOf("deviceType", "DeviceTypeId"), serial.empty() ? "" : "N° " + serial, textField(*d, "Location")});
          if (label.empty()) label = "Appareil";
        }
        groups.push_back({label, {}});
      }
      groups[at->second].checks.push_back(std::move(c));
    }
  }
  std::stable_sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) {
    if (a.label.empty() != b.label.empty()) return a.label.empty();
    return text::compareText(a.label, b.label) < 0;
  });
  if (booleanParam(input.params, "showControles") && !groups.empty()) {
    std::string html;
    for (auto& g : groups) {
      stableSortByKey(g.checks, [](const store::RecordPtr& c) { return std::pair{zero(*c, "Order"), zero(*c, "Number")}; },
                      [](const std::pair<double, double>& a, const std::pair<double, double>& b) { return a < b ? -1 : (b < a ? 1 : 0); });
      html += g.label.empty() ? "<p><u><b>Contrôles :</b></u></p>" : "<p><u><b>Contrôles " + escapeHtmlText(g.label) + " :</b></u></p>";
      for (const auto& c : g.checks) {
        const std::string value = escapeHtmlText(textField(*c, "Value"));
        html += "<div>" + escapeHtmlText(textField(*c, "Label")) + " : " + (isTrueField(*c, "IsAlert") ? "<b>" + value + "</b>" : value) + "</div>";
      }
    }
    Value f = frame("Contrôles effectués", Value::array(), "outlined");
    f["html"] = std::move(html);
    items.push_back(Value{{"kind", "frames"}, {"id", "controles"}, {"frames", Value::array({std::move(f)})}});
  } else if (!report) {
    std::vector<store::RecordPtr> todo;
    if (store::EntityStore* s = stores.getStoreByName("interventionCheck"); s && type)
      for (auto& c : s->getItems())
        if (textField(*c, "InterventionTypeId") == textField(*type, "Id") && textField(*c, "DeviceCategoryId").empty() &&
            textField(*c, "CollectiveContractId").empty())
          todo.push_back(std::move(c));
    stableSortByKey(todo, [](const store::RecordPtr& c) { return std::pair{zero(*c, "Position"), textField(*c, "Id")}; },
                    [](const auto& a, const auto& b) { return a < b ? -1 : (b < a ? 1 : 0); });
    if (!todo.empty()) {
      std::string html;
      for (const auto& c : todo) html += "<div>" + escapeHtmlText(textField(*c, "Label")) + "</div>";
      Value f = frame("Contrôles", Value::array(), "outlined");
      f["html"] = std::move(html);
      items.push_back(Value{{"kind", "frames"}, {"id", "controles-todo"}, {"frames", Value::array({std::move(f)})}});
    }
  }
  if (report) {
    const auto fixed = [&](const char* itemId, const char* titleText, const char* sentence) {
      Value f = frame(titleText, Value::array(), "outlined");
      f["html"] = std::string("<em>") + sentence + "</em>";
      items.push_back(Value{{"kind", "frames"}, {"id", itemId}, {"frames", Value::array({std::move(f)})}});
    };
    if (booleanParam(input.params, "showAnomalies")) fixed("anomalies", "Anomalies détectées", "Aucune anomalie enregistrée.");
    if (booleanParam(input.params, "showMesures")) fixed("mesures", "Mesures / Relevés", "Aucune mesure relevée.");
  }
  items.push_back(Value{{"kind", "endText"}, {"id", "end-text"}});
  items.push_back(signaturesItem("Signature technicien", "Signature client"));
  return items;
}

// A load of the intervention order's task n: its tasks, in the binding's order, are the lines,
// the site, the client, the contract, the appointment's device, the site's devices, the checks,
// the intervention checks, the device's earlier appointments, the intervention type, the
// technician and the agencies.
LoadSpec task(int n, LoadSpec load) {
  load.task = n;
  return load;
}

LoadPlan interventionPlan() {
  using M = LoadSpec::Mode;
  return {{{"record", "appointment", M::ByValue, "Id", "selection"}, task(11, {"", "agency", M::Table, "", "", AGENCIES_PAGE_SIZE}),
           {"", "vat", M::Table, "", "", LABEL_TABLE_PAGE_SIZE}},
          {{"siteClients", "siteClient", M::ByValue, "Id", "record.SiteClientId"},
           task(0, {"lines", "appointmentLine", M::Children, "AppointmentId", "selection"}),
           task(3, {"", "contract", M::ByValue, "Id", "record.ContractId"}),
           task(4, {"device", "device", M::ByValue, "Id", "record.DeviceId"}),
           task(6, {"", "check", M::Children, "AppointmentId", "selection"}),
           task(7, {"", "interventionCheck", M::Children, "InterventionTypeId", "record.InterventionTypeId"}),
           task(8, {"history", "appointment", M::Children, "DeviceId", "record.DeviceId"}),
           task(9, {"", "interventionType", M::ByValue, "Id", "record.InterventionTypeId"}),
           task(10, {"", "technician", M::ByValue, "Id", "record.TechnicianId"})},
          {task(1, {"sites", "site", M::ByValue, "Id", "siteClients.SiteId"}),
           task(2, {"clients", "client", M::ByValue, "Id", "siteClients.ClientId"}),
           task(0, {"", "article", M::ByValue, "Id", "lines.ArticleId"}),
           task(8, {"", "technician", M::ByValue, "Id", "history.TechnicianId"}),
           task(4, {"", "deviceBrand", M::ByValue, "Id", "device.DeviceBrandId"}),
           task(4, {"", "deviceType", M::ByValue, "Id", "device.DeviceTypeId"})},
          {task(1, {"", "address", M::ByValue, "Id", "sites.AddressId"}),
           task(2, {"", "physicalEntity", M::ByValue, "Id", "clients.PhysicalEntityId"}),
           task(2, {"", "legalEntity", M::ByValue, "Id", "clients.LegalEntityId"}),
           task(5, {"devices", "device", M::Children, "SiteId", "sites.Id"})},
          {task(5, {"", "deviceBrand", M::ByValue, "Id", "devices.DeviceBrandId"}),
           task(5, {"", "deviceType", M::ByValue, "Id", "devices.DeviceTypeId"}),
           task(5, {"", "deviceCategory", M::ByValue, "Id", "devices.DeviceCategoryId"})}};
}

LoadPlan supplierOrderPlan() {
  return {{{"record", "supplierOrder", LoadSpec::Mode::ByValue, "Id", "selection"},
           {"purchases", "purchase", LoadSpec::Mode::Children, "SupplierOrderId", "selection"},
           {"", "agency", LoadSpec::Mode::Table, "", "", AGENCIES_PAGE_SIZE}},
          {{"", "article", LoadSpec::Mode::ByValue, "Id", "purchases.ArticleId"},
           {"siteClients", "siteClient", LoadSpec::Mode::ByValue, "Id", "purchases.SiteClientId"},
           {"", "articleSupplier", LoadSpec::Mode::ByValue, "Id", "record.ArticleSupplierId"}},
          {{"clients", "client", LoadSpec::Mode::ByValue, "Id", "siteClients.ClientId"}},
          {{"", "legalEntity", LoadSpec::Mode::ByValue, "Id", "clients.LegalEntityId"},
           {"", "physicalEntity", LoadSpec::Mode::ByValue, "Id", "clients.PhysicalEntityId"}}};
}

}  // namespace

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

Value vatTotalsRows(const std::vector<LineDescriptor>& lines, double storedVat) {
  Value rows = Value::array();
  const auto shares = vatBreakdownByRate(lines);
  if (shares.size() > 1) {
    for (const auto& [rate, share] : shares)
      rows.push_back(totalsRow(parts({t("TVA "), Cell::rate(rate), t(" sur "), Cell::money(share.ht)}), parts({Cell::money(share.vat)})));
  } else {
    rows.push_back(totalsRow(parts({t("TVA")}), parts({Cell::money(storedVat)})));
  }
  return rows;
}

const std::vector<DocumentPrint>& documentPrints() {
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

std::string lineStoreOf(const DocumentPrint& document) {
  for (const auto& step : document.plan)
    for (const auto& load : step)
      if (load.mode == LoadSpec::Mode::Children) return load.store;
  return "";
}

const DocumentPrint* findDocumentPrint(std::string_view id) {
  for (const auto& d : documentPrints())
    if (d.id == id) return &d;
  return nullptr;
}

Value buildDocumentPrint(const DocumentPrint& document, const ReportInput& input) {
  const std::string id = input.entityIds.empty() ? "" : input.entityIds.front();
  const auto record = cached(input.stores, document.mainStore, id);
  if (!record) return Value{{"found", false}, {"agencyId", nullptr}, {"items", Value::array()}};
  const auto agency = document.ownAgencyOnly ? ownAgencyOf(*record, input.stores) : agencyOf(*record, input.stores);
  // Room for the three members first: growing the object would copy the items.
  Value out = Value::object();
  out.get_ref<Value::object_t&>().reserve(3);
  out["found"] = true;
  out["agencyId"] = agency ? Value(*agency) : Value(nullptr);
  out["items"] = document.build(input, *record);
  return out;
}

}  // namespace vorlane::reports
