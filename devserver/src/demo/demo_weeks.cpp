// The work around the demo's day: appointments from two weeks before to four weeks after it,
// the technicians' unavailabilities and work days, the calls of the days before and a planning
// run. Drawn from a generator seeded by the day, so one day always gives the same records.
#include <algorithm>
#include <cstdio>

#include "demo/demo_parts.hpp"

namespace vorlane::devserver::demo {
// This file's own id kinds and helpers, in a namespace of their own: a unity batch compiles
// the demo files together.
namespace demo_weeks {
namespace {

enum Kind : unsigned { kAppointment = 0xc0, kSupport, kUnavailability, kWorkDay, kCall, kPlanning, kLine };

bool isHoliday(const Day& d) {
  for (const Day& x : publicHolidays(d.year))
    if (x.number() == d.number()) return true;
  return false;
}

std::string hhmm(int minutes) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d", minutes / 60, minutes % 60);
  return buf;
}

std::string at(const Day& d, int minutes) {
  char buf[32];  // room for any int, so that GCC sees no truncation
  std::snprintf(buf, sizeof buf, "T%02d:%02d:00", minutes / 60, minutes % 60);
  return d.text() + buf;
}

}  // namespace
}  // namespace demo_weeks

std::size_t addWeeks(EntityStore& store, const Base& b, const References& r, DemoSize size, Day today) {
  using namespace demo_weeks;
  if (b.siteClients.empty() || b.technicians.empty()) return 0;
  Writer w(store, 0x5eed00000000ULL + static_cast<std::uint64_t>(today.number()));
  const size_t perDay = size == DemoSize::Large ? 40 : 4;
  // The appointment states in the first part's order: planned, confirmed, done, cancelled.
  const auto state = [&](size_t i) { return b.appointmentStates[std::min(i, b.appointmentStates.size() - 1)]; };
  const int kStarts[] = {8 * 60, 8 * 60 + 30, 9 * 60 + 30, 10 * 60 + 30, 13 * 60 + 30, 14 * 60, 15 * 60 + 30, 16 * 60 + 30};
  const int kLengths[] = {60, 90, 120, 45, 180};
  unsigned long long number = 0;
  for (long long n = -14; n <= 28; ++n) {
    const Day day = today.plus(n);
    if (day.isoWeekday() >= 6 || isHoliday(day)) continue;
    const size_t count = perDay - 1 + w.pick(3);
    for (size_t j = 0; j < count; ++j) {
      const size_t k = w.pick(b.siteClients.size());
      const int start = kStarts[w.pick(8)], length = kLengths[w.pick(5)];
      const bool afternoon = start >= 13 * 60;
      const size_t type = w.pick(b.interventionTypes.size());
      // Past work is done (now and then cancelled), today's is confirmed, what comes is planned or confirmed.
      const size_t st = n < 0 ? (w.chance(0.1) ? 3 : 2) : n == 0 ? 1 : (w.chance(0.4) ? 1 : 0);
      const bool unassigned = n >= 0 && w.chance(0.12);
      const size_t reason = type == 0 ? 0 : 1 + w.pick(r.reasonLabels.size() - 1);
      char ref[24];
      std::snprintf(ref, sizeof ref, "RDV%s%03llu", day.text().substr(2).c_str(), ++number);
      std::string id = w.next(kAppointment);
      Value a{{"Id", id}, {"AppointmentNumber", std::string(ref)}, {"StartDatetime", at(day, start)},
              {"EndDatetime", at(day, start + length)}, {"Duration", hhmm(length)},
              {"SiteClientId", b.siteClients[k]}, {"PayingClientId", b.clients[k]}, {"AgencyId", b.agencies[k % b.agencies.size()]},
              {"AppointmentStateId", state(st)}, {"TimeSlotId", b.slots[afternoon && b.slots.size() > 1 ? 1 : 0]},
              {"DayPart", afternoon ? 1 : 0}, {"InterventionTypeId", b.interventionTypes[type]},
              {"InterventionReason", r.reasonLabels[reason]}, {"Confirmed", st >= 1 && st <= 2}, {"Validated", st == 2},
              {"MaintenanceVisit", type == 0}, {"Urgent", type == 1 && w.chance(0.3)},
              {"InputDatetime", at(day.plus(-7 - static_cast<long long>(w.pick(14))), 9 * 60)}};
      if (!unassigned) a["TechnicianId"] = b.technicians[w.pick(b.technicians.size())];
      if (type == 0 && !b.devices.empty()) a["DeviceId"] = b.devices[k % b.devices.size()];
      if (!r.vehicles.empty() && !unassigned) a["VehicleId"] = r.vehicles[w.pick(r.vehicles.size())];
      w.put("appointment", a);
      // A second technician on some of the longer jobs.
      if (!unassigned && length >= 120 && w.chance(0.5)) {
        std::string other = b.technicians[w.pick(b.technicians.size())];
        if (other == a["TechnicianId"].get<std::string>()) other = b.technicians[(w.pick(b.technicians.size() - 1) + 1) % b.technicians.size()];
        w.write("interventionsupporttechnician", {{"Id", w.next(kSupport)}, {"AppointmentId", id}, {"TechnicianId", other}});
      }
      if (st == 2) {
        w.write("appointmentline", {{"Id", w.next(kLine)}, {"AppointmentId", id}, {"Type", "M"}, {"Label", "Main d'œuvre"},
                                       {"Quantity", length / 60.0}, {"UnitSalePrice", 65}, {"UnitNetPrice", 65},
                                       {"TotalAmount", round2(65 * length / 60.0)}, {"VatId", b.vats[b.vats.size() > 1 ? 1 : 0]},
                                       {"Position", "a0"}, {"Level", 0}, {"Invoice", true}});
      }
    }
  }

  // Unavailabilities: a week of leave, a training day, a morning's medical visit.
  const struct { long long from, days; int slot; size_t reason; const char* comment; } kAway[] = {
      {-3, 5, -1, 0, "Congés d'hiver"}, {2, 1, -1, 1, "Formation pompes à chaleur"}, {6, 1, 0, 4, "Visite médicale annuelle"},
      {9, 1, 1, 3, "Réunion sécurité"}, {15, 3, -1, 2, ""}};
  for (size_t i = 0; i < sizeof kAway / sizeof kAway[0] && !r.unavailabilityReasons.empty(); ++i) {
    const Day from = today.plus(kAway[i].from), to = from.plus(kAway[i].days - 1);
    const int slot = kAway[i].slot;
    Value u{{"Id", w.next(kUnavailability)}, {"TechnicianId", b.technicians[(i * 2 + 1) % b.technicians.size()]},
            {"UnavailabilityReasonId", r.unavailabilityReasons[kAway[i].reason % r.unavailabilityReasons.size()]},
            {"TimeSlotId", b.slots[slot == 1 && b.slots.size() > 1 ? 1 : 0]}, {"DayPart", slot < 0 ? 2 : slot},
            {"StartDatetime", at(from, slot == 1 ? 13 * 60 + 30 : 8 * 60)}, {"EndDatetime", at(to, slot == 0 ? 12 * 60 : 18 * 60)}};
    if (*kAway[i].comment) u["Comment"] = kAway[i].comment;
    w.put("technicianunavailability", u);
  }

  // The work days of this week for every technician.
  const Day monday = today.plus(1 - today.isoWeekday());
  for (size_t t = 0; t < b.technicians.size(); ++t) {
    for (int d = 0; d < 5; ++d) {
      w.write("workday", {{"Id", w.next(kWorkDay)}, {"TechnicianId", b.technicians[t]}, {"Date", monday.plus(d).text()},
                             {"StartDayTime", t % 2 ? "07:30" : "08:00"}, {"EndDayTime", t % 2 ? "16:30" : "17:30"},
                             {"StartLunchTime", "12:00"}, {"EndLunchTime", "13:00"}, {"DepartureFromOffice", t % 3 == 0},
                             {"BackToOffice", t % 3 == 0}});
    }
  }

  // Calls of the days before: some processed, some waiting.
  const size_t calls = size == DemoSize::Large ? 120 : 10;
  for (size_t i = 0; i < calls; ++i) {
    const Day day = today.plus(-static_cast<long long>(w.pick(10)));
    const size_t k = w.pick(b.siteClients.size());
    const bool processed = i % 3 != 0;
    const int minutes = 8 * 60 + static_cast<int>(w.pick(9 * 60));
    Value c{{"Id", w.next(kCall)}, {"CallDateTime", at(day, minutes)}, {"CreationHour", hhmm(minutes)},
            {"Object", r.reasonLabels[w.pick(r.reasonLabels.size())]}, {"Contact", "Appel du client"},
            {"SiteClientId", b.siteClients[k]}, {"AgencyId", b.agencies[k % b.agencies.size()]},
            {"CallTypeId", r.callTypes[w.pick(r.callTypes.size())]},
            {"CallStateId", r.callStates[processed ? r.callStates.size() - 1 : w.pick(r.callStates.size() - 1)]},
            {"Processed", processed}};
    if (processed) {
      c["Answer"] = "Rendez-vous proposé au client";
      c["Duration"] = hhmm(3 + static_cast<int>(i % 7));
      c["ProcessedDateTime"] = at(day, minutes + 20);
      c["TechnicianId"] = b.technicians[w.pick(b.technicians.size())];
    }
    w.put("call", c);
  }

  // The planning run that placed the coming maintenance visits.
  w.write("planning", {{"Id", w.next(kPlanning)}, {"AgencyId", b.agencies[0]}, {"StartDateSelection", today.text()},
                          {"EndDateSelection", today.plus(28).text()}, {"PlanningStartDate", today.text()},
                          {"PlanningEndDate", today.plus(28).text()}, {"CreationDate", today.plus(-15).text()},
                          {"PlanningReason", "Entretien annuel"}, {"MaintenanceTypePlanning", "Entretien annuel"}, {"PlanningStatus", "Terminé"},
                          {"GeneratedAppointmentsCount", static_cast<double>(number)}});
  return w.written();
}

}  // namespace vorlane::devserver::demo
