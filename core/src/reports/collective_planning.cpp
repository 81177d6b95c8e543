// The calendars of collective contract plannings laid over a period: the appointments still
// to create for each planning, and per management unit and intervention type the passages
// planned against those made, by passage rank.
#include "collective_support.hpp"
#include "vorlane/dates/calendar.hpp"

namespace vorlane::reports {
namespace {

using namespace coll;

// The period of these reports: the given bounds, else 1 January and 31 December of today's
// year.
struct YearPeriod {
  std::string from, to;
};
YearPeriod yearPeriodOf(const ReportInput& input) {
  const std::string year = input.today.substr(0, 4);
  const auto from = dateParam(input.params, "periodFrom"), to = dateParam(input.params, "periodTo");
  return {from ? std::string(dayOf(*from)) : year + "-01-01", to ? std::string(dayOf(*to)) : year + "-12-31"};
}

struct Occurrence {
  long long start, end;  // day numbers, inclusive
  std::string startIso;
};

// The occurrences of a planning's calendar in a period, its contract's dates applied: a day of
// a listed month or ISO week opens, without listed weekdays, an occurrence from the first
// working day to the end of that week (a listed week) or month, and with listed weekdays an
// occurrence of each such day.
std::vector<Occurrence> occurrences(const Value& planning, const Value& contract, const YearPeriod& period) {
  std::vector<Occurrence> out;
  const auto months = dates::numberList(sv(planning, "Month")), weeks = dates::numberList(sv(planning, "Week"));
  const std::string_view dayList = sv(planning, "Day");
  const auto weekdays = dates::numberList(dayList);
  const auto start = dayOf(sv(contract, "ContractStartDate")), stop = dayOf(sv(contract, "ContractEndDate"));
  // The walk starts at the later of the period's and the contract's first days, and ends at
  // the contract's end.
  const std::string from = start.size() == 10 && start > std::string_view(period.from) ? std::string(start) : period.from;
  const auto days = dates::calendarDays(from, period.to, std::nullopt, stop.size() == 10 ? std::optional<std::string_view>(stop) : std::nullopt);
  for (std::size_t i = 0; i < days.size(); ++i) {
    const auto& d = days[i];
    const bool weekHit = weeks.test(static_cast<std::size_t>(d.isoWeek));
    if (!months.test(static_cast<std::size_t>(d.month)) && !weekHit) continue;
    if (dayList.empty()) {
      if (d.isoWeekday > 5 || d.publicHoliday) continue;
      const long long end = weekHit ? d.number + (7 - d.isoWeekday) : d.number + (d.daysInMonth - d.day);
      out.push_back({d.number, end, d.iso()});
      i += static_cast<std::size_t>(end - d.number);  // on to the day after the occurrence
    } else if (weekdays.test(static_cast<std::size_t>(d.isoWeekday))) {
      out.push_back({d.number, d.number, d.iso()});
    }
  }
  return out;
}

bool periodic(const Value& planning) {
  return !sv(planning, "Month").empty() || !sv(planning, "Week").empty() || !sv(planning, "Day").empty();
}

std::optional<long long> dayNumberOf(std::string_view text) {
  if (text.size() < 10) return std::nullopt;
  return dates::calendarDayNumber(text.substr(0, 10));
}

std::string periodSubtitle(const YearPeriod& p, std::size_t n, const char* noun) {
  return "du " + reportDate(p.from) + " au " + reportDate(p.to) + ", " + std::to_string(n) + " " + noun;
}

// ---- Interventions to schedule.

// The report is built in steps, each a function of its own (never inlined): the browser's
// optimising compiler takes a time that grows faster than a function's size, and runs a
// function's baseline code until that compile is done; as one body of 26 KB it took 100-170 ms
// to compile, so the walks over every lodging ran their baseline code (four to five times
// slower) for the first several reports. Apart, the walks are small and optimised first.

// An appointment of a contract's lodging, as the counting reads it.
struct LodgingVisit {
  std::string_view type, technician, slotLabel;
  long long day;
};
using VisitsByClient = std::unordered_map<std::string_view, std::vector<LodgingVisit>>;
using VisitsByContract = std::unordered_map<std::string_view, VisitsByClient>;

// The appointments of the selected contracts by contract and client, read once before the walks.
[[gnu::noinline]] VisitsByContract lodgingVisitsOf(store::StoreRegistry& stores, const std::vector<store::RecordPtr>& selected) {
  Table siteClients(stores, "siteClient"), slots(stores, "timeSlot");
  IdSet selectedIds;
  for (const auto& c : selected) selectedIds.insert(sv(*c, "Id"));
  VisitsByContract visits;  // contract → client → visits
  Table(stores, "appointment").each([&](const Value& a) {
    const auto contract = sv(a, "CollectiveContractId");
    if (!selectedIds.contains(contract)) return;
    const auto day = dayNumberOf(sv(a, "StartDatetime"));
    if (!day) return;
    const auto client = siteClients.text(sv(a, "SiteClientId"), "ClientId");
    visits[contract][client].push_back({sv(a, "InterventionTypeId"), sv(a, "TechnicianId"), slots.label(sv(a, "TimeSlotId")), *day});
  });
  return visits;
}

// The lodgings attached to each planning.
[[gnu::noinline]] std::unordered_map<std::string_view, std::vector<std::string_view>> attachedClients(store::StoreRegistry& stores) {
  std::unordered_map<std::string_view, std::vector<std::string_view>> attached;
  Table(stores, "collectiveContractClient").each([&](const Value& a) {
    if (auto p = sv(a, "CollectiveContractInterventionId"); !p.empty()) attached[p].push_back(sv(a, "ClientId"));
  });
  return attached;
}

struct Capacity {
  std::string_view label;
  double number;
};

// The occurrences of one planning still to schedule over its lodgings. The capacities' labels
// and numbers, and for each lodging the days of its visits that cover an occurrence (of the
// planning's type) and those that take a capacity's room (by the planning's technician, in
// that capacity's slot), are read once before the walk: read in it, they were member lookups
// and text comparisons for every occurrence of every lodging, which in WebAssembly cost most
// before the engine's optimised code takes over.
[[gnu::noinline]] long long countToSchedule(const Value& planning, const std::vector<Occurrence>& walk,
                                            const std::vector<std::string_view>& clients, const VisitsByClient& byClient,
                                            const std::vector<Capacity>& capacities) {
  const auto type = sv(planning, "InterventionTypeId"), technician = sv(planning, "TechnicianId");
  std::vector<long long> coveringDays;
  std::vector<std::vector<long long>> takenDays(capacities.size());
  long long count = 0;
  for (auto client : clients) {
    coveringDays.clear();
    for (auto& days : takenDays) days.clear();
    if (auto it = byClient.find(client); it != byClient.end()) {
      for (const LodgingVisit& v : it->second) {
        if (type.empty() || v.type == type) coveringDays.push_back(v.day);
        if (!technician.empty() && v.technician != technician) continue;
        for (std::size_t i = 0; i < capacities.size(); ++i)
          if (v.slotLabel == capacities[i].label) takenDays[i].push_back(v.day);
      }
    }
    for (const auto& o : walk) {
      const bool covered =
          std::any_of(coveringDays.begin(), coveringDays.end(), [&](long long day) { return day >= o.start && day <= o.end; });
      if (covered) continue;
      if (capacities.empty()) {
        ++count;
        continue;
      }
      bool room = false;
      for (std::size_t i = 0; i < capacities.size() && !room; ++i) {
        const auto taken = std::count(takenDays[i].begin(), takenDays[i].end(), o.start);
        room = static_cast<double>(taken) < capacities[i].number;
      }
      if (room) ++count;
    }
  }
  return count;
}

struct ToScheduleLine {
  const Value* contract;
  const Value* planning;
  long long count;
};

// The report's rows, ordered by payer, contract number, contract name and management unit.
[[gnu::noinline]] std::vector<ReportRow> toScheduleRows(store::StoreRegistry& stores, std::vector<ToScheduleLine>& lines) {
  ClientNames names(stores);
  Table units(stores, "managementUnit"), types(stores, "interventionType");
  sortByKeys(lines, [&](const ToScheduleLine& l) {
    return std::vector{loc(names.of(sv(*l.contract, "ClientId"))), nat(sv(*l.contract, "CollectiveContractNumber")),
                       loc(sv(*l.contract, "CollectiveContractName")), loc(labelOrUnavailable(units, sv(*l.planning, "ManagementUnitId")))};
  });
  std::vector<ReportRow> rows;
  for (const auto& l : lines)
    rows.push_back({std::string(sv(*l.planning, "Id")),
                    {{"payer", text(names.of(sv(*l.contract, "ClientId")))},
                     {"collective", act::lines({line(sv(*l.contract, "CollectiveContractNumber")), line(sv(*l.contract, "CollectiveContractName"))})},
                     {"management", text(labelOrUnavailable(units, sv(*l.planning, "ManagementUnitId")))},
                     {"interventionType", text(types.label(sv(*l.planning, "InterventionTypeId")))},
                     {"count", integer(l.count)}}});
  return rows;
}

ReportDocument buildToSchedule(const ReportInput& input) {
  store::StoreRegistry& stores = input.stores;
  const YearPeriod period = yearPeriodOf(input);
  const auto selected = selectedRecords(stores, CONTRACTS, input.entityIds);
  const auto planningsOf = byField(stores, "collectiveContractIntervention", "CollectiveContractId");
  const auto attached = attachedClients(stores);
  const auto capacitiesOf = byField(stores, "timeSlotCapacity", "CollectiveContractInterventionId");
  const auto visits = lodgingVisitsOf(stores, selected);
  static const VisitsByClient noVisits;
  static const std::vector<std::string_view> noClients;

  std::vector<ToScheduleLine> lines;
  for (const auto& record : selected) {
    const Value& c = *record;
    const auto v = visits.find(sv(c, "Id"));
    const VisitsByClient& byClient = v == visits.end() ? noVisits : v->second;
    for (const Value* p : listOf(planningsOf, sv(c, "Id"))) {
      std::vector<Capacity> capacities;
      for (const Value* k : listOf(capacitiesOf, sv(*p, "Id")))
        if (const double number = amountOf(*k, "NumberToSchedule"); number > 0) capacities.push_back({sv(*k, "Label"), number});
      const auto a = attached.find(sv(*p, "Id"));
      const auto& clients = a == attached.end() ? noClients : a->second;
      if (clients.empty()) continue;
      const auto walk = occurrences(*p, c, period);  // the same walk for every lodging of the planning
      const long long count = countToSchedule(*p, walk, clients, byClient, capacities);
      if (count > 0) lines.push_back({&c, p, count});
    }
  }
  std::vector<ReportRow> rows = toScheduleRows(stores, lines);
  const std::size_t n = rows.size();
  return collectiveDocument(input, "Interventions à planifier", periodSubtitle(period, n, "planifications"),
                            oneGroupTable({{"payer", "Payeur", std::nullopt, ""},
                                           {"collective", "Collectif", 34.0, ""},
                                           {"management", "Unité de gestion", 26.0, ""},
                                           {"interventionType", "Type d'intervention", 26.0, ""},
                                           {"count", "Nombre", 16.0, "right"}},
                                          std::move(rows)));
}

// ---- Residence tracking.

// The passages a planning plans in the period: its number once without calendar, else once
// per occurrence.
long long plannedPassages(const Value& planning, const Value& contract, const YearPeriod& period) {
  const auto n = static_cast<long long>(amountOf(planning, "Number"));
  if (!periodic(planning)) return n;
  return n * static_cast<long long>(occurrences(planning, contract, period).size());
}

ReportDocument buildResidenceTracking(const ReportInput& input) {
  store::StoreRegistry& stores = input.stores;
  const YearPeriod period = yearPeriodOf(input);
  const std::string scope = choiceParam(input.params, "scope", "all");
  const auto selected = selectedRecords(stores, CONTRACTS, input.entityIds);
  const auto planningsOf = byField(stores, "collectiveContractIntervention", "CollectiveContractId");
  Clients clients(stores);
  Table units(stores, "managementUnit"), types(stores, "interventionType");
  std::unordered_map<std::string_view, std::vector<const Value*>> visits;
  Table(stores, "appointment").each([&](const Value& a) {
    if (auto c = sv(a, "CollectiveContractId"); !c.empty() && archivedOrValidated(a)) visits[c].push_back(&a);
  });
  for (auto& [c, list] : visits)
    std::stable_sort(list.begin(), list.end(), [](const Value* a, const Value* b) { return sv(*a, "StartDatetime") < sv(*b, "StartDatetime"); });
  auto typePasses = [&](std::string_view typeId) {
    if (scope != "maintenance" && scope != "non-maintenance") return true;
    const Value* type = types.get(typeId);
    const Value* maintenance = type ? findMember(*type, "Maintenance") : nullptr;
    if (!maintenance || !maintenance->is_boolean()) return false;
    return maintenance->get<bool>() == (scope == "maintenance");
  };

  struct Line {
    const Value* contract;
    std::string_view unit, type;
    long long planned = 0, pass1 = 0, pass2 = 0, pass3 = 0, realized = 0;
    bool periodic = false;
  };
  std::vector<Line> lines;
  std::map<std::tuple<std::string_view, std::string_view, std::string_view>, std::size_t> at;
  for (const auto& record : selected) {
    const Value& c = *record;
    auto lineOf = [&](std::string_view unit, std::string_view type) -> Line& {
      auto [it, added] = at.try_emplace({sv(c, "Id"), unit, type}, lines.size());
      if (added) lines.push_back({&c, unit, type});
      return lines[it->second];
    };
    for (const Value* p : listOf(planningsOf, sv(c, "Id"))) {
      const auto unit = sv(*p, "ManagementUnitId"), type = sv(*p, "InterventionTypeId");
      if (unit.empty() || type.empty() || !typePasses(type)) continue;
      Line& l = lineOf(unit, type);
      if (periodic(*p)) l.periodic = true;
      l.planned += plannedPassages(*p, c, period);
    }
    struct FollowUp {
      std::size_t line;
      std::vector<Absence> absences;
      std::string lastDone;
    };
    std::vector<FollowUp> followUps;
    std::map<std::tuple<std::string_view, std::string_view, std::string_view>, std::size_t> followUpAt;
    for (const Value* ap : listOf(visits, sv(c, "Id"))) {
      const Value& a = *ap;
      if (!flag(a, "UnderContract")) continue;
      const auto day = dayOf(sv(a, "StartDatetime"));
      if (day.size() < 10 || day < std::string_view(period.from) || day > std::string_view(period.to)) continue;
      const bool maintenance = flag(a, "MaintenanceVisit");
      if ((scope == "maintenance" && !maintenance) || (scope == "non-maintenance" && maintenance)) continue;
      const auto client = clients.ofAppointment(a);
      const auto unit = clients.residences.text(clients.residenceId(client), "ManagementUnitId");
      if (client.empty() || unit.empty()) continue;
      const auto type = sv(a, "InterventionTypeId");
      Line& l = lineOf(unit, type);
      if (l.periodic) {
        if (!flag(a, "ClientAbsent")) ++l.realized;
        continue;
      }
      auto [it, added] = followUpAt.try_emplace({unit, type, client}, followUps.size());
      if (added) followUps.push_back({static_cast<std::size_t>(&l - lines.data()), {}, {}});
      FollowUp& f = followUps[it->second];
      addAbsence(f.absences, dayOf(sv(a, "LastInterventionAlreadyAbsentDate")));
      if (flag(a, "ClientAbsent")) addAbsence(f.absences, day);
      else if (day > f.lastDone) f.lastDone = std::string(day);
    }
    for (const auto& f : followUps) {
      if (f.lastDone.empty()) continue;
      Line& l = lines[f.line];
      ++l.realized;
      if (f.absences.empty()) ++l.pass1;
      else if (f.absences.size() == 1) ++l.pass2;
      else ++l.pass3;
    }
  }
  std::erase_if(lines, [](const Line& l) { return l.planned <= 0 && l.realized <= 0; });
  sortByKeys(lines, [&](const Line& l) {
    return std::vector{loc(clients.names.of(payerId(*l.contract))), nat(sv(*l.contract, "CollectiveContractNumber")),
                       loc(labelOrUnavailable(units, l.unit)), loc(types.label(l.type))};
  });
  auto share = [](long long value, long long planned) {
    std::vector<CellEntry> entries = {line(integer(value))};
    if (planned > 0) entries.push_back(line(Cell::rate(static_cast<double>(value) * 100.0 / static_cast<double>(planned))));
    return act::lines(std::move(entries));
  };
  std::vector<ReportRow> rows;
  for (const auto& l : lines) {
    const Value& c = *l.contract;
    rows.push_back({std::string(sv(c, "Id")) + "-" + std::string(l.unit) + "-" + std::string(l.type),
                    {{"collective", act::lines({line(clients.names.of(payerId(c))), line(numberAndName(c))})},
                     {"management", text(labelOrUnavailable(units, l.unit))},
                     {"interventionType", text(types.label(l.type))},
                     {"planned", integer(l.planned)},
                     {"pass1", share(l.pass1, l.planned)},
                     {"pass2", share(l.pass2, l.planned)},
                     {"pass3", share(l.pass3, l.planned)},
                     {"realized", share(l.realized, l.planned)}}});
  }
  const std::size_t n = rows.size();
  return collectiveDocument(input, "Suivi des résidences", periodSubtitle(period, n, "lignes"),
                            oneGroupTable({{"collective", "Collectif", std::nullopt, ""},
                                           {"management", "Unité de gestion", 22.0, ""},
                                           {"interventionType", "Type d'intervention", 24.0, ""},
                                           {"planned", "Prévu", 14.0, "right"},
                                           {"pass1", "1er passage", 22.0, ""},
                                           {"pass2", "2e passage", 22.0, ""},
                                           {"pass3", "3e passage", 22.0, ""},
                                           {"realized", "Réalisés", 22.0, ""}},
                                          std::move(rows)));
}

}  // namespace

const std::vector<ReportDefinition>& collectivePlanningReports() {
  static const std::vector<ReportDefinition> reports = [] {
    std::vector<ReportDefinition> out;
    out.push_back({"collective-interventions-to-schedule",
                   CONTRACTS,
                   {{selection()},
                    {children("plannings", "collectiveContractIntervention", "CollectiveContractId", "selection"),
                     children("appointments", "appointment", "CollectiveContractId", "selection")},
                    {children("", "collectiveContractClient", "CollectiveContractInterventionId", "plannings.Id"),
                     children("", "timeSlotCapacity", "CollectiveContractInterventionId", "plannings.Id")},
                    {byId("", "siteClient", "appointments.SiteClientId"), byId("owners", "client", "contracts.ClientId")},
                    {entities("owners"), physical("owners"), table("timeSlot"), table("managementUnit"), table("interventionType"), agencies()}},
                   "Chargement des interventions à planifier…",
                   true,
                   buildToSchedule});
    out.push_back({"collective-residence-tracking",
                   CONTRACTS,
                   {{selection()},
                    {children("plannings", "collectiveContractIntervention", "CollectiveContractId", "selection"),
                     children("appointments", "appointment", "CollectiveContractId", "selection")},
                    {keepIf(byId("siteClients", "siteClient", "appointments.SiteClientId"), archivedOrValidated)},
                    {byId("visited", "client", "siteClients.ClientId"), byId("payers", "client", "contracts.PayingClientId"),
                     byId("owners", "client", "contracts.ClientId")},
                    {byId("", "residence", "visited.ResidenceId"), entities("visited"), physical("visited"), entities("payers"),
                     physical("payers"), entities("owners"), physical("owners"), table("managementUnit"), table("interventionType"),
                     agencies()}},
                   "Chargement du suivi des résidences…",
                   true,
                   buildResidenceTracking});
    return out;
  }();
  return reports;
}

}  // namespace vorlane::reports
