// "Interventions à planifier" over a large landlord, for the native and WebAssembly
// benchmarks: 2,000 lodgings in 40 residences under one collective contract, 5 plannings over
// a year (weekly, monthly, by weekdays, with and without time-slot capacities), every lodging
// attached to each planning, and a visit to one lodging in three per planning.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "vorlane/reports/collective_reports.hpp"
#include "vorlane/reports/reports.hpp"
#include "vorlane/store/runtime.hpp"

namespace vorlane::bench {

// Builds a synthetic landlord's data once in the constructor, then lets build produce the same
// report from it as often as a benchmark asks. The records are first gathered in local vectors,
// linked by ids made from the loop counters, and moved into the stores at the end. Reports read
// those stores through core, and contractIds selects the single contract they cover. Since the
// data depends on nothing but the lodging count, timings of equal size work on equal rows.
struct CollectiveScenario {
  store::CoreRuntime core;
  std::vector<std::string> contractIds = {"cc1"};

  explicit CollectiveScenario(int lodgings) {
    auto& s = core.stores();
    std::vector<Record> clients, siteClients, residences, plannings, attachments, capacities, appointments;
    // Moves the caller's vector into the store, so each vector can be added just once and must be
    // complete by then. The store pointer is used unchecked, so the endpoint has to exist.
    auto add = [&](const char* endpoint, std::vector<Record>& records) {
      (void)s.getStoreByName(endpoint)->addItemsToCache(std::move(records));
    };
    std::vector<Record> contracts = {Value{{"Id", "cc1"}, {"CollectiveContractNumber", "CC-1"}, {"CollectiveContractName", "Bailleur"},
                                           {"ClientId", "own"}, {"ContractStartDate", "2025-01-01"}, {"ContractEndDate", "2027-12-31"}}};
    std::vector<Record> units = {Value{{"Id", "mu1"}, {"Label", "Nord"}}};
    std::vector<Record> slots = {Value{{"Id", "ts1"}, {"Label", "Matin"}}, Value{{"Id", "ts2"}, {"Label", "Après-midi"}}};
    for (int r = 0; r < 40; ++r) residences.push_back(Value{{"Id", "r" + std::to_string(r)}, {"Name", "Résidence " + std::to_string(r)}, {"ManagementUnitId", "mu1"}});
    for (int l = 0; l < lodgings; ++l) {
      const std::string id = "L" + std::to_string(l);
      clients.push_back(Value{{"Id", id}, {"Reference", "LOG" + std::to_string(l)}, {"ResidenceId", "r" + std::to_string(l % 40)}});
      siteClients.push_back(Value{{"Id", "s" + std::to_string(l)}, {"ClientId", id}});
    }
    // Becomes "1;2;...;52", with no separator before the first week. It must be complete before
    // the calendars below, which copy it.
    std::string everyWeek;
    for (int w = 1; w <= 52; ++w) everyWeek += (w > 1 ? ";" : "") + std::to_string(w);
    struct Calendar {
      std::string month, week, day;
    };
    // One entry per planning, indexed by p, so the loop bound of 5 below has to match the number
    // of entries. An empty string leaves that part of the calendar unset.
    const Calendar calendars[] = {{"1;2;3;4;5;6;7;8;9;10;11;12", "", ""}, {"", "10;20;30;40", ""}, {"3;6;9;12", "", "1;3"},
                                  {"1;4;7;10", "", "2"}, {"", everyWeek, ""}};
    for (int p = 0; p < 5; ++p) {
      const std::string id = "p" + std::to_string(p);
      plannings.push_back(Value{{"Id", id}, {"CollectiveContractId", "cc1"}, {"ManagementUnitId", "mu1"}, {"InterventionTypeId", "it" + std::to_string(p)},
                                {"TechnicianId", "t1"}, {"Month", calendars[p].month}, {"Week", calendars[p].week}, {"Day", calendars[p].day},
                                {"Number", 1}});
      // Plannings 1 and 3 get a capacity, the other three none. The capacity carries the label of
      // slot ts1, not its id.
      if (p % 2 == 1)
        capacities.push_back(Value{{"Id", "k" + std::to_string(p)}, {"CollectiveContractInterventionId", id}, {"Label", "Matin"}, {"NumberToSchedule", 2}});
      for (int l = 0; l < lodgings; ++l) {
        attachments.push_back(Value{{"Id", id + "-" + std::to_string(l)}, {"CollectiveContractInterventionId", id}, {"ClientId", "L" + std::to_string(l)}});
        // Plannings 0 and 3 visit the same lodgings, as do 1 and 4. With 2,000 lodgings this makes
        // 3,334 appointments against 10,000 attachments.
        if (l % 3 == p % 3) {
          char start[32];
          // The day stays between 1 and 28, so it is valid in every month. Planning 1 and lodging
          // 4 give "2026-06-05T09:00:00", which fits the buffer with its terminator.
          std::snprintf(start, sizeof start, "2026-%02d-%02dT09:00:00", 1 + (l + p) % 12, 1 + l % 28);
          appointments.push_back(Value{{"Id", "a" + std::to_string(p) + "-" + std::to_string(l)}, {"CollectiveContractId", "cc1"},
                                       {"SiteClientId", "s" + std::to_string(l)}, {"InterventionTypeId", "it" + std::to_string(p)},
                                       {"TechnicianId", "t1"}, {"TimeSlotId", "ts1"}, {"StartDatetime", start}, {"Archived", true}});
        }
      }
    }
    // Has to come before the calls to add, which look these stores up by name.
    s.declareEndpoints({"collectiveContract", "collectiveContractIntervention", "collectiveContractClient", "timeSlotCapacity", "managementUnit"});
    add("collectiveContract", contracts);
    add("managementUnit", units);
    add("timeSlot", slots);
    add("residence", residences);
    add("client", clients);
    add("siteClient", siteClients);
    add("collectiveContractIntervention", plannings);
    add("collectiveContractClient", attachments);
    add("timeSlotCapacity", capacities);
    add("appointment", appointments);
  }

  // The report over the year 2026; the count of its rows.
  std::size_t build() {
    reports::ReportInput input{contractIds, Value::object(), "2026-06-01", "fr", core.stores()};
    const auto document = reports::buildReport("collective-interventions-to-schedule", input);
    // The rows are counted in the document's last item, so a document that is returned must hold
    // at least one item. No document counts as 0 rows.
    return document ? document->items.back().table.rows.size() : 0;
  }
};

}  // namespace vorlane::bench
