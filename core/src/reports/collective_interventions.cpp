// The visits made under collective contracts: each archived visit with the lodging's devices,
// the visits, absences and hours per residence and intervention type, and each visit under
// contract with its times and the pieces fitted.
#include "collective_support.hpp"

namespace vorlane::reports {
namespace {

using namespace coll;

// The appointments of each contract that pass a test, in cache order.
std::unordered_map<std::string_view, std::vector<const Value*>> appointmentsByContract(store::StoreRegistry& stores,
                                                                                        bool (*keep)(const Value&)) {
  // The result points into the cached appointments and uses views of their contract ids as keys,
  // so it is valid only as long as those records stay in place.
  std::unordered_map<std::string_view, std::vector<const Value*>> out;
  Table(stores, "appointment").each([&](const Value& a) {
    // A visit with no contract is dropped before the test is called, so there is never a list
    // under an empty key.
    if (auto c = sv(a, "CollectiveContractId"); !c.empty() && keep(a)) out[c].push_back(&a);
  });
  return out;
}
// The number of support technician rows of each appointment.
std::unordered_map<std::string_view, long long> supportCounts(store::StoreRegistry& stores) {
  std::unordered_map<std::string_view, long long> out;
  Table(stores, "interventionSupportTechnician").each([&](const Value& s) {
    // A new entry starts at zero, so the first row of a visit brings it to 1. Visits without
    // support rows get no entry, which countOf reads as zero.
    if (auto a = sv(s, "AppointmentId"); !a.empty()) ++out[a];
  });
  return out;
}
long long countOf(const std::unordered_map<std::string_view, long long>& counts, std::string_view id) {
  // Uses find because operator[] would insert missing ids and cannot be called on a const map.
  auto it = counts.find(id);
  return it == counts.end() ? 0 : it->second;
}

// ---- Activity report.

ReportDocument buildActivityReport(const ReportInput& input) {
  // Crosses each archived visit with the devices of its site, giving one row per pair. Contracts
  // whose payer has no name are kept here, whereas the two reports below skip them.
  store::StoreRegistry& stores = input.stores;
  const Period period = periodOf(input.params);
  const auto selected = selectedRecords(stores, CONTRACTS, input.entityIds);
  Clients clients(stores);
  const auto visits = appointmentsByContract(stores, archived);
  Table types(stores, "interventionType"), brands(stores, "deviceBrand"), deviceTypes(stores, "deviceType"), categories(stores, "deviceCategory");
  // Not const, because the lists are sorted in place just below, before a visit reads them.
  auto devicesOfSite = byField(stores, "device", "SiteId");
  // Devices follow their Order value. The sort is stable, so devices with the same value keep the
  // order in which they were read.
  for (auto& [site, list] : devicesOfSite)
    std::stable_sort(list.begin(), list.end(), [](const Value* a, const Value* b) { return amountOf(*a, "Order") < amountOf(*b, "Order"); });

  struct Line {
    const Value* contract;
    const Value* appointment;
    // Null when the visit's site has no devices; the row code must test it before use.
    const Value* device;
    std::string_view client;
    // The line's index before sorting. It ends the row id, so two rows cannot share an id even if
    // the same visit and device come up twice.
    std::size_t position;
  };
  std::vector<Line> lines;
  for (const auto& record : selected)
    for (const Value* a : listOf(visits, sv(*record, "Id"))) {
      if (!period.contains(sv(*a, "StartDatetime"))) continue;
      const Value* siteClient = clients.siteClients.get(sv(*a, "SiteClientId"));
      // A visit whose site client is not found stays in the report with an empty client id, which
      // leads to an empty client cell.
      const auto client = siteClient ? sv(*siteClient, "ClientId") : std::string_view();
      const auto& devices = siteClient ? listOf(devicesOfSite, sv(*siteClient, "SiteId")) : listOf(devicesOfSite, "");
      // A site with no devices still gives the visit one row, so it does not vanish from the
      // report. A site with three devices gives three rows that repeat the visit.
      if (devices.empty()) lines.push_back({record.get(), a, nullptr, client, lines.size()});
      for (const Value* d : devices) lines.push_back({record.get(), a, d, client, lines.size()});
    }
  // Payer, contract number and name come first, then residence and client reference, so the visits
  // of one lodging stand together.
  sortByKeys(lines, [&](const Line& l) {
    return std::vector{loc(clients.names.of(payerId(*l.contract))), nat(sv(*l.contract, "CollectiveContractNumber")),
                       loc(sv(*l.contract, "CollectiveContractName")), loc(clients.residenceName(l.client)), nat(clients.reference(l.client))};
  });
  std::vector<ReportRow> rows;
  for (const auto& l : lines) {
    const Value& a = *l.appointment;
    // Checks for the client record itself. Without one the whole cell is left empty, so there is
    // no "Réf." label with nothing behind it.
    const bool known = clients.clients.get(l.client) != nullptr;
    std::string absence;
    // An earlier absence is mentioned only when the client was absent this time too. The text is
    // "Absent" alone, or "Absent, déjà absent : " followed by the earlier date.
    if (flag(a, "ClientAbsent")) {
      const auto before = sv(a, "LastInterventionAlreadyAbsentDate");
      absence = before.empty() ? "Absent" : "Absent, déjà absent : " + reportDate(before);
    }
    std::vector<CellEntry> device;
    if (l.device) {
      const Value& d = *l.device;
      device = {line(joinNonEmpty({std::string(brands.label(sv(d, "DeviceBrandId"))), std::string(deviceTypes.label(sv(d, "DeviceTypeId")))}, " ")),
                line("Catég.", categories.label(sv(d, "DeviceCategoryId"))), line("M.E.S.", reportDate(sv(d, "CommissioningDate"))),
                line("Série", sv(d, "SerialNumber"))};
    }
    // The word "none" takes the place of the device id when there is none, so the id keeps its
    // three parts.
    rows.push_back({std::string(sv(a, "Id")) + "-" + (l.device ? std::string(sv(*l.device, "Id")) : std::string("none")) + "-" +
                        std::to_string(l.position),
                    {{"collective", act::lines({line(clients.names.of(payerId(*l.contract))), line(numberAndName(*l.contract))})},
                     {"client", known ? act::lines({line(clients.names.of(l.client)), line("Réf.", clients.reference(l.client)),
                                                    line(clients.residenceName(l.client)), line(clients.addressLine(l.client))})
                                      : text("")},
                     {"intervention", act::lines({line(joinNonEmpty({reportDate(sv(a, "StartDatetime")), std::string(types.label(sv(a, "InterventionTypeId")))}, " - ")),
                                                  line(absence), line("Motif", sv(a, "InterventionReason")), line("CR", sv(a, "Report"))})},
                     {"device", act::lines(std::move(device))}}});
  }
  // The count is of rows, not visits: one visit with three devices adds three.
  const std::size_t n = rows.size();
  return collectiveDocument(input, "Compte rendu d'activité", subtitle(std::to_string(n) + " lignes", period),
                            oneGroupTable({{"collective", "Collectif", 34.0, ""},
                                           {"client", "Client", 40.0, ""},
                                           {"intervention", "Intervention", std::nullopt, ""},
                                           {"device", "Appareil", 34.0, ""}},
                                          std::move(rows)));
}

// ---- Residence activity.

ReportDocument buildResidenceActivity(const ReportInput& input) {
  // Groups the archived visits by contract, residence and intervention type, with visits, absences
  // and technician time counted separately on each line.
  store::StoreRegistry& stores = input.stores;
  const Period period = periodOf(input.params);
  const bool withoutHours = booleanParam(input.params, "withoutHours");
  const auto selected = selectedRecords(stores, CONTRACTS, input.entityIds);
  Clients clients(stores);
  const auto visits = appointmentsByContract(stores, archived);
  const auto supports = supportCounts(stores);
  Table types(stores, "interventionType");
  struct Line {
    const Value* contract;
    std::string_view residence, type;
    long long count = 0, absences = 0, minutes = 0;
  };
  std::vector<Line> lines;
  // Gives the index of a group's line, not its address, because lines may reallocate while it
  // grows.
  std::map<std::tuple<std::string_view, std::string_view, std::string_view>, std::size_t> at;
  for (const auto& record : selected) {
    const Value& c = *record;
    if (clients.names.of(payerId(c)).empty()) continue;
    for (const Value* ap : listOf(visits, sv(c, "Id"))) {
      const Value& a = *ap;
      if (!period.contains(sv(a, "StartDatetime"))) continue;
      const auto residence = clients.residenceId(clients.ofAppointment(a));
      // The lines are per residence, so a visit that leads to none has no place in the report.
      if (residence.empty()) continue;
      const bool main = !sv(a, "TechnicianId").empty();
      // The main technician counts as one when present, and each support row adds one. A main
      // technician with two supports makes three, so a 40 minute visit adds 120 minutes below.
      const long long technicians = (main ? 1 : 0) + countOf(supports, sv(a, "Id"));
      // With nobody assigned, the visit would add neither a count nor time, and might create a
      // line of zeros.
      if (technicians == 0) continue;
      const auto type = sv(a, "InterventionTypeId");
      auto [it, added] = at.try_emplace({sv(c, "Id"), residence, type}, lines.size());
      if (added) lines.push_back({&c, residence, type});
      // The reference is taken after the push_back above, which may have moved the lines.
      Line& l = lines[it->second];
      // Support technicians alone count no visit, only their time.
      if (main) ++(flag(a, "ClientAbsent") ? l.absences : l.count);
      // Time is added for absences as well as for visits made, so the hours of a line can be above
      // zero while its visit count is zero.
      l.minutes += durationOf(a, "SpentTime") * technicians;
    }
  }
  sortByKeys(lines, [&](const Line& l) {
    return std::vector{loc(clients.names.of(payerId(*l.contract))), nat(sv(*l.contract, "CollectiveContractNumber")),
                       loc(clients.residences.name(l.residence)), loc(types.label(l.type))};
  });
  std::vector<ReportRow> rows;
  for (const auto& l : lines) {
    const Value& c = *l.contract;
    std::vector<CellEntry> residence = {line(clients.residences.name(l.residence))};
    // The lodgings entry needs both a residence record and a number in it. A missing number adds
    // no entry, while a recorded 0 is shown.
    if (const Value* r = clients.residences.get(l.residence))
      if (const auto n = numberField(*r, "AccomodationNumber")) residence.push_back(line("Logements", Cell::quantity(*n)));
    Cells cells = {{"payer", text(clients.names.of(payerId(c)))},
                   {"collective", act::lines({line(sv(c, "CollectiveContractNumber")), line(sv(c, "CollectiveContractName"))})},
                   {"residence", act::lines(std::move(residence))},
                   {"interventionType", text(types.label(l.type))},
                   {"count", integer(l.count)},
                   {"absences", integer(l.absences)}};
    // Goes with the column test below: both must follow withoutHours, or the cells and columns
    // would no longer match.
    if (!withoutHours) cells.push_back({"hours", hoursCell(l.minutes)});
    rows.push_back({std::string(sv(c, "Id")) + "-" + std::string(l.residence) + "-" + std::string(l.type), std::move(cells)});
  }
  std::vector<ReportColumn> columns = {{"payer", "Payeur", std::nullopt, ""},       {"collective", "Collectif", 30.0, ""},
                                       {"residence", "Résidence", 30.0, ""},        {"interventionType", "Type d'intervention", 24.0, ""},
                                       {"count", "Nombre", 14.0, "right"},          {"absences", "Absences", 14.0, "right"}};
  if (!withoutHours) columns.push_back({"hours", "Heures", 16.0, "right"});
  const std::size_t n = rows.size();
  return collectiveDocument(input, withoutHours ? "Activité résidences (sans heure)" : "Activité résidences",
                            subtitle(std::to_string(n) + " lignes d'activité", period), oneGroupTable(std::move(columns), std::move(rows)));
}

// ---- Priced tracking.

bool underContractVisit(const Value& a) { return archivedOrValidated(a) && flag(a, "UnderContract"); }

// Lists the visits under contract with one row per piece fitted. The filters on payer, client and
// residence are applied while the lines are collected, so the row code can rely on a client record
// and a residence name.
ReportDocument buildPricedTracking(const ReportInput& input) {
  store::StoreRegistry& stores = input.stores;
  const Period period = periodOf(input.params);
  const auto selected = selectedRecords(stores, CONTRACTS, input.entityIds);
  Clients clients(stores);
  // The load plan below uses the same predicate to choose the visits whose lines and supports are
  // fetched. Loosening it here alone would show visits without their pieces.
  const auto visits = appointmentsByContract(stores, underContractVisit);
  const auto supports = supportCounts(stores);
  Table types(stores, "interventionType"), units(stores, "managementUnit");
  // Keeps lines of type "P" with a visit id. A visit whose lines are all of other types therefore
  // counts as having no pieces.
  std::unordered_map<std::string_view, std::vector<const Value*>> pieces;
  Table(stores, "appointmentLine").each([&](const Value& l) {
    if (sv(l, "Type") == "P")
      if (auto a = sv(l, "AppointmentId"); !a.empty()) pieces[a].push_back(&l);
  });
  // The unit is reached from the client through its residence. Sort and cell both call this
  // helper, so the rows are ordered by the text that they show.
  auto group = [&](std::string_view client) { return labelOrUnavailable(units, clients.residences.text(clients.residenceId(client), "ManagementUnitId")); };
  // Based on the client's contact address, which is why the load plan fetches that kind of address
  // for this report.
  auto lodging = [&](std::string_view client) { return lodgingText(clients.contactAddress(client)); };

  struct Line {
    const Value* contract;
    const Value* appointment;
    // Null for a visit without pieces, in which case the designation and amount cells are empty.
    const Value* piece;
    std::string_view client;
    std::size_t position;
  };
  std::vector<Line> lines;
  for (const auto& record : selected) {
    if (clients.names.of(payerId(*record)).empty()) continue;
    for (const Value* a : listOf(visits, sv(*record, "Id"))) {
      if (!period.contains(sv(*a, "StartDatetime"))) continue;
      const auto client = clients.ofAppointment(*a);
      // The client must be loaded and its residence must have a name; otherwise the visit and its
      // pieces are left out.
      if (!clients.clients.get(client) || clients.residenceName(client).empty()) continue;
      const auto& mine = listOf(pieces, sv(*a, "Id"));
      // One row is still added for a visit without pieces, so that its times appear.
      if (mine.empty()) lines.push_back({record.get(), a, nullptr, client, lines.size()});
      for (const Value* p : mine) lines.push_back({record.get(), a, p, client, lines.size()});
    }
  }
  // The appointment number comes last, after payer, contract, unit, residence and lodging, so the
  // visits to one lodging follow each other by number.
  sortByKeys(lines, [&](const Line& l) {
    return std::vector{loc(clients.names.of(payerId(*l.contract))), nat(sv(*l.contract, "CollectiveContractNumber")), loc(group(l.client)),
                       loc(clients.residenceName(l.client)), loc(lodging(l.client)), nat(textOrNumber(*l.appointment, "AppointmentNumber"))};
  });
  std::vector<ReportRow> rows;
  for (const auto& l : lines) {
    const Value& a = *l.appointment;
    const Value& c = *l.contract;
    // One for the visit's technician plus one per support row. With one support row, 45 minutes
    // spent and 20 of travel are shown as 90 and 40. These times repeat on each piece's row, so
    // adding up the column would count a visit with two pieces twice.
    const long long technicians = 1 + countOf(supports, sv(a, "Id"));
    std::string absent;
    if (flag(a, "ClientAbsent")) {
      absent = "Absent";
      // The notice number is added only when there is one: "Absent, avis 118", or "Absent" alone.
      if (const auto notice = textOrNumber(a, "NonDeliveryNoticeNumber"); !notice.empty()) absent += ", avis " + notice;
    }
    // Visit, piece and position make the id, with "none" for a visit without pieces. The position
    // was set before the sort and does not change with it.
    rows.push_back({std::string(sv(a, "Id")) + "-" + (l.piece ? std::string(sv(*l.piece, "Id")) : std::string("none")) + "-" +
                        std::to_string(l.position),
                    {{"collective", act::lines({line(clients.names.of(payerId(c))), line(numberAndName(c)), line("Gestion", group(l.client))})},
                     {"residence", act::lines({line(clients.residenceName(l.client)), line(lodging(l.client)), line(clients.names.of(l.client))})},
                     {"intervention", act::lines({line(joinNonEmpty({reportDate(sv(a, "StartDatetime")), textOrNumber(a, "AppointmentNumber")}, " ")),
                                                  line(types.label(sv(a, "InterventionTypeId"))), line(absent)})},
                     {"times", act::lines({line(hoursCell(durationOf(a, "SpentTime") * technicians)),
                                           line("Trajet", hoursCell(durationOf(a, "TravelTime") * technicians))})},
                     {"designation", text(l.piece ? sv(*l.piece, "Label") : std::string_view())},
                     {"amount", l.piece ? Cell::money(amountOf(*l.piece, "TotalAmount")) : text("")}}});
  }
  const std::size_t n = rows.size();
  return collectiveDocument(input, "Suivi d'intervention chiffré", subtitle(std::to_string(n) + " lignes", period),
                            oneGroupTable({{"collective", "Collectif", std::nullopt, ""},
                                           {"residence", "Résidence", 30.0, ""},
                                           {"intervention", "Intervention", 30.0, ""},
                                           {"times", "Passé / trajet", 20.0, ""},
                                           {"designation", "Désignation", 40.0, ""},
                                           {"amount", "Montant", 18.0, "right"}},
                                          std::move(rows)));
}

}  // namespace

const std::vector<ReportDefinition>& collectiveInterventionReports() {
  static const std::vector<ReportDefinition> reports = [] {
    // Tests the client-address link, not the address, since the type is held on the link. It
    // captures nothing, and both plans that need contact addresses share it.
    auto contact = [](const Value& ca) { return sv(ca, "AddressType") == "contact"; };
    std::vector<ReportDefinition> out;
    // Each stage refers to labels loaded by an earlier one, from visits to site clients to clients
    // and their addresses. Site clients are filtered with archived, the same test as
    // buildActivityReport, so validated visits bring in nothing more.
    out.push_back({"collective-activity-report",
                   CONTRACTS,
                   {{selection()},
                    {children("appointments", "appointment", "CollectiveContractId", "selection")},
                    {keepIf(byId("siteClients", "siteClient", "appointments.SiteClientId"), archived)},
                    {byId("clients", "client", "siteClients.ClientId"), byId("payers", "client", "contracts.PayingClientId"),
                     byId("owners", "client", "contracts.ClientId"), children("", "device", "SiteId", "siteClients.SiteId"),
                     children("addresses", "clientAddress", "ClientId", "siteClients.ClientId")},
                    {entities("clients"), physical("clients"), entities("payers"), physical("payers"), entities("owners"), physical("owners"),
                     keepIf(byId("", "address", "addresses.AddressId"), contact), byId("", "residence", "clients.ResidenceId"),
                     table("interventionType"), table("deviceBrand"), table("deviceType"), table("deviceCategory"), agencies()}},
                   "Chargement du compte rendu d'activité…",
                   true,
                   buildActivityReport});
    // Shorter than the other two plans: the clients are loaded for the link to their residence,
    // and no client name or address is shown. Payers and owners are still needed with their names,
    // since a contract without a payer name is skipped.
    out.push_back({"collective-residence-activity",
                   CONTRACTS,
                   {{selection()},
                    {children("appointments", "appointment", "CollectiveContractId", "selection")},
                    {keepIf(children("", "interventionSupportTechnician", "AppointmentId", "appointments.Id"), archived),
                     keepIf(byId("siteClients", "siteClient", "appointments.SiteClientId"), archived)},
                    {byId("clients", "client", "siteClients.ClientId"), byId("payers", "client", "contracts.PayingClientId"),
                     byId("owners", "client", "contracts.ClientId")},
                    {byId("", "residence", "clients.ResidenceId"), entities("payers"), physical("payers"), entities("owners"),
                     physical("owners"), table("interventionType"), agencies()}},
                   "Chargement de l'activité des résidences…",
                   true,
                   buildResidenceActivity});
    // Lines, supports and site clients are all filtered with underContractVisit, matching the
    // visits that buildPricedTracking keeps. The management units and contact addresses serve both
    // the sort order and the cells.
    out.push_back({"collective-priced-tracking",
                   CONTRACTS,
                   {{selection()},
                    {children("appointments", "appointment", "CollectiveContractId", "selection")},
                    {keepIf(children("", "appointmentLine", "AppointmentId", "appointments.Id"), underContractVisit),
                     keepIf(children("", "interventionSupportTechnician", "AppointmentId", "appointments.Id"), underContractVisit),
                     keepIf(byId("siteClients", "siteClient", "appointments.SiteClientId"), underContractVisit)},
                    {byId("clients", "client", "siteClients.ClientId"), byId("payers", "client", "contracts.PayingClientId"),
                     byId("owners", "client", "contracts.ClientId"), children("addresses", "clientAddress", "ClientId", "siteClients.ClientId")},
                    {keepIf(byId("", "address", "addresses.AddressId"), contact), byId("", "residence", "clients.ResidenceId"),
                     entities("clients"), physical("clients"), entities("payers"), physical("payers"), entities("owners"), physical("owners"),
                     table("managementUnit"), table("interventionType"), agencies()}},
                   "Chargement du suivi d'intervention chiffré…",
                   true,
                   buildPricedTracking});
    return out;
  }();
  return reports;
}

}  // namespace vorlane::reports
