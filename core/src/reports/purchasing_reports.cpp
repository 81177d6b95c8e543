// The purchasing reports: the purchases not yet in a supplier order, a price request per
// supplier with its price column left for the supplier, and the reminders of awaited orders.
#include <map>

#include "followup_support.hpp"
#include "vorlane/calc/money.hpp"

namespace vorlane::reports::followup {
namespace {

// The supplier's name ("(sans fournisseur)" when empty or missing), "Tél : " and its phone
// when set, and its e-mail, the empty parts dropped, joined by " - ".
std::string supplierHeaderText(const Value* supplier) {
  // A record with an empty name gets the same placeholder as a missing supplier, but its phone and
  // e-mail still follow.
  std::string name = supplier ? textField(*supplier, "Name") : std::string();
  std::string out = name.empty() ? "(sans fournisseur)" : name;
  if (!supplier) return out;
  const std::string phone = textField(*supplier, "Phone");
  if (!phone.empty()) out += " - Tél : " + phone;
  const std::string email = textField(*supplier, "Email");
  if (!email.empty()) out += " - " + email;
  return out;
}

// The article cell of a purchase: the article's reference, then the purchase's designation,
// else its label.
Cell purchaseArticleCell(const Value& purchase, const Value* article) {
  // The label stands in only when the designation is empty; the two are never shown together.
  std::string_view designation = view(purchase, "Designation");
  if (designation.empty()) designation = view(purchase, "Label");
  return lines({entry(article ? view(*article, "Reference") : ""), entry(designation)});
}

// The reference on the purchase wins over the article's. Without an article the purchase's own is
// returned, even empty. The result is a view into one of the two records, so it must not outlive
// them.
std::string_view supplierRefOf(const Value& purchase, const Value* article) {
  const std::string_view own = view(purchase, "ArticleReferenceFromSupplier");
  return !own.empty() || !article ? own : view(*article, "ArticleReferenceFromSupplier");
}

// The records of one supplier id. `supplier` is null when no record is found for the id, and
// `name` is then empty. The pointers are borrowed from the caches, not owned.
struct SupplierGroup {
  std::string id;
  const Value* supplier = nullptr;
  std::string name;
  std::vector<const Value*> records;
};

// Records grouped by their ArticleSupplierId, the groups by supplier name.
std::vector<SupplierGroup> bySupplier(store::StoreRegistry& stores, const std::vector<const Value*>& records) {
  // An ordered map, so the groups leave it in id order whatever the order of the records, before
  // the sort by name.
  std::map<std::string, SupplierGroup> groups;
  for (const Value* r : records) {
    const std::string id = textField(*r, "ArticleSupplierId");
    SupplierGroup& g = groups[id];
    // The subscript above creates the group on first sight of an id, and an empty record list
    // marks that moment. The supplier is therefore looked up once per group, not once per record.
    if (g.records.empty()) {
      g.id = id;
      g.supplier = recordOf(stores, "articleSupplier", id);
      g.name = g.supplier ? textField(*g.supplier, "Name") : std::string();
    }
    g.records.push_back(r);
  }
  std::vector<SupplierGroup> out;
  // The groups are moved out, which leaves the map's values spent; it is not read again.
  for (auto& [id, g] : groups) out.push_back(std::move(g));
  // Grouping is by id and only the order is by name, so two suppliers with the same name stay two
  // groups.
  sortBy(out, "p", [](const SupplierGroup& g) { return sortKey({g.name}); });
  return out;
}

// Drops the purchases that already have a supplier order, then gives each supplier a group with
// its subtotal and closes with a grand total. Only the records kept here reach the rows, the
// totals and the count in the subtitle.
ReportDocument buildPurchasesInPreparation(const ReportInput& input) {
  store::StoreRegistry& stores = input.stores;
  std::vector<const Value*> kept;
  for (const Value* p : selection(stores, "purchase", input.entityIds))
    if (view(*p, "SupplierOrderId").empty()) kept.push_back(p);
  ReportTable table;
  table.columns = {{"article", "Article", std::nullopt, ""},     {"client", "Client", 34.0, ""},
                   {"appointment", "N° RDV", 24.0, ""},         {"quantity", "Quantité", 18.0, "right"},
                   {"price", "Prix", 20.0, "right"},            {"amount", "Montant", 22.0, "right"}};
  double grandQuantity = 0, grandAmount = 0;
  for (auto& g : bySupplier(stores, kept)) {
    // Sorts in place on the group's own list, so the rows below come out by purchase date.
    sortBy(g.records, "p", [](const Value* p) { return sortKey({view(*p, "Date")}); });
    ReportGroup group;
    // The id and the label fall back separately: a purchase whose supplier id has no record keeps
    // that id for its group but is headed "(sans fournisseur)".
    group.id = g.id.empty() ? "(sans)" : g.id;
    group.headerLabel = g.name.empty() ? "(sans fournisseur)" : g.name;
    double quantity = 0, amount = 0;
    for (const Value* p : g.records) {
      const Value* article = recordOf(stores, "article", view(*p, "ArticleId"));
      // A purchase points to a site client, not to a client, so the client id has to be resolved
      // first; the label and the reference both hang on it.
      const std::string clientId = clientIdOfSiteClient(stores, view(*p, "SiteClientId"));
      std::vector<CellEntry> client = {entry(text(labels::clientLabelById(stores, clientId)))};
      client.push_back(entry("Réf.", text(fieldOf(stores, "client", clientId, "Reference"))));
      // In a purchase record "Amount" is the quantity, while the column keyed "amount" shows
      // TotalPrice. Mixing them up would add units to euros.
      quantity += amountOf(*p, "Amount");
      // Rounded after each addition so that binary remainders do not build up: 0.1 + 0.2 is
      // brought back to 0.3. The sum uses the stored TotalPrice and does not recompute price times
      // quantity.
      amount = calc::round2(amount + amountOf(*p, "TotalPrice"));
      group.rows.push_back({textField(*p, "Id"),
                            {{"article", purchaseArticleCell(*p, article)},
                             {"client", lines(std::move(client))},
                             {"appointment", text(fieldOf(stores, "appointment", view(*p, "AppointmentId"), "AppointmentNumber"))},
                             {"quantity", Cell::quantity(amountOf(*p, "Amount"))},
                             {"price", Cell::money(amountOf(*p, "Price"))},
                             {"amount", Cell::money(amountOf(*p, "TotalPrice"))}}});
    }
    grandQuantity += quantity;
    // Adds the supplier's rounded total, not the single lines, so the grand total agrees with the
    // subtotals printed above it.
    grandAmount = calc::round2(grandAmount + amount);
    // The totals carry the keys of the columns they belong under, so renaming a column key means
    // changing it here and in the grand totals too.
    group.totals = Cells{{"quantity", Cell::quantity(quantity)}, {"amount", Cell::money(amount)}};
    group.totalLabel = "Total fournisseur";
    table.groups.push_back(std::move(group));
  }
  // Set outside the loop, so the total line is there with zeros even when no purchase was kept.
  table.grandTotals = Cells{{"quantity", Cell::quantity(grandQuantity)}, {"amount", Cell::money(grandAmount)}};
  table.grandTotalLabel = "Total général";
  // The agency is looked up from the whole selection, including purchases dropped for having an
  // order, while the count covers only those kept.
  return document(firstRecordAgencyName(stores, "purchase", input.entityIds), "Achats en préparation",
                  std::to_string(kept.size()) + " achats", input, std::move(table));
}

// Takes every selected purchase, with or without a supplier order, unlike the preparation report.
// It has no totals, as no price is filled in.
ReportDocument buildPriceRequest(const ReportInput& input) {
  store::StoreRegistry& stores = input.stores;
  const auto purchases = selection(stores, "purchase", input.entityIds);
  ReportTable table;
  table.columns = {{"article", "Article", std::nullopt, ""},     {"brand", "Marque", 26.0, ""},
                   {"supplierRef", "Réf fournisseur", 26.0, ""}, {"client", "Client", 26.0, ""},
                   {"quantity", "Quantité", 16.0, "right"},     {"price", "Prix", 22.0, "right"}};
  for (auto& g : bySupplier(stores, purchases)) {
    // Pairs each purchase with its article up front, so the sort and the cells share one lookup.
    // The article may be null.
    std::vector<std::pair<const Value*, const Value*>> rows;
    for (const Value* p : g.records) rows.emplace_back(p, recordOf(stores, "article", view(*p, "ArticleId")));
    // A purchase without an article sorts on an empty reference rather than being left out.
    sortBy(rows, "p", [](const auto& r) { return sortKey({r.second ? view(*r.second, "Reference") : ""}); });
    ReportGroup group;
    group.id = g.id.empty() ? "(sans)" : g.id;
    // The full header with phone and e-mail, where the preparation report prints the name alone.
    group.headerLabel = supplierHeaderText(g.supplier);
    for (const auto& [p, article] : rows) {
      // Brand and brand reference come from the article, so both are blank for a purchase without
      // one.
      std::vector<CellEntry> brand = {
          entry(text(article ? fieldOf(stores, "deviceBrand", view(*article, "DeviceBrandId"), "Label") : "")),
          entry("Réf.", text(article ? view(*article, "ArticleReferenceFromBrand") : ""))};
      group.rows.push_back({textField(*p, "Id"),
                            {{"article", purchaseArticleCell(*p, article)},
                             {"brand", lines(std::move(brand))},
                             {"supplierRef", text(supplierRefOf(*p, article))},
                             {"client", text(clientNameOfSiteClient(stores, view(*p, "SiteClientId")))},
                             {"quantity", Cell::quantity(amountOf(*p, "Amount"))},
                             {"price", text("")}}});
    }
    table.groups.push_back(std::move(group));
  }
  return document(firstRecordAgencyName(stores, "purchase", input.entityIds), "Demande de prix",
                  std::to_string(purchases.size()) + " achats", input, std::move(table));
}

// Starts from the orders, not the purchases: it keeps the awaited ones, attaches their purchases
// in one pass over the cache, then writes one row per purchase, or a single row for an order that
// has none.
ReportDocument buildSupplierReminders(const ReportInput& input) {
  store::StoreRegistry& stores = input.stores;
  std::vector<const Value*> awaited;
  std::unordered_map<std::string_view, std::vector<const Value*>> purchasesOf;
  for (const Value* o : selection(stores, "supplierOrder", input.entityIds))
    if (flag(*o, "Finished") && !flag(*o, "Closed")) {
      awaited.push_back(o);
      // Each awaited order gets its entry now, even if no purchase turns up. This lets the pass
      // below recognise the purchases it wants and guarantees that the later `at` finds its key.
      purchasesOf.emplace(view(*o, "Id"), std::vector<const Value*>{});
    }
  forEachCached(stores, "purchase", [&](const Value& p) {
    // A plain find, not a subscript, which would create entries for orders that are not awaited.
    const auto order = purchasesOf.find(view(p, "SupplierOrderId"));
    if (order != purchasesOf.end()) order->second.push_back(&p);
  });
  ReportTable table;
  table.columns = {{"order", "Commande", 26.0, ""},  {"article", "Article", std::nullopt, ""},
                   {"supplierRef", "Réf fournisseur", 26.0, ""}, {"quantity", "Quantité", 16.0, "right"},
                   {"delivery", "Livraison prévue", 24.0, ""}};
  // Grouped by the supplier on the order itself; the supplier on its purchases plays no part.
  for (auto& g : bySupplier(stores, awaited)) {
    // Orders of the same date follow their order number.
    sortBy(g.records, "pp", [](const Value* o) { return sortKey({view(*o, "Date"), view(*o, "SupplierOrderNumber")}); });
    ReportGroup group;
    group.id = g.id;
    group.headerLabel = supplierHeaderText(g.supplier);
    for (const Value* o : g.records) {
      // A function and not a ready-made cell, because the order is repeated on each of its
      // purchase rows and every row needs a cell of its own.
      auto orderCell = [&] { return lines({entry(view(*o, "SupplierOrderNumber")), entry(Cell::date(textField(*o, "Date")))}); };
      auto deliveryCell = [&] {
        std::vector<CellEntry> d = {entry(Cell::date(textField(*o, "DeliveryDate")))};
        // The mention goes on a second line under the expected date, and only for an order flagged
        // as partial.
        if (flag(*o, "Partial")) d.push_back(entry(text("Livraison partielle")));
        return lines(std::move(d));
      };
      std::vector<std::pair<const Value*, const Value*>> rows;
      for (const Value* p : purchasesOf.at(view(*o, "Id"))) rows.emplace_back(p, recordOf(stores, "article", view(*p, "ArticleId")));
      sortBy(rows, "p", [](const auto& r) { return sortKey({r.second ? view(*r.second, "Reference") : ""}); });
      // Without this row an awaited order with no purchases would be missing from the reminder
      // although the subtitle counts it.
      if (rows.empty()) {
        group.rows.push_back({textField(*o, "Id"),
                              {{"order", orderCell()}, {"article", text("")}, {"supplierRef", text("")}, {"quantity", text("")},
                               {"delivery", deliveryCell()}}});
        continue;
      }
      // One order can give several rows, so the row id joins both ids: order 12 and purchase 40
      // give "12-40". The order's id alone would repeat.
      for (const auto& [p, article] : rows)
        group.rows.push_back({textField(*o, "Id") + "-" + textField(*p, "Id"),
                              {{"order", orderCell()},
                               {"article", purchaseArticleCell(*p, article)},
                               {"supplierRef", text(supplierRefOf(*p, article))},
                               {"quantity", Cell::quantity(amountOf(*p, "Amount"))},
                               {"delivery", deliveryCell()}}});
    }
    table.groups.push_back(std::move(group));
  }
  // Counts the awaited orders, not the rows: an order with three purchases counts once.
  return document(firstRecordAgencyName(stores, "supplierOrder", input.entityIds), "Relances fournisseurs",
                  std::to_string(awaited.size()) + " commandes en attente", input, std::move(table));
}

}  // namespace

// The builders read from the caches, so a field added to a report needs its store in that report's
// plan, in a stage after the load that supplies its ids.
void appendPurchasingReports(std::vector<ReportDefinition>& reports) {
  reports.push_back({"purchases-in-preparation",
                     "purchase",
                     {{byId("purchases", "purchase", "selection")},
                      {byId("", "article", "purchases.ArticleId"), byId("", "articleSupplier", "purchases.ArticleSupplierId"),
                       byId("", "appointment", "purchases.AppointmentId"), byId("siteClients", "siteClient", "purchases.SiteClientId")},
                      {byId("clients", "client", "siteClients.ClientId")},
                      {byId("", "legalEntity", "clients.LegalEntityId"), byId("", "physicalEntity", "clients.PhysicalEntityId"),
                       agencies()}},
                     "Chargement des achats…",
                     false,
                     buildPurchasesInPreparation});
  // Brands are loaded here for the brand column, and appointments are left out because this report
  // shows no appointment number.
  reports.push_back({"price-request",
                     "purchase",
                     {{byId("purchases", "purchase", "selection")},
                      {byId("", "article", "purchases.ArticleId"), byId("", "articleSupplier", "purchases.ArticleSupplierId"),
                       byId("siteClients", "siteClient", "purchases.SiteClientId"), table("deviceBrand")},
                      {byId("clients", "client", "siteClients.ClientId")},
                      {byId("", "legalEntity", "clients.LegalEntityId"), byId("", "physicalEntity", "clients.PhysicalEntityId"),
                       agencies()}},
                     "Chargement de la demande de prix…",
                     false,
                     buildPriceRequest});
  // The purchases are found from the selected orders through SupplierOrderId, and their articles
  // wait for the next stage because the ids come from those purchases. No client is loaded, as the
  // reminder shows none.
  reports.push_back({"supplier-reminders",
                     "supplierOrder",
                     {{byId("orders", "supplierOrder", "selection")},
                      {children("purchases", "purchase", "SupplierOrderId", "selection")},
                      {byId("", "articleSupplier", "orders.ArticleSupplierId"), byId("", "article", "purchases.ArticleId"), agencies()}},
                     "Chargement des relances…",
                     false,
                     buildSupplierReminders});
}

}  // namespace vorlane::reports::followup
