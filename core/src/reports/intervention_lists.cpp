// The lists of interventions and of what they recorded: the interventions in a chosen order,
// by each technician who took part, the repeat visits by the technician who came before, the
// technicians' unavailabilities, the parts replaced under warranty and the refrigerant fluid
// handled on leak checks.
#include <algorithm>
#include <map>

#include "followup_support.hpp"
#include "vorlane/calc/money.hpp"
#include "vorlane/dates/dates.hpp"

namespace vorlane::reports::followup {
namespace {

// Pads with a leading zero to at least two characters: 5 gives "05", 12 stays "12" and 120 stays
// "120". A minus sign would count as a character, but the duration formatter, which relies on this
// for its minutes, has already turned away zero and negative durations.
std::string two(long long v) {
  std::string s = std::to_string(v);
  return s.size() < 2 ? "0" + s : s;
}

// The number, type and state of an intervention, and "Client absent".
Cell interventionCell(store::StoreRegistry& stores, const Value& a) {
  std::vector<CellEntry> e = {entry(view(a, "AppointmentNumber")),
                              entry(text(fieldOf(stores, "interventionType", view(a, "InterventionTypeId"), "Label"))),
                              entry(text(fieldOf(stores, "appointmentState", view(a, "AppointmentStateId"), "Label")))};
  // Appended only when the flag is set, so other cells keep just the number, type and state.
  if (flag(a, "ClientAbsent")) e.push_back(entry(text("Client absent")));
  return lines(std::move(e));
}

// Puts the date on the first line and the time on the second. The time entry is empty when the
// start has no time part or is at 00:00, because timeOfDayOrEmpty treats midnight as no time
// given.
Cell dateCell(const Value& a) {
  const std::string start = textField(a, "StartDatetime");
  return lines({entry(Cell::date(start)), entry(text(timeOfDayOrEmpty(start)))});
}

// Observations come before the report, the order announced by the "Observations / Compte rendu"
// heading of the column this cell fills.
Cell followUpCell(const Value& a) {
  std::vector<CellEntry> e;
  addEntry(e, "Obs.", text(view(a, "AppointmentComment")), true);
  addEntry(e, "C.R.", text(view(a, "Report")), true);
  return Cell::list(std::move(e));
}

// The address of the site of a site client.
const Value* siteAddress(store::StoreRegistry& stores, std::string_view siteClientId) {
  // Takes two hops, site client to site and then site to address. The address pointer can be null,
  // so callers test it before reading a field.
  const std::string site = fieldOf(stores, "siteClient", siteClientId, "SiteId");
  return recordOf(stores, "address", fieldOf(stores, "site", site, "AddressId"));
}

// The city comes from the address of the site visited, not from an address of the client. It is
// blank when the site has no address record.
Cell clientAndCity(store::StoreRegistry& stores, const Value& a) {
  const Value* address = siteAddress(stores, view(a, "SiteClientId"));
  return lines({entry(text(clientNameOfSiteClient(stores, view(a, "SiteClientId")))),
                entry(address ? view(*address, "City") : "")});
}

// The ids given here are the keys the builders use for their row cells, so the two must change
// together. The version without amounts also drops the technician column, because its report
// groups the rows by technician and names them in the group header.
std::vector<ReportColumn> listColumns(bool withAmounts) {
  if (withAmounts)
    return {{"intervention", "Intervention", 30.0, ""}, {"date", "Date", 20.0, ""},
            {"client", "Client", 30.0, ""},            {"technician", "Technicien", 24.0, ""},
            {"followup", "Observations / Compte rendu", std::nullopt, ""}, {"ht", "H.T.", 20.0, "right"}};
  return {{"intervention", "Intervention", 34.0, ""}, {"date", "Date", 20.0, ""}, {"client", "Client", 34.0, ""},
          {"followup", "Observations / Compte rendu", std::nullopt, ""}};
}

// An empty result means that no name was found. The grouped reports turn that into "Technicien
// inconnu" in their headers.
std::string technicianName(store::StoreRegistry& stores, std::string_view id) {
  return fieldOf(stores, "technician", id, "Name");
}

// Sorts the selected interventions by the chosen criterion, then puts them in one table with a
// running total before tax. Only the order changes with the parameter; the rows and columns stay
// the same.
ReportDocument buildInterventionList(const ReportInput& input) {
  store::StoreRegistry& stores = input.stores;
  // "name" has no branch of its own in keyOf: it reaches the final return, the client name, as
  // would any value not listed there.
  const std::string order = choiceParam(input.params, "sortOrder", "name");
  auto appointments = selection(stores, "appointment", input.entityIds);
  // Gives the leading sort key only. The address is looked up first because three of the criteria
  // need it, and a site without one gets an empty key instead of being dropped from the list.
  auto keyOf = [&](const Value* a) -> std::string {
    const Value* address = siteAddress(stores, view(*a, "SiteClientId"));
    if (order == "address") return address ? textField(*address, "Address1") : "";
    if (order == "city") return address ? textField(*address, "City") : "";
    // A constant key makes all interventions equal on the first criterion, so the start date,
    // second in the sort below, decides the order.
    if (order == "date") return "";
    if (order == "technician") return technicianName(stores, view(*a, "TechnicianId"));
    if (order == "type") return fieldOf(stores, "interventionType", view(*a, "InterventionTypeId"), "Label");
    if (order == "geo-area")
      return address ? fieldOf(stores, "geographicalArea", view(*address, "GeographicalAreaId"), "Label") : "";
    return clientNameOfSiteClient(stores, view(*a, "SiteClientId"));
  };
  // The pattern string has one letter for each key passed to sortKey, so adding or removing a key
  // means changing both. The start date and then the number separate equal leading keys: two
  // interventions in the same city follow each other by date.
  sortBy(appointments, "ppn", [&](const Value* a) {
    return sortKey({keyOf(a), view(*a, "StartDatetime"), view(*a, "AppointmentNumber")});
  });
  ReportTable table;
  table.columns = listColumns(true);
  // A single group without a header holds the whole list, since the chosen criterion orders the
  // rows but does not split them.
  ReportGroup group;
  group.id = "all";
  double total = 0;
  for (const Value* a : appointments) {
    // Rounding after each addition keeps binary fractions from building up in the total: 0.1 + 0.2
    // gives 0.30000000000000004 in a double and is brought back to 0.3 before the next amount is
    // added.
    total = calc::round2(total + amountOf(*a, "TotalAmountWithoutTax"));
    group.rows.push_back({textField(*a, "Id"),
                          {{"intervention", interventionCell(stores, *a)},
                           {"date", dateCell(*a)},
                           {"client", clientAndCity(stores, *a)},
                           {"technician", text(technicianName(stores, view(*a, "TechnicianId")))},
                           {"followup", followUpCell(*a)},
                           {"ht", Cell::money(amountOf(*a, "TotalAmountWithoutTax"))}}});
  }
  table.groups.push_back(std::move(group));
  // Keyed "ht" like the amount column, so that the total falls under the amounts it adds up.
  table.grandTotals = Cells{{"ht", Cell::money(total)}};
  table.grandTotalLabel = "Total général";
  return document(firstRecordAgencyName(stores, "appointment", input.entityIds), "Interventions",
                  std::to_string(appointments.size()) + " interventions", input, std::move(table));
}

// Lists an intervention once under each technician who took part, whether as main technician or as
// support. The group counts can therefore add up to more than the number of interventions: one
// visit with a main technician and two supports gives three rows, but counts once in the subtitle.
ReportDocument buildInterventionByTechnician(const ReportInput& input) {
  store::StoreRegistry& stores = input.stores;
  const auto appointments = selection(stores, "appointment", input.entityIds);
  // Keys and values are views that own no text, so the records they were read from must stay in
  // place and unchanged while the groups are built.
  std::unordered_map<std::string_view, std::vector<std::string_view>> support;
  // Every selected intervention gets an entry, even one without support. The scan below can then
  // recognise the rows of the selection, and support.at() further down always finds its key.
  for (const Value* a : appointments) support.emplace(view(*a, "Id"), std::vector<std::string_view>{});
  // Reads the support table once and hands its rows out to the interventions, instead of searching
  // it again for each one.
  forEachCached(stores, "interventionSupportTechnician", [&](const Value& s) {
    const auto it = support.find(view(s, "AppointmentId"));
    // Rows of interventions outside the selection are passed over. So are rows without a
    // technician, which would otherwise form a group with an empty id.
    if (it != support.end() && !view(s, "TechnicianId").empty()) it->second.push_back(view(s, "TechnicianId"));
  });
  // The appointments are pointers to store records that the group does not own.
  struct Group {
    std::string id, name;
    std::vector<const Value*> appointments;
  };
  // The transparent comparator std::less<> lets find() take a string_view without building a
  // std::string. The map is ordered by technician id; the order by name comes later.
  std::map<std::string, Group, std::less<>> groups;
  for (const Value* a : appointments) {
    // The main technician goes first, then the supports not yet in the team. With main technician
    // 7 and supports 7 and 9, the team is 7 and 9, so the visit is not listed twice under 7. An
    // intervention with neither gets no row, though the subtitle still counts it.
    std::vector<std::string_view> team;
    if (!view(*a, "TechnicianId").empty()) team.push_back(view(*a, "TechnicianId"));
    for (auto t : support.at(view(*a, "Id")))
      if (std::find(team.begin(), team.end(), t) == team.end()) team.push_back(t);
    for (auto t : team) {
      auto it = groups.find(t);
      // The name is looked up only when the group is created, then reused for the sort and the
      // header.
      if (it == groups.end()) it = groups.emplace(std::string(t), Group{std::string(t), technicianName(stores, t), {}}).first;
      it->second.appointments.push_back(a);
    }
  }
  std::vector<Group> ordered;
  // The groups are moved out because a map cannot be sorted by name. From here on only the vector
  // holds their contents; the map's groups must not be read again.
  for (auto& [id, g] : groups) ordered.push_back(std::move(g));
  sortBy(ordered, "p", [](const Group& g) { return sortKey({g.name}); });
  ReportTable table;
  table.columns = listColumns(false);
  for (auto& g : ordered) {
    // Each technician's visits are sorted separately, by start and then by number.
    sortBy(g.appointments, "pn", [](const Value* a) { return sortKey({view(*a, "StartDatetime"), view(*a, "AppointmentNumber")}); });
    ReportGroup group;
    group.id = g.id;
    // A technician id without a name still has its group, so the header falls back to "Technicien
    // inconnu" and the visits stay visible.
    group.headerLabel = (g.name.empty() ? std::string("Technicien inconnu") : g.name) + " (" + counted(g.appointments.size(), "intervention") + ")";
    // The row id starts with the technician id because the same intervention can appear in several
    // groups: intervention 42 under technicians 7 and 9 gives "7-42" and "9-42", where "42" alone
    // would occur twice.
    for (const Value* a : g.appointments)
      group.rows.push_back({g.id + "-" + textField(*a, "Id"),
                            {{"intervention", interventionCell(stores, *a)},
                             {"date", dateCell(*a)},
                             {"client", clientAndCity(stores, *a)},
                             {"followup", followUpCell(*a)}}});
    table.groups.push_back(std::move(group));
  }
  // The first count is of distinct selected interventions, the second of groups, not of rows.
  return document(firstRecordAgencyName(stores, "appointment", input.entityIds), "Interventions par technicien",
                  std::to_string(appointments.size()) + " interventions - " + std::to_string(ordered.size()) + " techniciens",
                  input, std::move(table));
}

// Groups the visits by LastTechnicianId, the technician who came before, while the "Technicien
// repasse" column shows TechnicianId, the one on the visit itself. Both can name the same person,
// as nothing here compares them.
ReportDocument buildTechnicianRepeatVisits(const ReportInput& input) {
  store::StoreRegistry& stores = input.stores;
  struct Group {
    std::string id, name;
    std::vector<const Value*> appointments;
  };
  std::map<std::string, Group> groups;
  // Counts the visits that have a previous technician. The subtitle uses this count because the
  // selection may also hold visits that are left out.
  std::size_t kept = 0;
  // The list returned by selection lives only as long as this loop. What the groups keep are the
  // pointers to the records, not references into the list.
  for (const Value* a : selection(stores, "appointment", input.entityIds)) {
    const std::string last = textField(*a, "LastTechnicianId");
    // Without a previous technician the visit does not count as a repeat and gets no row.
    if (last.empty()) continue;
    ++kept;
    // operator[] creates a blank group for a new id. An empty appointment list marks it as new, so
    // the next line fills in its id and name; the push that follows makes sure this happens once
    // per technician.
    Group& g = groups[last];
    if (g.appointments.empty()) g = {last, technicianName(stores, last), {}};
    g.appointments.push_back(a);
  }
  std::vector<Group> ordered;
  for (auto& [id, g] : groups) ordered.push_back(std::move(g));
  sortBy(ordered, "p", [](const Group& g) { return sortKey({g.name}); });
  ReportTable table;
  table.columns = {{"appointment", "Rendez-vous", 30.0, ""}, {"date", "Date", 18.0, ""}, {"client", "Client", std::nullopt, ""},
                   {"technician", "Technicien repasse", 28.0, ""}, {"reason", "Motif", 40.0, ""}};
  for (auto& g : ordered) {
    // The start is the only key here, so the code sets no order between visits that begin at the
    // same time.
    sortBy(g.appointments, "p", [](const Value* a) { return sortKey({view(*a, "StartDatetime")}); });
    ReportGroup group;
    group.id = g.id;
    group.headerLabel = "Déjà passé : " + (g.name.empty() ? std::string("Technicien inconnu") : g.name) + " (" +
                        counted(g.appointments.size(), "repasse") + ")";
    for (const Value* a : g.appointments)
      group.rows.push_back(
          {textField(*a, "Id"),
           {{"appointment", lines({entry(view(*a, "AppointmentNumber")),
                                   entry(text(fieldOf(stores, "interventionType", view(*a, "InterventionTypeId"), "Label")))})},
            {"date", dateCell(*a)},
            {"client", text(clientNameOfSiteClient(stores, view(*a, "SiteClientId")))},
            {"technician", text(technicianName(stores, view(*a, "TechnicianId")))},
            {"reason", text(view(*a, "InterventionReason"))}}});
    table.groups.push_back(std::move(group));
  }
  return document(firstRecordAgencyName(stores, "appointment", input.entityIds), "Repasses techniciens",
                  std::to_string(kept) + " repasses", input, std::move(table));
}

// Produces one row per unavailability, ordered by technician name and then by start. The duration
// is placed in one of two columns according to whether the reason is flagged as outside work.
ReportDocument buildTechnicianUnavailabilityList(const ReportInput& input) {
  store::StoreRegistry& stores = input.stores;
  auto rows = selection(stores, "technicianUnavailability", input.entityIds);
  sortBy(rows, "pp", [&](const Value* u) { return sortKey({technicianName(stores, view(*u, "TechnicianId")), view(*u, "StartDatetime")}); });
  ReportTable table;
  table.columns = {{"technician", "Technicien", 32.0, ""},   {"date", "Date", 26.0, ""},
                   {"duration", "Durée", 18.0, "right"},     {"outsideWork", "Hors trav.", 18.0, "right"},
                   {"reason", "Motif", 30.0, ""},            {"comment", "Observation", std::nullopt, ""}};
  ReportGroup group;
  group.id = "all";
  for (const Value* u : rows) {
    // The reason may be missing. Its label is then blank and the absence is treated as not being
    // outside work.
    const Value* reason = recordOf(stores, "unavailabilityReason", view(*u, "UnavailabilityReasonId"));
    const bool outside = reason && flag(*reason, "OutsideWork");
    // Computed once and shown in at most one column. An absence of 90 minutes gives "1h30" under
    // "Hors trav." when its reason has OutsideWork, otherwise under "Durée". Both stay blank when
    // no positive duration can be worked out.
    const std::string duration = formatUnavailabilityDuration(view(*u, "StartDatetime"), view(*u, "EndDatetime"));
    group.rows.push_back({textField(*u, "Id"),
                          {{"technician", text(technicianName(stores, view(*u, "TechnicianId")))},
                           {"date", text(formatDateTimeShort(view(*u, "StartDatetime")))},
                           {"duration", text(outside ? "" : duration)},
                           {"outsideWork", text(outside ? duration : "")},
                           {"reason", text(reason ? view(*reason, "Label") : "")},
                           {"comment", text(view(*u, "Comment"))}}});
  }
  table.groups.push_back(std::move(group));
  // The selected ids are unavailabilities, not appointments, and this report loads no
  // appointments, so the agency name cannot be taken from the first selected record as the other
  // reports do.
  return document(onlyAgencyName(stores), "Indisponibilités techniciens", std::to_string(rows.size()) + " indisponibilités", input,
                  std::move(table));
}

// The client of an appointment: its name, and "Réf." with its reference when it has one.
Cell clientWithReference(store::StoreRegistry& stores, const Value& a) {
  // The client id is resolved once and serves both the label and the reference, so the two lines
  // describe the same client.
  const std::string clientId = clientIdOfSiteClient(stores, view(a, "SiteClientId"));
  return lines({entry(text(labels::clientLabelById(stores, clientId))),
                entry("Réf.", text(fieldOf(stores, "client", clientId, "Reference")))});
}

// Works by intervention line, not by intervention: a visit with three lines under guarantee gives
// three rows, and one without such a line gives none.
ReportDocument buildWarrantyReplacements(const ReportInput& input) {
  store::StoreRegistry& stores = input.stores;
  // Indexes the selection by id so that each line can find its intervention, and lines of other
  // interventions can be recognised and skipped.
  std::unordered_map<std::string_view, const Value*> appointments;
  for (const Value* a : selection(stores, "appointment", input.entityIds)) appointments.emplace(view(*a, "Id"), a);
  // The line and its appointment are always set, while the article is null when the line leads to
  // no article record. The supplier is kept as text because it is both a sort key and a cell.
  struct Row {
    const Value* line;
    const Value* appointment;
    const Value* article;
    std::string supplier;
  };
  std::vector<Row> rows;
  forEachCached(stores, "appointmentLine", [&](const Value& l) {
    const auto owner = appointments.find(view(l, "AppointmentId"));
    // Only a guarantee value above zero marks a replacement under warranty; the same value later
    // picks the label in the last column.
    if (owner == appointments.end() || !(amountOf(l, "UnderGuarantee") > 0)) return;
    // A missing article does not remove the line. The row stays, with no supplier or reference.
    const Value* article = recordOf(stores, "article", view(l, "ArticleId"));
    rows.push_back({&l, owner->second, article,
                    article ? fieldOf(stores, "articleSupplier", view(*article, "ArticleSupplierId"), "Name") : ""});
  });
  // Brings together the rows of one supplier, then those of one article reference, and orders
  // these by intervention date.
  sortBy(rows, "pnp", [](const Row& r) {
    return sortKey({r.supplier, r.article ? view(*r.article, "Reference") : "", view(*r.appointment, "StartDatetime")});
  });
  ReportTable table;
  table.columns = {{"supplier", "Fournisseur", 26.0, ""},   {"article", "Article", std::nullopt, ""},
                   {"client", "Client", 30.0, ""},          {"date", "Date", 18.0, ""},
                   {"quantity", "Quantité", 16.0, "right"}, {"amount", "Montant", 20.0, "right"},
                   {"warranty", "Garantie", 26.0, ""}};
  ReportGroup group;
  group.id = "all";
  for (const Row& r : rows) {
    std::string_view label = r.article ? view(*r.article, "Label") : "";
    // The line's own label stands in when there is no article or the article's label is empty.
    if (label.empty()) label = view(*r.line, "Label");
    group.rows.push_back({textField(*r.line, "Id"),
                          {{"supplier", text(r.supplier)},
                           {"article", lines({entry(r.article ? view(*r.article, "Reference") : ""), entry(label)})},
                           {"client", clientWithReference(stores, *r.appointment)},
                           {"date", Cell::date(textField(*r.appointment, "StartDatetime"))},
                           {"quantity", Cell::quantity(amountOf(*r.line, "Quantity"))},
                           {"amount", Cell::money(amountOf(*r.line, "TotalAmount"))},
                           {"warranty", text(warrantyKindLabel(amountOf(*r.line, "UnderGuarantee")))}}});
  }
  table.groups.push_back(std::move(group));
  // Counts the warranty lines kept, not the interventions selected.
  return document(firstRecordAgencyName(stores, "appointment", input.entityIds), "Remplacements sous garantie",
                  std::to_string(rows.size()) + " lignes", input, std::move(table));
}

// Joins three sets of records. A manipulation carries a sheet number, the leak check with that
// number leads to the appointment, and the appointment gives the date, technician, agency and
// client. A manipulation whose sheet matches no check of the selection is left out.
ReportDocument buildFluidManipulations(const ReportInput& input) {
  store::StoreRegistry& stores = input.stores;
  std::unordered_map<std::string_view, const Value*> appointments;
  for (const Value* a : selection(stores, "appointment", input.entityIds)) appointments.emplace(view(*a, "Id"), a);
  // The last leak check read for each sheet number.
  std::unordered_map<std::string_view, const Value*> checkOfSheet;
  forEachCached(stores, "leakCheck", [&](const Value& c) {
    const std::string_view sheet = view(c, "InterventionSheet");
    // Checks without a sheet number are skipped, or they would match manipulations that have none
    // either. Plain assignment makes a later check replace an earlier one with the same number,
    // where emplace would keep the first.
    if (!sheet.empty() && appointments.contains(view(c, "AppointmentId"))) checkOfSheet[sheet] = &c;
  });
  // All three pointers are set for every row, so they are read below without a null test.
  struct Row {
    const Value* manipulation;
    const Value* check;
    const Value* appointment;
    std::string fluid, quality;
  };
  std::vector<Row> rows;
  forEachCached(stores, "fluidManipulation", [&](const Value& m) {
    // Only checks tied to a selected appointment are in the map, so this one lookup also limits
    // the manipulations to the selection.
    const auto check = checkOfSheet.find(view(m, "InterventionSheet"));
    if (check == checkOfSheet.end()) return;
    // at() finds its key because a check entered the map only if its appointment was in this
    // index. The fluid comes from the check, whereas the quality comes from the manipulation.
    rows.push_back({&m, check->second, appointments.at(view(*check->second, "AppointmentId")),
                    fieldOf(stores, "fluid", view(*check->second, "FluidId"), "Code"), fluidQualityLabel(view(m, "Quality"))});
  });
  // Groups by fluid code, then by the quality label as displayed rather than its one-letter code,
  // then orders by date and number.
  sortBy(rows, "pppn", [](const Row& r) {
    return sortKey({r.fluid, r.quality, view(*r.appointment, "StartDatetime"), view(*r.appointment, "AppointmentNumber")});
  });
  ReportTable table;
  table.columns = {{"fluid", "Fluide", 20.0, ""},           {"quality", "Qualité", 22.0, ""},
                   {"bottle", "Bouteille", 26.0, ""},       {"quantity", "Quantité (kg)", 20.0, "right"},
                   {"intervention", "Intervention", std::nullopt, ""}, {"client", "Client", 30.0, ""},
                   {"types", "Types d'intervention", 34.0, ""}};
  ReportGroup group;
  group.id = "all";
  for (const Row& r : rows) {
    // The bottle is optional: without its record, the code and type are blank but the row and its
    // quantity remain.
    const Value* bottle = recordOf(stores, "bottle", view(*r.manipulation, "BottleId"));
    // "C" shows as "Charge" and "R" as "Récupération"; any other type is left blank.
    const std::string_view bottleType = bottle ? view(*bottle, "Type") : "";
    const Value& a = *r.appointment;
    group.rows.push_back(
        {textField(*r.manipulation, "Id"),
         {{"fluid", text(r.fluid)},
          {"quality", text(r.quality)},
          {"bottle", lines({entry(bottle ? view(*bottle, "Code") : ""),
                            entry(bottleType == "C" ? "Charge" : bottleType == "R" ? "Récupération" : "")})},
          {"quantity", Cell::quantity(amountOf(*r.manipulation, "Quantity"))},
          {"intervention", lines({entry(view(a, "AppointmentNumber")), entry(Cell::date(textField(a, "StartDatetime"))),
                                  entry(text(technicianName(stores, view(a, "TechnicianId")))),
                                  entry(text(fieldOf(stores, "agency", view(a, "AgencyId"), "Name")))})},
          {"client", clientWithReference(stores, a)},
          {"types", text(leakCheckInterventionTypes(*r.check))}}});
  }
  table.groups.push_back(std::move(group));
  return document(firstRecordAgencyName(stores, "appointment", input.entityIds), "Manipulations des fluides",
                  std::to_string(rows.size()) + " manipulations", input, std::move(table));
}

}  // namespace

// Returns an empty string both when there is no time part and when the time is 00:00. A start of
// exactly midnight is thus shown as a date alone.
std::string timeOfDayOrEmpty(std::string_view dateTime) {
  const auto time = dates::isoTimePart(dateTime);
  if (!time || *time == "00:00") return {};
  return *time;
}

// Gives the date, followed by a space and the time when there is one to show. Without a readable
// date the result is empty, even if a time could be read.
std::string formatDateTimeShort(std::string_view dateTime) {
  std::string out = reportDate(dateTime);
  if (out.empty()) return out;
  const std::string time = timeOfDayOrEmpty(dateTime);
  if (!time.empty()) out += " " + time;
  return out;
}

// Expresses the gap in hours and two-digit minutes: 125 minutes give 125 / 60 = 2 and 125 % 60 =
// 5, hence "2h05". Hours are not turned into days, so 1500 minutes give "25h00".
std::string formatUnavailabilityDuration(std::string_view start, std::string_view end) {
  const auto minutes = dates::minutesBetween(start, end);
  // Covers a gap that cannot be computed, an end equal to the start and an end before it. Callers
  // get an empty text in each case.
  if (!minutes || *minutes <= 0) return {};
  return std::to_string(*minutes / 60) + "h" + two(*minutes % 60);
}

// Comparing doubles with == works here because 2 and 3 are represented exactly. Any other value
// gets the general label, including 1 or 2.5; the warranty report filters out zero and below
// before calling.
std::string warrantyKindLabel(double underGuarantee) {
  if (underGuarantee == 2) return "Échange";
  if (underGuarantee == 3) return "Remboursement";
  return "Sous garantie";
}

// Matches the code exactly, including its case, and gives an empty string for an unknown or empty
// code, which leaves the cell blank.
std::string fluidQualityLabel(std::string_view quality) {
  static const std::pair<std::string_view, std::string_view> LABELS[] = {
      {"V", "Vierge"}, {"R", "Recyclé"}, {"G", "Régénéré"}, {"T", "Traitement"}, {"U", "Réutilisation"}};
  for (const auto& [code, label] : LABELS)
    if (code == quality) return std::string(label);
  return {};
}

// Joins the labels of all flags that are set, in the order of the table below: with Assembly and
// Maintenance set, the result is "Assemblage, Maintenance". With none set it is empty. The comma
// is added only once some text is there, so none leads or trails.
std::string leakCheckInterventionTypes(const Value& leakCheck) {
  static const std::pair<std::string_view, std::string_view> FLAGS[] = {
      {"Assembly", "Assemblage"},           {"Commissioning", "Mise en service"},
      {"Modification", "Modification"},     {"Maintenance", "Maintenance"},
      {"PeriodicCheck", "Contrôle périodique"}, {"NonPeriodicCheck", "Contrôle non périodique"},
      {"Dismantling", "Démantèlement"},     {"OtherInterventionType", "Autre"}};
  std::string out;
  for (const auto& [field, label] : FLAGS)
    if (flag(leakCheck, field)) out.append(out.empty() ? "" : ", ").append(label);
  return out;
}

// Registers the six reports, each with its record type, loading steps, progress message and
// builder. Steps refer to the results of earlier ones by name, as "siteClients.ClientId" does, so
// a step must come after those it names. A builder that starts to read another kind of record
// needs it added here too.
void appendInterventionListReports(std::vector<ReportDefinition>& reports) {
  // Shared by the two lists that show the city, which is reached through the site and so needs
  // sites as well as clients.
  const std::vector<LoadSpec> sitesAndClients = {byId("clients", "client", "siteClients.ClientId"),
                                                 byId("sites", "site", "siteClients.SiteId")};
  // Builds the last step of those two lists. It must follow the step above, whose "sites" and
  // "clients" it uses. Its own loads have empty names, as no later step refers to them.
  auto people = [](bool areas) {
    std::vector<LoadSpec> step = {byId("", "address", "sites.AddressId"), byId("", "legalEntity", "clients.LegalEntityId"),
                                  byId("", "physicalEntity", "clients.PhysicalEntityId"), table("technician"),
                                  table("appointmentState"), table("interventionType")};
    // Areas serve only the "geo-area" sort of the plain list, so the list by technician does
    // without them.
    if (areas) step.push_back(table("geographicalArea"));
    step.push_back(agencies());
    return step;
  };
  reports.push_back({"intervention-list",
                     "appointment",
                     {{byId("appointments", "appointment", "selection")},
                      {byId("siteClients", "siteClient", "appointments.SiteClientId")},
                      sitesAndClients,
                      people(true)},
                     "Chargement des interventions…",
                     false,
                     buildInterventionList});
  // The support technicians are found from the selection itself, so they can load in the same step
  // as the site clients.
  reports.push_back({"intervention-by-technician",
                     "appointment",
                     {{byId("appointments", "appointment", "selection")},
                      {byId("siteClients", "siteClient", "appointments.SiteClientId"),
                       children("", "interventionSupportTechnician", "AppointmentId", "selection")},
                      sitesAndClients,
                      people(false)},
                     "Chargement des interventions…",
                     false,
                     buildInterventionByTechnician});
  // Loads neither sites nor addresses, since this report shows the client's name without a city.
  reports.push_back({"technician-repeat-visits",
                     "appointment",
                     {{byId("appointments", "appointment", "selection")},
                      {byId("siteClients", "siteClient", "appointments.SiteClientId")},
                      {byId("clients", "client", "siteClients.ClientId")},
                      {byId("", "legalEntity", "clients.LegalEntityId"), byId("", "physicalEntity", "clients.PhysicalEntityId"),
                       table("technician"), table("interventionType"), agencies()}},
                     "Chargement des repasses…",
                     false,
                     buildTechnicianRepeatVisits});
  // One step is enough: the records come from the selection and the rest are whole tables.
  reports.push_back({"technician-unavailability-list",
                     "technicianUnavailability",
                     {{byId("", "technicianUnavailability", "selection"), table("technician"), table("unavailabilityReason"),
                       agencies()}},
                     "Chargement des indisponibilités…",
                     false,
                     buildTechnicianUnavailabilityList});
  // The supplier lies at the end of a chain, from line to article to supplier, and each link needs
  // its own step.
  reports.push_back({"warranty-replacements",
                     "appointment",
                     {{byId("appointments", "appointment", "selection")},
                      {children("lines", "appointmentLine", "AppointmentId", "selection")},
                      {byId("articles", "article", "lines.ArticleId")},
                      {byId("", "articleSupplier", "articles.ArticleSupplierId"),
                       byId("siteClients", "siteClient", "appointments.SiteClientId")},
                      {byId("clients", "client", "siteClients.ClientId")},
                      {byId("", "legalEntity", "clients.LegalEntityId"), byId("", "physicalEntity", "clients.PhysicalEntityId"),
                       agencies()}},
                     "Chargement des remplacements sous garantie…",
                     false,
                     buildWarrantyReplacements});
  // Manipulations are loaded through the sheet numbers of the checks, not through the appointment,
  // so the checks must come first; the bottles then follow from the manipulations.
  reports.push_back({"fluid-manipulations",
                     "appointment",
                     {{byId("appointments", "appointment", "selection")},
                      {children("checks", "leakCheck", "AppointmentId", "selection")},
                      {children("manipulations", "fluidManipulation", "InterventionSheet", "checks.InterventionSheet")},
                      {byId("", "bottle", "manipulations.BottleId"), byId("siteClients", "siteClient", "appointments.SiteClientId")},
                      {byId("clients", "client", "siteClients.ClientId")},
                      {byId("", "legalEntity", "clients.LegalEntityId"), byId("", "physicalEntity", "clients.PhysicalEntityId"),
                       table("fluid"), table("technician"), agencies()}},
                     "Chargement des manipulations de fluides…",
                     false,
                     buildFluidManipulations});
}

}  // namespace vorlane::reports::followup
