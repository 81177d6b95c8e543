// The demo's shared site and its checks: a house whose owner is billed alongside two payers
// (the landlord for labour and travel, an insurer for pieces), with its boiler and heat pump,
// the maintenance type's checks of each of their device categories, and
// two maintenance visits there, one with its answers given (an alert among them) and lines
// whose payers differ, one still to fill.
#include <tuple>

#include "demo/demo_parts.hpp"

namespace vorlane::devserver::demo {
// This file's own id kinds and helpers, in a namespace of their own: a unity batch compiles
// the demo files together.
namespace demo_appointment_checks {
namespace {

enum Kind : unsigned { kSiteClient = 0x1d0, kDevice, kDefinition, kValue, kAppointment, kCheck, kLine, kLinePayer };

}  // namespace
}  // namespace demo_appointment_checks

std::size_t addAppointmentChecksDemo(EntityStore& store, const Base& b, const References& r, Day today) {
  using namespace demo_appointment_checks;
  if (b.sites.size() < 7 || b.clients.size() < 9 || b.interventionTypes.empty() || b.clientTypes.empty() || r.deviceCategories.size() < 2 || b.slots.empty())
    return 0;
  Writer w(store, 0xc4ec00000000ULL);
  // The seventh site of the first part: its owner (b.clients[6]) pays nothing itself, two
  // other clients pay as payers 1 and 2.
  const std::size_t home = 6;
  const std::string site = b.sites[home], owner = b.clients[home], landlord = b.clients[7], insurer = b.clients[8];
  const std::string landlordLink = Writer::id(kSiteClient, 1), insurerLink = Writer::id(kSiteClient, 2);
  w.write("siteclient", {{"Id", landlordLink}, {"SiteId", site}, {"ClientId", landlord}, {"ClientTypeId", b.clientTypes.back()},
                            {"EntryDate", "2024-01-01"},
                            {"PayingClientNumber", 1}, {"LabourMaintenance", true}, {"TravelMaintenance", true},
                            {"LabourRepair", true}, {"TravelRepair", true}});
  w.write("siteclient", {{"Id", insurerLink}, {"SiteId", site}, {"ClientId", insurer}, {"ClientTypeId", b.clientTypes[1 % b.clientTypes.size()]},
                            {"EntryDate", "2024-01-01"},
                            {"PayingClientNumber", 2}, {"PieceMaintenance", true}, {"PieceRepair", true}});

  const std::string boiler = Writer::id(kDevice, 1), pump = Writer::id(kDevice, 2);
  Value boilerRecord{{"Id", boiler}, {"SiteId", site}, {"SerialNumber", "SN-CTRL-0001"}, {"Location", "Cellier"}};
  fitDevice(boilerRecord, DeviceModel::WallBoiler, b, r, "2019-10-15");
  w.put("device", boilerRecord);
  Value pumpRecord{{"Id", pump}, {"SiteId", site}, {"SerialNumber", "SN-CTRL-0002"}, {"Location", "Jardin"}};
  fitDevice(pumpRecord, DeviceModel::HeatPump, b, r, "2022-04-02");
  w.put("device", pumpRecord);

  // The maintenance type's checks of the two categories (none of the visit itself, so that
  // other sites' maintenance visits show no group of this demo); a check without values
  // takes a measure.
  const std::string& maintenance = b.interventionTypes[0];
  struct Definition {
    const char* label;
    int category;
    std::vector<std::pair<const char*, bool>> values;
  };
  const Definition kDefinitions[] = {
      {"Étanchéité du conduit", 0, {{"Conforme", false}, {"Non conforme", true}}},
      {"Pression du circuit (bar)", 0, {}},
      {"Taux de CO (ppm)", 0, {}},
      {"Fuite de fluide", 1, {{"Non", false}, {"Oui", true}}},
      {"Pression HP (bar)", 1, {}},
  };
  unsigned definitionNumber = 0, valueNumber = 0;
  for (const Definition& d : kDefinitions) {
    const std::string id = Writer::id(kDefinition, ++definitionNumber);
    Value definition{{"Id", id}, {"Label", d.label}, {"Position", "a" + std::to_string(definitionNumber)},
                     {"InterventionTypeId", maintenance}};
    definition["DeviceCategoryId"] = r.deviceCategories[static_cast<std::size_t>(d.category)];
    w.put("interventioncheck", definition);
    unsigned position = 0;
    for (const auto& [label, alert] : d.values)
      w.write("interventioncheckvalue", {{"Id", Writer::id(kValue, ++valueNumber)}, {"InterventionCheckId", id}, {"Label", label},
                                            {"Position", "a" + std::to_string(position++)}, {"IsAlert", alert}});
  }

  // Two visits: done yesterday (answered), and the next working day (to fill).
  Day done = today.plus(-1), next = today.plus(1);
  while (done.isoWeekday() >= 6) done = done.plus(-1);
  while (next.isoWeekday() >= 6) next = next.plus(1);
  const std::string visited = Writer::id(kAppointment, 1), coming = Writer::id(kAppointment, 2);
  const std::string& link = b.siteClients[home];
  for (const auto& [id, day, number] : {std::tuple{visited, done, "RDV-CTRL-001"}, std::tuple{coming, next, "RDV-CTRL-002"}}) {
    Value a{{"Id", id}, {"AppointmentNumber", number}, {"StartDatetime", day.text() + "T09:00:00"},
            {"EndDatetime", day.text() + "T10:30:00"}, {"SiteClientId", link}, {"PayingClientId", owner},
            {"AgencyId", b.agencies[home % b.agencies.size()]}, {"TimeSlotId", b.slots[0]}, {"InterventionTypeId", maintenance},
            {"InterventionReason", "Entretien annuel"}, {"Duration", "01:30"}, {"Confirmed", true}};
    if (!b.technicians.empty()) a["TechnicianId"] = b.technicians[0];
    if (!b.appointmentStates.empty()) a["AppointmentStateId"] = b.appointmentStates[0];
    if (id == visited) a["SpentTime"] = "01:45";
    w.put("appointment", a);
  }
  struct Answer {
    const char* device;
    const char* label;
    const char* value;
    bool alert;
  };
  const Answer kAnswers[] = {
      {"boiler", "Étanchéité du conduit", "Non conforme", true}, {"boiler", "Pression du circuit (bar)", "1,4", false},
      {"boiler", "Taux de CO (ppm)", "12", false}, {"pump", "Fuite de fluide", "Non", false},
      {"pump", "Pression HP (bar)", "24", false},
  };
  unsigned checkNumber = 0;
  for (const Answer& answer : kAnswers) {
    Value check{{"Id", Writer::id(kCheck, ++checkNumber)}, {"AppointmentId", visited}, {"Label", answer.label},
                {"Value", answer.value}, {"IsAlert", answer.alert}, {"Order", static_cast<double>(checkNumber)}};
    check["DeviceId"] = std::string(answer.device) == "boiler" ? boiler : pump;
    w.put("check", check);
  }

  // The visit's lines: labour and travel paid by the landlord, the piece by the insurer, so
  // none of them is invoiced to the owner.
  const struct { const char* type; const char* label; double price; const std::string* payer; } kLines[] = {
      {"M", "Main d'œuvre entretien chaudière", 65, &landlord}, {"P", "Joint de porte foyer", 18.5, &insurer},
      {"D", "Déplacement", 35, &landlord}};
  unsigned lineNumber = 0;
  for (const auto& l : kLines) {
    const std::string line = Writer::id(kLine, ++lineNumber);
    Value record{{"Id", line}, {"AppointmentId", visited}, {"Type", l.type}, {"Label", l.label}, {"Quantity", 1},
                 {"UnitSalePrice", l.price}, {"UnitNetPrice", l.price}, {"TotalAmount", l.price},
                 {"Position", "a" + std::to_string(lineNumber)}, {"Level", 0}, {"Invoice", false}};
    if (!b.vats.empty()) record["VatId"] = b.vats[b.vats.size() > 1 ? 1 : 0];
    w.put("appointmentline", record);
    w.write("invoicepayingclient", {{"Id", Writer::id(kLinePayer, lineNumber)}, {"AppointmentLineId", line}, {"PayingClientId", *l.payer}});
  }
  return w.written();
}

}  // namespace vorlane::devserver::demo
