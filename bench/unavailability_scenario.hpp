// Unavailabilities created in bulk: N technicians over D days through the
// "create-bulk-unavailabilities" command, on stores wired as the window's are (the entity
// catalogue's pre-fill, version 7 ids) with the technician rules registered. Shared by the
// native benchmark and the WebAssembly timing.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "vorlane/dates/dates.hpp"
#include "rule_stores.hpp"
#include "vorlane/engine/engine.hpp"
#include "vorlane/rules/technicians.hpp"
#include "vorlane/store/entity_store.hpp"

namespace vorlane::bench {

struct UnavailabilityScenario : RuleStores {

  UnavailabilityScenario() : RuleStores(1709251200000.0) {
    stores.declareEndpoints({"technician", "timeSlot", "technicianUnavailability"});
    createAsCatalogue();
    rules::registerTechniciansRules(catalogue);
    registerCatalogue();
    (void)stores.getStoreByName("timeSlot")
        ->loadRecords({Value{{"Id", "0190a1b2-c3d4-7000-8000-000000000001"},
                             {"Label", "Matin"},
                             {"DayTime", 0},
                             {"StartHour", "08:00"},
                             {"EndHour", "12:00"}}});
  }

  // The dialog's parameters: `technicians` technicians from 2024-01-01 over `days` days.
  static Value params(int technicians, int days, bool withHour) {
    Value ids = Value::array();
    for (int i = 0; i < technicians; ++i) ids.push_back("0190a1b2-c3d4-7000-9000-" + std::to_string(100000000000 + i));
    Value p{{"technicianIds", ids},
            {"startDate", "2024-01-01"},
            {"endDate", *dates::addDaysIso("2024-01-01", days - 1)},
            {"timeSlotId", "0190a1b2-c3d4-7000-8000-000000000001"},
            {"unavailabilityReasonId", "0190a1b2-c3d4-7000-8000-000000000002"},
            {"comment", "Salon"}};
    if (withHour) p["hour"] = "07:30";
    return p;
  }

  // Runs the command; answers the number of records it created.
  int createBulk(const Value& params) {
    Value result =
        engine.executeCommandRule("technicianUnavailability", Value::object(), "create-bulk-unavailabilities", params)
            .updates;
    const Value& count = result["_createdCount"];
    return count.is_number() ? count.get<int>() : -1;
  }

  std::size_t records() { return stores.getStoreByName("technicianUnavailability")->data().itemsCache.size(); }
};

}  // namespace vorlane::bench
