// The stock reports: the valued state of the depots, the vehicles or both, the articles to
// reorder for the depots, the articles to reload into the vehicles, and the movements.
#include <map>

#include "followup_support.hpp"
#include "vorlane/calc/money.hpp"

namespace vorlane::reports::followup {
namespace {

std::string labelOf(store::StoreRegistry& stores, std::string_view endpoint, std::string_view id, std::string_view field) {
  return fieldOf(stores, endpoint, id, field);
}

// Values the selected articles at average cost and at a purchase or sale price. Entries come from
// vehicle stock rows in vehicles mode and from the articles otherwise; both go through the same
// groups, sort and totals afterwards.
ReportDocument buildStockState(const ReportInput& input) {
  store::StoreRegistry& stores = input.stores;
  const std::string typeStock = choiceParam(input.params, "typeStock", "depots");
  const std::string quantityChoice = choiceParam(input.params, "quantity", "total");
  const std::string grouping = choiceParam(input.params, "grouping", "none");
  // Switches both the column heading and the text that entries show and sort by.
  const bool gencod = choiceParam(input.params, "reference", "reference") == "gencod";
  // Without loaded parameters, or with any value other than A, the stock is valued at the sale
  // price.
  const bool purchaseValuation =
      stores.parameters() && toText(stores.parameters()->getTypedValue("stockValue")) == "A";
  const auto articles = selection(stores, "article", input.entityIds);
  // Serves as the filter for depot and vehicle rows, which may be cached for articles outside the
  // selection.
  std::unordered_map<std::string_view, const Value*> selected;
  for (const Value* a : articles) selected.emplace(view(*a, "Id"), a);

  // The first non-empty storage location among an article's depot rows.
  std::unordered_map<std::string_view, std::string_view> location;
  forEachCached(stores, "articleDepot", [&](const Value& d) {
    const std::string_view article = view(d, "ArticleId");
    const std::string_view place = view(d, "Location");
    // Blank places are skipped before emplace, so they cannot take the slot: rows with blank, A3
    // and B1 give A3.
    if (!place.empty() && selected.contains(article)) location.emplace(article, place);
  });
  // Vehicle stock is kept in two forms: the rows themselves for the vehicles mode, and a sum per
  // article for the global mode.
  std::vector<const Value*> vehicleRows;
  std::unordered_map<std::string_view, double> inVehicles;
  forEachCached(stores, "vehicleStock", [&](const Value& v) {
    const std::string_view article = view(v, "ArticleId");
    if (!selected.contains(article)) return;
    vehicleRows.push_back(&v);
    inVehicles[article] += amountOf(v, "Available");
  });

  // Returns the label to group by. It is empty both when no grouping is chosen and when the
  // article has no such label; the callers handle both.
  auto groupValue = [&](const Value& a) -> std::string {
    if (grouping == "family") return labelOf(stores, "articleFamily", view(a, "ArticleFamilyId"), "Label");
    if (grouping == "supplier") return labelOf(stores, "articleSupplier", view(a, "ArticleSupplierId"), "Name");
    if (grouping == "brand") return labelOf(stores, "deviceBrand", view(a, "DeviceBrandId"), "Label");
    return {};
  };
  // One future table row. The article pointer is borrowed from the cache, the reference is copied
  // because it serves as the sort key.
  struct Entry {
    std::string id;  // the article's, or the vehicle stock row's
    const Value* article;
    double quantity;
    std::string reference;
  };
  struct Group {
    std::string key, label;
    std::vector<Entry> entries;
  };
  std::map<std::string, Group> groups;
  // Puts one entry into its group, creating the group on first use. The same key always comes with
  // the same label, so writing the label again changes nothing.
  auto add = [&](std::string key, std::string label, std::string id, const Value& article, double quantity) {
    // The lookup must come before the key is moved away on the next line.
    Group& g = groups[key];
    g.key = std::move(key);
    g.label = std::move(label);
    g.entries.push_back({std::move(id), &article, quantity, textField(article, gencod ? "ScanningCode" : "Reference")});
  };
  const bool vehicles = typeStock == "vehicles";
  if (vehicles) {
    for (const Value* row : vehicleRows) {
      // The lookup cannot fail, because only rows of selected articles were kept above.
      const Value& article = *selected.at(view(*row, "ArticleId"));
      const std::string vehicle = labelOf(stores, "vehicle", view(*row, "VehicleId"), "Designation");
      const std::string g = groupValue(article);
      const std::string shown = vehicle.empty() ? "(sans véhicule)" : vehicle;
      // Vehicle Van and family Joints give the key Van|Joints and the header Van - Joints. Groups
      // go by designation, so vehicles with the same one share a group. This mode uses the
      // Available quantity whatever quantity was chosen.
      add(vehicle + "|" + g, g.empty() ? shown : shown + " - " + g, textField(*row, "Id"), article, amountOf(*row, "Available"));
    }
  } else {
    for (const Value* a : articles) {
      // The default is the total stock: 5 available and 2 reserved give 7. The two tests below
      // narrow it to one part.
      double q = amountOf(*a, "Available") + amountOf(*a, "Reserved");
      if (quantityChoice == "available") q = amountOf(*a, "Available");
      else if (quantityChoice == "reserved") q = amountOf(*a, "Reserved");
      // The global state adds what the vehicles hold: 7 in the depots and 3 in vehicles give 10.
      // The vehicle sum covers available stock, so it is not added to a reserved quantity.
      if (typeStock == "global" && quantityChoice != "reserved") {
        const auto more = inVehicles.find(view(*a, "Id"));
        if (more != inVehicles.end()) q += more->second;
      }
      const std::string g = groupValue(*a);
      add(g, g.empty() ? "(sans)" : g, textField(*a, "Id"), *a, q);
    }
  }
  // The vehicles mode is shown in groups even when no grouping was asked for, one per vehicle
  // designation.
  const bool grouped = grouping != "none" || vehicles;
  std::vector<Group> ordered;
  if (grouped) {
    for (auto& [key, g] : groups) ordered.push_back(std::move(g));
    sortBy(ordered, "p", [](const Group& g) { return sortKey({g.label}); });
  } else {
    // Without grouping the entries are gathered into one group with no header. It exists even for
    // an empty selection, so the table then has one group without rows.
    Group all;
    all.key = "all";
    for (auto& [key, g] : groups)
      for (auto& e : g.entries) all.entries.push_back(std::move(e));
    ordered.push_back(std::move(all));
  }

  ReportTable table;
  table.columns = {{"reference", gencod ? "Gencod" : "Référence", 24.0, ""},
                   {"designation", "Désignation", std::nullopt, ""},
                   {"location", "Lieu de stockage", 20.0, ""},
                   {"quantity", "Quantité", 14.0, "right"},
                   {"prmp", "PRMP", 18.0, "right"},
                   {"mtPrmp", "Montant PRMP", 20.0, "right"},
                   {"price", purchaseValuation ? "P.A." : "P.V.", 18.0, "right"},
                   {"amount", "Montant", 20.0, "right"}};
  double grandQuantity = 0, grandPrmp = 0, grandAmount = 0;
  for (auto& g : ordered) {
    // Sorts by the text shown in the first column, either scanning code or reference.
    sortBy(g.entries, "p", [](const Entry& e) { return sortKey({e.reference}); });
    ReportGroup group;
    group.id = g.key;
    if (grouped) group.headerLabel = g.label;
    double quantity = 0, mtPrmp = 0, amount = 0;
    for (const Entry& e : g.entries) {
      const Value& a = *e.article;
      const double prmp = amountOf(a, "WeightedAverageCostPrice");
      const double price = amountOf(a, purchaseValuation ? "PurchaseUnitPrice" : "SaleUnitPrice");
      // Each row is rounded before it is added, so totals match the printed rows: two rows of
      // 0.333 show 0.33 each and total 0.66, not 0.67.
      const double rowPrmp = calc::round2(e.quantity * prmp);
      const double rowAmount = calc::round2(e.quantity * price);
      quantity += e.quantity;
      mtPrmp = calc::round2(mtPrmp + rowPrmp);
      amount = calc::round2(amount + rowAmount);
      // An article without a known storage place shows an empty cell.
      const auto place = location.find(view(a, "Id"));
      group.rows.push_back({e.id,
                            {{"reference", text(e.reference)},
                             {"designation", text(view(a, "Label"))},
                             {"location", text(place == location.end() ? std::string_view() : place->second)},
                             {"quantity", Cell::quantity(e.quantity)},
                             {"prmp", moneyOrEmpty(prmp)},
                             {"mtPrmp", moneyOrEmpty(rowPrmp)},
                             {"price", moneyOrEmpty(price)},
                             {"amount", moneyOrEmpty(rowAmount)}}});
    }
    // The quantity is added up unrounded, while the two amounts are rounded at row, group and
    // grand level.
    grandQuantity += quantity;
    grandPrmp = calc::round2(grandPrmp + mtPrmp);
    grandAmount = calc::round2(grandAmount + amount);
    // A lone ungrouped block would repeat the grand total, so it gets no totals of its own.
    if (grouped) {
      group.totals = Cells{{"quantity", Cell::quantity(quantity)}, {"mtPrmp", Cell::money(mtPrmp)}, {"amount", Cell::money(amount)}};
      group.totalLabel = "Total";
    }
    table.groups.push_back(std::move(group));
  }
  table.grandTotals =
      Cells{{"quantity", Cell::quantity(grandQuantity)}, {"mtPrmp", Cell::money(grandPrmp)}, {"amount", Cell::money(grandAmount)}};
  table.grandTotalLabel = "Total général";
  // The title names the kind of stock, and the date from the input is appended to it.
  std::string title = vehicles ? "Etat du stock véhicules au " : typeStock == "global" ? "Etat du stock global au " : "Etat du stock au ";
  title += reportDate(input.today);
  return document(onlyAgencyName(stores), std::move(title), std::to_string(articles.size()) + " articles", input,
                  std::move(table));
}

// Lists the articles that fall short of their minimum, grouped by supplier, with the quantity to
// order.
ReportDocument buildStockRestocking(const ReportInput& input) {
  store::StoreRegistry& stores = input.stores;
  struct Group {
    std::string id, name;
    std::vector<const Value*> articles;
  };
  std::map<std::string, Group> groups;
  std::size_t kept = 0;
  for (const Value* a : selection(stores, "article", input.entityIds)) {
    if (!flag(*a, "ConsideredForRestocking")) continue;
    // Stock on order counts as if it had arrived. With a minimum of 10, 6 available and 4 in order
    // the article is left out; with 3 in order it is kept and 1 is to be ordered. Reserved stock
    // plays no part.
    if (!(amountOf(*a, "MinimumQuantity") > amountOf(*a, "Available") + amountOf(*a, "InOrder"))) continue;
    ++kept;
    const std::string supplier = textField(*a, "ArticleSupplierId");
    // Grouping by id keeps two suppliers of the same name apart; articles without a supplier share
    // the empty id.
    Group& g = groups[supplier];
    g.id = supplier;
    g.name = fieldOf(stores, "articleSupplier", supplier, "Name");
    g.articles.push_back(a);
  }
  std::vector<Group> ordered;
  for (auto& [id, g] : groups) ordered.push_back(std::move(g));
  // Sorted by the real name, so groups without a name sort as empty rather than by their
  // placeholder.
  sortBy(ordered, "p", [](const Group& g) { return sortKey({g.name}); });

  ReportTable table;
  table.columns = {{"article", "Article", std::nullopt, ""},          {"supplierRef", "Réf fournisseur", 26.0, ""},
                   {"minimum", "Qté minimum", 18.0, "right"},         {"available", "Disponible", 18.0, "right"},
                   {"inOrder", "En commande", 20.0, "right"},         {"toOrder", "A commander", 20.0, "right"}};
  for (auto& g : ordered) {
    sortBy(g.articles, "p", [](const Value* a) { return sortKey({view(*a, "Reference")}); });
    ReportGroup group;
    group.id = g.id.empty() ? "(sans)" : g.id;
    group.headerLabel = g.name.empty() ? "(sans fournisseur)" : g.name;
    for (const Value* a : g.articles) {
      const double minimum = amountOf(*a, "MinimumQuantity"), available = amountOf(*a, "Available"),
                   inOrder = amountOf(*a, "InOrder");
      // The quantity to order is the same shortfall the filter tested, minimum less available less
      // in order. If one formula changes, the other must follow.
      group.rows.push_back({textField(*a, "Id"),
                            {{"article", lines({entry(view(*a, "Reference")), entry(view(*a, "Label"))})},
                             {"supplierRef", text(view(*a, "ArticleReferenceFromSupplier"))},
                             {"minimum", Cell::quantity(minimum)},
                             {"available", Cell::quantity(available)},
                             {"inOrder", Cell::quantity(inOrder)},
                             {"toOrder", Cell::quantity(minimum - available - inOrder)}}});
    }
    table.groups.push_back(std::move(group));
  }
  // Counts the articles kept by the filter, not the whole selection.
  return document(onlyAgencyName(stores), "Réapprovisionnement des stocks", std::to_string(kept) + " articles", input,
                  std::move(table));
}

// Lists what each selected vehicle lacks to reach its own minimum stock. The selection holds
// vehicles, and the rows come from their stock records.
ReportDocument buildVehicleRestocking(const ReportInput& input) {
  store::StoreRegistry& stores = input.stores;
  std::unordered_set<std::string_view> vehicles;
  for (const Value* v : selection(stores, "vehicle", input.entityIds)) vehicles.insert(view(*v, "Id"));
  struct Row {
    const Value* row;
    const Value* article;
    // Kept beside the article because it is the first sort key and is not stored on either record.
    std::string supplier;
  };
  struct Group {
    std::string id, designation;
    std::vector<Row> rows;
  };
  std::map<std::string, Group> groups;
  std::size_t kept = 0;
  forEachCached(stores, "vehicleStock", [&](const Value& r) {
    if (!vehicles.contains(view(r, "VehicleId"))) return;
    const double minimum = amountOf(r, "Minimum");
    // A row needs a minimum above zero and less than that available. With a minimum of 4, 4
    // available is left out, while 1 available is kept with 3 to order. A minimum of zero is never
    // listed, even if the available quantity is negative.
    if (!(minimum > 0 && amountOf(r, "Available") < minimum)) return;
    ++kept;
    const std::string vehicle = textField(r, "VehicleId");
    // Groups go by vehicle id, so vehicles with the same designation stay apart here.
    Group& g = groups[vehicle];
    g.id = vehicle;
    g.designation = fieldOf(stores, "vehicle", vehicle, "Designation");
    // The article may be missing from the cache. The row is then kept with blank texts, and later
    // uses of the pointer test it first.
    const Value* article = recordOf(stores, "article", view(r, "ArticleId"));
    g.rows.push_back({&r, article, article ? fieldOf(stores, "articleSupplier", view(*article, "ArticleSupplierId"), "Name") : ""});
  });
  std::vector<Group> ordered;
  for (auto& [id, g] : groups) ordered.push_back(std::move(g));
  sortBy(ordered, "p", [](const Group& g) { return sortKey({g.designation}); });

  ReportTable table;
  table.columns = {{"article", "Article", std::nullopt, ""},  {"supplier", "Fournisseur", 30.0, ""},
                   {"minimum", "Qté minimum", 18.0, "right"}, {"available", "Disponible", 18.0, "right"},
                   {"toOrder", "A commander", 20.0, "right"}};
  for (auto& g : ordered) {
    // Two keys: rows of the same supplier stay together and are ordered by reference among
    // themselves. A row without an article has both keys empty.
    sortBy(g.rows, "pp", [](const Row& r) { return sortKey({r.supplier, r.article ? view(*r.article, "Reference") : ""}); });
    ReportGroup group;
    group.id = g.id.empty() ? "(sans)" : g.id;
    group.headerLabel = g.designation.empty() ? "(sans véhicule)" : g.designation;
    for (const Row& r : g.rows) {
      const double minimum = amountOf(*r.row, "Minimum"), available = amountOf(*r.row, "Available");
      group.rows.push_back(
          {textField(*r.row, "Id"),
           {{"article", lines({entry(r.article ? view(*r.article, "Reference") : ""), entry(r.article ? view(*r.article, "Label") : "")})},
            {"supplier", text(r.supplier)},
            {"minimum", Cell::quantity(minimum)},
            {"available", Cell::quantity(available)},
            {"toOrder", Cell::quantity(minimum - available)}}});
    }
    table.groups.push_back(std::move(group));
  }
  // Counts vehicle stock rows, so an article short in two vehicles counts twice.
  return document(onlyAgencyName(stores), "Réapprovisionnement des véhicules", std::to_string(kept) + " lignes", input,
                  std::move(table));
}

// Lists the selected movements by article family or supplier, with totals per group and overall.
ReportDocument buildMovementList(const ReportInput& input) {
  store::StoreRegistry& stores = input.stores;
  // Any grouping other than supplier groups by family.
  const bool bySupplier = choiceParam(input.params, "grouping", "family") == "supplier";
  const auto movements = selection(stores, "movement", input.entityIds);
  struct Row {
    const Value* movement;
    const Value* article;
  };
  struct Group {
    std::string value;
    std::vector<Row> rows;
  };
  std::map<std::string, Group> groups;
  for (const Value* m : movements) {
    const Value* article = recordOf(stores, "article", view(*m, "ArticleId"));
    // Stays empty when the article is missing or has no label to group by, so both cases end up in
    // the same group.
    std::string value;
    if (article)
      value = bySupplier ? fieldOf(stores, "articleSupplier", view(*article, "ArticleSupplierId"), "Name")
                         : fieldOf(stores, "articleFamily", view(*article, "ArticleFamilyId"), "Label");
    // The key is the label itself, so families or suppliers with the same label are merged.
    Group& g = groups[value];
    g.value = value;
    g.rows.push_back({m, article});
  }
  std::vector<Group> ordered;
  for (auto& [v, g] : groups) ordered.push_back(std::move(g));
  sortBy(ordered, "p", [](const Group& g) { return sortKey({g.value}); });

  ReportTable table;
  table.columns = {{"date", "Date", 18.0, ""},           {"article", "Article", std::nullopt, ""},
                   {"direction", "Sens", 14.0, ""},      {"type", "Type", 22.0, ""},
                   {"client", "Client", 28.0, ""},       {"quantity", "Quantité", 14.0, "right"},
                   {"price", "Prix", 18.0, "right"},     {"amount", "Montant", 20.0, "right"}};
  double grandQuantity = 0, grandAmount = 0;
  for (auto& g : ordered) {
    // Orders by the stored text of the date, then by article reference for movements with the same
    // date text.
    sortBy(g.rows, "pp", [](const Row& r) { return sortKey({view(*r.movement, "Date"), r.article ? view(*r.article, "Reference") : ""}); });
    ReportGroup group;
    group.id = g.value.empty() ? "(sans)" : g.value;
    group.headerLabel = g.value.empty() ? (bySupplier ? "(sans fournisseur)" : "(sans famille)") : g.value;
    double quantity = 0, amount = 0;
    for (const Row& r : g.rows) {
      const Value& m = *r.movement;
      const Value* type = recordOf(stores, "movementType", view(m, "MovementTypeId"));
      // The movement's own designation comes first; the article's label stands in when it is
      // blank. As a view it borrows the text, so the records must stay in place while the cell is
      // built.
      std::string_view designation = view(m, "Designation");
      if (designation.empty() && r.article) designation = view(*r.article, "Label");
      // Quantities and amounts are added as stored; the direction of the movement does not change
      // their sign.
      quantity += amountOf(m, "Quantity");
      amount = calc::round2(amount + amountOf(m, "Amount"));
      group.rows.push_back({textField(m, "Id"),
                            {{"date", Cell::date(textField(m, "Date"))},
                             {"article", lines({entry(r.article ? view(*r.article, "Reference") : ""), entry(designation),
                                                entry(view(m, "Label"))})},
                             {"direction", text(movementDirectionLabel(type ? view(*type, "Direction") : ""))},
                             {"type", text(type ? view(*type, "Label") : "")},
                             {"client", text(clientNameOfSiteClient(stores, view(m, "SiteClientId")))},
                             {"quantity", Cell::quantity(amountOf(m, "Quantity"))},
                             {"price", Cell::money(amountOf(m, "Price"))},
                             {"amount", Cell::money(amountOf(m, "Amount"))}}});
    }
    grandQuantity += quantity;
    grandAmount = calc::round2(grandAmount + amount);
    group.totals = Cells{{"quantity", Cell::quantity(quantity)}, {"amount", Cell::money(amount)}};
    group.totalLabel = "Total";
    table.groups.push_back(std::move(group));
  }
  table.grandTotals = Cells{{"quantity", Cell::quantity(grandQuantity)}, {"amount", Cell::money(grandAmount)}};
  table.grandTotalLabel = "Total général";
  // The agency name is taken through the selected movements, unlike the other stock reports, which
  // use onlyAgencyName.
  return document(firstRecordAgencyName(stores, "movement", input.entityIds), "Liste des mouvements",
                  std::to_string(movements.size()) + " mouvements", input, std::move(table));
}

}  // namespace

// Declared outside the unnamed namespace, so other source files can call it. An unlisted code is
// returned unchanged, and a missing movement type passes an empty text and gets one back.
std::string movementDirectionLabel(std::string_view direction) {
  if (direction == "E") return "Entrée";
  if (direction == "S") return "Sortie";
  if (direction == "A") return "Achat";
  return std::string(direction);
}

// Registers the four stock reports. The builders find labels through cached stores, so each store
// they look into must be loaded by the plan of that report.
void appendStockReports(std::vector<ReportDefinition>& reports) {
  // The stock rows are fetched from the selected article ids. Vehicles, families, suppliers and
  // brands are loaded as whole tables, which covers each grouping without ids from earlier steps.
  reports.push_back({"stock-state",
                     "article",
                     {{byId("articles", "article", "selection")},
                      {children("", "articleDepot", "ArticleId", "selection"), children("", "vehicleStock", "ArticleId", "selection")},
                      {table("vehicle"), table("articleFamily"), table("articleSupplier"), table("deviceBrand"), agencies()}},
                     "Chargement de l'état du stock…",
                     false,
                     buildStockState});
  // Suppliers are fetched by the ids on the articles, so the articles must be loaded first.
  reports.push_back({"stock-restocking",
                     "article",
                     {{byId("articles", "article", "selection")},
                      {byId("", "articleSupplier", "articles.ArticleSupplierId")},
                      {agencies()}},
                     "Chargement du réapprovisionnement…",
                     false,
                     buildStockRestocking});
  // The selection holds vehicles, so the chain is longer: stock rows, then their articles, then
  // the suppliers of those articles.
  reports.push_back({"vehicle-restocking",
                     "vehicle",
                     {{byId("vehicles", "vehicle", "selection")},
                      {children("rows", "vehicleStock", "VehicleId", "selection")},
                      {byId("articles", "article", "rows.ArticleId")},
                      {byId("", "articleSupplier", "articles.ArticleSupplierId")},
                      {agencies()}},
                     "Chargement du réapprovisionnement…",
                     false,
                     buildVehicleRestocking});
  // Families and suppliers are both loaded, whichever grouping is chosen. Articles and site links
  // are named in the second step so that the third can fetch suppliers and clients, and the fourth
  // the entities of those clients.
  reports.push_back({"movement-list",
                     "movement",
                     {{byId("movements", "movement", "selection")},
                      {byId("articles", "article", "movements.ArticleId"), byId("siteClients", "siteClient", "movements.SiteClientId"),
                       table("movementType"), table("articleFamily")},
                      {byId("", "articleSupplier", "articles.ArticleSupplierId"), byId("clients", "client", "siteClients.ClientId")},
                      {byId("", "legalEntity", "clients.LegalEntityId"), byId("", "physicalEntity", "clients.PhysicalEntityId"),
                       agencies()}},
                     "Chargement des mouvements…",
                     false,
                     buildMovementList});
}

}  // namespace vorlane::reports::followup
