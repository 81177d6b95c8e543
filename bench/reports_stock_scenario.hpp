// The intervention returns over 20,000 candidate appointments (500 clients with two sites
// each) and the counting of 5,000 periodic plans over a year, for the native and WebAssembly
// benchmarks.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "vorlane/params/parameters.hpp"
#include "vorlane/reports/followup.hpp"
#include "vorlane/store/runtime.hpp"

namespace vorlane::bench {

struct InterventionReturnsScenario {
  store::CoreRuntime core;
  params::ParameterSet company;
  std::vector<std::string> selected;

  // `clients` clients with two site clients each and `perClient` appointments spread over
  // 2025; every tenth appointment is selected, and every other type tracks returns.
  InterventionReturnsScenario(int clients, int perClient) {
    core.stores().setParameters(&company);
    auto& s = core.stores();
    std::vector<Record> types, cl, sc, ap, tech;
    for (int t = 0; t < 4; ++t)
      types.push_back(Value{{"Id", "it" + std::to_string(t)}, {"Label", "Type " + std::to_string(t)}, {"ReturnTracking", t % 2 == 0},
                            {"ReturnTime", 30}});
    for (int t = 0; t < 20; ++t) tech.push_back(Value{{"Id", "t" + std::to_string(t)}, {"Name", "Technicien " + std::to_string(t)}});
    int n = 0;
    for (int c = 0; c < clients; ++c) {
      const std::string client = "c" + std::to_string(c);
      cl.push_back(Value{{"Id", client}, {"Reference", "CL" + std::to_string(c)}});
      for (int k = 0; k < 2; ++k) sc.push_back(Value{{"Id", client + "-" + std::to_string(k)}, {"ClientId", client}});
      for (int a = 0; a < perClient; ++a, ++n) {
        char start[32];
        std::snprintf(start, sizeof start, "2025-%02d-%02dT%02d:00:00", 1 + (a * 7 + c) % 12, 1 + (a * 11 + c) % 28, 8 + a % 9);
        const std::string id = "ap" + std::to_string(n);
        ap.push_back(Value{{"Id", id}, {"AppointmentNumber", std::to_string(n)}, {"StartDatetime", start},
                           {"SiteClientId", client + "-" + std::to_string(a % 2)}, {"InterventionTypeId", "it" + std::to_string(a % 4)},
                           {"TechnicianId", "t" + std::to_string(n % 20)}, {"SpentTime", "01:30"}});
        if (n % 10 == 0) selected.push_back(id);
      }
    }
    (void)s.getStoreByName("interventionType")->addItemsToCache(std::move(types));
    (void)s.getStoreByName("technician")->addItemsToCache(std::move(tech));
    (void)s.getStoreByName("client")->addItemsToCache(std::move(cl));
    (void)s.getStoreByName("siteClient")->addItemsToCache(std::move(sc));
    (void)s.getStoreByName("appointment")->addItemsToCache(std::move(ap));
  }

  std::size_t build(bool detailed) {
    reports::ReportInput input{selected, Value{{"detailed", detailed}}, "2026-01-01", "fr", core.stores()};
    const auto document = reports::buildReport("intervention-returns", input);
    return document ? document->items.back().table.rows.size() : 0;
  }
};

struct PeriodicPlansScenario {
  std::vector<Value> plans;
  std::vector<reports::followup::PlanLists> lists;

  // `count` plans: monthly, weekly and weekday plans in turn.
  explicit PeriodicPlansScenario(int count) {
    for (int i = 0; i < count; ++i) {
      Value p = Value::object();
      switch (i % 3) {
        case 0: p["Month"] = std::to_string(1 + i % 12) + ";" + std::to_string(1 + (i + 6) % 12); break;
        case 1: p["Week"] = std::to_string(1 + i % 50) + ";" + std::to_string(2 + i % 50) + ";" + std::to_string(3 + i % 50); break;
        default: p["Week"] = "10;20;30;40"; p["Month"] = "3;9"; p["Day"] = std::to_string(1 + i % 5) + ";" + std::to_string(1 + (i + 2) % 5);
      }
      plans.push_back(std::move(p));
    }
  }

  // One walk over the year's days, each plan counted on it, as the report counts them.
  long long countAll() {
    const auto days = dates::calendarDays("2026-01-01", "2026-12-31");
    long long total = 0;
    for (const auto& p : plans) total += reports::followup::countPlannedOccurrences(reports::followup::planLists(p), days);
    return total;
  }
};

}  // namespace vorlane::bench
