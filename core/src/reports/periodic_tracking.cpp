// The tracking of periodic plans: for the selected contracts, the visits their plans call for
// within a period beside the interventions done and booked. The business server does not
// serve the plans yet, so while the switch is off the report loads nothing and shows a notice.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <map>

#include "followup_support.hpp"

#ifndef VORLANE_PERIODIC_PLAN_API_READY
// Defined only when the build has not set it already. The value is just the starting state of the
// switch, which can still be changed at run time.
#define VORLANE_PERIODIC_PLAN_API_READY 0
#endif

namespace vorlane::reports::followup {
namespace {

// Holds the one switch shared by the getter, the setter and the report's notice. Being a local
// static, it takes its starting value from the macro on first use, and being atomic, it can be
// read on one thread while another sets it.
std::atomic<bool>& readiness() {
  static std::atomic<bool> ready{VORLANE_PERIODIC_PLAN_API_READY != 0};
  return ready;
}

// A plan list as a text: a number stored as a number reads as its digits.
std::string listText(const Value& plan, std::string_view field) {
  // Whatever is neither text nor number, such as null or an array, ends as "", which the caller
  // reads as a list that was not given.
  const Value& v = member(plan, field);
  if (v.is_string()) return v.get<std::string>();
  if (v.is_number()) return numberToText(*numberOf(v));
  return {};
}

// Sorts on the stored text before each date is put in its shown form. A date that reportDate turns
// into "" is dropped before the separator is added, so it leaves no gap. Two visits on one day are
// both printed.
std::string joinDates(std::vector<std::string> dates) {
  std::sort(dates.begin(), dates.end());
  std::string out;
  for (const auto& d : dates) {
    const std::string shown = reportDate(d);
    if (shown.empty()) continue;
    if (!out.empty()) out += "  ";
    out += shown;
  }
  return out;
}

// Works in two passes: the first gathers one Row per plan with its counts, the second turns the
// sorted rows into cells. The maps are keyed by views and hold pointers into cached records, so
// the caches must not change while this runs.
ReportDocument buildPeriodicTracking(const ReportInput& input) {
  store::StoreRegistry& stores = input.stores;
  const bool detailed = booleanParam(input.params, "detailed");
  // The default period is the calendar year of today: "2024-05-17" gives 2024-01-01 to 2024-12-31.
  // Each bound falls back separately, so a period with only a start still ends on 31 December of
  // this year.
  const std::string year = input.today.substr(0, 4);
  const std::string from = dateParam(input.params, "periodFrom").value_or(year + "-01-01");
  const std::string to = dateParam(input.params, "periodTo").value_or(year + "-12-31");
  // Built once here because each plan is counted over the same days.
  const std::vector<dates::CalendarDay> days = dates::calendarDays(from, to);

  std::unordered_map<std::string_view, const Value*> contracts;
  std::vector<const Value*> used;
  // A contract must be active and have neither a cancellation date nor a cancellation reason;
  // either one alone excludes it.
  for (const Value* c : selection(stores, "contract", input.entityIds))
    if (flag(*c, "Active") && view(*c, "CancellationDate").empty() && view(*c, "CancellationReasonId").empty()) {
      used.push_back(c);
      contracts.emplace(view(*c, "Id"), c);
    }
  // Plans and appointments are each grouped by contract in one pass over the cache, which spares a
  // full scan for each contract.
  std::unordered_map<std::string_view, std::vector<const Value*>> plansOf, appointmentsOf;
  forEachCached(stores, "periodicDeviceAppointment", [&](const Value& p) {
    if (contracts.contains(view(p, "ContractId"))) plansOf[view(p, "ContractId")].push_back(&p);
  });
  forEachCached(stores, "appointment", [&](const Value& a) {
    if (contracts.contains(view(a, "ContractId"))) appointmentsOf[view(a, "ContractId")].push_back(&a);
  });
  // Number of support technicians per appointment, used below to multiply the time spent.
  std::unordered_map<std::string_view, long long> supportCount;
  forEachCached(stores, "interventionSupportTechnician", [&](const Value& s) { supportCount[view(s, "AppointmentId")] += 1; });

  // One line of the report, for one plan of one contract. `planned`, `done` and `taken` are
  // numbers of visits, `spent` is in minutes.
  struct Row {
    const Value* contract;
    const Value* plan;
    std::string client, contractType;
    long long planned = 0, done = 0, taken = 0, spent = 0;
    std::vector<std::string> doneDates, takenDates;
  };
  std::vector<Row> rows;
  for (const Value* c : used) {
    const auto plans = plansOf.find(view(*c, "Id"));
    if (plans == plansOf.end()) continue;
    for (const Value* plan : plans->second) {
      const long long planned = countPlannedOccurrences(planLists(*plan), days);
      // A plan that calls for no visit in the period gets no row, even if interventions matching
      // it were done then.
      if (planned == 0) continue;
      Row row{c, plan, clientNameOfSiteClient(stores, view(*c, "SiteClientId")),
              fieldOf(stores, "contractType", view(*c, "ContractTypeId"), "Label"), 0, 0, 0, 0, {}, {}};
      row.planned = planned;
      const std::string_view device = view(*plan, "DeviceId");
      const std::string_view type = view(*plan, "InterventionTypeId");
      const auto appointments = appointmentsOf.find(view(*c, "Id"));
      if (appointments != appointmentsOf.end())
        for (const Value* a : appointments->second) {
          // An empty device or intervention type on the plan matches any appointment of the
          // contract. Nothing marks an appointment as used, so one that fits two plans counts in
          // both rows.
          if (!device.empty() && view(*a, "DeviceId") != device) continue;
          if (!type.empty() && view(*a, "InterventionTypeId") != type) continue;
          const std::string_view start = view(*a, "StartDatetime");
          // A start of fewer than ten characters holds no full day and could not be compared with
          // the bounds.
          if (start.size() < 10) continue;
          const std::string_view day = start.substr(0, 10);
          // Compared as text, which follows the calendar because the year comes first, then month
          // and day. Both bounds are included.
          if (day < from || day > to) continue;
          if (flag(*a, "Validated")) {
            row.done += 1;
            const auto support = supportCount.find(view(*a, "Id"));
            // The time counts once for the main technician and once more for each support: 90
            // minutes with two supports add 90 * 3 = 270.
            row.spent += parseDurationMinutes(view(*a, "SpentTime")) * (1 + (support == supportCount.end() ? 0 : support->second));
            row.doneDates.emplace_back(day);
          } else {
            // An appointment in the period that is not validated counts as booked, whether its day
            // is past or still to come.
            row.taken += 1;
            row.takenDates.emplace_back(day);
          }
        }
      rows.push_back(std::move(row));
    }
  }
  sortBy(rows, "pp", [](const Row& r) { return sortKey({r.client, r.contractType}); });

  ReportTable table;
  table.columns = {{"client", "Client", std::nullopt, ""},
                   {"device", "Appareil", 34.0, ""},
                   {"interventionType", "Type d'intervention", 22.0, ""},
                   {"planned", "Prévus", 14.0, "right"}};
  // The keys of these columns are written again where the cells of each row are built below, under
  // the same test of `detailed`; change both places together.
  if (detailed) {
    table.columns.push_back({"doneDates", "Interventions", 40.0, ""});
    table.columns.push_back({"takenDates", "Rendez-vous", 40.0, ""});
  } else {
    for (ReportColumn c : std::vector<ReportColumn>{{"plannedTime", "Tps prévu", 16.0, "right"},
                                                    {"done", "Faits", 12.0, "right"},
                                                    {"spent", "Passé", 16.0, "right"},
                                                    {"average", "Moyen", 16.0, "right"},
                                                    {"taken", "Pris", 12.0, "right"}})
      table.columns.push_back(std::move(c));
  }
  ReportGroup group;
  group.id = "all";
  for (Row& r : rows) {
    const Value* device = recordOf(stores, "device", view(*r.plan, "DeviceId"));
    std::string head;
    if (device) {
      const std::string brand = fieldOf(stores, "deviceBrand", view(*device, "DeviceBrandId"), "Label");
      const std::string type = fieldOf(stores, "deviceType", view(*device, "DeviceTypeId"), "Label");
      // The space is added only when brand and type are both present; with one missing, the other
      // stands alone.
      head = brand.empty() ? type : type.empty() ? brand : brand + " " + type;
    }
    Cells cells = {
        {"client", lines({entry(text(r.client)), entry("Contrat", text(r.contractType))})},
        {"device", lines({entry(text(head)),
                          entry("Catég.", text(device ? fieldOf(stores, "deviceCategory", view(*device, "DeviceCategoryId"), "Label") : "")),
                          entry("Empl.", text(device ? view(*device, "Location") : "")),
                          entry("Série", text(device ? view(*device, "SerialNumber") : ""))})},
        {"interventionType", text(fieldOf(stores, "interventionType", view(*r.plan, "InterventionTypeId"), "Label"))},
        {"planned", countCell(r.planned)}};
    if (detailed) {
      // The lists can be moved out because this is the last use of the row.
      cells.emplace_back("doneDates", text(joinDates(std::move(r.doneDates))));
      cells.emplace_back("takenDates", text(joinDates(std::move(r.takenDates))));
    } else {
      // Keeps hours and minutes, so "01:30:00" shows as "01:30". A missing duration stays empty,
      // since substr from 0 is valid on an empty view.
      cells.emplace_back("plannedTime", text(view(*r.plan, "Duration").substr(0, 5)));
      cells.emplace_back("done", countCell(r.done));
      cells.emplace_back("spent", text(formatHoursMinutesCompact(r.spent)));
      // The test on `done` prevents a division by zero. The division drops the fraction: 100
      // minutes over 3 visits show as "0:33".
      cells.emplace_back("average", text(r.done == 0 ? "" : formatHoursMinutesCompact(r.spent / r.done)));
      cells.emplace_back("taken", countCell(r.taken));
    }
    group.rows.push_back({textField(*r.plan, "Id"), std::move(cells)});
  }
  table.groups.push_back(std::move(group));
  // Counts the plans shown, not the contracts selected. Only members of the rows were moved from,
  // so the size still holds.
  const std::size_t planifications = rows.size();
  return document(firstRecordAgencyName(stores, "contract", input.entityIds),
                  detailed ? "Suivi des interventions périodiques détaillé" : "Suivi des interventions périodiques",
                  "du " + reportDate(from) + " au " + reportDate(to) + ", " + std::to_string(planifications) + " planifications",
                  input, std::move(table));
}

}  // namespace

bool periodicPlanApiReady() { return readiness().load(); }
// Takes effect at the next check, because the report's notice reads the switch each time it is
// called.
void setPeriodicPlanApiReady(bool ready) { readiness().store(ready); }

namespace {

// A list member read where it lies when it is a text (a plan's lists are; copied, a list of
// more than ten characters was a heap block in WebAssembly), else as listText gives it.
dates::NumberList numberListOf(const Value& plan, std::string_view field, bool& given) {
  if (const auto text = textOf(member(plan, field))) {
    // `given` tells only that the text is not empty, not that numberList found a number in it.
    given = !text->empty();
    return dates::numberList(*text);
  }
  const std::string text = listText(plan, field);
  given = !text.empty();
  return dates::numberList(text);
}

}  // namespace

// Only the weekday list keeps its "given" flag, because its absence changes the counting rule. An
// empty month or week list simply sets no bit and so matches nothing.
PlanLists planLists(const Value& plan) {
  PlanLists out;
  bool given = false;
  out.months = numberListOf(plan, "Month", given);
  out.weeks = numberListOf(plan, "Week", given);
  out.weekdays = numberListOf(plan, "Day", out.hasWeekdays);
  return out;
}

// A day is eligible when its ISO week or its month is listed. With weekdays given, each eligible
// day on one of them is a visit; without, each listed week or month yields one visit, on its first
// working day within the period. The days must be consecutive, since the loop jumps ahead by
// arithmetic.
long long countPlannedOccurrences(const PlanLists& plan, const std::vector<dates::CalendarDay>& days) {
  // The lists as 64-bit masks: a bitset's subscript is two 32-bit words in WebAssembly, and
  // this loop runs for every day of the period and every plan.
  const std::uint64_t weeks = plan.weeks.to_ullong(), months = plan.months.to_ullong(),
                      weekdays = plan.weekdays.to_ullong();
  // `n` must stay below 64, or the shift is undefined; ISO weeks (up to 53), months and weekdays
  // all fit.
  auto has = [](std::uint64_t mask, int n) { return ((mask >> static_cast<unsigned>(n)) & 1U) != 0; };
  long long count = 0;
  for (std::size_t i = 0; i < days.size(); ++i) {
    const dates::CalendarDay& p = days[i];
    const bool weekHit = has(weeks, p.isoWeek);
    // For a Wednesday the 10th in a month of 31 days, min(7 - 3, 31 - 10) = 4 leads to Sunday the
    // 14th, and the loop's own step to Monday. A jump past the end of the period just ends the
    // loop.
    if (!weekHit && !has(months, p.month)) {
      // No day hits before the ISO week or the month changes: on to the last day of whichever
      // ends first (the days are consecutive), instead of testing each day of a month that no
      // plan's list names (most of a year for most plans).
      i += static_cast<std::size_t>(std::min(7 - p.isoWeekday, p.daysInMonth - p.day));
      continue;
    }
    // Weekends and public holidays are not excluded here: a plan that names Saturday gets its
    // Saturdays.
    if (plan.hasWeekdays) {
      if (has(weekdays, p.isoWeekday)) ++count;
      continue;
    }
    // Moving on by one day only shifts the visit to the next working day. In a listed month
    // starting on a Saturday, the 1st and 2nd are passed over and Monday the 3rd counts, unless it
    // is a holiday.
    if (p.isoWeekday >= 6 || p.publicHoliday) continue;
    // The jump that follows keeps the same week or month from counting again: after a visit on
    // Tuesday of a listed week, 7 - 2 = 5 days lead to its Sunday.
    ++count;
    // On to the end of the week (its Sunday) or of the month; the loop then takes the next day.
    i += static_cast<std::size_t>(weekHit ? 7 - p.isoWeekday : p.daysInMonth - p.day);
  }
  return count;
}

// Builds the calendar on each call; to count many plans over one period, build the days once and
// use the other overload.
long long countPlannedOccurrences(const Value& plan, std::string_view from, std::string_view to) {
  return countPlannedOccurrences(planLists(plan), dates::calendarDays(from, to));
}

// Zero gives an empty text, so the cell stays blank. Minutes are padded and hours are not cut at a
// day: 65 gives "1:05", 1500 gives "25:00".
std::string formatHoursMinutesCompact(long long minutes) {
  if (minutes == 0) return {};
  const long long m = minutes % 60;
  return std::to_string(minutes / 60) + ":" + (m < 10 ? "0" : "") + std::to_string(m);
}

void appendPeriodicReports(std::vector<ReportDefinition>& reports) {
  // The loads are in stages because a later one takes its ids from an earlier one by name:
  // "contracts.SiteClientId" needs the contracts first, and "siteClients.ClientId" needs the site
  // clients. A load that no other refers to has an empty name.
  reports.push_back({"periodic-intervention-tracking",
                     "contract",
                     {{byId("contracts", "contract", "selection")},
                      {children("plans", "periodicDeviceAppointment", "ContractId", "selection"),
                       children("appointments", "appointment", "ContractId", "selection"),
                       byId("siteClients", "siteClient", "contracts.SiteClientId")},
                      {children("", "interventionSupportTechnician", "AppointmentId", "appointments.Id"),
                       byId("", "device", "plans.DeviceId"), byId("clients", "client", "siteClients.ClientId")},
                      {byId("", "legalEntity", "clients.LegalEntityId"), byId("", "physicalEntity", "clients.PhysicalEntityId"),
                       table("contractType"), table("deviceBrand"), table("deviceType"), table("deviceCategory"),
                       table("interventionType"), agencies()}},
                     "Chargement des contrats…",
                     false,
                     buildPeriodicTracking,
                     []() -> std::optional<std::string> {
                       if (periodicPlanApiReady()) return std::nullopt;
                       return std::string(PERIODIC_PLAN_NOTICE);
                     }});
}

}  // namespace vorlane::reports::followup
