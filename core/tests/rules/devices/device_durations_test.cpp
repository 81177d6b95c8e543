// The maintenance duration of a client's contracts, rewritten at each device edit from every
// device of the client: what the walk remembers of a device must never outlive its record.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "rules/area_fixture.hpp"
#include "vorlane/dates/dates.hpp"
#include "vorlane/rules/contracts.hpp"
#include "vorlane/rules/devices.hpp"

namespace vorlane::testing {
namespace {

// Compares the duration the rules write on each contract with a plain sum over the device store,
// after each step of a list of changes. Device and contract rules are both registered, and the
// edits go through the store so that they fire as in normal use. The steps work on one store and
// build on each other, so moving or removing one changes the sums expected after it.
void registerDurationAreas(engine::RuleCatalogue& c) {
  rules::registerDeviceRules(c);
  rules::registerContractRules(c);
}

// The sum of the durations of the devices of the contract, every device read as it stands.
std::string plainDuration(AreaFixture& area, std::string_view contractId) {
  long long minutes = 0;
  for (const auto& entry : area.store("device").data().itemsCache) {
    const Value& contract = member(*entry.record, "ContractId");
    const std::string* text = contract.get_ptr<const std::string*>();
    // A contract id stored as a number is compared as text. A device without a contract gets an
    // empty id and counts for none of the contracts checked.
    const std::string id = text ? *text : contract.is_number() ? toText(contract) : std::string();
    const std::string* duration = member(*entry.record, "MaintenanceDuration").get_ptr<const std::string*>();
    // A missing or null duration adds nothing.
    if (id == contractId && duration) minutes += dates::timeToMinutes(*duration);
  }
  return dates::minutesToTime(static_cast<double>(minutes));
}

TEST(DeviceDurations, AreTheSumOfEveryDeviceAfterEachChange) {
  AreaFixture area(&registerDurationAreas);
  // This row ties site S to client C. The devices sit on S and the contracts hang on SC, which is
  // how an edit of one device reaches all three contracts.
  area.load("siteClient", R"([{"Id":"SC","SiteId":"S","ClientId":"C"}])");
  area.load("client", R"([{"Id":"C"}])");
  area.load("contract", R"([{"Id":"K1","SiteClientId":"SC","Active":true},{"Id":"K2","SiteClientId":"SC","Active":true},
      {"Id":"7","SiteClientId":"SC","Active":true}])");
  area.load("device", R"([
      {"Id":"d1","SiteId":"S","ContractId":"K1","MaintenanceDuration":"01:30:00"},
      {"Id":"d2","SiteId":"S","ContractId":"K2","MaintenanceDuration":"00:45:00"},
      {"Id":"d3","SiteId":"S","ContractId":"K1","MaintenanceDuration":"02:00:00"},
      {"Id":"d4","SiteId":"S","ContractId":"K2"},
      {"Id":"d5","SiteId":"S","ContractId":"K1","MaintenanceDuration":"00:10:00"}])");
  store::EntityStore& devices = area.store("device");
  auto update = [&](const char* id, const char* fields) { ASSERT_TRUE(devices.updateItemLocally(id, json(fields)).ok()); };
  struct Step {
    const char* name;
    std::function<void()> change;
  };
  // Each step ends with a move, which rewrites every contract of the client.
  const std::vector<Step> steps = {
      {"a device moved", [&] { update("d5", R"({"ContractId":"K2"})"); }},
      {"another device moved", [&] { update("d1", R"({"ContractId":"K2"})"); }},
      {"a duration changed, then a move", [&] {
         // The new duration must be read, not the remembered two hours. After the move of d2, K1
         // holds d3 and d2, 03:15 plus 00:45, so 04:00:00, and K2 keeps d1 and d5 with 01:40:00.
         update("d3", R"({"MaintenanceDuration":"03:15:00"})");
         update("d2", R"({"ContractId":"K1"})");
       }},
      {"a duration removed, then a move", [&] {
         // With d3 emptied, K1 is left with d2 and d5: 00:45 plus 00:10 makes 00:55:00.
         update("d3", R"({"MaintenanceDuration":null})");
         update("d5", R"({"ContractId":"K1"})");
       }},
      {"a contract id as a number", [&] { update("d1", R"({"ContractId":7})"); }},
      {"reloaded from the server, then a move", [&] {
         // The reload replaces the record of d4, which had no duration before. Once d2 has moved,
         // K2 holds 04:00 plus 00:45, so 04:45:00.
         ASSERT_TRUE(devices.loadRecords({json(R"({"Id":"d4","SiteId":"S","ContractId":"K2","MaintenanceDuration":"04:00:00"})")}).ok());
         update("d2", R"({"ContractId":"K2"})");
       }},
      {"a device created, then a move", [&] {
         // The new device must be found although earlier walks never met it. K1 keeps d6 and the
         // emptied d3, so 00:05:00, and K2 rises to 04:55:00.
         ASSERT_TRUE(devices.createItemLocally(json(R"({"Id":"d6","SiteId":"S","ContractId":"K1","MaintenanceDuration":"00:05:00"})")).ok());
         update("d5", R"({"ContractId":"K2"})");
       }},
  };
  for (const Step& step : steps) {
    step.change();
    // All three contracts are checked, not just the two a move concerns. Contract 7 has no device
    // until d1 gets there, but the first move must already write its zero duration.
    for (const char* contract : {"K1", "K2", "7"})
      EXPECT_EQ(area.record("contract", contract)["MaintenanceDeviceDuration"], plainDuration(area, contract))
          << step.name << ", " << contract;
  }
}

}  // namespace
}  // namespace vorlane::testing
