// The lodgings of collective contracts followed through their plannings: those without a
// completed visit in a period, the last visit and the absences of each lodging, and the
// penetration of the plannings residence by residence.
#include "collective_support.hpp"

namespace vorlane::reports {
namespace {

using namespace coll;

// The plannings of the selected contracts, per contract, and the clients attached to each.
struct Plannings {
  // Keys are views and values are pointers, so nothing here owns its text or records: the map is
  // usable only while the data behind the store registry stays in place.
  std::unordered_map<std::string_view, std::vector<const Value*>> ofContract;
  // Because duplicates stay, a client attached twice to one planning comes out twice. buildNotDone
  // removes repeats with a set, buildLodgingTracking merges them into one line, and
  // buildPenetration counts each attachment.
  std::unordered_map<std::string_view, std::vector<std::string_view>> attached;  // planning → clients, duplicates kept
  explicit Plannings(store::StoreRegistry& stores) : ofContract(byField(stores, "collectiveContractIntervention", "CollectiveContractId")) {
    // Reads the whole attachment table without looking at the contract. The restriction to
    // selected contracts comes later, when callers go from a contract to its plannings and only
    // then ask clientsOf. Attachments lacking either id are dropped, so no empty key enters the
    // map.
    Table(stores, "collectiveContractClient").each([&](const Value& a) {
      const auto planning = sv(a, "CollectiveContractInterventionId");
      const auto client = sv(a, "ClientId");
      if (!planning.empty() && !client.empty()) attached[planning].push_back(client);
    });
  }
  const std::vector<std::string_view>& clientsOf(std::string_view planning) const {
    // The function returns a reference, so the empty answer must outlive the call. A static vector
    // lets callers loop over a planning without clients with no special case.
    static const std::vector<std::string_view> none;
    auto it = attached.find(planning);
    return it == attached.end() ? none : it->second;
  }
};

// The archived or validated appointments of each contract, by start.
std::unordered_map<std::string_view, std::vector<const Value*>> visitsByContract(store::StoreRegistry& stores) {
  std::unordered_map<std::string_view, std::vector<const Value*>> out;
  Table(stores, "appointment").each([&](const Value& a) {
    // The keys and pointers lead back into the appointment table, so the result is valid only
    // while those records are. Appointments without a contract are left out.
    if (auto c = sv(a, "CollectiveContractId"); !c.empty() && archivedOrValidated(a)) out[c].push_back(&a);
  });
  // StartDatetime is compared as text, which gives time order only when the values share a format
  // that sorts that way. The sort is stable: equal starts keep table order, which decides between
  // them in buildLodgingTracking.
  for (auto& [c, list] : out)
    std::stable_sort(list.begin(), list.end(), [](const Value* a, const Value* b) { return sv(*a, "StartDatetime") < sv(*b, "StartDatetime"); });
  return out;
}

// ---- Interventions not done.

ReportDocument buildNotDone(const ReportInput& input) {
  // Works by subtraction: collect the clients attached to the selected contracts, drop those for
  // whom done() finds a visit, then sort and print the rest.
  store::StoreRegistry& stores = input.stores;
  const Period period = periodOf(input.params);
  const auto selected = selectedRecords(stores, CONTRACTS, input.entityIds);
  Plannings plannings(stores);
  Clients clients(stores);
  std::vector<std::string_view> attached;
  // Keeps the first sighting of each client. One attached to three plannings, even of different
  // contracts, is tested and listed once.
  IdSet seen;
  for (const auto& c : selected)
    for (const Value* p : listOf(plannings.ofContract, sv(*c, "Id")))
      for (auto client : plannings.clientsOf(sv(*p, "Id")))
        if (seen.insert(client).second) attached.push_back(client);

  // A client is done when one of its archived appointments, through any of its site clients,
  // was a present visit in the period.
  const auto siteClientsOf = byField(stores, "siteClient", "ClientId");
  // Indexed by site client and not by contract, so a visit made under another contract, or under
  // none, also marks the client as done.
  const auto appointmentsOf = byField(stores, "appointment", "SiteClientId");
  // Stops at the first match. The test is archived() alone, narrower than the
  // archivedOrValidated() behind the other two reports. A client without site clients, or with
  // only absences in the period, falls through to false and is listed.
  auto done = [&](std::string_view client) {
    for (const Value* sc : listOf(siteClientsOf, client))
      for (const Value* a : listOf(appointmentsOf, sv(*sc, "Id")))
        if (archived(*a) && !flag(*a, "ClientAbsent") && period.contains(sv(*a, "StartDatetime"))) return true;
    return false;
  };
  std::vector<std::string_view> listed;
  for (auto client : attached)
    if (!done(client)) listed.push_back(client);
  // Residence name first, then client name, so clients of one residence stand together.
  sortByKeys(listed, [&](std::string_view client) { return std::vector{loc(clients.residenceName(client)), loc(clients.names.of(client))}; });

  std::vector<ReportRow> rows;
  for (auto client : listed)
    rows.push_back({std::string(client),
                    {{"residence", text(clients.residenceName(client))},
                     {"client", act::lines({line(clients.names.of(client)), line("Réf.", clients.reference(client))})},
                     {"address", text(clients.addressLine(client))}}});
  // Counted before the rows are moved. Both are used in the one call below, and C++ leaves the
  // order of evaluating arguments open, so calling rows.size() there could read an already emptied
  // vector.
  const std::size_t n = rows.size();
  return collectiveDocument(input, "Interventions non faites", subtitle(std::to_string(n) + " clients sans intervention", period),
                            oneGroupTable({{"residence", "Résidence", 30.0, ""}, {"client", "Client", std::nullopt, ""}, {"address", "Adresse", 45.0, ""}},
                                          std::move(rows)));
}

// ---- Lodging tracking.

ReportDocument buildLodgingTracking(const ReportInput& input) {
  // Plannings say which lodgings are expected, visits then fill in dates and absences, and the
  // mode decides which lines exist and what they show.
  store::StoreRegistry& stores = input.stores;
  const Period period = periodOf(input.params);
  const std::string mode = choiceParam(input.params, "trackingMode", "standard");
  const std::string order = choiceParam(input.params, "sortOrder", "residence-city");
  // Changes three things below: lines come from visits alone, the period is tested on
  // LastPassageDate, and that date is the one shown.
  const bool lastPassage = mode == "last-passage";
  const auto selected = selectedRecords(stores, CONTRACTS, input.entityIds);
  Plannings plannings(stores);
  Clients clients(stores);
  const auto visits = visitsByContract(stores);
  Table units(stores, "managementUnit"), types(stores, "interventionType");

  // One printed row. The contract pointer and the views borrow from the stores, while the last
  // visit's date, number and report are copied into strings of their own.
  struct Line {
    const Value* contract;
    std::string_view unit, type, client;
    std::string lastDone, lastNumber, lastReport;
    std::vector<Absence> absences;
  };
  std::vector<Line> lines;
  // Maps (contract, unit, type, client) to a position in lines. A position stays right when
  // push_back reallocates the vector, where a stored pointer would not.
  std::map<std::tuple<std::string_view, std::string_view, std::string_view, std::string_view>, std::size_t> at;
  // Finds or creates the line for a key. The returned reference is good only until the next call
  // that adds a line, so use it at once and don't keep it.
  auto lineOf = [&](const Value& c, std::string_view unit, std::string_view type, std::string_view client) -> Line& {
    // lines.size() is read before the push, so it is the index the new line will get. For a known
    // key try_emplace changes nothing and the old index is used.
    auto [it, added] = at.try_emplace({sv(c, "Id"), unit, type, client}, lines.size());
    if (added) lines.push_back({&c, unit, type, client, {}, {}, {}, {}});
    return lines[it->second];
  };
  for (const auto& record : selected) {
    const Value& c = *record;
    // The lodgings expected per (management unit, intervention type).
    std::set<std::tuple<std::string_view, std::string_view, std::string_view>> expected;
    for (const Value* p : listOf(plannings.ofContract, sv(c, "Id"))) {
      const auto unit = sv(*p, "ManagementUnitId"), type = sv(*p, "InterventionTypeId");
      // A planning without a unit or a type can't form a key, so its clients are not expected
      // through it.
      if (unit.empty() || type.empty()) continue;
      for (auto client : plannings.clientsOf(sv(*p, "Id"))) {
        expected.insert({unit, type, client});
        // Creating the line here makes a lodging without any visit appear, which the not-done mode
        // relies on. In last-passage mode a lodging needs a matching visit in the period to get a
        // line.
        if (!lastPassage) lineOf(c, unit, type, client);
      }
    }
    for (const Value* ap : listOf(visits, sv(c, "Id"))) {
      const Value& a = *ap;
      // Filtering comes before lineOf, so a visit outside the period adds neither a date nor an
      // absence.
      if (!period.contains(lastPassage ? sv(a, "LastPassageDate") : sv(a, "StartDatetime"))) continue;
      const auto client = clients.ofAppointment(a);
      const auto residence = clients.residenceId(client);
      // The unit is that of the client's residence, not one read from the appointment. With a
      // planning for unit A and a residence in unit B, the lookup (B, type, client) misses the
      // expected (A, type, client) and the visit is ignored.
      const auto unit = clients.residences.text(residence, "ManagementUnitId");
      const auto type = sv(a, "InterventionTypeId");
      if (client.empty() || residence.empty() || unit.empty() || !expected.contains({unit, type, client})) continue;
      Line& l = lineOf(c, unit, type, client);
      // The earlier absence noted on the appointment is recorded whether or not this visit itself
      // took place.
      addAbsence(l.absences, dayOf(sv(a, "LastInterventionAlreadyAbsentDate")));
      const auto day = dayOf(sv(a, "StartDatetime"));
      if (flag(a, "ClientAbsent")) {
        // When both flags are set, Inaccessible takes precedence over Refusal. With neither, the
        // absence is kept with an empty reason.
        addAbsence(l.absences, day, flag(a, "Inaccessible") ? "Inaccessible" : flag(a, "Refusal") ? "Refus" : "");
      } else if (day > l.lastDone) {
        // lastDone starts empty, so any non-empty day beats it. The comparison is strict: with
        // visits on the 3rd at 9:00 and 14:00, the second does not replace the first, and the
        // number and report stay those of 9:00.
        l.lastDone = std::string(day);
        l.lastNumber = textOrNumber(a, "AppointmentNumber");
        l.lastReport = std::string(sv(a, "Report"));
      }
      // Runs for absent visits too and overwrites the day set above. Visits come by start, so the
      // matching one that starts last decides the date shown.
      if (lastPassage) l.lastDone = std::string(dayOf(sv(a, "LastPassageDate")));
    }
  }
  // Lodgings with only absences stay, since absences do not set lastDone. Erasing shifts the
  // positions stored in the index map, so lineOf must not be called after this point.
  if (mode == "not-done") std::erase_if(lines, [](const Line& l) { return !l.lastDone.empty(); });

  const bool byReference = order == "client-reference";
  auto cityOf = [&](std::string_view client) {
    const Value* address = clients.contactAddress(client);
    return address ? sv(*address, "City") : std::string_view();
  };
  // Payer, contract number, unit and type always lead; the sort order option changes only how
  // clients are ranked within them. It is fixed for the whole report, so all lines have the same
  // number of keys.
  sortByKeys(lines, [&](const Line& l) {
    std::vector<SortKey> keys = {loc(clients.names.of(payerId(*l.contract))), nat(sv(*l.contract, "CollectiveContractNumber")),
                                 loc(labelOrUnavailable(units, l.unit)), loc(types.label(l.type))};
    // One key replaces two here: five keys by reference, six by residence and city.
    if (byReference) {
      keys.push_back(nat(clients.reference(l.client)));
    } else {
      keys.push_back(loc(clients.residenceName(l.client)));
      keys.push_back(loc(cityOf(l.client)));
    }
    return keys;
  });

  std::vector<ReportRow> rows;
  for (const auto& l : lines) {
    const Value& c = *l.contract;
    const Value* address = clients.contactAddress(l.client);
    const Value* client = clients.clients.get(l.client);
    std::string phones;
    // The client record may be missing from the table, in which case the phone line is built from
    // an empty string.
    if (client) phones = joinNonEmpty({std::string(sv(*client, "HomePhone")), std::string(sv(*client, "OfficePhone")), std::string(sv(*client, "MobilePhone"))}, " ");
    std::vector<CellEntry> last = {line(joinNonEmpty({reportDate(l.lastDone), l.lastNumber}, " "))};
    if (mode == "with-report") last.push_back(line("CR", l.lastReport));
    std::vector<CellEntry> absences;
    // Absences are numbered from 1 in the order the vector holds them, so the first one found
    // prints as 1.
    for (std::size_t i = 0; i < l.absences.size(); ++i)
      absences.push_back(line(std::to_string(i + 1), joinNonEmpty({reportDate(l.absences[i].date), l.absences[i].reason}, " ")));
    // The row id joins the same four parts as the index key, so it stays the same whatever the
    // sort order.
    rows.push_back({std::string(sv(c, "Id")) + "-" + std::string(l.unit) + "-" + std::string(l.type) + "-" + std::string(l.client),
                    {{"collective", act::lines({line(clients.names.of(payerId(c))), line(numberAndName(c)), line("Gestion", labelOrUnavailable(units, l.unit)),
                                           line("Type", types.label(l.type))})},
                     {"client", act::lines({line(clients.names.of(l.client)), line("Réf.", clients.reference(l.client)),
                                       line(joinNonEmpty({address ? std::string(sv(*address, "Address1")) : std::string(), lodgingText(address)}, " ")),
                                       line(phones)})},
                     {"residence", act::lines({line(clients.residenceName(l.client)), line(cityOf(l.client))})},
                     {"lastIntervention", act::lines(std::move(last))},
                     {"absences", act::lines(std::move(absences))}}});
  }
  const char* title = mode == "with-report"    ? "Suivi logements (avec compte rendu)"
                      : mode == "not-done"     ? "Suivi logements non faits"
                      : mode == "last-passage" ? "Suivi logements dernier passage"
                                               : "Suivi logements";
  const std::size_t n = rows.size();
  return collectiveDocument(input, title, subtitle(std::to_string(n) + " logements", period),
                            oneGroupTable({{"collective", "Collectif", std::nullopt, ""},
                                           {"client", "Client", 42.0, ""},
                                           {"residence", "Résidence", 24.0, ""},
                                           {"lastIntervention", "Dernière intervention", 30.0, ""},
                                           {"absences", "Absences", 34.0, ""}},
                                          std::move(rows)));
}

// ---- Penetration tracking.

ReportDocument buildPenetration(const ReportInput& input) {
  // Two passes per contract feed the same lines: plannings give the number of lodgings, visits
  // give the progress. Either pass may create a line.
  store::StoreRegistry& stores = input.stores;
  const Period period = periodOf(input.params);
  const std::string scope = choiceParam(input.params, "scope", "all");
  const auto selected = selectedRecords(stores, CONTRACTS, input.entityIds);
  Plannings plannings(stores);
  Clients clients(stores);
  const auto visits = visitsByContract(stores);
  Table units(stores, "managementUnit"), types(stores, "interventionType");

  // Each counted visit raises total and exactly one of the other four, so total = done + absent +
  // refused + inaccessible. Keep this true when adding an outcome.
  struct Counters {
    long long total = 0, done = 0, absent = 0, refused = 0, inaccessible = 0;
  };
  // One row per contract, unit, residence and intervention type. Here lodgings counts attachments
  // and visited counts appointments, neither of them distinct clients.
  struct Line {
    const Value* contract;
    std::string_view unit, residence, type;
    long long lodgings = 0, visited = 0;
    Counters maintenance, travel;
  };
  std::vector<Line> lines;
  std::map<std::tuple<std::string_view, std::string_view, std::string_view, std::string_view>, std::size_t> at;
  // Same find-or-create scheme as in buildLodgingTracking, with the residence in place of the
  // client. The reference is likewise to be used before the next call.
  auto lineOf = [&](const Value& c, std::string_view unit, std::string_view residence, std::string_view type) -> Line& {
    auto [it, added] = at.try_emplace({sv(c, "Id"), unit, residence, type}, lines.size());
    if (added) lines.push_back({&c, unit, residence, type, 0, 0, {}, {}});
    return lines[it->second];
  };
  for (const auto& record : selected) {
    const Value& c = *record;
    for (const Value* p : listOf(plannings.ofContract, sv(c, "Id"))) {
      const auto unit = sv(*p, "ManagementUnitId"), type = sv(*p, "InterventionTypeId");
      if (unit.empty() || type.empty()) continue;
      // Adds one per attachment: a client attached by two plannings of the same unit and type adds
      // 2. Clients without a residence are not counted, as they have no line to go to.
      for (auto client : plannings.clientsOf(sv(*p, "Id")))
        if (const auto residence = clients.residenceId(client); !residence.empty()) ++lineOf(c, unit, residence, type).lodgings;
    }
    for (const Value* ap : listOf(visits, sv(c, "Id"))) {
      const Value& a = *ap;
      const bool maintenance = flag(a, "MaintenanceVisit");
      // Applied before anything is counted, so the scope also limits visited and the rate, not
      // just the two counter columns. The lodgings count is unaffected by it.
      if ((scope == "maintenance" && !maintenance) || (scope == "non-maintenance" && maintenance)) continue;
      const auto residence = clients.residenceId(clients.ofAppointment(a));
      const Value* r = clients.residences.get(residence);
      const auto unit = r ? sv(*r, "ManagementUnitId") : std::string_view();
      // A line needs a known residence with a unit. Unlike buildLodgingTracking, there is no match
      // against the plannings, so a visit can open a line whose lodgings stays 0.
      if (!r || unit.empty()) continue;
      Line& l = lineOf(c, unit, residence, sv(a, "InterventionTypeId"));
      ++l.visited;  // whatever the date
      if (!period.contains(sv(a, "StartDatetime"))) continue;
      Counters& k = maintenance ? l.maintenance : l.travel;
      ++k.total;
      // The order of tests matters. Without ClientAbsent the visit is done, even if another flag
      // is set; with it, Refusal is tested before Inaccessible, so a visit carrying both counts as
      // refused.
      if (!flag(a, "ClientAbsent")) ++k.done;
      else if (flag(a, "Refusal")) ++k.refused;
      else if (flag(a, "Inaccessible")) ++k.inaccessible;
      else ++k.absent;
    }
  }
  sortByKeys(lines, [&](const Line& l) {
    return std::vector{loc(clients.names.of(payerId(*l.contract))), nat(sv(*l.contract, "CollectiveContractNumber")),
                       loc(labelOrUnavailable(units, l.unit)), loc(clients.residences.name(l.residence)), loc(types.label(l.type))};
  });
  auto counters = [](const Counters& k) {
    // Total and done are printed even at zero, while the three kinds of absence appear only when
    // there are some.
    std::vector<CellEntry> entries = {line("Total", integer(k.total)), line("Faits", integer(k.done))};
    if (k.absent > 0) entries.push_back(line("Abs.", integer(k.absent)));
    if (k.refused > 0) entries.push_back(line("Refus", integer(k.refused)));
    if (k.inaccessible > 0) entries.push_back(line("Inacc.", integer(k.inaccessible)));
    return act::lines(std::move(entries));
  };
  std::vector<ReportRow> rows;
  for (const auto& l : lines) {
    const Value& c = *l.contract;
    std::vector<CellEntry> visited = {line(integer(l.visited))};
    // The test avoids dividing by zero on lines opened by visits alone. With 3 visits for 4
    // lodgings the rate is 3 * 100 / 4 = 75; repeat visits count too, so 5 visits for 4 lodgings
    // give 125.
    if (l.lodgings > 0) visited.push_back(line(Cell::rate(static_cast<double>(l.visited) * 100.0 / static_cast<double>(l.lodgings))));
    rows.push_back({std::string(sv(c, "Id")) + "-" + std::string(l.unit) + "-" + std::string(l.residence) + "-" + std::string(l.type),
                    {{"collective", act::lines({line(clients.names.of(payerId(c))), line(numberAndName(c)), line("Gestion", labelOrUnavailable(units, l.unit))})},
                     {"residence", text(clients.residences.name(l.residence))},
                     {"interventionType", text(types.label(l.type))},
                     {"lodgings", l.lodgings ? integer(l.lodgings) : text("")},
                     {"visited", act::lines(std::move(visited))},
                     {"maintenance", counters(l.maintenance)},
                     {"travel", counters(l.travel)}}});
  }
  const std::size_t n = rows.size();
  return collectiveDocument(input, scope == "non-maintenance" ? "Suivi avancement pénétration hors entretien" : "Suivi avancement pénétration",
                            subtitle(std::to_string(n) + " lignes", period),
                            oneGroupTable({{"collective", "Collectif", std::nullopt, ""},
                                           {"residence", "Résidence", 24.0, ""},
                                           {"interventionType", "Intervention", 22.0, ""},
                                           {"lodgings", "Logements", 14.0, "right"},
                                           {"visited", "Visités", 22.0, ""},
                                           {"maintenance", "Entretien", 30.0, ""},
                                           {"travel", "Déplacement", 30.0, ""}},
                                          std::move(rows)));
}

// The loads that end every plan: the names of the clients, the residences, the labels.
std::vector<LoadSpec> lastStep(std::vector<std::string> clientSets, bool residences, std::vector<LoadSpec> more) {
  std::vector<LoadSpec> out;
  // Each name must be that of a client set loaded by an earlier step, because the residence path
  // is built from it: "attached" becomes "attached.ResidenceId".
  for (const auto& set : clientSets) {
    out.push_back(entities(set));
    out.push_back(physical(set));
    if (residences) out.push_back(byId("", "residence", set + ".ResidenceId"));
  }
  for (auto& l : more) out.push_back(std::move(l));
  out.push_back(agencies());
  return out;
}

// Plannings, appointments and attachments of the contracts, the site clients of their visits
// and the clients: attached, visited and payers.
LoadPlan trackingPlan(bool addresses) {
  // Steps build on each other: a path such as "plannings.Id" names a set from an earlier step, so
  // a spec can't move ahead of the one it reads. The filter on siteClients is the test
  // visitsByContract applies, so the plan and the report agree on which visits matter.
  LoadPlan plan = {{selection()},
                   {children("plannings", "collectiveContractIntervention", "CollectiveContractId", "selection"),
                    children("appointments", "appointment", "CollectiveContractId", "selection")},
                   {children("attachments", "collectiveContractClient", "CollectiveContractInterventionId", "plannings.Id"),
                    keepIf(byId("siteClients", "siteClient", "appointments.SiteClientId"), archivedOrValidated)}};
  plan.push_back({byId("attached", "client", "attachments.ClientId"), byId("visited", "client", "siteClients.ClientId"),
                  byId("payers", "client", "contracts.PayingClientId"), byId("owners", "client", "contracts.ClientId")});
  std::vector<std::string> sets = {"attached", "visited", "payers", "owners"};
  // Payers and owners get no addresses, since the tracking report prints an address only for the
  // lodging's client.
  if (addresses) {
    plan.push_back({children("attachedAddresses", "clientAddress", "ClientId", "attached.Id"),
                    children("visitedAddresses", "clientAddress", "ClientId", "visited.Id")});
    auto contact = [](const Value& ca) { return sv(ca, "AddressType") == "contact"; };
    plan.push_back(lastStep(sets, true,
                            {keepIf(byId("", "address", "attachedAddresses.AddressId"), contact),
                             keepIf(byId("", "address", "visitedAddresses.AddressId"), contact), table("managementUnit"),
                             table("interventionType")}));
  } else {
    plan.push_back(lastStep(sets, true, {table("managementUnit"), table("interventionType")}));
  }
  return plan;
}

}  // namespace

const std::vector<ReportDefinition>& collectiveLodgingReports() {
  // Built on the first call and kept for the life of the program, so the returned reference stays
  // valid and later calls rebuild nothing.
  static const std::vector<ReportDefinition> reports = [] {
    std::vector<ReportDefinition> out;
    auto contact = [](const Value& ca) { return sv(ca, "AddressType") == "contact"; };
    // This plan reaches appointments through the clients' site clients rather than the contract,
    // matching the search in buildNotDone. The appointment set has an empty name because no later
    // step refers to it.
    out.push_back({"collective-interventions-not-done",
                   CONTRACTS,
                   {{selection()},
                    {children("plannings", "collectiveContractIntervention", "CollectiveContractId", "selection")},
                    {children("attachments", "collectiveContractClient", "CollectiveContractInterventionId", "plannings.Id")},
                    {byId("clients", "client", "attachments.ClientId")},
                    {children("siteClients", "siteClient", "ClientId", "clients.Id")},
                    {children("", "appointment", "SiteClientId", "siteClients.Id"), children("addresses", "clientAddress", "ClientId", "clients.Id")},
                    lastStep({"clients"}, true, {keepIf(byId("", "address", "addresses.AddressId"), contact)})},
                   "Chargement des interventions non faites…",
                   true,
                   buildNotDone});
    out.push_back({"collective-lodging-tracking", CONTRACTS, trackingPlan(true), "Chargement du suivi des logements…", true, buildLodgingTracking});
    // No addresses are loaded, as buildPenetration prints neither an address nor a city. Showing
    // one there would mean passing true here.
    out.push_back({"collective-penetration-tracking", CONTRACTS, trackingPlan(false), "Chargement du suivi d'avancement…", true,
                   buildPenetration});
    return out;
  }();
  return reports;
}

std::vector<ReportDefinition> collectiveContractReports() {
  std::vector<ReportDefinition> out;
  // The list holds pointers so that looping over the families copies none of them. Only the single
  // definitions are copied, in the order written here, into a vector the caller owns.
  for (const auto* family : {&collectiveLodgingReports(), &collectivePlanningReports(), &collectiveInterventionReports(), &collectiveCostReports(),
                              &collectiveBillingReports()})
    for (const auto& r : *family) out.push_back(r);
  return out;
}

}  // namespace vorlane::reports
