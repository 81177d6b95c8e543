// The supplier order print: the supplier, the order's reference, its purchases as lines and
// their total.
#include "document_print_support.hpp"

#include <cstdio>

#include "vorlane/calc/money.hpp"
#include "vorlane/rules/display_names.hpp"

namespace vorlane::reports::docprint {

// Builds the printed items in reading order: header, supplier frame, optional reference block,
// purchase lines, total. Each push_back fixes its place on the page, so moving one moves the
// block. The supplier, articles, sites and clients are looked up in the stores that
// supplierOrderPlan asks to have loaded, so a new lookup here needs a matching load there.
Value buildSupplierOrder(const ReportInput& input, const Value& order) {
  store::StoreRegistry& stores = input.stores;
  Value items = Value::array();
  items.push_back(documentHeaderItem(order, input, "Commande fournisseur", "SupplierOrderNumber", false));

  // The supplier may be missing from the cache; the frame is still printed then, with an empty
  // title and no contact lines.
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
  // An order with no reference, delivery date or introduction gets no block at all rather than an
  // empty one.
  if (!reference.empty()) items.push_back(Value{{"kind", "infoLines"}, {"id", "reference"}, {"lines", std::move(reference)}});

  auto purchases = childrenOf(stores, "purchase", "SupplierOrderId", textField(order, "Id"));
  // Dates are compared as stored text, and the stable sort leaves purchases of the same date in
  // the order childrenOf gave them.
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
    // Zero padding makes text order agree with numeric order: k = 2 gives "000002", which sorts
    // before "000012", whereas "2" would sort after "12".
    std::snprintf(position, sizeof position, "%06zu", k);
    d.position = position;
    std::string designation = textField(p, "Designation");
    if (designation.empty()) designation = textField(p, "Label");
    // The designation is escaped before any markup is added, and the client name is escaped
    // separately below, so that only the tags written here act as HTML.
    d.designationHtml = escapeHtmlText(designation);
    if (showClient)
      if (auto site = cached(stores, "siteClient", textField(p, "SiteClientId")))
        if (const std::string name = labels::clientLabelById(stores, textField(*site, "ClientId")); !name.empty())
          d.designationHtml += "<br/><em>Client : " + escapeHtmlText(name) + "</em>";
    d.reference = textField(p, "ArticleReferenceFromSupplier");
    // The supplier's own reference wins; the article's reference is only the fallback.
    if (d.reference.empty())
      if (auto article = cached(stores, "article", textField(p, "ArticleId"))) d.reference = textField(*article, "Reference");
    d.quantity = num(p, "Amount");
    d.priceBrut = d.priceNet = num(p, "Price");
    d.amount = num(p, "TotalPrice");
    // The amount is kept before d is moved into lines, because d must not be read after the move.
    totals.push_back(d.amount);
    lines.push_back(std::move(d));
  }
  LineTableOptions options;
  options.showReference = true;
  options.showPrices = true;
  items.push_back(linesGroupJson(buildArticleLinesGroup(lines, options)));
  // The total stored on the order takes precedence; the purchases are summed only when the order
  // has none.
  const auto total = num(order, "TotalPrice");
  items.push_back(Value{{"kind", "totals"},
                        {"id", "totals"},
                        {"rows", Value::array({totalsRow(parts({t("Total H.T.")}), parts({Cell::money(total ? *total : calc::sumMoney(totals))}), true)})}});
  return items;
}

// Each step may use names filled by earlier ones: "purchases" must be loaded before its articles
// and site clients, and those before the clients. The last two steps serve the client names shown
// with showClient.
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

}  // namespace vorlane::reports::docprint
