// Maintenance contract lists and the checks of their billing against the visits: the contract
// list (or the devices of each contract), the cancellations by reason, the visits per contract
// in a period, the invoices whose coverage holds no completed visit, and the contracts invoiced
// before their last maintenance.
#include <map>

#include "activity_support.hpp"
#include "contract_support.hpp"
#include "vorlane/reports/activity_reports.hpp"

namespace vorlane::reports {
namespace {

using namespace act;

// ---- Contract list.

ReportDocument buildContractList(const ReportInput& input) {
  // Both layouts share the same preparation: the selected contracts become sorted entries, then
  // showParc decides between one row per contract with its payer and dates, or one group per
  // contract with its devices as rows.
  store::StoreRegistry& stores = input.stores;
  const std::string order = choiceParam(input.params, "sortOrder", "type-zone-city");
  const bool showParc = booleanParam(input.params, "showParc");
  // The entries below keep raw pointers into these records, so selected has to live until the
  // table is built.
  auto selected = selectedRecords(stores, "contract", input.entityIds);
  ContractClients clients(stores);
  Table contractTypes(stores, "contractType"), clientTypes(stores, "clientType"), areas(stores, "geographicalArea"),
      brands(stores, "deviceBrand"), deviceTypes(stores, "deviceType"), categories(stores, "deviceCategory"), energies(stores, "deviceEnergy"),
      siteClients(stores, "siteClient");
  // Both sets narrow the groupBy calls below: ids to the devices of the selected contracts, sites
  // to the site clients that could be a payer.
  IdSet ids, sites;
  for (const auto& c : selected) {
    ids.insert(sv(*c, "Id"));
    // A contract without a known site client, or whose site client has no SiteId, adds no site
    // here. payerOf then finds nothing for it and the payer cell stays empty.
    if (auto s = siteClients.text(sv(*c, "SiteClientId"), "SiteId"); !s.empty()) sites.insert(s);
  }
  auto devicesOf = Table(stores, "device").groupBy("ContractId", ids);
  // Devices follow their Order field. A missing Order counts as 0 and equal values keep the order
  // groupBy gave, so Orders 2, none, 1 come out as none, 1, 2.
  for (auto& [k, list] : devicesOf)
    std::stable_sort(list.begin(), list.end(),
                     [](const Value* a, const Value* b) { return numberField(*a, "Order").value_or(0) < numberField(*b, "Order").value_or(0); });
  // Groups by site, not by contract: the payer is usually another client of the same site, whose
  // site client no selected contract needs to point to.
  auto payingOfSite = Table(stores, "siteClient").groupBy("SiteId", sites);

  // One contract with what the sort and both layouts need from it, looked up once. The contract
  // and the address are borrowed pointers; the type and area labels are own copies.
  struct Entry {
    const Value* contract;
    std::string_view clientId;
    // Null when the client has no contact address; addr and lodgingText both accept that.
    const Value* address;
    std::string type, area;
  };
  std::vector<Entry> entries;
  for (const auto& c : selected) {
    // A contract does not name its client directly: the client is reached through the site client,
    // and the address through the client's contact address.
    const auto clientId = clients.clientIdOf(*c);
    const Value* address = clients.contactAddress(clientId);
    // Without an address the area label is looked up with an empty id, so the entry still takes
    // part in the sort.
    entries.push_back({c.get(), clientId, address, std::string(contractTypes.label(sv(*c, "ContractTypeId"))),
                       std::string(areas.label(address ? sv(*address, "GeographicalAreaId") : std::string_view()))});
  }
  // Gives an empty text for an entry without an address, which lets the sort keys and the cells
  // use it without their own null test.
  auto addr = [](const Entry& e, std::string_view f) { return std::string(e.address ? sv(*e.address, f) : std::string_view()); };
  // Each order lists its texts from the most to the least significant. The keys are rebuilt from
  // the entry by the lambda, so a new order only needs another branch here.
  sortByTexts(
      entries,
      [&](const Entry& e) -> std::vector<std::string> {
        if (order == "zone-city-type") return {e.area, addr(e, "City"), e.type};
        // Deadline is compared as stored text, which follows the calendar as long as it is written
        // year first, as in 2024-03-10.
        if (order == "deadline-type") return {std::string(sv(*e.contract, "Deadline")), e.type};
        if (order == "zip-city-type-deadline") return {addr(e, "Zip"), addr(e, "City"), e.type, std::string(sv(*e.contract, "Deadline"))};
        // The default "type-zone-city" has no test of its own: it ends here, as would any value
        // not named above.
        return {e.type, e.area, addr(e, "City")};
      },
      true);

  // The payer: among the paying site clients of the site, leaving out the client itself, the
  // smallest number (the first met among equals).
  auto payerOf = [&](const Entry& e) -> std::string {
    // Two lookups can end the search early with an empty payer: the contract's site client is not
    // found, or its site has no group in payingOfSite.
    const Value* sc = siteClients.get(sv(*e.contract, "SiteClientId"));
    if (!sc) return {};
    auto it = payingOfSite.find(sv(*sc, "SiteId"));
    if (it == payingOfSite.end()) return {};
    const Value* best = nullptr;
    // The starting 0 is not compared with anything: the first candidate is taken because best is
    // still null.
    double bestNumber = 0;
    for (const Value* other : it->second) {
      const auto number = numberField(*other, "PayingClientNumber");
      // A missing number means the same as 0 here. The client of the contract is left out by its
      // id, so it is not shown as its own payer.
      if (!number || *number == 0 || sv(*other, "ClientId") == e.clientId) continue;  // 0: none
      // The strict comparison keeps the first of equal numbers. With numbers 0, 3, 2, 2 the 0 is
      // skipped, 3 is taken, the first 2 replaces it and the second 2 changes nothing.
      if (!best || *number < bestNumber) {
        best = other;
        bestNumber = *number;
      }
    }
    return best ? clients.names.of(sv(*best, "ClientId")) : std::string();
  };

  ReportTable table;
  // The column keys of each layout have to match the cell keys of the rows built in the same
  // branch.
  if (!showParc) {
    table.columns = {{"client", "Client", std::nullopt, ""}, {"address", "Adresse", 32.0, ""}, {"phones", "Contact", 26.0, ""},
                     {"payer", "Payeur", 22.0, ""},           {"contract", "Contrat", 26.0, ""}, {"dates", "Dates", 30.0, ""},
                     {"followUp", "Suivi", 28.0, ""}};
    // This layout has no grouping, so a single group without a header holds all rows in the sorted
    // order.
    ReportGroup all;
    all.id = "all";
    for (const auto& e : entries) {
      const Value& k = *e.contract;
      // May be null when the client is not found; cf then yields empty texts for the phone and
      // e-mail lines.
      const Value* client = clients.names.client(e.clientId);
      auto cf = [&](std::string_view f) { return client ? sv(*client, f) : std::string_view(); };
      // The client's quality is a field of the site client, not of the client, so the site client
      // is fetched again here.
      const Value* sc = siteClients.get(sv(k, "SiteClientId"));
      std::vector<CellEntry> contract = {line(e.type)};
      // The HT line is added only when the contract has an amount. An amount of 0 is still shown,
      // while a missing one leaves just the type.
      if (const auto ht = numberField(k, "AmountWithoutTax")) contract.push_back(line("HT", Cell::money(*ht)));
      all.rows.push_back(
          {std::string(sv(k, "Id")),
           {{"client", lines({line(clients.names.of(e.clientId)), line("Réf.", clients.names.reference(e.clientId)),
                              line("Qualité", clientTypes.label(sc ? sv(*sc, "ClientTypeId") : std::string_view()))})},
            {"address", lines({line(addr(e, "Address1")), line(addr(e, "AdditionalAddress")), line(lodgingText(e.address)),
                               line(joinNonEmpty({addr(e, "Zip"), addr(e, "City")}, " ")), line("Zone", e.area)})},
            {"phones", lines({line("Tél.", cf("HomePhone")), line("Tél. 2", cf("OfficePhone")), line("Fax", cf("Fax")),
                              line("Port.", cf("MobilePhone")), line(cf("Email"))})},
            {"payer", text(payerOf(e))},
            {"contract", lines(std::move(contract))},
            {"dates", lines({line("Éch.", Cell::date(std::string(sv(k, "Deadline")))), line("Souscr.", Cell::date(std::string(sv(k, "SubscriptionDate")))),
                             line("Proch. ent.", Cell::date(std::string(sv(k, "NextMaintenance")))),
                             line("Dern. ent.", Cell::date(std::string(sv(k, "LastMaintenance"))))})},
            {"followUp", lines({line("RDV pris", Cell::date(std::string(sv(k, "MaintenancePlanningDate")))),
                                line("Ent. fait", flag(k, "MaintenanceDone") ? "Oui" : "Non"),
                                line("Proch. fac.", Cell::date(std::string(sv(k, "NextInvoiceDate")))),
                                line("Régl.", Cell::date(std::string(sv(k, "ContractPaymentDate"))))})}}});
    }
    table.groups.push_back(std::move(all));
  } else {
    table.columns = {{"device", "Appareil", std::nullopt, ""}, {"category", "Catégorie", 22.0, ""}, {"commissioning", "M.E.S.", 18.0, ""},
                     {"location", "Emplacement", 24.0, ""},    {"serial", "N° série", 24.0, ""}};
    // One group per contract, in the order of the sorted entries, with the contract id as the
    // group id.
    for (const auto& e : entries) {
      const Value& k = *e.contract;
      ReportGroup group;
      group.id = std::string(sv(k, "Id"));
      const auto deadline = reportDate(sv(k, "Deadline"));
      // The word "échéance" is put in only when there is a date. joinNonEmpty drops empty parts,
      // but a prefix standing alone would count as a part and stay in the header.
      group.headerLabel = joinNonEmpty({clients.names.of(e.clientId), e.type, deadline.empty() ? std::string() : "échéance " + deadline}, " - ");
      // find is used because a contract without devices has no list. Each row id joins the
      // contract id and the device id, for example "12-7".
      if (auto it = devicesOf.find(sv(k, "Id")); it != devicesOf.end())
        for (const Value* d : it->second)
          group.rows.push_back(
              {std::string(sv(k, "Id")) + "-" + std::string(sv(*d, "Id")),
               {{"device", lines({line(joinNonEmpty({std::string(brands.label(sv(*d, "DeviceBrandId"))), std::string(deviceTypes.label(sv(*d, "DeviceTypeId")))}, " ")),
                                  line("Énergie", energies.label(sv(*d, "DeviceEnergyId")))})},
                {"category", text(categories.label(sv(*d, "DeviceCategoryId")))},
                {"commissioning", Cell::date(std::string(sv(*d, "CommissioningDate")))},
                {"location", text(sv(*d, "Location"))},
                {"serial", text(sv(*d, "SerialNumber"))}}});
      // Stands outside the test on devices, so a contract without any still appears, as a header
      // with no rows.
      table.groups.push_back(std::move(group));
    }
  }
  // The subtitle counts the selected contracts in both layouts, not the device rows.
  ReportDocument doc = document(firstSelectedAgency(stores, input.entityIds), "Contrats", std::to_string(selected.size()) + " contrats", input);
  doc.items.push_back(tableItem(std::move(table)));
  return doc;
}

// ---- Cancellations.

ReportDocument buildCancellations(const ReportInput& input) {
  // Works in three passes: keep the cancelled contracts of the period, order them by reason, date
  // and client name, then write them out, opening a new group each time the reason changes.
  store::StoreRegistry& stores = input.stores;
  const auto from = dateParam(input.params, "periodFrom"), to = dateParam(input.params, "periodTo");
  // Row keeps pointers into these records, so selected must outlive rows and ordered.
  const auto selected = selectedRecords(stores, "contract", input.entityIds);
  ContractClients clients(stores);
  Table reasons(stores, "cancellationReason"), contractTypes(stores, "contractType"), analytics(stores, "analytic"),
      areas(stores, "geographicalArea");
  // The reason is an own string, since it may be the fallback text and not a label from the table.
  struct Row {
    const Value* contract;
    std::string_view clientId;
    std::string reason;
  };
  std::vector<Row> rows;
  for (const auto& c : selected) {
    const Value& k = *c;
    // Being inactive is not enough to count as cancelled: the next test also asks for a
    // cancellation date or a reason.
    if (flag(k, "Active")) continue;
    if (sv(k, "CancellationDate").empty() && sv(k, "CancellationReasonId").empty()) continue;
    // A contract kept for its reason alone passes an empty date here, and inPeriod decides whether
    // it stays.
    if (!inPeriod(sv(k, "CancellationDate"), from, to)) continue;
    std::string reason(reasons.label(sv(k, "CancellationReasonId")));
    // An empty label, whatever its cause, becomes "Sans motif", so these contracts share one
    // group. Grouping goes by this text, not by the reason id: two reasons with the same label end
    // up together.
    rows.push_back({&k, clients.clientIdOf(k), reason.empty() ? "Sans motif" : reason});
  }
  // Brings equal reasons next to each other, which both the run search below and the group change
  // in the output loop depend on.
  sortByTexts(rows, [&](const Row& r) { return std::vector<std::string>{r.reason}; }, false);
  // Within a reason: by cancellation date text, then client name.
  std::vector<Row> ordered;
  // Each turn handles one run of equal reasons, from i up to but not including j. With reasons A,
  // A, B the runs are 0 to 2 and 2 to 3. A row equals itself, so j moves at least one step and the
  // loop ends.
  for (std::size_t i = 0; i < rows.size();) {
    std::size_t j = i;
    while (j < rows.size() && rows[j].reason == rows[i].reason) ++j;
    // The run is copied, sorted apart and appended to ordered, which leaves rows untouched while
    // it is still being scanned.
    std::vector<Row> part(rows.begin() + static_cast<long>(i), rows.begin() + static_cast<long>(j));
    // The less significant key goes first: the stable sort by date that follows keeps the name
    // order among equal dates. B and A on 2024-02-01 and C on 2024-01-15 become A, B, C, then C,
    // A, B. Swapping the two sorts would make the name the main key.
    sortByText(part, [&](const Row& r) { return clients.names.of(r.clientId); });
    std::stable_sort(part.begin(), part.end(),
                     [](const Row& a, const Row& b) { return sv(*a.contract, "CancellationDate") < sv(*b.contract, "CancellationDate"); });
    ordered.insert(ordered.end(), part.begin(), part.end());
    i = j;
  }
  ReportTable table;
  table.columns = {{"client", "Client", std::nullopt, ""},         {"cancellationDate", "Résilié le", 20.0, ""},
                   {"contractType", "Type de contrat", 26.0, ""}, {"analytic", "Analytique", 18.0, ""},
                   {"geoArea", "Zone géo", 20.0, ""},             {"amount", "Montant", 22.0, "right"}};
  std::vector<calc::Amount> all;
  // Amounts of the group being filled, while all collects those of the whole report. Both receive
  // the same values, before any rounding of the cell.
  std::vector<calc::Amount> group;
  std::size_t groupCount = 0;
  // Writes the count and sum of the current group into the last group of the table. The first row
  // calls it before a group exists, hence the early return.
  auto close = [&] {
    if (table.groups.empty()) return;
    table.groups.back().totals = Cells{{"client", text(std::to_string(groupCount) + " contrats")}, {"amount", Cell::money(calc::sumMoney(group))}};
    table.groups.back().totalLabel = "Total";
  };
  for (const auto& r : ordered) {
    // Every group pushed here gets a header label, so reading the optional is valid once the table
    // is known not to be empty.
    if (table.groups.empty() || *table.groups.back().headerLabel != r.reason) {
      // Has to come before the new group is pushed and before the reset, because close writes to
      // the last group and reads group and groupCount.
      close();
      table.groups.push_back({"reason-" + r.reason, r.reason, {}, std::nullopt, std::nullopt});
      group.clear();
      groupCount = 0;
    }
    const Value& k = *r.contract;
    // The amount is the one including tax: the net amount plus the VAT amount of the contract.
    const double amount = amountOf(k, "AmountWithoutTax") + amountOf(k, "AmountVat");
    group.push_back(amount);
    // The sums take the amount as computed; round2 is applied only to the value shown in the row.
    all.push_back(amount);
    ++groupCount;
    // Client and address may both be null; the analytic code and the area are then looked up with
    // an empty id.
    const Value* client = clients.names.client(r.clientId);
    const Value* address = clients.contactAddress(r.clientId);
    table.groups.back().rows.push_back(
        {std::string(sv(k, "Id")),
         {{"client", lines({line(clients.names.of(r.clientId)), line("Réf.", clients.names.reference(r.clientId))})},
          {"cancellationDate", Cell::date(std::string(sv(k, "CancellationDate")))},
          {"contractType", text(contractTypes.label(sv(k, "ContractTypeId")))},
          {"analytic", text(analytics.text(client ? sv(*client, "AnalyticId") : std::string_view(), "Code"))},
          {"geoArea", text(areas.label(address ? sv(*address, "GeographicalAreaId") : std::string_view()))},
          {"amount", Cell::money(calc::round2(amount))}}});
  }
  // The loop closes a group only when the next one starts, so the last group gets its totals here.
  // With no rows this does nothing.
  close();
  table.grandTotals = Cells{{"client", text(std::to_string(ordered.size()) + " contrats")}, {"amount", Cell::money(calc::sumMoney(all))}};
  table.grandTotalLabel = "Total général";
  // Counts the rows kept after the filters, not the selected contracts.
  std::string subtitle = std::to_string(ordered.size()) + " contrats résiliés";
  // The period is mentioned as soon as one of its two bounds is given.
  if (from || to) subtitle += ", " + periodText(from, to);
  ReportDocument doc = document(firstSelectedAgency(stores, input.entityIds), "Résiliations", subtitle, input);
  doc.items.push_back(tableItem(std::move(table)));
  return doc;
}

// ---- Visits per contract.

ReportDocument buildMaintenanceCount(const ReportInput& input) {
  // Lists the active contracts by client name with the number of their appointments in the period;
  // the period limits the visits counted, not the contracts listed.
  store::StoreRegistry& stores = input.stores;
  const auto from = dateParam(input.params, "periodFrom"), to = dateParam(input.params, "periodTo");
  const auto selected = selectedRecords(stores, "contract", input.entityIds);
  ContractClients clients(stores);
  Table contractTypes(stores, "contractType");
  IdSet ids;
  // Holds the inactive contracts too; their appointments are grouped but not read, as the loop
  // below runs over active only.
  for (const auto& c : selected) ids.insert(sv(*c, "Id"));
  const auto appointments = Table(stores, "appointment").groupBy("ContractId", ids);
  // Pointers into the records of selected, which therefore has to stay alive to the end of the
  // build.
  std::vector<const Value*> active;
  for (const auto& c : selected)
    if (flag(*c, "Active")) active.push_back(c.get());
  sortByText(active, [&](const Value* k) { return clients.names.of(clients.clientIdOf(*k)); });
  ReportTable table;
  table.columns = {{"contract", "Contrat", std::nullopt, ""},          {"type", "Type", 26.0, ""},
                   {"deadline", "Échéance", 18.0, ""},                 {"lastMaintenance", "Dernier entretien", 22.0, ""},
                   {"nextMaintenance", "Prochain entretien", 22.0, ""}, {"ht", "Montant H.T.", 22.0, "right"},
                   {"visits", "Visites", 16.0, "right"}};
  // One group without a header: the sums stand only in the grand totals.
  ReportGroup all;
  all.id = "all";
  std::vector<calc::Amount> amounts;
  long long totalVisits = 0;
  // A contract without appointments keeps its row, with 0 visits.
  for (const Value* k : active) {
    long long visits = 0;
    if (auto it = appointments.find(sv(*k, "Id")); it != appointments.end())
      for (const Value* a : it->second) {
        const auto start = sv(*a, "StartDatetime");
        // Keeps the part before the "T": "2024-03-05T08:30:00" gives "2024-03-05". Without a "T"
        // find returns npos and substr keeps the whole text.
        const std::string_view day = start.substr(0, start.find('T'));
        // Every appointment tied to the contract counts when its day passes the period test;
        // whether it was a maintenance visit or was completed is not looked at.
        if (inPeriod(day, from, to)) ++visits;
      }
    totalVisits += visits;
    // The same amount goes into the row and into the sum, so the grand total covers the active
    // contracts only.
    amounts.push_back(amountOf(*k, "AmountWithoutTax"));
    const auto clientId = clients.clientIdOf(*k);
    all.rows.push_back({std::string(sv(*k, "Id")),
                        {{"contract", lines({line(sv(*k, "ContractNumber")), line(clients.names.of(clientId)),
                                             line("Réf.", clients.names.reference(clientId))})},
                         {"type", text(contractTypes.label(sv(*k, "ContractTypeId")))},
                         {"deadline", Cell::date(std::string(sv(*k, "Deadline")))},
                         {"lastMaintenance", Cell::date(std::string(sv(*k, "LastMaintenance")))},
                         {"nextMaintenance", Cell::date(std::string(sv(*k, "NextMaintenance")))},
                         {"ht", Cell::money(amountOf(*k, "AmountWithoutTax"))},
                         {"visits", integer(visits)}}});
  }
  table.groups.push_back(std::move(all));
  table.grandTotals = Cells{{"ht", Cell::money(calc::sumMoney(amounts))}, {"visits", integer(totalVisits)}};
  table.grandTotalLabel = "Total général";
  ReportDocument doc = document(firstRecordAgencyName(stores, "contract", input.entityIds), "Suivi des entretiens par contrat",
                                std::to_string(active.size()) + " contrats actifs", input);
  doc.items.push_back(tableItem(std::move(table)));
  return doc;
}

// ---- Invoiced, not done.

}  // namespace

// Last day covered by an invoice, that day included: the date moved on by the months, less one
// day. "2024-01-15" with 12 months gives "2025-01-15", then "2025-01-14". The result is empty when
// either date step fails, and callers have to test for that.
std::string coverageEnd(std::string_view invoiceDate, long long months) {
  const auto later = dates::addMonthsToDateIso(dayOf(invoiceDate), months);
  if (!later) return {};
  return dates::addDaysIso(*later, -1).value_or(std::string());
}

// Looks for invoice lines of the selected contracts whose coverage holds no completed visit. The
// lines left are added up per contract, invoice and VAT rate, one row each, followed by a second
// group that sums the same rows per rate.
ReportDocument buildContractInvoicedNotDone(const ReportInput& input) {
  store::StoreRegistry& stores = input.stores;
  const auto from = dateParam(input.params, "periodFrom"), to = dateParam(input.params, "periodTo");
  const std::string order = choiceParam(input.params, "sortOrder", "reference-date");
  const auto selected = selectedRecords(stores, "contract", input.entityIds);
  ContractClients clients(stores);
  Table contractTypes(stores, "contractType"), invoices(stores, "invoice"), vats(stores, "vat");
  // Limits both the invoice lines and the visits to the selected contracts.
  IdSet ids;
  for (const auto& c : selected) ids.insert(sv(*c, "Id"));
  const auto linesOf = Table(stores, "invoiceLine").groupBy("ContractId", ids);
  // The completed visits of each contract: archived maintenance visits under contract with the
  // client present, by start date.
  std::unordered_map<std::string_view, std::vector<std::string_view>> visitsOf;
  // One pass over all appointments collects the visit days per contract, so the check of each
  // invoice line only searches the days of its own contract.
  Table(stores, "appointment").each([&](const Value& a) {
    const auto contract = sv(a, "ContractId");
    if (contract.empty() || !ids.contains(contract)) return;
    if (!flag(a, "Archived") || !flag(a, "MaintenanceVisit") || !flag(a, "UnderContract") || flag(a, "ClientAbsent")) return;
    // Only the day is kept, because it is compared with dates without a time. A visit without a
    // start date cannot be placed in a coverage and is left out.
    const auto day = dayOf(sv(a, "StartDatetime"));
    if (!day.empty()) visitsOf[contract].push_back(day);
  });

  // One row of the report: the share of an invoice that falls on one contract at one VAT rate.
  // amount starts at 0 and grows line by line.
  struct Acc {
    const Value* contract;
    const Value* invoice;
    double rate;
    double amount = 0;
  };
  std::vector<Acc> accs;
  // Finds the row of a contract, invoice and rate as an index into accs. An index stays right when
  // the vector grows, where a pointer to an element would not.
  std::map<std::tuple<std::string_view, std::string_view, double>, std::size_t> at;
  std::unordered_map<std::string_view, std::string> coverage;  // "date|months" → end, per build
  for (const auto& c : selected) {
    const Value& k = *c;
    const Value* type = contractTypes.get(sv(k, "ContractTypeId"));
    // The coverage length comes from the contract type; an unknown type or a type without a
    // duration counts as 12 months. A fraction is cut off by the cast.
    const long long months = type ? static_cast<long long>(numberField(*type, "ContractDuration").value_or(12)) : 12;
    auto lineIt = linesOf.find(sv(k, "Id"));
    // Without invoice lines nothing was invoiced, so the contract cannot appear.
    if (lineIt == linesOf.end()) continue;
    // When the contract has no completed visit at all, the coverage test below is skipped and all
    // its lines that pass the filters count as not done.
    const auto visits = visitsOf.find(sv(k, "Id"));
    for (const Value* l : lineIt->second) {
      // Only lines of type "E" whose origin does not start with "R" are taken into account.
      if (sv(*l, "Type") != "E" || sv(*l, "Origin").starts_with("R")) continue;
      const double amount = amountOf(*l, "TotalAmount");
      if (amount == 0 || sv(*l, "InvoiceId").empty()) continue;
      const Value* invoice = invoices.get(sv(*l, "InvoiceId"));
      const std::string_view date = invoice ? dayOf(sv(*invoice, "Date")) : std::string_view();
      // A missing invoice gives an empty date and is dropped here. Past this line invoice is not
      // null, which the later dereferences rely on.
      if (date.empty() || !inPeriod(date, from, to)) continue;
      if (visits != visitsOf.end()) {
        // With an invoice of 2024-03-10 and 12 months the coverage ends on 2025-03-09: a visit on
        // either of these days counts as done, one on 2025-03-10 does not.
        const std::string end = coverageEnd(date, months);
        // Dates written year first compare correctly as text. If no end could be computed no visit
        // matches, and the line stays in the report. The days need no particular order.
        const bool done = std::any_of(visits->second.begin(), visits->second.end(),
                                      [&](std::string_view d) { return d >= date && !end.empty() && d <= end; });
        if (done) continue;
      }
      // A line whose VAT record or rate is missing goes under the rate 0.
      const double rate = numberOf(vats.get(sv(*l, "VatId")) ? member(*vats.get(sv(*l, "VatId")), "Vat1") : Value()).value_or(0);
      // emplace stores the index the new row would get, and leaves an existing entry as it is.
      // Lines of 60 and 40 on the same contract and invoice at 20 % give one row of 100; a line at
      // 10 % opens its own.
      auto [pos, added] = at.emplace(std::make_tuple(sv(k, "Id"), sv(*invoice, "Id"), rate), accs.size());
      if (added) accs.push_back({&k, invoice, rate});
      // The lines are added unrounded and the sum is rounded once, when the row is written.
      accs[pos->second].amount += amount;
    }
  }
  // The client reference and the invoice date of each row read once, not in every comparison.
  const bool byDate = order == "date-reference";
  // Both orders use the same two texts, only swapped. The sort is stable, so rows equal in both,
  // such as two rates of one invoice, keep the order in which they were created.
  stableSortByKey(
      accs,
      [&](const Acc& a) {
        const auto reference = clients.names.reference(clients.clientIdOf(*a.contract));
        const auto date = sv(*a.invoice, "Date");
        return byDate ? std::make_pair(date, reference) : std::make_pair(reference, date);
      },
      [](const auto& a, const auto& b) { return a < b ? -1 : b < a ? 1 : 0; });

  ReportTable table;
  table.columns = {{"client", "Client", std::nullopt, ""}, {"contract", "Contrat", 30.0, ""}, {"invoice", "Facture", 26.0, ""},
                   {"rate", "Taux TVA", 16.0, "right"},    {"ht", "H.T.", 24.0, "right"},      {"vat", "T.V.A.", 22.0, "right"}};
  ReportGroup details;
  details.id = "details";
  // Net amounts first and VAT amounts second for each rate. The map is ordered, so the rates come
  // out in ascending order.
  std::map<double, std::pair<std::vector<calc::Amount>, std::vector<calc::Amount>>> byRate;
  std::vector<calc::Amount> amounts, vatAmounts;
  for (const auto& a : accs) {
    const Value& k = *a.contract;
    const auto clientId = clients.clientIdOf(k);
    const double amount = calc::round2(a.amount);
    // VAT is computed on the rounded net amount of the row, not line by line: 149.99 at 20 % gives
    // 29.998, shown as 30.00.
    const double vat = calc::round2(amount * a.rate / 100);
    // The rate sums and the grand totals are fed with the rounded figures, the same ones the row
    // shows.
    byRate[a.rate].first.push_back(amount);
    byRate[a.rate].second.push_back(vat);
    amounts.push_back(amount);
    vatAmounts.push_back(vat);
    // The row id needs all three parts, since a contract can have several invoices and an invoice
    // several rates.
    details.rows.push_back(
        {std::string(sv(k, "Id")) + "-" + std::string(sv(*a.invoice, "Id")) + "-" + toText(Value(a.rate)),
         {{"client", lines({line(clients.names.of(clientId)), line("Réf.", clients.names.reference(clientId))})},
          {"contract", lines({line(sv(k, "ContractNumber")), line("Type", contractTypes.label(sv(k, "ContractTypeId")))})},
          {"invoice", lines({line(sv(*a.invoice, "InvoiceNumber")), line(Cell::date(std::string(sv(*a.invoice, "Date"))))})},
          {"rate", Cell::vatPercent(a.rate)},
          {"ht", Cell::money(amount)},
          {"vat", Cell::money(vat)}}});
  }
  // This group restates the detail rows per rate and fills only the rate and amount columns of the
  // shared table.
  ReportGroup rates;
  rates.id = "by-rate";
  rates.headerLabel = "Totaux par taux de TVA";
  for (const auto& [rate, sums] : byRate)
    rates.rows.push_back({"rate-" + toText(Value(rate)),
                          {{"rate", Cell::vatPercent(rate)}, {"ht", Cell::money(calc::sumMoney(sums.first))}, {"vat", Cell::money(calc::sumMoney(sums.second))}}});
  table.groups.push_back(std::move(details));
  table.groups.push_back(std::move(rates));
  // Summed from the detail amounts, not from the groups, so the per-rate group does not count
  // twice.
  table.grandTotals = Cells{{"ht", Cell::money(calc::sumMoney(amounts))}, {"vat", Cell::money(calc::sumMoney(vatAmounts))}};
  table.grandTotalLabel = "Total général";
  // Counts rows, so an invoice with two rates counts as two.
  std::string subtitle = std::to_string(accs.size()) + " facturations";
  if (from || to) subtitle += ", " + periodText(from, to);
  ReportDocument doc = document(firstSelectedAgency(stores, input.entityIds), "Contrats facturés non faits", subtitle, input);
  doc.items.push_back(tableItem(std::move(table)));
  return doc;
}

namespace {

// ---- Invoiced before the last maintenance.

ReportDocument buildMaintenanceOverdue(const ReportInput& input) {
  // Compares each active contract with the one invoice it refers to itself, and keeps it when the
  // last maintenance came after that invoice.
  store::StoreRegistry& stores = input.stores;
  const auto from = dateParam(input.params, "periodFrom"), to = dateParam(input.params, "periodTo");
  const auto selected = selectedRecords(stores, "contract", input.entityIds);
  ContractClients clients(stores);
  Table contractTypes(stores, "contractType"), invoices(stores, "invoice"), methods(stores, "paymentMethod"), analytics(stores, "analytic");
  struct Row {
    const Value* contract;
    const Value* invoice;
    std::string_view clientId;
  };
  std::vector<Row> rows;
  for (const auto& c : selected) {
    const Value& k = *c;
    if (!flag(k, "Active")) continue;
    // The invoice comes from the contract's own InvoiceId; invoice lines play no part in this
    // report.
    const Value* invoice = invoices.get(sv(k, "InvoiceId"));
    if (!invoice) continue;
    const auto date = dayOf(sv(*invoice, "Date")), last = dayOf(sv(k, "LastMaintenance"));
    // Strictly later: with an invoice of 2024-03-10 a maintenance on 2024-04-02 is kept, one on
    // the same day is not. Both days must be known, and the period applies to the invoice date.
    if (date.empty() || last.empty() || !(last > date) || !inPeriod(date, from, to)) continue;
    rows.push_back({&k, invoice, clients.clientIdOf(k)});
  }
  // By client name, then by contract type for clients with several contracts.
  sortByTexts(
      rows,
      [&](const Row& r) {
        return std::vector<std::string>{clients.names.of(r.clientId), std::string(contractTypes.label(sv(*r.contract, "ContractTypeId")))};
      },
      false);
  ReportTable table;
  table.columns = {{"client", "Client", std::nullopt, ""}, {"invoice", "Facture", 26.0, ""}, {"lastMaintenance", "Dernier entretien", 20.0, ""},
                   {"ht", "H.T.", 22.0, "right"},          {"vat", "T.V.A.", 20.0, "right"}, {"ttc", "T.T.C.", 22.0, "right"},
                   {"paid", "Perçu", 22.0, "right"}};
  ReportGroup all;
  all.id = "all";
  // fields and keys go together by position: fields[f] is read from the invoice and shown in the
  // column keys[f], with its sum in sums[f]. A new amount needs an entry in both arrays, a column,
  // and the size 4 raised here and in both loops.
  const char* fields[] = {"TotalAmountWithoutTax", "TotalVatAmount", "TotalAmountIncludingTax", "PaidAmount"};
  const char* keys[] = {"ht", "vat", "ttc", "paid"};
  std::vector<calc::Amount> sums[4];
  for (const auto& r : rows) {
    const Value& k = *r.contract;
    const Value& i = *r.invoice;
    Cells cells = {{"client", lines({line(clients.names.of(r.clientId)), line("Réf.", clients.names.reference(r.clientId)),
                                     line("Type", contractTypes.label(sv(k, "ContractTypeId")))})},
                   {"invoice", lines({line(sv(i, "InvoiceNumber")), line(Cell::date(std::string(sv(i, "Date")))),
                                      line("Règl.", methods.label(sv(i, "PaymentMethodId"))), line("Ana.", analytics.text(sv(i, "AnalyticId"), "Code"))})},
                   {"lastMaintenance", Cell::date(std::string(sv(k, "LastMaintenance")))}};
    // Appends the four money cells after the three text cells and feeds the same values to the
    // sums.
    for (int f = 0; f < 4; ++f) {
      sums[f].push_back(amountOf(i, fields[f]));
      cells.push_back({keys[f], Cell::money(amountOf(i, fields[f]))});
    }
    all.rows.push_back({std::string(sv(k, "Id")), std::move(cells)});
  }
  table.groups.push_back(std::move(all));
  Cells grand;
  // Runs over the four columns and not over the rows, so the totals have all their cells even when
  // no contract was kept.
  for (int f = 0; f < 4; ++f) grand.push_back({keys[f], Cell::money(calc::sumMoney(sums[f]))});
  table.grandTotals = std::move(grand);
  table.grandTotalLabel = "Total général";
  std::string subtitle = std::to_string(rows.size()) + " contrats";
  if (from || to) subtitle += ", facturés " + periodText(from, to);
  ReportDocument doc = document(firstSelectedAgency(stores, input.entityIds), "Contrats facturés - Entretien hors délai", subtitle, input);
  doc.items.push_back(tableItem(std::move(table)));
  return doc;
}

}  // namespace

// The list is built on the first call and kept for the life of the program, so the returned
// reference stays valid. Each definition pairs the tables to load with the function that builds
// the report.
const std::vector<ReportDefinition>& contractReports() {
  // The loads are in steps, and a source such as "contracts.SiteClientId" refers to a name given
  // in an earlier step, so the order of steps matters. An empty name marks a load that no later
  // one refers to. When a builder starts to read another table, its load has to be added here. In
  // the contract list the names are loaded through payers, which covers all site clients of the
  // sites, the contract's own client among them.
  static const std::vector<ReportDefinition> reports = {
      {"contract-list",
       "contract",
       {{byId("contracts", "contract", "selection")},
        {byId("siteClients", "siteClient", "contracts.SiteClientId")},
        {children("siteSiteClients", "siteClient", "SiteId", "siteClients.SiteId")},
        {byId("clients", "client", "siteClients.ClientId"), byId("payers", "client", "siteSiteClients.ClientId")},
        {children("clientAddresses", "clientAddress", "ClientId", "siteClients.ClientId"),
         children("", "device", "ContractId", "selection")},
        {byId("", "legalEntity", "payers.LegalEntityId"), byId("", "physicalEntity", "payers.PhysicalEntityId"),
         byId("", "address", "clientAddresses.AddressId"), table("contractType"), table("clientType"), table("geographicalArea"),
         table("deviceBrand"), table("deviceType"), table("deviceCategory"), table("deviceEnergy"), agencies()}},
       "Chargement des contrats…",
       true,
       buildContractList},
      {"contract-cancellation-list",
       "contract",
       {{byId("contracts", "contract", "selection")},
        {byId("siteClients", "siteClient", "contracts.SiteClientId")},
        {byId("clients", "client", "siteClients.ClientId")},
        {children("clientAddresses", "clientAddress", "ClientId", "siteClients.ClientId")},
        {byId("", "legalEntity", "clients.LegalEntityId"), byId("", "physicalEntity", "clients.PhysicalEntityId"),
         byId("", "address", "clientAddresses.AddressId"), table("contractType"), table("cancellationReason"), table("analytic"),
         table("geographicalArea"), agencies()}},
       "Chargement des résiliations…",
       true,
       buildCancellations},
      {"contract-maintenance-count",
       "contract",
       {{byId("contracts", "contract", "selection")},
        {children("", "appointment", "ContractId", "selection")},
        {byId("siteClients", "siteClient", "contracts.SiteClientId")},
        {byId("clients", "client", "siteClients.ClientId")},
        {byId("", "legalEntity", "clients.LegalEntityId"), byId("", "physicalEntity", "clients.PhysicalEntityId"),
         table("contractType"), agencies()}},
       "Chargement des contrats…",
       false,
       buildMaintenanceCount},
      {"contract-invoiced-not-done",
       "contract",
       {{byId("contracts", "contract", "selection")},
        {children("lines", "invoiceLine", "ContractId", "selection")},
        {children("", "appointment", "ContractId", "selection")},
        {byId("", "invoice", "lines.InvoiceId"), byId("siteClients", "siteClient", "contracts.SiteClientId")},
        {byId("clients", "client", "siteClients.ClientId")},
        {byId("", "legalEntity", "clients.LegalEntityId"), byId("", "physicalEntity", "clients.PhysicalEntityId"),
         table("contractType"), table("vat"), agencies()}},
       "Chargement des contrats…",
       true,
       buildContractInvoicedNotDone},
      {"contract-maintenance-overdue",
       "contract",
       {{byId("contracts", "contract", "selection")},
        {byId("", "invoice", "contracts.InvoiceId"), byId("siteClients", "siteClient", "contracts.SiteClientId")},
        {byId("clients", "client", "siteClients.ClientId")},
        {byId("", "legalEntity", "clients.LegalEntityId"), byId("", "physicalEntity", "clients.PhysicalEntityId"),
         table("contractType"), table("paymentMethod"), table("analytic"), agencies()}},
       "Chargement des contrats…",
       true,
       buildMaintenanceOverdue},
  };
  return reports;
}

}  // namespace vorlane::reports
