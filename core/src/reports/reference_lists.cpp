// The reference lists handed to suppliers and installers: the installed devices with their
// client, the installers and the suppliers.
#include "followup_support.hpp"
#include "vorlane/calc/money.hpp"

namespace vorlane::reports::followup {
namespace {

// Builds one row per selected device by joining cached records through id maps, then sorts and
// totals them. The work runs in a fixed order: index the links, resolve the labels into rows, sort
// the rows, and only then create the table, because the sort uses labels the device record does
// not hold.
ReportDocument buildDeviceList(const ReportInput& input) {
  store::StoreRegistry& stores = input.stores;
  const std::string order = choiceParam(input.params, "sortOrder", "client");
  auto devices = selection(stores, "device", input.entityIds);
  // Holds views, not copies, of the ids, as the three maps below do, so the cached records behind
  // them must stay unchanged until the rows are built.
  std::unordered_set<std::string_view> wanted;
  for (const Value* d : devices) wanted.insert(view(*d, "Id"));
  // The first site of each device, the first client at each site, the first contact address
  // of each client, in cache order.
  std::unordered_map<std::string_view, std::string_view> siteOfDevice, clientOfSite, contactOfClient;
  // emplace ignores a key that is already there, which is what makes the first link win: a device
  // linked to S1 and then S2 stays at S1.
  forEachCached(stores, "siteDevice", [&](const Value& sd) {
    if (wanted.contains(view(sd, "DeviceId"))) siteOfDevice.emplace(view(sd, "DeviceId"), view(sd, "SiteId"));
  });
  // Links without a site id are skipped. Otherwise they would sit under the empty key, and a
  // device whose own link has no site id would pick up an unrelated client.
  forEachCached(stores, "siteClient", [&](const Value& sc) {
    if (!view(sc, "SiteId").empty()) clientOfSite.emplace(view(sc, "SiteId"), view(sc, "ClientId"));
  });
  forEachCached(stores, "clientAddress", [&](const Value& ca) {
    if (view(ca, "AddressType") == "contact") contactOfClient.emplace(view(ca, "ClientId"), view(ca, "AddressId"));
  });
  // The labels are owned strings, while the device pointer is borrowed from the cache.
  struct Row {
    const Value* device;
    std::string client, area, brand, type, category;
  };
  std::vector<Row> rows;
  rows.reserve(devices.size());
  for (const Value* d : devices) {
    Row r{d, {}, {}, {}, {}, {}};
    const auto site = siteOfDevice.find(view(*d, "Id"));
    // A device without a site takes the end iterator of the client map, so the single test below
    // covers both a missing site and a missing client. Such a device keeps its row, with client
    // and area left empty.
    const auto client = site == siteOfDevice.end() ? clientOfSite.end() : clientOfSite.find(site->second);
    if (client != clientOfSite.end() && !client->second.empty()) {
      r.client = labels::clientLabelById(stores, client->second);
      // The area is three hops away from the client: contact address, then its GeographicalAreaId,
      // then that area's label. A client with no address of type contact keeps an empty area.
      const auto contact = contactOfClient.find(client->second);
      if (contact != contactOfClient.end())
        r.area = fieldOf(stores, "geographicalArea", fieldOf(stores, "address", contact->second, "GeographicalAreaId"), "Label");
    }
    r.brand = fieldOf(stores, "deviceBrand", view(*d, "DeviceBrandId"), "Label");
    r.type = fieldOf(stores, "deviceType", view(*d, "DeviceTypeId"), "Label");
    r.category = fieldOf(stores, "deviceCategory", view(*d, "DeviceCategoryId"), "Label");
    rows.push_back(std::move(r));
  }
  // Any order other than the four tested here sorts by client label. Brand-type is the one order
  // that gives two keys, so type decides between devices of the same brand. Commissioning compares
  // the stored text of the date, not a parsed date.
  sortBy(rows, "nn", [&](const Row& r) {
    if (order == "category") return sortKey({r.category});
    if (order == "brand-type") return sortKey({r.brand, r.type});
    if (order == "commissioning") return sortKey({view(*r.device, "CommissioningDate")});
    if (order == "geo-area") return sortKey({r.area});
    return sortKey({r.client});
  });
  ReportTable table;
  table.columns = {{"client", "Client", std::nullopt, ""},     {"brand", "Marque", 22.0, ""},
                   {"deviceType", "Type", 22.0, ""},           {"category", "Catégorie", 22.0, ""},
                   {"location", "Emplacement", 22.0, ""},      {"commissioning", "M.E.S.", 18.0, ""},
                   {"tariff", "Tarif", 20.0, ""},              {"amount", "Montant", 20.0, "right"}};
  ReportGroup group;
  group.id = "all";
  double total = 0;
  for (const Row& r : rows) {
    const Value& d = *r.device;
    std::vector<CellEntry> client = {entry(text(r.client))};
    addEntry(client, "Zone", text(r.area), true);
    // Rounding after each addition keeps binary residue, such as 0.1 + 0.2 giving
    // 0.30000000000000004, from building up over a long list.
    total = calc::round2(total + amountOf(d, "NetPrice"));
    group.rows.push_back({textField(d, "Id"),
                          {{"client", Cell::list(std::move(client))},
                           {"brand", text(r.brand)},
                           {"deviceType", text(r.type)},
                           {"category", text(r.category)},
                           {"location", text(view(d, "Location"))},
                           {"commissioning", Cell::date(textField(d, "CommissioningDate"))},
                           {"tariff", text(fieldOf(stores, "tariff", view(d, "TariffId"), "Label"))},
                           {"amount", Cell::money(amountOf(d, "NetPrice"))}}});
  }
  table.groups.push_back(std::move(group));
  // The single group gets no totals of its own, since they would equal the grand total.
  table.grandTotals = Cells{{"amount", Cell::money(total)}};
  table.grandTotalLabel = "Total général";
  return document(onlyAgencyName(stores), "Appareils", std::to_string(devices.size()) + " appareils", input, std::move(table));
}

ReportDocument buildInstallerList(const ReportInput& input) {
  store::StoreRegistry& stores = input.stores;
  auto installers = selection(stores, "installer", input.entityIds);
  // Sorts the pointers, so the cached records themselves keep their place.
  sortBy(installers, "p", [](const Value* i) { return sortKey({view(*i, "Name")}); });
  ReportTable table;
  table.columns = {{"name", "Nom", std::nullopt, ""}, {"city", "Ville", 30.0, ""}, {"phone", "Téléphone", 26.0, ""},
                   {"comment", "Observations", 60.0, ""}};
  ReportGroup group;
  group.id = "all";
  // An installer's city is not on its own record; it is read from the address that AddressId
  // points to.
  for (const Value* i : installers)
    group.rows.push_back({textField(*i, "Id"),
                          {{"name", text(view(*i, "Name"))},
                           {"city", text(fieldOf(stores, "address", view(*i, "AddressId"), "City"))},
                           {"phone", text(view(*i, "Phone"))},
                           {"comment", text(view(*i, "Comment"))}}});
  table.groups.push_back(std::move(group));
  return document(onlyAgencyName(stores), "Installateurs", std::to_string(installers.size()) + " installateurs", input,
                  std::move(table));
}

// Same shape as the installer list, with one more hop to reach the city.
ReportDocument buildSupplierList(const ReportInput& input) {
  store::StoreRegistry& stores = input.stores;
  auto suppliers = selection(stores, "articleSupplier", input.entityIds);
  sortBy(suppliers, "p", [](const Value* s) { return sortKey({view(*s, "Name")}); });
  ReportTable table;
  table.columns = {{"name", "Nom", std::nullopt, ""},           {"city", "Ville", 24.0, ""},
                   {"phone", "Téléphone", 24.0, ""},            {"clientReference", "Réf. client", 24.0, ""},
                   {"contact", "Contact", 28.0, ""},            {"comment", "Observations", 40.0, ""}};
  ReportGroup group;
  group.id = "all";
  for (const Value* s : suppliers) {
    // The supplier record leads to a site and the site to an address, so the address id is fetched
    // first and the city is looked up from it below.
    const std::string address = fieldOf(stores, "site", view(*s, "SiteId"), "AddressId");
    group.rows.push_back({textField(*s, "Id"),
                          {{"name", text(view(*s, "Name"))},
                           {"city", text(fieldOf(stores, "address", address, "City"))},
                           {"phone", text(view(*s, "Phone"))},
                           {"clientReference", text(view(*s, "ClientReferenceFromSupplier"))},
                           {"contact", text(view(*s, "Contact"))},
                           {"comment", text(view(*s, "Comment"))}}});
  }
  table.groups.push_back(std::move(group));
  return document(onlyAgencyName(stores), "Fournisseurs", std::to_string(suppliers.size()) + " fournisseurs", input,
                  std::move(table));
}

}  // namespace

// Each inner list of a plan is one loading step. A load takes its values from the selection or
// from a named set of an earlier step, written as set.field, so the steps cannot be swapped. Here
// the site links give the client links, which give the clients, and so on. The builders read
// cached stores, so a store newly used in a builder also needs a load here.
void appendReferenceListReports(std::vector<ReportDefinition>& reports) {
  reports.push_back({"device-list",
                     "device",
                     {{byId("", "device", "selection")},
                      {children("siteDevices", "siteDevice", "DeviceId", "selection")},
                      {children("siteClients", "siteClient", "SiteId", "siteDevices.SiteId")},
                      {byId("clients", "client", "siteClients.ClientId")},
                      {byId("", "legalEntity", "clients.LegalEntityId"), byId("", "physicalEntity", "clients.PhysicalEntityId"),
                       children("clientAddresses", "clientAddress", "ClientId", "clients.Id")},
                      {byId("", "address", "clientAddresses.AddressId")},
                      {table("geographicalArea"), table("deviceBrand"), table("deviceType"), table("deviceCategory"),
                       table("tariff"), agencies()}},
                     "Chargement des appareils…",
                     true,
                     buildDeviceList});
  // The installers set is named so that the second step can read its AddressId values.
  reports.push_back({"installer-list",
                     "installer",
                     {{byId("installers", "installer", "selection")}, {byId("", "address", "installers.AddressId")}, {agencies()}},
                     "Chargement des installateurs…",
                     true,
                     buildInstallerList});
  // Three dependent steps follow the hops of the builder: supplier to site, then site to address.
  reports.push_back({"supplier-list",
                     "articleSupplier",
                     {{byId("suppliers", "articleSupplier", "selection")},
                      {byId("sites", "site", "suppliers.SiteId")},
                      {byId("", "address", "sites.AddressId")},
                      {agencies()}},
                     "Chargement des fournisseurs…",
                     true,
                     buildSupplierList});
}

}  // namespace vorlane::reports::followup
