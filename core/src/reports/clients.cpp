// Bank deposit slips, the call list and the client files: the detailed intervention history,
// the client list (with or without the installed devices), the client sheet and the sheet
// with the client's history.
#include <map>

#include "activity_support.hpp"
#include "contract_support.hpp"
#include "vorlane/reports/activity_reports.hpp"

namespace vorlane::reports {
namespace {

using namespace act;

// ---- Bank deposits.

ReportDocument buildBankDeposits(const ReportInput& input) {
  // Makes one group per deposit and one row per receipt in it. The receipts are grouped by deposit
  // once, up front, so the loop over deposits only looks its list up instead of scanning the store
  // again.
  store::StoreRegistry& stores = input.stores;
  auto deposits = selectedRecords(stores, "bankDeposit", input.entityIds);
  Table banks(stores, "bank");
  ClientNames names(stores);
  IdSet ids;
  // Limits the grouping to receipts of the selected deposits. The set holds views of the Ids,
  // which stay valid through the sort below because sorting moves the handles and not the records.
  for (const auto& d : deposits) ids.insert(sv(*d, "Id"));
  auto receipts = Table(stores, "paymentReceipt").groupBy("BankDepositId", ids);
  // Dates are compared as text, so a deposit without a date comes first; deposits of the same date
  // keep the order of the selection.
  std::stable_sort(deposits.begin(), deposits.end(),
                   [](const store::RecordPtr& a, const store::RecordPtr& b) { return sv(*a, "Date") < sv(*b, "Date"); });
  ReportTable table;
  table.columns = {{"client", "Client", std::nullopt, ""},  {"clientBank", "Banque du client", 24.0, ""},
                   {"receiptNumber", "Numéro", 20.0, ""}, {"cheque", "N° chèque", 22.0, ""},
                   {"deadline", "Échéance", 18.0, ""},    {"amount", "Montant", 20.0, "right"}};
  for (const auto& d : deposits) {
    ReportGroup group;
    group.id = std::string(sv(*d, "Id"));
    const auto date = reportDate(sv(*d, "Date"));
    // Empty parts drop out together with their separator, so a deposit without a date, bank or
    // type that is not for a contract is headed by the word Remise alone.
    group.headerLabel = joinNonEmpty({date.empty() ? std::string("Remise") : "Remise du " + date, std::string(banks.name(sv(*d, "BankId"))),
                                      std::string(sv(*d, "Type")), flag(*d, "ForContract") ? std::string("Contrat") : std::string()},
                                     " - ");
    // A deposit without receipts gets an empty list here, and so a group without rows rather than
    // no group.
    auto& list = receipts[sv(*d, "Id")];
    sortNatural(list, [](const Value* r) { return sv(*r, "ReceiptNumber"); });
    // Gathered beside the rows so that the group total is one sum over the receipts' amounts,
    // taken once the list is complete.
    std::vector<calc::Amount> amounts;
    for (const Value* r : list) {
      const auto clientId = sv(*r, "ClientId");
      amounts.push_back(amountOf(*r, "Amount"));
      group.rows.push_back({std::string(sv(*r, "Id")),
                            {{"client", lines({line(names.of(clientId)), line("Réf.", names.reference(clientId)), line(sv(*r, "Label"))})},
                             {"clientBank", text(sv(*r, "ClientBank"))},
                             {"receiptNumber", text(textOrNumber(*r, "ReceiptNumber"))},
                             {"cheque", text(textOrNumber(*r, "ChequeNumber"))},
                             {"deadline", Cell::date(std::string(sv(*r, "Deadline")))},
                             {"amount", Cell::money(amountOf(*r, "Amount"))}}});
    }
    group.totals = Cells{{"amount", Cell::money(calc::sumMoney(amounts))}};
    group.totalLabel = "Total de la remise";
    table.groups.push_back(std::move(group));
  }
  // The subtitle counts deposits, not the receipts listed under them.
  ReportDocument doc = document(onlyAgencyName(stores), "Remises en banque", std::to_string(deposits.size()) + " remises", input);
  doc.items.push_back(tableItem(std::move(table)));
  return doc;
}

// ---- Calls.

ReportDocument buildCalls(const ReportInput& input) {
  // Puts the calls in one table with a single group, oldest first. The names and labels come from
  // lookup tables built once before the loop, and the client is reached through the call's site
  // client.
  store::StoreRegistry& stores = input.stores;
  auto calls = selectedRecords(stores, "call", input.entityIds);
  Table suppliers(stores, "articleSupplier"), technicians(stores, "technician"), salespersons(stores, "salesperson"),
      states(stores, "callState"), types(stores, "callType");
  ClientNames names(stores);
  // The date and time are compared as one text, which orders calls within a day as well; calls
  // with the same text keep the order of the selection.
  std::stable_sort(calls.begin(), calls.end(),
                   [](const store::RecordPtr& a, const store::RecordPtr& b) { return sv(*a, "CallDateTime") < sv(*b, "CallDateTime"); });
  ReportTable table;
  table.columns = {{"date", "Date", 20.0, ""},      {"client", "Client", 38.0, ""},    {"subject", "Objet / réponse", std::nullopt, ""},
                   {"call", "Appel", 30.0, ""},     {"staff", "Intervenants", 30.0, ""}, {"processed", "Traité", 26.0, ""}};
  // One group for the whole list, with neither a header label nor totals; it exists because a
  // table holds its rows in groups.
  ReportGroup all;
  all.id = "all";
  for (const auto& r : calls) {
    const Value& c = *r;
    const auto at = sv(c, "CallDateTime");
    // Keeps the first five characters, so 01:30:00 prints as 01:30. A shorter or empty text is
    // kept whole, since substr from position 0 does not throw.
    const std::string duration(sv(c, "Duration").substr(0, 5));
    all.rows.push_back(
        {std::string(sv(c, "Id")),
         {{"date", lines({line(Cell::date(std::string(at))), line(hourOf(at, true))})},
          {"client", lines({line(names.ofSiteClient(sv(c, "SiteClientId"))), line("Contact", sv(c, "Contact")),
                            line("Fournisseur", suppliers.name(sv(c, "ArticleSupplierId")))})},
          {"subject", lines({line(sv(c, "Object")), line("Réponse", sv(c, "Answer"))})},
          {"call", lines({line(types.label(sv(c, "CallTypeId"))), line("État", states.label(sv(c, "CallStateId")))})},
          {"staff", lines({line("Tech.", technicians.name(sv(c, "TechnicianId"))), line("Comm.", salespersons.name(sv(c, "SalespersonId")))})},
          {"processed", lines({line(flag(c, "Processed") ? "Oui" : "Non"), line("Le", Cell::date(std::string(sv(c, "ProcessedDateTime")))),
                               line("Durée", duration)})}}});
  }
  table.groups.push_back(std::move(all));
  ReportDocument doc =
      document(firstRecordAgencyName(stores, "call", input.entityIds), "Appels", std::to_string(calls.size()) + " appels", input);
  doc.items.push_back(tableItem(std::move(table)));
  return doc;
}

// ---- What the client reports share.

struct ClientFiles {
  // Declared first on purpose: members are initialised in the order of their declaration, and the
  // tables below are built from this reference. Moving it under them would have them read it
  // before it is bound. The struct gathers what the client reports look up, in one go in its
  // constructor; the methods then only read the maps.
  store::StoreRegistry& stores;
  ClientNames names;
  Table legal, physical, addresses, residences, areas, clientTypes, brands, deviceTypes, categories, energies, installers, contracts,
      contractTypes;
  std::vector<store::RecordPtr> selected;  // ordered by client name
  // Holds the site clients of the selected clients only, which makes it the way from a client to
  // its sites and, read backwards, from a document's site client to its client.
  std::unordered_map<std::string_view, std::vector<const Value*>> siteClientsOfClient;
  // Unlike the map above, this one also takes in clients outside the selection, as long as they
  // are on a site of a selected one. payersOf needs them, since the client who pays need not be
  // selected.
  std::unordered_map<std::string_view, std::vector<const Value*>> siteClientsOfSite;
  // Stays empty when the constructor is told to leave devices out; devicesOf then returns nothing
  // for every client.
  std::unordered_map<std::string_view, std::vector<const Value*>> devicesOfSite;
  std::unordered_map<std::string_view, const Value*> contactOf;  // client → first contact record

