// The demo's planning: the right to appear in it, an open-ended unavailability and the
// appointments still to be dated that the planning's side panel lists.
#include <cstdio>

#include "demo/demo_parts.hpp"

namespace vorlane::devserver::demo {
// This file's own id kinds and helpers, in a namespace of their own: a unity batch compiles
// the demo files together.
namespace demo_planning {
namespace {

enum Kind : unsigned { kRight = 0x1c0, kIndividualRight, kUnavailability, kUndated };

}  // namespace
}  // namespace demo_planning

std::size_t addPlanningDemo(EntityStore& store, const Base& b, const References& r, Day today) {
  using namespace demo_planning;
  if (b.technicians.empty() || b.siteClients.empty() || b.slots.empty() || b.interventionTypes.empty()) return 0;
  Writer w(store, 0x9a7e00000000ULL + static_cast<std::uint64_t>(today.number()));
  const std::string right = Writer::id(kRight, 1);
  w.write("technicianright", {{"Id", right}, {"Label", "Apparaître dans le planning"}});
  for (std::size_t t = 0; t + 1 < b.technicians.size(); ++t)
    w.write("technicianindividualright", {{"Id", Writer::id(kIndividualRight, t + 1)}, {"TechnicianRightId", right},
                                             {"TechnicianId", b.technicians[t]}, {"HasRight", true}});

  // From 14:00 on the working day before the demo's day, without end: it blocks 24 hours.
  Day before = today.plus(-1);
  while (before.isoWeekday() >= 6) before = before.plus(-1);
  Value away{{"Id", Writer::id(kUnavailability, 1)}, {"TechnicianId", b.technicians[0]},
             {"StartDatetime", before.text() + "T14:00:00"}, {"Comment", "Arrêt maladie, reprise non connue"},
             {"DayPart", 1}, {"TimeSlotId", b.slots[b.slots.size() > 1 ? 1 : 0]}};
  if (!r.unavailabilityReasons.empty()) away["UnavailabilityReasonId"] = r.unavailabilityReasons[0];
  w.put("technicianunavailability", away);

  const char* const kDurations[] = {"01:00:00", "01:30:00", "02:00:00", "00:45:00", "00:00:00"};
  for (unsigned i = 0; i < 25; ++i) {
    const std::size_t k = w.pick(b.siteClients.size());
    const std::size_t type = i % b.interventionTypes.size();
    char number[24];
    std::snprintf(number, sizeof number, "RDV-AP-%03u", i + 1);
    Value a{{"Id", Writer::id(kUndated, i + 1)}, {"AppointmentNumber", std::string(number)},
            {"SiteClientId", b.siteClients[k]}, {"PayingClientId", b.clients[k]},
            {"AgencyId", b.agencies[k % b.agencies.size()]}, {"TimeSlotId", b.slots[i % b.slots.size()]},
            {"InterventionTypeId", b.interventionTypes[type]}, {"Duration", kDurations[i % 5]},
            {"InterventionReason", r.reasonLabels.empty() ? std::string("À planifier") : r.reasonLabels[i % r.reasonLabels.size()]},
            {"Confirmed", false}, {"Urgent", i % 7 == 3}};
    if (!b.appointmentStates.empty()) a["AppointmentStateId"] = b.appointmentStates[0];
    w.put("appointment", a);
  }
  return w.written();
}

}  // namespace vorlane::devserver::demo
