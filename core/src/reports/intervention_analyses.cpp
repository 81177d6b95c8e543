// The analyses of interventions: the returns within a type's return period, the maintenance
// visits by analytic and by technician, and the amounts by device category.
#include <algorithm>
#include <map>
#include <set>

#include "followup_support.hpp"
#include "record_fields.hpp"
#include "vorlane/calc/money.hpp"

namespace vorlane::reports::followup {
namespace {

// Builds four reports on the selected appointments: returns, maintenance visits by analytic,
// maintenance visits by technician, and amounts by device category. Each builder resolves the
// selection in the store caches, gathers figures in maps keyed by label or id, sorts the groups by
// their display text and hands a table to the shared document helper. The builders read only what
// is already cached, so the load steps registered at the end must bring in the records they walk.
// Many intermediate structures hold pointers and views into cached records and must not outlive
// them.
constexpr long long MS_PER_DAY = 86'400'000;

// Milliseconds from 1970-01-01T00:00:00 of a local date or date-time, nothing without a date.
std::optional<long long> instantOf(std::string_view text) {
  const auto day = dates::calendarDayNumber(text);
  if (!day) return std::nullopt;
  long long ms = *day * MS_PER_DAY;
  // A time is read only from 16 characters on, as in "2024-03-05T08:30"; a shorter text or another
  // separator leaves the instant at midnight.
  if (text.size() >= 16 && (text[10] == 'T' || text[10] == ' ')) {
    // Reads two digits, or 0 when either is not a digit. It does not check the length: the callers
    // below ensure that position at + 1 exists.
    auto num = [&](std::size_t at) {
      return (text[at] >= '0' && text[at] <= '9' && text[at + 1] >= '0' && text[at + 1] <= '9') ? (text[at] - '0') * 10 + (text[at + 1] - '0')
                                                                                                 : 0;
    };
    // "T08:30:15" adds 8 * 3600 + 30 * 60 + 15 = 30,615 seconds, so 30,615,000 ms. Seconds count
    // only when the text has 19 characters and a second colon.
    ms += (num(11) * 3600LL + num(14) * 60LL + (text.size() >= 19 && text[16] == ':' ? num(17) : 0)) * 1000;
  }
  return ms;
}

// A maintenance visit: under contract, not archived with the client absent.
bool isMaintenanceVisit(const Value& a) {
  // Archived or client absent alone does not exclude the visit; only both together do.
  return flag(a, "MaintenanceVisit") && flag(a, "UnderContract") && !(flag(a, "Archived") && flag(a, "ClientAbsent"));
}

// The keys are views of the appointments' ids and the values point at cached lines, so the map is
// valid only as long as those records are.
std::unordered_map<std::string_view, std::vector<const Value*>> linesOf(store::StoreRegistry& stores,
                                                                        const std::vector<const Value*>& appointments) {
  std::unordered_map<std::string_view, std::vector<const Value*>> out;
  // Each appointment gets a list before any line is read, even if it stays empty. The builders
  // look lists up with at(), which would throw for an appointment without lines if this step were
  // missing. It also lets the walk below ignore lines of other appointments.
  for (const Value* a : appointments) out.emplace(view(*a, "Id"), std::vector<const Value*>{});
  forEachCached(stores, "appointmentLine", [&](const Value& l) {
    const auto it = out.find(view(l, "AppointmentId"));
    if (it != out.end()) it->second.push_back(&l);
  });
  return out;
}

// The returns are counted in steps, each a function of its own (never inlined): the browser's
// optimising compiler takes a time that grows faster than a function's size, and runs a
// function's baseline code until that compile is done; as one body of 28 KB the walks over
// every cached appointment ran their baseline code through the first reports. Apart, the walks
// are small and optimised first.

// A selected appointment of a type whose returns are tracked, and what its returns add up to.
struct Tracked {
  // Both pointers refer to cached records, while clientId is an owned string. trackedOf leaves the
  // two counters at 0 and countReturns fills them.
  const Value* appointment;
  const Value* type;
  std::string clientId;
  long long returns = 0;
  long long minutes = 0;
};

// Besides its result, it fills clients with the distinct clients found, which candidatesOf needs
// to narrow its walk. An appointment without a client is still tracked and listed, but its returns
// stay 0.
[[gnu::noinline]] std::vector<Tracked> trackedOf(store::StoreRegistry& stores, const std::vector<const Value*>& selected,
                                                 std::unordered_set<std::string>& clients) {
  std::vector<Tracked> tracked;
  for (const Value* a : selected) {
    const Value* type = recordOf(stores, "interventionType", view(*a, "InterventionTypeId"));
    if (!type || !flag(*type, "ReturnTracking")) continue;
    Tracked t{a, type, clientIdOfSiteClient(stores, view(*a, "SiteClientId"))};
    if (!t.clientId.empty()) clients.insert(t.clientId);
    tracked.push_back(std::move(t));
  }
  return tracked;
}

// A cached appointment that may be a return.
struct Candidate {
  // The start is in the milliseconds of instantOf, so it compares directly with a return period's
  // bounds. The views point into the cached appointment.
  long long start;
  std::string_view id, type;
  long long minutes;
};

// The candidates of each client, by start instant: every cached appointment at any of its
// site clients.
[[gnu::noinline]] std::unordered_map<std::string_view, std::vector<Candidate>> candidatesOf(store::StoreRegistry& stores,
                                                                                            const std::unordered_set<std::string>& clients) {
  // Maps each site client of the wanted clients to its client, so the walk over appointments needs
  // one lookup per record instead of reading the site client again.
  std::unordered_map<std::string_view, std::string_view> clientOfSiteClient;
  forEachCached(stores, "siteClient", [&](const Value& sc) {
    const std::string_view client = view(sc, "ClientId");
    // The temporary string serves only the lookup in the set; the map keeps the view into the
    // cached record, which stays valid after this line.
    if (clients.contains(std::string(client))) clientOfSiteClient.emplace(view(sc, "Id"), client);
  });
  std::unordered_map<std::string_view, std::vector<Candidate>> candidates;
  // Each appointment's fields are read in one walk over its members.
  static const RecordFields<5> fields({"SiteClientId", "StartDatetime", "Id", "InterventionTypeId", "SpentTime"});
  forEachCached(stores, "appointment", [&](const Value& a) {
    // The names on the left follow the order of the field list given to the constructor; changing
    // one without the other would swap values silently, as they are handled alike.
    const auto [siteClient, startDatetime, id, type, spentTime] = fields.read(a);
    const auto client = clientOfSiteClient.find(textIn(siteClient));
    // Other clients' appointments are left out here, before their dates and durations are parsed.
    if (client == clientOfSiteClient.end()) return;
    const auto start = instantOf(textIn(startDatetime));
    // An appointment without a readable date cannot be placed in any return period, so it is never
    // a candidate.
    if (!start) return;
    candidates[client->second].push_back({*start, textIn(id), textIn(type), parseDurationMinutes(textIn(spentTime))});
  });
  // countReturns searches these lists by bisection and stops at the first start past the period,
  // so both need this order. Candidates with the same start stay in cache order.
  for (auto& [client, list] : candidates)
    std::stable_sort(list.begin(), list.end(), [](const Candidate& x, const Candidate& y) { return x.start < y.start; });
  return candidates;
}

// Each tracked appointment's returns: the candidates of its client from its start to the end
// of its type's return period, of the return type when one is set, itself left out.
[[gnu::noinline]] void countReturns(std::vector<Tracked>& tracked,
                                    const std::unordered_map<std::string_view, std::vector<Candidate>>& candidates) {
  // Each tracked appointment is counted on its own, so one candidate can be a return of several
  // earlier appointments whose periods overlap.
  for (Tracked& t : tracked) {
    if (t.clientId.empty()) continue;
    const auto start = instantOf(view(*t.appointment, "StartDatetime"));
    const auto list = candidates.find(t.clientId);
    if (!start || list == candidates.end()) continue;
    // ReturnTime is in days: 30 gives 30 * 86,400,000 = 2,592,000,000 ms, more than a 32-bit
    // integer holds. The product is made in floating point, so a fraction of a day counts too, and
    // the end instant itself is still inside the period.
    const long long end = *start + static_cast<long long>(amountOf(*t.type, "ReturnTime") * MS_PER_DAY);
    const std::string_view onlyType = view(*t.type, "ReturnInterventionTypeId");
    const std::string_view self = view(*t.appointment, "Id");
    // Finds the first candidate that starts no earlier than the tracked appointment. Others at the
    // very same instant are included, and so is the appointment itself, which the loop has to skip
    // by its id.
    auto it = std::lower_bound(list->second.begin(), list->second.end(), *start,
                               [](const Candidate& c, long long v) { return c.start < v; });
    for (; it != list->second.end() && it->start <= end; ++it) {
      // A candidate that does not qualify is passed over without ending the loop, as later ones
      // may still fall within the period.
      if (it->id == self || (!onlyType.empty() && it->type != onlyType)) continue;
      t.returns += 1;
      t.minutes += it->minutes;
    }
  }
}

// The groups (by type or technician) in their labels' order, as totals or one row per
// appointment.
[[gnu::noinline]] ReportTable returnsTable(store::StoreRegistry& stores, const std::vector<Tracked>& tracked, bool byType, bool detailed) {
  // The flag picks the type's label or the technician's name. Grouping passes byType and the
  // detailed rows pass its opposite, so each row shows the value that its group header does not.
  auto valueOf = [&](const Tracked& t, bool type) {
    return type ? textField(*t.type, "Label") : fieldOf(stores, "technician", view(*t.appointment, "TechnicianId"), "Name");
  };
  std::map<std::string, std::vector<const Tracked*>> groups;
  // Groups are keyed by the displayed text, not by id, so two technicians or types with the same
  // name share one group. A missing name gives the group of the empty text.
  for (const Tracked& t : tracked) groups[valueOf(t, byType)].push_back(&t);
  // The map orders by bytes and its keys cannot be moved around, so the groups are copied to a
  // vector that sortBy can put in the order of their text keys.
  std::vector<std::pair<std::string, std::vector<const Tracked*>>> ordered(groups.begin(), groups.end());
  sortBy(ordered, "p", [](const auto& g) { return sortKey({g.first}); });

  ReportTable table;
  // The totals form gives a single group without header, holding one row per type or technician.
  if (!detailed) {
    table.columns = {{"label", "Regroupement", std::nullopt, ""},
                     {"count", "Interventions", 26.0, "right"},
                     {"returns", "Retours", 20.0, "right"},
                     {"returnTime", "Temps retours", 26.0, "right"}};
    ReportGroup group;
    group.id = "all";
    for (const auto& [value, list] : ordered) {
      long long returns = 0, minutes = 0;
      for (const Tracked* t : list) {
        returns += t->returns;
        minutes += t->minutes;
      }
      // The row id and the shown label replace an empty value differently, "(vide)" and "(sans)",
      // so the id is never empty.
      group.rows.push_back({value.empty() ? "(vide)" : value,
                            {{"label", text(value.empty() ? "(sans)" : value)},
                             {"count", countCell(static_cast<long long>(list.size()))},
                             {"returns", countCell(returns)},
                             {"returnTime", Cell::minutes(static_cast<double>(minutes))}}});
    }
    table.groups.push_back(std::move(group));
  } else {
    table.columns = {{"appointment", "Intervention", 30.0, ""},
                     {"client", "Client", std::nullopt, ""},
                     {"other", "Type / Technicien", 30.0, ""},
                     {"returns", "Retours", 18.0, "right"},
                     {"returnTime", "Temps retours", 26.0, "right"}};
    for (auto& [value, list] : ordered) {
      // Sorts by the text of the start, not by its instant. The list is sorted in place, which is
      // why the outer loop takes the groups by non-const reference.
      sortBy(list, "p", [](const Tracked* t) { return sortKey({view(*t->appointment, "StartDatetime")}); });
      ReportGroup group;
      group.id = value.empty() ? "(vide)" : value;
      // A group of three with the label "Dépannage" is headed "Dépannage (3 interventions)".
      group.headerLabel = (value.empty() ? std::string("(sans)") : value) + " (" + counted(list.size(), "intervention") + ")";
      for (const Tracked* t : list) {
        const Value& a = *t->appointment;
        // Zero returns and zero minutes show as empty cells here, while the totals form prints
        // them as 0.
        group.rows.push_back({textField(a, "Id"),
                              {{"appointment", lines({entry(view(a, "AppointmentNumber")), entry(Cell::date(textField(a, "StartDatetime")))})},
                               {"client", text(labels::clientLabelById(stores, t->clientId))},
                               {"other", text(valueOf(*t, !byType))},
                               {"returns", countOrEmpty(t->returns)},
                               {"returnTime", minutesOrEmpty(static_cast<double>(t->minutes))}}});
      }
      table.groups.push_back(std::move(group));
    }
  }
  return table;
}

// The steps depend on each other: trackedOf fills clients, candidatesOf reads it, and countReturns
// completes the tracked list before the table is built from it.
ReportDocument buildInterventionReturns(const ReportInput& input) {
  store::StoreRegistry& stores = input.stores;
  // Any grouping other than "type" gives the report by technician.
  const bool byType = choiceParam(input.params, "grouping", "technician") == "type";
  const bool detailed = booleanParam(input.params, "detailed");
  const auto selected = selection(stores, "appointment", input.entityIds);
  std::unordered_set<std::string> clients;
  std::vector<Tracked> tracked = trackedOf(stores, selected, clients);
  countReturns(tracked, candidatesOf(stores, clients));
  ReportTable table = returnsTable(stores, tracked, byType, detailed);
  // The agency comes from the whole selection, even if its first appointment is not tracked, while
  // the subtitle counts only the tracked ones.
  return document(firstRecordAgencyName(stores, "appointment", input.entityIds),
                  byType ? "Retours par type d'intervention" : "Retours par technicien",
                  std::to_string(tracked.size()) + " interventions suivies", input, std::move(table));
}

// Splits the visits of each analytic code in two: validated ones add their spent time, the others
// their planned duration. The two time columns therefore cover different visits and are not two
// measures of the same ones.
ReportDocument buildMaintenanceByAnalytic(const ReportInput& input) {
  store::StoreRegistry& stores = input.stores;
  struct Row {
    long long validated = 0, pending = 0, spent = 0, planned = 0;
  };
  std::map<std::string, Row> rows;
  std::size_t visits = 0;
  for (const Value* a : selection(stores, "appointment", input.entityIds)) {
    if (!isMaintenanceVisit(*a)) continue;
    ++visits;
    // The row is created on first use. Visits without an analytic gather under the empty code,
    // shown as "(sans analytique)", and analytics with the same code share a row.
    Row& r = rows[fieldOf(stores, "analytic", view(*a, "AnalyticId"), "Code")];
    if (flag(*a, "Validated")) {
      r.validated += 1;
      r.spent += parseDurationMinutes(view(*a, "SpentTime"));
    } else {
      r.pending += 1;
      r.planned += parseDurationMinutes(view(*a, "Duration"));
    }
  }
  std::vector<std::pair<std::string, Row>> ordered(rows.begin(), rows.end());
  sortBy(ordered, "p", [](const auto& r) { return sortKey({r.first}); });
  ReportTable table;
  table.columns = {{"analytic", "Analytique", std::nullopt, ""},       {"validatedCount", "Validées", 22.0, "right"},
                   {"spentTime", "Temps passé", 26.0, "right"},        {"pendingCount", "Non validées", 24.0, "right"},
                   {"plannedTime", "Durée prévue", 26.0, "right"}};
  ReportGroup group;
  group.id = "all";
  // Starts at zero, so a selection without maintenance visits still gives a totals row of zeros.
  Row total;
  for (const auto& [code, r] : ordered) {
    total.validated += r.validated;
    total.pending += r.pending;
    total.spent += r.spent;
    total.planned += r.planned;
    group.rows.push_back({code.empty() ? "(vide)" : code,
                          {{"analytic", text(code.empty() ? "(sans analytique)" : code)},
                           {"validatedCount", countCell(r.validated)},
                           {"spentTime", Cell::minutes(static_cast<double>(r.spent))},
                           {"pendingCount", countCell(r.pending)},
                           {"plannedTime", Cell::minutes(static_cast<double>(r.planned))}}});
  }
  table.groups.push_back(std::move(group));
  // The analytic column has no cell here, since the row's name comes from grandTotalLabel.
  table.grandTotals = Cells{{"validatedCount", countCell(total.validated)},
                            {"spentTime", Cell::minutes(static_cast<double>(total.spent))},
                            {"pendingCount", countCell(total.pending)},
                            {"plannedTime", Cell::minutes(static_cast<double>(total.planned))}};
  table.grandTotalLabel = "Total général";
  return document(firstRecordAgencyName(stores, "appointment", input.entityIds), "Analyse entretien par analytique",
                  std::to_string(visits) + " visites d'entretien", input, std::move(table));
}

// Credits each validated visit in full to every technician of its team. A 60-minute visit with two
// technicians adds 60 minutes and the whole of its amounts to both rows, so the columns can add up
// to more than the visits did. The subtitle counts each visit once.
ReportDocument buildMaintenanceByTechnician(const ReportInput& input) {
  store::StoreRegistry& stores = input.stores;
  std::vector<const Value*> visits;
  for (const Value* a : selection(stores, "appointment", input.entityIds))
    if (isMaintenanceVisit(*a) && flag(*a, "Validated")) visits.push_back(a);
  // The local name hides the lines cell helper for the rest of this function.
  const auto lines = linesOf(stores, visits);
  std::unordered_map<std::string_view, std::vector<std::string_view>> team;
  for (const Value* a : visits) {
    // The entry is created even when the visit has no technician, so that the later at() finds it.
    // Such a visit adds to no row but still counts in the subtitle.
    auto& t = team[view(*a, "Id")];
    if (!view(*a, "TechnicianId").empty()) t.push_back(view(*a, "TechnicianId"));
  }
  forEachCached(stores, "interventionSupportTechnician", [&](const Value& s) {
    const auto it = team.find(view(s, "AppointmentId"));
    const std::string_view tech = view(s, "TechnicianId");
    // A support technician joins a team once, even if listed twice or already its main technician;
    // otherwise the visit would be credited to that person twice.
    if (it != team.end() && !tech.empty() && std::find(it->second.begin(), it->second.end(), tech) == it->second.end())
      it->second.push_back(tech);
  });
  struct Row {
    std::string id, name;
    long long visits = 0, minutes = 0, subscriptions = 0;
    double pieces = 0, labour = 0;
    // A set, so that a contract visited several times by a technician adds its amount once to that
    // technician's row.
    std::set<std::string> contracts;
  };
  // The transparent comparison lets find take a string_view without building a string for each
  // lookup.
  std::map<std::string, Row, std::less<>> rows;
  for (const Value* a : visits) {
    const std::string_view contractId = view(*a, "ContractId");
    const Value* contract = recordOf(stores, "contract", contractId);
    const std::string_view subscribed = contract ? view(*contract, "SubscriptionDate") : "";
    const std::string_view start = view(*a, "StartDatetime");
    // Compares the date parts only: a contract subscribed on "2024-03-05" matches a visit at
    // "2024-03-05T08:30". The length tests also keep two empty dates from counting as equal.
    const bool subscription = subscribed.size() >= 10 && start.size() >= 10 && subscribed.substr(0, 10) == start.substr(0, 10);
    // Summed once per visit, before the team loop, since each member receives the same amounts.
    // Lines of types other than "P" and "M" are ignored.
    double pieces = 0, labour = 0;
    for (const Value* l : lines.at(view(*a, "Id"))) {
      if (view(*l, "Type") == "P") pieces = calc::round2(pieces + amountOf(*l, "TotalAmount"));
      else if (view(*l, "Type") == "M") labour = calc::round2(labour + amountOf(*l, "TotalAmount"));
    }
    for (auto tech : team.at(view(*a, "Id"))) {
      auto it = rows.find(tech);
      // The name is looked up only when a technician's row is first created; an unknown technician
      // gets an empty name, replaced in the table.
      if (it == rows.end()) it = rows.emplace(std::string(tech), Row{std::string(tech), fieldOf(stores, "technician", tech, "Name"), 0, 0, 0, 0, 0, {}}).first;
      Row& r = it->second;
      r.visits += 1;
      r.minutes += parseDurationMinutes(view(*a, "SpentTime"));
      r.pieces = calc::round2(r.pieces + pieces);
      r.labour = calc::round2(r.labour + labour);
      if (!contractId.empty()) r.contracts.insert(std::string(contractId));
      if (subscription) r.subscriptions += 1;
    }
  }
  std::vector<Row> ordered;
  // The rows are moved out of the map, which must not be read after this. Their ids stay available
  // because Row keeps its own copy of the key.
  for (auto& [id, r] : rows) ordered.push_back(std::move(r));
  sortBy(ordered, "p", [](const Row& r) { return sortKey({r.name}); });
  ReportTable table;
  table.columns = {{"technician", "Technicien", std::nullopt, ""},   {"count", "Visites", 16.0, "right"},
                   {"spentTime", "Temps passé", 22.0, "right"},      {"avgTime", "Temps moyen", 22.0, "right"},
                   {"contractsHt", "H.T. contrats", 24.0, "right"},  {"pieces", "Pièces", 20.0, "right"},
                   {"labour", "M.O.", 20.0, "right"},                {"subscriptions", "Souscriptions", 24.0, "right"}};
  ReportGroup group;
  group.id = "all";
  for (const Row& r : ordered) {
    double contracts = 0;
    // Contract amounts are added here rather than per visit, from the distinct ids gathered above;
    // an id without a cached contract adds nothing.
    for (const auto& c : r.contracts)
      if (const Value* contract = recordOf(stores, "contract", c)) contracts = calc::round2(contracts + amountOf(*contract, "AmountWithoutTax"));
    std::vector<CellEntry> subscriptions = {entry(countCell(r.subscriptions))};
    // The test prevents a division by zero. The amount of all the technician's contracts is shared
    // over the subscriptions: 300 over 2 gives 150.
    if (r.subscriptions > 0)
      subscriptions.push_back(entry("Panier", Cell::money(calc::round2(contracts / static_cast<double>(r.subscriptions)))));
    // A row exists only once a visit has been credited, so the average never divides by zero. It
    // is an integer division: 100 minutes over 3 visits show as 33.
    group.rows.push_back({r.id,
                          {{"technician", text(r.name.empty() ? "Technicien inconnu" : r.name)},
                           {"count", countCell(r.visits)},
                           {"spentTime", Cell::minutes(static_cast<double>(r.minutes))},
                           {"avgTime", Cell::minutes(static_cast<double>(r.minutes / r.visits))},
                           {"contractsHt", Cell::money(contracts)},
                           {"pieces", Cell::money(r.pieces)},
                           {"labour", Cell::money(r.labour)},
                           {"subscriptions", Cell::list(std::move(subscriptions))}}});
  }
  table.groups.push_back(std::move(group));
  return document(firstRecordAgencyName(stores, "appointment", input.entityIds), "Analyse entretien par technicien",
                  std::to_string(visits.size()) + " visites d'entretien", input, std::move(table));
}

// Sums the amounts of the selected appointments by category group, then by category label, with a
// total per group and one over all groups.
ReportDocument buildDeviceCategoryTracking(const ReportInput& input) {
  store::StoreRegistry& stores = input.stores;
  const auto selected = selection(stores, "appointment", input.entityIds);
  const auto lines = linesOf(stores, selected);
  struct Row {
    std::string label;
    std::set<std::string> devices;
    double contracts = 0, pieces = 0, labour = 0;
  };
  // The outer key is the category's group and the inner one its label, so categories that have
  // both in common share a row.
  std::map<std::string, std::map<std::string, Row>> groups;
  std::size_t withDevice = 0;
  for (const Value* a : selected) {
    const Value* device = recordOf(stores, "device", view(*a, "DeviceId"));
    // An appointment whose device is not found is left out of the rows and of the subtitle's
    // count. One with a device but no category is kept, under an empty group and label.
    if (!device) continue;
    ++withDevice;
    const Value* category = recordOf(stores, "deviceCategory", view(*device, "DeviceCategoryId"));
    Row& r = groups[category ? textField(*category, "Group") : ""][category ? textField(*category, "Label") : ""];
    r.label = category ? textField(*category, "Label") : "";
    // Kept as a set of ids, so a device seen in three appointments counts once.
    r.devices.insert(textField(*device, "Id"));
    for (const Value* l : lines.at(view(*a, "Id"))) {
      const std::string_view type = view(*l, "Type");
      // Selects the column that the line's type feeds: "E" contracts, "P" pieces, "M" labour.
      // Another type gives null and the line is skipped.
      double* into = type == "E" ? &r.contracts : type == "P" ? &r.pieces : type == "M" ? &r.labour : nullptr;
      if (into) *into = calc::round2(*into + amountOf(*l, "TotalAmount"));
    }
  }
  std::vector<std::pair<std::string, std::map<std::string, Row>>> ordered(groups.begin(), groups.end());
  sortBy(ordered, "p", [](const auto& g) { return sortKey({g.first}); });
  ReportTable table;
  table.columns = {{"category", "Catégorie d'appareil", std::nullopt, ""}, {"devices", "Appareils", 20.0, "right"},
                   {"contracts", "Contrats", 24.0, "right"},              {"pieces", "Pièces", 24.0, "right"},
                   {"labour", "M.O.", 24.0, "right"}};
  long long allDevices = 0;
  double allContracts = 0, allPieces = 0, allLabour = 0;
  for (auto& [name, rowsByLabel] : ordered) {
    std::vector<Row> rows;
    // Moves the rows out of the group's map so that they can be sorted by label; the map's rows
    // must not be used afterwards.
    for (auto& [label, r] : rowsByLabel) rows.push_back(std::move(r));
    sortBy(rows, "p", [](const Row& r) { return sortKey({r.label}); });
    ReportGroup group;
    group.id = name.empty() ? "(vide)" : name;
    group.headerLabel = name.empty() ? "(sans groupe)" : name;
    long long devices = 0;
    double contracts = 0, pieces = 0, labour = 0;
    for (const Row& r : rows) {
      // A device record names one category and so falls in one row, which lets the counts be added
      // up without counting a device twice.
      devices += static_cast<long long>(r.devices.size());
      contracts = calc::round2(contracts + r.contracts);
      pieces = calc::round2(pieces + r.pieces);
      labour = calc::round2(labour + r.labour);
      // The group is part of the row id because the same label can occur in several groups.
      group.rows.push_back({name + "|" + r.label,
                            {{"category", text(r.label.empty() ? "(sans catégorie)" : r.label)},
                             {"devices", countCell(static_cast<long long>(r.devices.size()))},
                             {"contracts", Cell::money(r.contracts)},
                             {"pieces", Cell::money(r.pieces)},
                             {"labour", Cell::money(r.labour)}}});
    }
    // The grand totals are built from the group sums, so they must be updated before the next
    // group starts its own from zero.
    allDevices += devices;
    allContracts = calc::round2(allContracts + contracts);
    allPieces = calc::round2(allPieces + pieces);
    allLabour = calc::round2(allLabour + labour);
    group.totals = Cells{{"devices", countCell(devices)}, {"contracts", Cell::money(contracts)}, {"pieces", Cell::money(pieces)},
                         {"labour", Cell::money(labour)}};
    group.totalLabel = "Total";
    table.groups.push_back(std::move(group));
  }
  table.grandTotals = Cells{{"devices", countCell(allDevices)}, {"contracts", Cell::money(allContracts)},
                            {"pieces", Cell::money(allPieces)}, {"labour", Cell::money(allLabour)}};
  table.grandTotalLabel = "Total général";
  return document(firstRecordAgencyName(stores, "appointment", input.entityIds), "Suivi par catégorie d'appareil",
                  std::to_string(withDevice) + " interventions avec appareil", input, std::move(table));
}

}  // namespace

// Each definition gives its load steps as nested lists. A later list may draw on an earlier one
// through its name, as "appointments.SiteClientId" does, so a named load must come before the
// lists that refer to it. Loads with an empty name are not referred to again; the builders find
// their records in the caches.
void appendInterventionAnalysisReports(std::vector<ReportDefinition>& reports) {
  // The chain goes from the selected appointments up to their clients, then down to all site
  // clients of those clients and the appointments there. Without the way down, the cache could
  // lack returns that were not selected or took place at another site of the same client.
  reports.push_back({"intervention-returns",
                     "appointment",
                     {{byId("appointments", "appointment", "selection")},
                      {byId("siteClients", "siteClient", "appointments.SiteClientId")},
                      {byId("clients", "client", "siteClients.ClientId")},
                      {children("clientSites", "siteClient", "ClientId", "clients.Id")},
                      {children("", "appointment", "SiteClientId", "clientSites.Id")},
                      {byId("", "legalEntity", "clients.LegalEntityId"), byId("", "physicalEntity", "clients.PhysicalEntityId"),
                       table("interventionType"), table("technician"), agencies()}},
                     "Chargement des retours d'interventions…",
                     false,
                     buildInterventionReturns});
  // One list is enough, since none of these loads needs the result of another.
  reports.push_back({"maintenance-analysis-by-analytic",
                     "appointment",
                     {{byId("", "appointment", "selection"), table("analytic"), agencies()}},
                     "Chargement des visites d'entretien…",
                     false,
                     buildMaintenanceByAnalytic});
  // Contracts are loaded from the appointments' ContractId, so they need the first list. The
  // support technicians and lines need only the selected ids.
  reports.push_back({"maintenance-analysis-by-technician",
                     "appointment",
                     {{byId("appointments", "appointment", "selection")},
                      {children("", "interventionSupportTechnician", "AppointmentId", "selection"),
                       children("", "appointmentLine", "AppointmentId", "selection")},
                      {byId("", "contract", "appointments.ContractId"), table("technician"), agencies()}},
                     "Chargement des visites d'entretien…",
                     false,
                     buildMaintenanceByTechnician});
  // Devices follow from the loaded appointments, while the categories come as a label table, of
  // which only the first page is loaded.
  reports.push_back({"device-category-tracking",
                     "appointment",
                     {{byId("appointments", "appointment", "selection")},
                      {children("", "appointmentLine", "AppointmentId", "selection")},
                      {byId("", "device", "appointments.DeviceId"), table("deviceCategory"), agencies()}},
                     "Chargement des interventions…",
                     false,
                     buildDeviceCategoryTracking});
}

}  // namespace vorlane::reports::followup
