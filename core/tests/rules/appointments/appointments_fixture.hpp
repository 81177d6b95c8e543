// The appointment rules on the application's stores, with company settings, a signed-in user
// and a clock one hour east of UTC, set just after local midnight: local today is
// 2026-03-05 while the UTC date is still the 4th.
#pragma once

#include <string>
#include <vector>

#include "rules/area_fixture.hpp"
#include "vorlane/params/parameters.hpp"
#include "vorlane/rules/appointments.hpp"

namespace vorlane::testing {

inline void registerAppointments(engine::RuleCatalogue& c) { rules::registerAppointmentRules(c); }

inline constexpr double kLocalMidnightThirty = 1772667000000.0;  // 2026-03-04T23:30:00Z

struct AppointmentTest : ::testing::Test {
  AreaFixture f{registerAppointments};
  params::ParameterSet parameters;
  engine::RuleContext ctx{f.engine};

  void SetUp() override {
    f.clock.set(kLocalMidnightThirty);
    f.clock.setUtcOffsetMinutes(60);
    f.stores.setParameters(&parameters);
    f.stores.auth().userId = "u1";
  }

  // Settings as the server sends them: {"name": ["value text", "type"], ...}.
  void setParameters(const char* byNameJson) {
    std::vector<Record> records;
    const Value byName = Value::parse(byNameJson);
    for (auto it = byName.begin(); it != byName.end(); ++it)
      records.push_back(Record{{"Name", it.key()}, {"Value", (*it)[0]}, {"Type", (*it)[1]}});
    parameters.setRecords(std::move(records));
  }

  std::string create(std::string_view endpoint, const char* recordJson) {
    auto id = f.store(endpoint).createItemLocally(json(recordJson));
    EXPECT_TRUE(id.ok());
    return id.ok() ? *id : std::string();
  }
  void update(std::string_view endpoint, std::string_view id, const char* updatesJson) {
    ASSERT_TRUE(f.store(endpoint).updateItemLocally(id, json(updatesJson)).ok());
  }
  Value get(std::string_view endpoint, std::string_view id) { return f.record(endpoint, id); }
  Value appointment(std::string_view id) { return get("appointment", id); }
  Value command(std::string_view entity, std::string_view id, std::string_view name, const char* params = "{}") {
    return f.command(entity, get(entity, id), name, params);
  }
};

}  // namespace vorlane::testing