  // The steps build on each other: the set of client Ids filters the site clients, these give the
  // sites, and the sites filter both the second reading of the site clients and the devices. Pass
  // false for devices when the report lists none, which saves the grouping and sorting.
  ClientFiles(const ReportInput& input, bool devices)
      : stores(input.stores),
        names(input.stores),
        legal(stores, "legalEntity"),
        physical(stores, "physicalEntity"),
        addresses(stores, "address"),
        residences(stores, "residence"),
        areas(stores, "geographicalArea"),
        clientTypes(stores, "clientType"),
        brands(stores, "deviceBrand"),
        deviceTypes(stores, "deviceType"),
        categories(stores, "deviceCategory"),
        energies(stores, "deviceEnergy"),
        installers(stores, "installer"),
        contracts(stores, "contract"),
        contractTypes(stores, "contractType") {
    selected = selectedRecords(stores, "client", input.entityIds);
    // A client selected twice prints once.
    IdSet ids;
    // The insertion succeeds for the first record of an Id alone, so that record is the one kept.
    // The set's views point into it and stay valid when the duplicates are dropped.
    std::vector<store::RecordPtr> unique;
    for (auto& c : selected)
      if (ids.insert(sv(*c, "Id")).second) unique.push_back(c);
    selected = std::move(unique);
    // The order set here is the one in which the reports walk the clients. The sheet with history
    // depends on it too, as it lists a shared site under the first client it meets.
    sortByText(selected, [&](const store::RecordPtr& c) { return names.of(sv(*c, "Id")); });
    IdSet sites;
    Table(stores, "siteClient").each([&](const Value& sc) {
      if (ids.contains(sv(sc, "ClientId"))) {
        siteClientsOfClient[sv(sc, "ClientId")].push_back(&sc);
        // Without this test, site clients that have no site would all share the empty Id and look
        // like neighbours on one site.
        if (!sv(sc, "SiteId").empty()) sites.insert(sv(sc, "SiteId"));
      }
    });
    // Needs a second reading, because a neighbour's site client can come before the record that
    // puts their common site in the set. Doing both in one pass would miss it.
    Table(stores, "siteClient").each([&](const Value& sc) {
      if (sites.contains(sv(sc, "SiteId"))) siteClientsOfSite[sv(sc, "SiteId")].push_back(&sc);
    });
    if (devices) {
      devicesOfSite = Table(stores, "device").groupBy("SiteId", sites);
      for (auto& [site, list] : devicesOfSite)
        std::stable_sort(list.begin(), list.end(), [](const Value* a, const Value* b) {
          // A device without an Order counts as 0, and so comes before those numbered from 1.
          return numberField(*a, "Order").value_or(0) < numberField(*b, "Order").value_or(0);
        });
    }
    // emplace does not overwrite, so when a client has several contact records the first one met
    // stays, and both the address and the phone numbers on the sheet come from it.
    Table(stores, "clientAddress").each([&](const Value& ca) {
      if (sv(ca, "AddressType") == "contact" && ids.contains(sv(ca, "ClientId"))) contactOf.emplace(sv(ca, "ClientId"), &ca);
    });
  }

