// The planning's resources and events for one day of 500 appointments over 60 technicians,
// each appointment with two support technicians (1,500 events) and ten intervention types, as
// the page asks for them on every change: planningResourcesAndEvents over the stores, then the
// answer's JSON text (what crosses the binding). Timed in a plain loop for both runtimes:
// sh bench/wasm_bench.sh planning. Node's side of the binding (the parse of the text) is in
// bench/planning_bench.mjs. Then what the page asks for after a drop instead: the moved
// appointment's events and the order of the appointments shown (planningAppointmentEvents).
#include <cstdio>
#include <string>
#include <vector>

#include "loop_clock.hpp"
#include "rule_stores.hpp"
#include "vorlane/model/value.hpp"
#include "vorlane/planning/events.hpp"

namespace {

using vorlane::Value;
using vorlane::bench::Best;
using vorlane::bench::timed;

std::string two(int v) { return (v < 10 ? "0" : "") + std::to_string(v); }

}  // namespace

int main() {
  constexpr int kTechnicians = 60, kAppointments = 500, kRuns = 20;
  const std::string day = "2026-03-10";
  vorlane::bench::RuleStores w(1773100800000.0);
  w.declareCatalogueEndpoints();
  auto load = [&](const char* endpoint, std::vector<vorlane::Record> records) {
    if (!w.stores.getStoreByName(endpoint)->loadRecords(records).ok()) std::printf("load %s refused\n", endpoint);
  };
  std::vector<vorlane::Record> technicians, types, appointments, supports;
  for (int i = 0; i < kTechnicians; ++i)
    technicians.push_back(Value{{"Id", "T" + std::to_string(i)}, {"Name", "Technicien " + two(i)}, {"DisplayOrder", i % 7}});
  for (int i = 0; i < 10; ++i)
    types.push_back(Value{{"Id", "IT" + std::to_string(i)}, {"Label", "Type " + std::to_string(i)}, {"Color", (i * 1234567) % 0xffffff}});
  for (int i = 0; i < kAppointments; ++i) {
    const int minutes = 8 * 60 + (i * 37) % (9 * 60);
    const std::string start = day + "T" + two(minutes / 60) + ":" + two(minutes % 60) + ":00";
    const std::string end = day + "T" + two(minutes / 60 + 1) + ":" + two(minutes % 60) + ":00";
    appointments.push_back(Value{{"Id", "A" + std::to_string(i)}, {"AppointmentNumber", "RDV-" + std::to_string(i)},
                                 {"TechnicianId", i % 25 == 0 ? Value(nullptr) : Value("T" + std::to_string(i % kTechnicians))},
                                 {"InterventionTypeId", "IT" + std::to_string(i % 10)}, {"StartDatetime", start},
                                 {"EndDatetime", end}, {"Duration", "01:00:00"}});
    for (int k = 1; k <= 2; ++k)
      supports.push_back(Value{{"Id", "S" + std::to_string(i) + "-" + std::to_string(k)}, {"AppointmentId", "A" + std::to_string(i)},
                               {"TechnicianId", "T" + std::to_string((i + 7 * k) % kTechnicians)}});
  }
  load("technician", technicians);
  load("interventionType", types);
  load("appointment", appointments);
  load("interventionSupportTechnician", supports);

  vorlane::planning::EventsQuery query;
  query.currentDate = day;
  query.language = "fr";
  Best compute, withText;
  std::size_t events = 0, resources = 0, bytes = 0;
  for (int i = 0; i < kRuns; ++i) {
    Value answer;
    compute.keep(timed([&] { answer = vorlane::planning::planningResourcesAndEvents(w.stores, query); }));
    events = answer["events"].size();
    resources = answer["resources"].size();
    withText.keep(timed([&] {
      answer = vorlane::planning::planningResourcesAndEvents(w.stores, query);
      bytes = vorlane::toJsonText(answer).size();
    }));
  }
  // After a drop: the events of the moved appointment and the order of all shown, with their text.
  Best oneChanged;
  std::size_t changedBytes = 0;
  const std::vector<std::string> moved{"A7"};
  for (int i = 0; i < kRuns; ++i)
    oneChanged.keep(timed([&] {
      changedBytes = vorlane::toJsonText(vorlane::planning::planningAppointmentEvents(w.stores, query, moved)).size();
    }));
  std::printf("%d appointments x %d technicians, 2 support each: %zu resources, %zu events, %zu bytes of JSON\n", kAppointments,
              kTechnicians, resources, events, bytes);
  std::printf("resources and events: best %.2f ms wall, %.2f ms CPU\n", compute.wall, compute.cpu);
  std::printf("resources and events with their JSON text: best %.2f ms wall, %.2f ms CPU\n", withText.wall, withText.cpu);
  std::printf("one appointment's events after its move, with their JSON text (%zu bytes): best %.2f ms wall, %.2f ms CPU\n",
              changedBytes, oneChanged.wall, oneChanged.cpu);
  return 0;
}