  // The view points into the record, so it is valid as long as a handle to that record is held;
  // for the selected clients that is the life of this object.
  std::string_view id(const store::RecordPtr& c) const { return sv(*c, "Id"); }
  // Gives null when the client has no contact record. Callers read the result through fieldOf,
  // which turns null into empty text.
  const Value* contactAddress(std::string_view clientId) const {
    auto it = contactOf.find(clientId);
    return it == contactOf.end() ? nullptr : addresses.get(sv(*it->second, "AddressId"));
  }
  // A client can have several site clients on one site, so a site is added once, in the order met.
  // Without that its devices would be listed again for each of them.
  std::vector<std::string_view> sitesOf(std::string_view clientId) const {
    std::vector<std::string_view> out;
    if (auto it = siteClientsOfClient.find(clientId); it != siteClientsOfClient.end())
      for (const Value* sc : it->second)
        if (auto s = sv(*sc, "SiteId"); !s.empty() && std::find(out.begin(), out.end(), s) == out.end()) out.push_back(s);
    return out;
  }
  std::vector<const Value*> devicesOf(std::string_view clientId) const {
    std::vector<const Value*> out;
    for (auto site : sitesOf(clientId))
      if (auto it = devicesOfSite.find(site); it != devicesOfSite.end()) out.insert(out.end(), it->second.begin(), it->second.end());
    // The lists are sorted per site only, so the joined list needs sorting again. Orders 1 and 3
    // on one site and 2 on another come out as 1, 2, 3; equal Orders keep the order of the sites.
    std::stable_sort(out.begin(), out.end(), [](const Value* a, const Value* b) {
      return numberField(*a, "Order").value_or(0) < numberField(*b, "Order").value_or(0);
    });
    return out;
  }
  // The paying clients of the client's sites other than itself, each with its smallest number,
  // by that number (the first met among equals).
  std::vector<std::pair<std::string_view, double>> payersOf(std::string_view clientId) const {
    // For example, a payer with number 3 on one site and 1 on another, next to a payer with number
    // 2, gives the first payer with 1 and then the second with 2. The client list prints the front
    // of this list, the client sheet prints it whole.
    std::vector<std::pair<std::string_view, double>> out;
    for (auto site : sitesOf(clientId)) {
      auto it = siteClientsOfSite.find(site);
      if (it == siteClientsOfSite.end()) continue;
      for (const Value* sc : it->second) {
        const auto number = numberField(*sc, "PayingClientNumber");
        const auto payer = sv(*sc, "ClientId");
        // A number of 0 is the server's "none".
        if (!number || *number == 0 || payer.empty() || payer == clientId) continue;
        auto known = std::find_if(out.begin(), out.end(), [&](const auto& p) { return p.first == payer; });
        if (known == out.end())
          out.emplace_back(payer, *number);
        else if (*number < known->second)
          known->second = *number;
      }
    }
    // Sorting has to wait until the sites are read, because a later site can still lower a number
    // already noted.
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    return out;
  }
  // A client that is not a physical entity has no civility, and joinNonEmpty then leaves the name
  // without a leading space.
  std::string civilityAndName(const Value& client) {
    const Value* p = physical.get(sv(client, "PhysicalEntityId"));
    return joinNonEmpty({p ? std::string(sv(*p, "Civility")) : std::string(), names.of(sv(client, "Id"))}, " ");
  }
  // Brand and type, "Énergie" : energy.
  Cell deviceCell(const Value& d) const {
    return lines({line(joinNonEmpty({std::string(brands.label(sv(d, "DeviceBrandId"))), std::string(deviceTypes.label(sv(d, "DeviceTypeId")))}, " ")),
                  line("Énergie", energies.label(sv(d, "DeviceEnergyId")))});
  }
  Cells deviceCells(const Value& d) const {
    // One set of cells serves three tables with different columns, matched by key: the client list
    // has no underContract or contract column, and the sheet with history has no contract column.
    // A key renamed here must be renamed in those column lists as well. The contract label takes
    // two steps, from the device to its contract and from there to the contract's type.
    return {{"device", deviceCell(d)},
            {"category", text(categories.label(sv(d, "DeviceCategoryId")))},
            {"power", text(textOrNumber(d, "Power"))},
            {"location", text(sv(d, "Location"))},
            {"serial", text(sv(d, "SerialNumber"))},
            {"installer", text(installers.name(sv(d, "InstallerId")))},
            {"commissioning", Cell::date(std::string(sv(d, "CommissioningDate")))},
            {"guarantee", Cell::date(std::string(sv(d, "EndGuaranteeDate")))},
            {"underContract", text(flag(d, "UnderActiveContract") ? "Oui" : "Non")},
            {"contract", text(contractTypes.label(contracts.text(sv(d, "ContractId"), "ContractTypeId")))}};
  }
};

// Lets a missing record read as one with empty fields, so callers can build their lines without
// testing for null. The view points into the record and must not outlive it.
std::string_view fieldOf(const Value* r, std::string_view f) { return r ? sv(*r, f) : std::string_view(); }

// ---- Detailed intervention history.

ReportDocument buildInterventionHistory(const ReportInput& input) {
  // Walks the selected clients by name and gives each a title, then a table with one group per
  // archived appointment and the appointment's lines as rows. Devices are not printed here, so
  // they are not gathered.
  ClientFiles files(input, false);
  store::StoreRegistry& stores = input.stores;
  Table types(stores, "interventionType");
  std::unordered_map<std::string_view, std::string_view> clientOfSiteClient;
  // Turns the client's list of site clients round, because an appointment names its site client
  // and not its client.
  for (const auto& [client, list] : files.siteClientsOfClient)
    for (const Value* sc : list) clientOfSiteClient.emplace(sv(*sc, "Id"), client);
  std::unordered_map<std::string_view, std::vector<const Value*>> appointments;
  IdSet appointmentIds;
  Table(stores, "appointment").each([&](const Value& a) {
    // Appointments that are not archived are left out; elsewhere in these reports the same flag
    // separates an Intervention from a Rendez-vous.
    if (!flag(a, "Archived")) return;
    auto it = clientOfSiteClient.find(sv(a, "SiteClientId"));
    if (it == clientOfSiteClient.end()) return;
    appointments[it->second].push_back(&a);
    appointmentIds.insert(sv(a, "Id"));
  });
  // Has to come after the reading above, which fills the set of appointment Ids that filters the
  // lines.
  auto linesOf = Table(stores, "appointmentLine").groupBy("AppointmentId", appointmentIds);

  ReportDocument doc = document(firstRecordAgencyName(stores, "client", input.entityIds), "Historique interventions détaillé",
                                std::to_string(files.selected.size()) + " clients", input);
  for (const auto& c : files.selected) {
    const auto clientId = files.id(c);
    doc.items.push_back(titleItem("client-" + std::string(clientId), files.names.of(clientId)));
    auto it = appointments.find(clientId);
    // A client without archived appointments keeps the title just added but gets no table.
    if (it == appointments.end()) continue;
    auto& list = it->second;
    std::stable_sort(list.begin(), list.end(), [](const Value* a, const Value* b) { return sv(*a, "StartDatetime") < sv(*b, "StartDatetime"); });
    ReportTable table;
    table.groupId = "report-" + std::string(clientId);
    table.columns = {{"label", "Désignation", std::nullopt, ""}, {"quantity", "Quantité", 18.0, "right"},
                     {"unitPrice", "P.U. HT", 22.0, "right"},     {"total", "Montant HT", 22.0, "right"}};
    for (const Value* a : list) {
      ReportGroup group;
      group.id = std::string(sv(*a, "Id"));
      // A missing amount leaves the header without one, while a stored 0 is still printed as an
      // amount.
      const auto ttc = numberField(*a, "TotalAmountIncludingTax");
      const std::string amount = ttc ? moneyText(*ttc) : std::string();
      group.headerLabel = joinNonEmpty({reportDate(sv(*a, "StartDatetime")), std::string(types.label(sv(*a, "InterventionTypeId"))),
                                        labelled("n°", sv(*a, "AppointmentNumber")), amount},
                                       " - ");
      // The lines in tree order: by parent, each level by position, depth first.
      std::vector<const Value*> all;
      if (auto l = linesOf.find(sv(*a, "Id")); l != linesOf.end()) all = l->second;
      std::unordered_map<std::string_view, std::vector<const Value*>> byParent;
      // Lines at the top of the tree have an empty ParentId, so they gather under the empty key,
      // which is where the walk starts.
      for (const Value* l : all) byParent[sv(*l, "ParentId")].push_back(l);
      for (auto& [p, kids] : byParent)
        std::stable_sort(kids.begin(), kids.end(), [](const Value* x, const Value* y) { return sv(*x, "Position") < sv(*y, "Position"); });
      std::vector<const Value*> ordered;
      // Ids already placed. It also ends the walk when the parent links form a loop, since a line
      // met again is skipped before its children are pushed.
      IdSet reached;
      std::vector<const Value*> stack;
      auto pushChildren = [&](std::string_view parent) {
        auto k = byParent.find(parent);
        if (k == byParent.end()) return;
        // Pushed last to first, because the stack gives back the last one pushed. With top lines A
        // and B, and A1 and A2 under A, the stack holds B, A; A is taken and A2, A1 go on top, so
        // the result is A, A1, A2, B.
        for (auto r = k->second.rbegin(); r != k->second.rend(); ++r) stack.push_back(*r);
      };
      pushChildren("");
      while (!stack.empty()) {
        const Value* l = stack.back();
        stack.pop_back();
        if (!reached.insert(sv(*l, "Id")).second) continue;
        ordered.push_back(l);
        pushChildren(sv(*l, "Id"));
      }
      // Lines the walk could not reach, such as those whose parent is not among the appointment's
      // lines, go at the end in their stored order instead of being lost.
      for (const Value* l : all)
        if (!reached.contains(sv(*l, "Id"))) ordered.push_back(l);
      for (const Value* l : ordered) {
        // The indent follows the stored Level and not the depth walked: level 2 gives 6 spaces. A
        // negative level is raised to 0 before the conversion to an unsigned type, where it could
        // turn into a huge length.
        const auto level = static_cast<std::size_t>(std::max(0.0, numberField(*l, "Level").value_or(0)));
        Cells cells = {{"label", Cell::ofText(std::string(3 * level, ' ') + std::string(sv(*l, "Label")))}};
        // Lines of type C show their label alone; the other columns get no cell, rather than a
        // zero.
        if (sv(*l, "Type") != "C") {
          cells.push_back({"quantity", Cell::quantity(amountOf(*l, "Quantity"))});
          cells.push_back({"unitPrice", Cell::money(amountOf(*l, "UnitSalePrice"))});
          cells.push_back({"total", Cell::money(amountOf(*l, "TotalAmount"))});
        }
        group.rows.push_back({std::string(sv(*l, "Id")), std::move(cells)});
      }
      table.groups.push_back(std::move(group));
    }
    doc.items.push_back(tableItem(std::move(table)));
  }
  return doc;
}

// ---- Client list.

ReportDocument buildClientList(const ReportInput& input) {
  // Gathers one entry per client with the texts needed for sorting, sorts the entries, then prints
  // them in one of two layouts: one row per client, or one group per client with its devices as
  // rows. The sorting is shared, so both layouts list the clients in the same order.
  ClientFiles files(input, true);
  store::StoreRegistry& stores = input.stores;
  const std::string order = choiceParam(input.params, "sortOrder", "name");
  const bool showParc = booleanParam(input.params, "showParc");
  struct Entry {
    // Points into a record held by files.selected, so the entries must not outlive files.
    const Value* client;
    // Null when the client has no contact address, hence the reads through fieldOf.
    const Value* address;
    std::string name, lodging, residence, area;
  };
  std::vector<Entry> entries;
  for (const auto& c : files.selected) {
    const Value* address = files.contactAddress(files.id(c));
    Entry e{c.get(), address, files.names.of(files.id(c)), lodgingText(address), {}, {}};
    std::string_view residence = files.residences.name(sv(*c, "ResidenceId"));
    // The client's own residence wins, and the one of its contact address fills in when the first
    // has no name. This is why the report loads residences twice, the second time after the
    // addresses.
    if (residence.empty()) residence = files.residences.name(fieldOf(address, "ResidenceId"));
    e.residence = residence;
    e.area = files.areas.label(fieldOf(address, "GeographicalAreaId"));
    entries.push_back(std::move(e));
  }
  sortByTexts(
      entries,
      [&](const Entry& e) -> std::vector<std::string> {
        // Zip code first, then city, then the first address line, so clients in one town are
        // listed by street text. Clients without an address have three empty keys.
        if (order == "zip-city")
          return {std::string(fieldOf(e.address, "Zip")), std::string(fieldOf(e.address, "City")), std::string(fieldOf(e.address, "Address1"))};
        if (order == "reference") return {std::string(sv(*e.client, "Reference"))};
        if (order == "residence") return {e.residence, e.lodging};
        if (order == "geo-area") return {e.area};
        // Also reached for a value that matches none of the cases above, so an unknown order falls
        // back to the name.
        return {e.name};
      },
      true);

  ReportTable table;
  if (!showParc) {
    table.columns = {{"client", "Client", std::nullopt, ""}, {"address", "Adresse", 35.0, ""}, {"phones", "Téléphones", 26.0, ""},
                     {"payer", "Payeur", 25.0, ""},           {"residence", "Résidence", 30.0, ""}, {"geoArea", "Zone géo", 20.0, ""}};
    ReportGroup all;
    all.id = "all";
    for (const auto& e : entries) {
      const Value& c = *e.client;
      const auto clientId = sv(c, "Id");
      // Sorted by paying number, so the front is the payer with the smallest one. The column shows
      // that payer alone, and stays empty when nobody else pays.
      const auto payers = files.payersOf(clientId);
      all.rows.push_back(
          {std::string(clientId),
           {{"client", lines({line(files.civilityAndName(c)), line("Réf.", sv(c, "Reference")),
                              line("Type", files.clientTypes.label(sv(c, "ClientTypeId")))})},
            {"address", lines({line(fieldOf(e.address, "Address1")), line(fieldOf(e.address, "AdditionalAddress")),
                               line(joinNonEmpty({std::string(fieldOf(e.address, "Zip")), std::string(fieldOf(e.address, "City"))}, " "))})},
            {"phones", lines({line("Tél.", sv(c, "HomePhone")), line("Tél. 2", sv(c, "OfficePhone")), line("Fax", sv(c, "Fax")),
                              line("Port.", sv(c, "MobilePhone"))})},
            {"payer", text(payers.empty() ? std::string() : files.names.of(payers.front().first))},
            {"residence", lines({line(e.residence), line(e.lodging)})},
            {"geoArea", text(e.area)}}});
    }
    table.groups.push_back(std::move(all));
  } else {
    table.columns = {{"device", "Appareil", std::nullopt, ""}, {"category", "Catégorie", 20.0, ""},
                     {"power", "Puissance", 16.0, ""},          {"location", "Emplacement", 22.0, ""},
                     {"serial", "N° série", 22.0, ""},          {"installer", "Installateur", 24.0, ""},
                     {"commissioning", "M.E.S.", 16.0, ""},     {"guarantee", "Fin garantie", 16.0, ""}};
    // A client without devices still gets its group, so the header line with name, address and
    // phone is printed without rows beneath it.
    for (const auto& e : entries) {
      const Value& c = *e.client;
      const auto clientId = sv(c, "Id");
      ReportGroup group;
      group.id = std::string(clientId);
      group.headerLabel = joinNonEmpty({files.civilityAndName(c),
                                        joinNonEmpty({std::string(fieldOf(e.address, "Address1")), std::string(fieldOf(e.address, "Zip")),
                                                      std::string(fieldOf(e.address, "City"))},
                                                     " "),
                                        std::string(sv(c, "HomePhone"))},
                                       " - ");
      // The client's Id is part of the row id because clients who share a site list the same
      // devices; the device Id alone would appear more than once in the table.
      for (const Value* d : files.devicesOf(clientId))
        group.rows.push_back({std::string(clientId) + "-" + std::string(sv(*d, "Id")), files.deviceCells(*d)});
      table.groups.push_back(std::move(group));
    }
  }
  ReportDocument doc =
      document(firstRecordAgencyName(stores, "client", input.entityIds), "Clients", std::to_string(entries.size()) + " clients", input);
  doc.items.push_back(tableItem(std::move(table)));
  return doc;
}

// ---- Client sheets.

std::string externalReference(const std::unordered_map<std::string_view, std::string_view>& references, std::string_view id) {
  // Uses find and not operator[], as the map is const; a document without an external reference
  // gets an empty label.
  auto it = references.find(id);
  return it == references.end() ? std::string() : std::string(it->second);
}

// Builds both client sheets. Each client gets a title with identity lines and a table of devices.
// With history set, contacts and a dated list of documents follow, the payers give way to the
// contract types, and the devices are cut to five. The history maps are filled once before the
// loop over the clients, so the loop does no scanning of stores.
ReportDocument buildClientSheet(const ReportInput& input, bool history) {
  ClientFiles files(input, true);
  store::StoreRegistry& stores = input.stores;
  Table types(stores, "interventionType");
  ReportDocument doc = document(firstRecordAgencyName(stores, "client", input.entityIds), history ? "Fiche avec historique" : "Fiche client",
                                std::to_string(files.selected.size()) + " clients", input);

  // What the sheet with history gathers per site client.
  std::unordered_map<std::string_view, std::string_view> clientOfSiteClient;
  for (const auto& [client, list] : files.siteClientsOfClient)
    for (const Value* sc : list) clientOfSiteClient.emplace(sv(*sc, "Id"), client);
  // Keyed by client Id, not by site client, so the documents of a client's different sites end up
  // in one list. They stay empty for the plain sheet.
  std::unordered_map<std::string_view, std::vector<const Value*>> contractsOf, appointmentsOf, notesOf, quotationsOf, invoicesOf,
      receiptsOf, contactsOf;
  std::unordered_map<std::string_view, std::string_view> references;  // document id → external reference
  if (history) {
    // Serves the kinds of record that name a site client. Records whose site client does not
    // belong to a selected client are passed over.
    auto gather = [&](const char* endpoint, auto& into) {
      Table(stores, endpoint).each([&](const Value& r) {
        if (auto it = clientOfSiteClient.find(sv(r, "SiteClientId")); it != clientOfSiteClient.end()) into[it->second].push_back(&r);
      });
    };
    gather("contract", contractsOf);
    gather("appointment", appointmentsOf);
    gather("deliveryNote", notesOf);
    gather("quotation", quotationsOf);
    gather("invoice", invoicesOf);
    IdSet ids;
    for (const auto& c : files.selected) ids.insert(files.id(c));
    // Receipts carry the ClientId themselves, so they are grouped directly and do not go through
    // the site clients.
    receiptsOf = Table(stores, "paymentReceipt").groupBy("ClientId", ids);
    // Collects the whole list of contacts for the contacts table, whereas files.contactOf keeps
    // just the first for the identity lines.
    Table(stores, "clientAddress").each([&](const Value& ca) {
      if (sv(ca, "AddressType") == "contact" && ids.contains(sv(ca, "ClientId"))) contactsOf[sv(ca, "ClientId")].push_back(&ca);
    });
    Table(stores, "reference").each([&](const Value& r) {
      if (!flag(r, "IsExternal")) return;
      // A reference that names both an invoice and a delivery note is filed under the invoice. The
      // doc declared here is an Id that hides the report document of the same name inside this
      // lambda.
      const auto doc = !sv(r, "InvoiceId").empty() ? sv(r, "InvoiceId") : sv(r, "DeliveryNoteId");
      if (!doc.empty()) references.emplace(doc, sv(r, "Label"));  // the first one stays
    });
  }

  // Lives outside the loop so that it remembers sites across clients; declared inside, a shared
  // site would be listed again under each of them. The sheet with history alone uses it.
  IdSet listedSites;
  for (const auto& c : files.selected) {
    const auto clientId = files.id(c);
    const Value* contact = nullptr;
    if (auto it = files.contactOf.find(clientId); it != files.contactOf.end()) contact = it->second;
    const Value* address = files.contactAddress(clientId);
    doc.items.push_back(titleItem("client-" + std::string(clientId), files.names.of(clientId)));
    // Refers to the title just added. Adding another item can move the items and leave this
    // reference dangling, so the identity lines must be filled in before the first table is
    // pushed.
    auto& identity = doc.items.back();
    std::vector<std::string> identityLines = {
        joinNonEmpty({std::string(fieldOf(address, "Address1")), std::string(fieldOf(address, "Zip")), std::string(fieldOf(address, "City"))}, " "),
        joinNonEmpty({labelled("Téléphone :", fieldOf(contact, "Phone")), labelled("Portable :", fieldOf(contact, "MobilePhone"))}, "  "),
        labelled("Email :", fieldOf(contact, "Email"))};
    if (!history) {
      std::vector<std::string> payers;
      for (const auto& [payer, number] : files.payersOf(clientId)) {
        // toText takes a Value, so the number is wrapped in one first.
        Value n = number;
        payers.push_back(files.names.of(payer) + " (payeur " + toText(n) + ")");
      }
      if (!payers.empty()) identityLines.push_back("Payeurs : " + joinNonEmpty(payers, ", "));
    } else {
      std::vector<std::string> labels;
      if (auto it = contractsOf.find(clientId); it != contractsOf.end())
        for (const Value* k : it->second) {
          std::string label(files.contractTypes.label(sv(*k, "ContractTypeId")));
          // Several contracts of one type print their label once. Sorting afterwards makes the
          // line independent of the order in which the contracts were read.
          if (!label.empty() && std::find(labels.begin(), labels.end(), label) == labels.end()) labels.push_back(std::move(label));
        }
      std::sort(labels.begin(), labels.end());
      if (!labels.empty()) identityLines.push_back("Types de contrats : " + joinNonEmpty(labels, ", "));
    }
    // Lines with nothing to show are dropped here, so the title has no gaps. The texts are moved
    // out, and identityLines is of no use afterwards.
    for (auto& l : identityLines)
      if (!l.empty()) identity.lines.push_back(std::move(l));

    // The park: every device, or the first five (a shared site under its first client only).
    std::vector<const Value*> devices;
    if (!history)
      devices = files.devicesOf(clientId);
    else {
      std::vector<std::string_view> sites;
      // The insertion succeeds the first time a site is met. A client whose sites were all listed
      // under earlier clients is left without devices, and then gets no table of devices.
      for (auto s : files.sitesOf(clientId))
        if (listedSites.insert(s).second) sites.push_back(s);
      for (auto s : sites)
        if (auto it = files.devicesOfSite.find(s); it != files.devicesOfSite.end()) devices.insert(devices.end(), it->second.begin(), it->second.end());
      std::stable_sort(devices.begin(), devices.end(), [](const Value* a, const Value* b) {
        return numberField(*a, "Order").value_or(0) < numberField(*b, "Order").value_or(0);
      });
      // The cut comes after the sort, so the five devices kept are those with the lowest Order
      // over all the sites taken here, not the first five of one site.
      if (devices.size() > 5) devices.resize(5);
    }
    if (!devices.empty()) {
      ReportTable park;
      park.groupId = "parc-" + std::string(clientId);
      if (!history)
        park.columns = {{"device", "Appareil", std::nullopt, ""}, {"category", "Catégorie", 20.0, ""},   {"contract", "Contrat", 22.0, ""},
                        {"installer", "Installateur", 24.0, ""}, {"commissioning", "M.E.S.", 16.0, ""}, {"underContract", "Sous contrat", 14.0, ""},
                        {"power", "Puissance", 14.0, ""},        {"location", "Emplacement", 20.0, ""}, {"serial", "N° série", 20.0, ""},
                        {"guarantee", "Fin garantie", 16.0, ""}};
      else
        park.columns = {{"device", "Appareil", std::nullopt, ""}, {"category", "Catégorie", 22.0, ""}, {"installer", "Installateur", 25.0, ""},
                        {"commissioning", "M.E.S.", 16.0, ""},   {"underContract", "Sous contrat", 16.0, ""}, {"power", "Puissance", 16.0, ""},
                        {"location", "Emplacement", 22.0, ""},    {"serial", "N° série", 22.0, ""},   {"guarantee", "Fin garantie", 16.0, ""}};
      ReportGroup group;
      // The group takes the same id as its table. groupId is optional, and the line above that
      // sets it is what makes the dereference valid.
      group.id = *park.groupId;
      group.headerLabel = "Parc";
      for (const Value* d : devices) group.rows.push_back({std::string(sv(*d, "Id")), files.deviceCells(*d)});
      park.groups.push_back(std::move(group));
      doc.items.push_back(tableItem(std::move(park)));
    }
    // The plain sheet is complete at this point; what follows reads the maps filled for the
    // history.
    if (!history) continue;

    if (auto it = contactsOf.find(clientId); it != contactsOf.end() && !it->second.empty()) {
      ReportTable contacts;
      contacts.groupId = "contacts-" + std::string(clientId);
      contacts.columns = {{"name", "Nom", std::nullopt, ""}, {"position", "Fonction", 30.0, ""}, {"phone", "Téléphone", 24.0, ""},
                          {"mobile", "Portable", 24.0, ""},  {"email", "Email", 40.0, ""}};
      ReportGroup group;
      group.id = *contacts.groupId;
      group.headerLabel = "Contacts";
      // Stops after five contacts, taken in the order in which they were read.
      for (std::size_t i = 0; i < it->second.size() && i < 5; ++i) {
        const Value& k = *it->second[i];
        group.rows.push_back({std::string(sv(k, "Id")),
                              {{"name", text(sv(k, "Name"))},
                               {"position", text(sv(k, "Position"))},
                               {"phone", text(sv(k, "Phone"))},
                               {"mobile", text(sv(k, "MobilePhone"))},
                               {"email", text(sv(k, "Email"))}}});
      }
      contacts.groups.push_back(std::move(group));
      doc.items.push_back(tableItem(std::move(contacts)));
    }

    // The views point into cached records or at literals, while the label is owned because some
    // labels are built on the spot.
    struct Entry {
      std::string_view id, date, type;
      std::string label;
      double debit = 0, credit = 0;
    };
    std::vector<Entry> entries;
    // A client missing from the map gets one shared empty list. Being static, it can be returned
    // by reference, and using find keeps the map from growing with empty entries.
    auto listOf = [&](auto& map) -> const std::vector<const Value*>& {
      static const std::vector<const Value*> none;
      auto it = map.find(clientId);
      return it == map.end() ? none : it->second;
    };
    // Appointments, delivery notes and quotations fill the debit side, receipts the credit side.
    // The order of these loops matters as well: it decides which row comes first when date texts
    // are equal.
    for (const Value* a : listOf(appointmentsOf))
      entries.push_back({sv(*a, "Id"), sv(*a, "StartDatetime"), flag(*a, "Archived") ? "Intervention" : "Rendez-vous",
                         std::string(types.label(sv(*a, "InterventionTypeId"))), amountOf(*a, "TotalAmountIncludingTax"), 0});
    for (const Value* r : listOf(receiptsOf))
      entries.push_back({sv(*r, "Id"), sv(*r, "Date"), "Encaissement", std::string(sv(*r, "Label")), 0, amountOf(*r, "Amount")});
    for (const Value* n : listOf(notesOf))
      entries.push_back({sv(*n, "Id"), sv(*n, "Date"), "BL", externalReference(references, sv(*n, "Id")), amountOf(*n, "TotalAmountIncludingTax"), 0});
    for (const Value* q : listOf(quotationsOf))
      entries.push_back({sv(*q, "Id"), sv(*q, "Date"), "Devis", std::string(sv(*q, "Description")), amountOf(*q, "TotalAmountIncludingTax"), 0});
    for (const Value* i : listOf(invoicesOf)) {
      const double a = amountOf(*i, "TotalAmountIncludingTax");
      // The sign of the amount decides here: 200 gives a Facture with debit 200, -30 an Avoir with
      // credit 30, and 0 a Facture with nothing on either side. The credit is stored as a positive
      // number, like that of a receipt.
      entries.push_back({sv(*i, "Id"), sv(*i, "Date"), a >= 0 ? "Facture" : "Avoir", externalReference(references, sv(*i, "Id")),
                         a > 0 ? a : 0, a < 0 ? -a : 0});
    }
    // Compares the date texts as stored. The sort is stable, so rows with equal texts stay in the
    // order in which the loops above added them.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.date < b.date; });
    ReportTable historyTable;
    historyTable.groupId = "history-" + std::string(clientId);
    historyTable.columns = {{"date", "Date", 18.0, ""}, {"docType", "Type", 24.0, ""}, {"label", "Libellé", std::nullopt, ""},
                            {"debit", "Débit", 24.0, "right"}, {"credit", "Crédit", 24.0, "right"}};
    ReportGroup group;
    group.id = *historyTable.groupId;
    group.headerLabel = "Historique";
    std::vector<calc::Amount> debits, credits;
    // The label is moved into its cell, so the entries are spent after this loop; the amounts for
    // the totals are copied out first.
    for (auto& e : entries) {
      debits.push_back(e.debit);
      credits.push_back(e.credit);
      group.rows.push_back({std::string(e.id),
                            {{"date", Cell::date(std::string(e.date))},
                             {"docType", text(e.type)},
                             {"label", Cell::ofText(std::move(e.label))},
                             {"debit", Cell::money(e.debit)},
                             {"credit", Cell::money(e.credit)}}});
    }
    // The totals run over the whole list, so quotations, appointments and delivery notes count in
    // the debit next to the invoices. There is no balance.
    group.totals = Cells{{"debit", Cell::money(calc::sumMoney(debits))}, {"credit", Cell::money(calc::sumMoney(credits))}};
    group.totalLabel = "Totaux";
    historyTable.groups.push_back(std::move(group));
    // Added even when the client has no documents, in which case the table has its header and
    // totals but no rows.
    doc.items.push_back(tableItem(std::move(historyTable)));
  }
  return doc;
}

}  // namespace

// Pairs each report with its loading plan and the function that builds it. The groups of a plan
// are ordered: a step may use the fields of a result named in an earlier group, so siteClients has
// to come before a step that reads siteClients.Id. The lookups a builder makes must be covered by
// its plan, so a new lookup usually needs a new step.
const std::vector<ReportDefinition>& depositCallClientReports() {
  // Built on the first call and kept for the rest of the program, so callers may hold on to the
  // reference. The client list and client sheet load the site clients of the sites a second time,
  // and then their clients, to give payersOf the neighbours; the sheet with history prints no
  // payers and leaves that out. The two sheets share one builder, and a small lambda fixes its
  // history argument.
  static const std::vector<ReportDefinition> reports = {
      {"bank-deposit-list",
       "bankDeposit",
       {{byId("deposits", "bankDeposit", "selection")},
        {children("receipts", "paymentReceipt", "BankDepositId", "selection")},
        {byId("clients", "client", "receipts.ClientId")},
        {byId("", "bank", "deposits.BankId"), byId("", "legalEntity", "clients.LegalEntityId"),
         byId("", "physicalEntity", "clients.PhysicalEntityId"), agencies()}},
       "Chargement des remises en banque…",
       true,
       buildBankDeposits},
      {"call-list",
       "call",
       {{byId("calls", "call", "selection")},
        {byId("siteClients", "siteClient", "calls.SiteClientId")},
        {byId("clients", "client", "siteClients.ClientId")},
        {byId("", "legalEntity", "clients.LegalEntityId"), byId("", "physicalEntity", "clients.PhysicalEntityId"),
         byId("", "articleSupplier", "calls.ArticleSupplierId"), byId("", "technician", "calls.TechnicianId"),
         byId("", "salesperson", "calls.SalespersonId"), table("callState"), table("callType"), agencies()}},
       "Chargement des appels…",
       true,
       buildCalls},
      {"client-intervention-history",
       "client",
       {{byId("clients", "client", "selection")},
        {byId("", "legalEntity", "clients.LegalEntityId"), byId("", "physicalEntity", "clients.PhysicalEntityId")},
        {children("siteClients", "siteClient", "ClientId", "selection")},
        {children("appointments", "appointment", "SiteClientId", "siteClients.Id")},
        {children("", "appointmentLine", "AppointmentId", "appointments.Id")},
        {table("interventionType"), agencies()}},
       "Chargement de l'historique des interventions…",
       true,
       buildInterventionHistory},
      {"client-list",
       "client",
       {{byId("clients", "client", "selection")},
        {children("clientAddresses", "clientAddress", "ClientId", "selection"), children("siteClients", "siteClient", "ClientId", "selection")},
        {children("siteSiteClients", "siteClient", "SiteId", "siteClients.SiteId"), children("devices", "device", "SiteId", "siteClients.SiteId")},
        {byId("payers", "client", "siteSiteClients.ClientId")},
        {byId("", "legalEntity", "payers.LegalEntityId"), byId("", "physicalEntity", "payers.PhysicalEntityId"),
         byId("addresses", "address", "clientAddresses.AddressId"), byId("", "residence", "clients.ResidenceId"),
         byId("", "installer", "devices.InstallerId"), table("clientType"), table("geographicalArea"), table("deviceBrand"),
         table("deviceType"), table("deviceCategory"), table("deviceEnergy"), agencies()},
        {byId("", "residence", "addresses.ResidenceId")}},
       "Chargement des clients…",
       true,
       buildClientList},
      {"client-sheet",
       "client",
       {{byId("clients", "client", "selection")},
        {children("clientAddresses", "clientAddress", "ClientId", "selection"), children("siteClients", "siteClient", "ClientId", "selection")},
        {children("siteSiteClients", "siteClient", "SiteId", "siteClients.SiteId")},
        {byId("payers", "client", "siteSiteClients.ClientId"), children("devices", "device", "SiteId", "siteClients.SiteId")},
        {byId("", "legalEntity", "payers.LegalEntityId"), byId("", "physicalEntity", "payers.PhysicalEntityId"),
         byId("", "address", "clientAddresses.AddressId"), byId("", "contract", "devices.ContractId"),
         byId("", "installer", "devices.InstallerId"), table("deviceBrand"), table("deviceType"), table("deviceCategory"),
         table("deviceEnergy"), table("contractType"), agencies()}},
       "Chargement des fiches clients…",
       true,
       [](const ReportInput& input) { return buildClientSheet(input, false); }},
      {"client-sheet-history",
       "client",
       {{byId("clients", "client", "selection")},
        {byId("", "legalEntity", "clients.LegalEntityId"), byId("", "physicalEntity", "clients.PhysicalEntityId"),
         children("clientAddresses", "clientAddress", "ClientId", "selection"), children("siteClients", "siteClient", "ClientId", "selection"),
         children("", "paymentReceipt", "ClientId", "selection")},
        {byId("", "address", "clientAddresses.AddressId"), children("devices", "device", "SiteId", "siteClients.SiteId"),
         children("", "contract", "SiteClientId", "siteClients.Id"), children("", "appointment", "SiteClientId", "siteClients.Id"),
         children("notes", "deliveryNote", "SiteClientId", "siteClients.Id"), children("", "quotation", "SiteClientId", "siteClients.Id"),
         children("invoices", "invoice", "SiteClientId", "siteClients.Id")},
        {children("", "reference", "InvoiceId", "invoices.Id"), children("", "reference", "DeliveryNoteId", "notes.Id"),
         byId("", "installer", "devices.InstallerId"), table("deviceBrand"), table("deviceType"), table("deviceCategory"),
         table("deviceEnergy"), table("contractType"), table("interventionType"), agencies()}},
       "Chargement des fiches clients…",
       true,
       [](const ReportInput& input) { return buildClientSheet(input, true); }},
  };
  return reports;
}

}  // namespace vorlane::reports
