// The appointment's check grid composed from definitions and recorded checks, the values
// written back from it, and the helpers that compare and move check definitions.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "rules/area_fixture.hpp"
#include "vorlane/rules/checks.hpp"

namespace vorlane::testing::check_grid_test {
namespace {

// An appointment of type T1 on a site with a boiler (category CAT-B), a pump (CAT-P) and an
// obsolete tank (CAT-T); one intervention-level definition and one per category.
Value gridInput() {
  // The lists are out of Position order on purpose. IC2's label has spaces around it and V3's is
  // blank, to show trimming and skipping. IC5 belongs to another type and IC6 to a category no
  // device has, so neither should appear in a grid.
  return json(R"({
    "appointment": {"Id": "A1", "InterventionTypeId": "T1"},
    "devices": [
      {"Id": "D1", "DeviceCategoryId": "CAT-B", "Obsolete": false},
      {"Id": "D2", "DeviceCategoryId": "CAT-P"},
      {"Id": "D3", "DeviceCategoryId": "CAT-T", "Obsolete": true}
    ],
    "selectedDeviceId": null,
    "interventionChecks": [
      {"Id": "IC2", "Label": " Pression ", "Position": "a1", "InterventionTypeId": "T1", "DeviceCategoryId": "CAT-B"},
      {"Id": "IC1", "Label": "Etat général", "Position": "a0", "InterventionTypeId": "T1", "DeviceCategoryId": null},
      {"Id": "IC3", "Label": "Fuite", "Position": "a2", "InterventionTypeId": "T1", "DeviceCategoryId": "CAT-B"},
      {"Id": "IC4", "Label": "Niveau", "Position": "a0", "InterventionTypeId": "T1", "DeviceCategoryId": "CAT-T"},
      {"Id": "IC5", "Label": "Autre type", "Position": "a0", "InterventionTypeId": "T2", "DeviceCategoryId": null},
      {"Id": "IC6", "Label": "Hors site", "Position": "a0", "InterventionTypeId": "T1", "DeviceCategoryId": "CAT-X"}
    ],
    "interventionCheckValues": [
      {"Id": "V2", "InterventionCheckId": "IC3", "Label": "Oui", "Position": "a1", "IsAlert": true},
      {"Id": "V1", "InterventionCheckId": "IC3", "Label": "Non", "Position": "a0", "IsAlert": false},
      {"Id": "V3", "InterventionCheckId": "IC3", "Label": "  ", "Position": "a2", "IsAlert": false}
    ],
    "savedChecks": []
  })");
}

std::vector<std::string> labelsOf(const Value& group) {
  std::vector<std::string> out;
  for (const Value& item : group["items"]) out.push_back(item["label"].get<std::string>());
  return out;
}

// A definition with no category goes into the intervention's group, whose deviceId is null and
// which comes first. The others go to the devices of their category. Here that leaves IC1 for the
// intervention and IC2 and IC3 for D1.
TEST(CheckGrid, GroupsTheInterventionThenEachShownDeviceWithItsCategoryDefinitions) {
  Value grid = rules::composeAppointmentCheckGrid(gridInput());
  ASSERT_EQ(grid["groups"].size(), 2u);  // the pump has no definition, the tank is obsolete
  EXPECT_EQ(grid["groups"][0]["deviceId"], nullptr);
  EXPECT_EQ(labelsOf(grid["groups"][0]), (std::vector<std::string>{"Etat général"}));
  EXPECT_EQ(grid["groups"][1]["deviceId"], "D1");
  // IC2 at a1 comes before IC3 at a2, and its label is shown without the surrounding spaces.
  EXPECT_EQ(labelsOf(grid["groups"][1]), (std::vector<std::string>{"Pression", "Fuite"}));
  // The pump's CAT-P is missing because the list follows the groups shown, not the devices of the
  // site.
  EXPECT_EQ(grid["deviceCategoryIds"], json(R"(["CAT-B"])"));
  EXPECT_EQ(grid["hasInterventionGroup"], true);
  // Values by position, blank labels left out.
  EXPECT_EQ(grid["groups"][1]["items"][1]["values"],
            json(R"([{"label":"Non","isAlert":false},{"label":"Oui","isAlert":true}])"));
  // A definition with nothing recorded has a null checkId and currentValue. That null checkId is
  // what later makes the apply command create a check instead of updating one.
  EXPECT_EQ(grid["groups"][1]["items"][1], json(R"({"definitionId":"IC3","checkId":null,"deviceId":"D1","label":"Fuite",
                     "values":[{"label":"Non","isAlert":false},{"label":"Oui","isAlert":true}],
                     "currentValue":null,"isAlert":false,"isObsolete":false})"));
}

TEST(CheckGrid, AnObsoleteDeviceBringsItsCategoryButOnlyASelectedOneGetsAGroup) {
  Value input = gridInput();
  // Choosing a device limits the grid to it: D1 drops out, while the intervention's group stays.
  // D3 gets its group in spite of being obsolete, with IC4 from CAT-T.
  input["selectedDeviceId"] = "D3";
  Value grid = rules::composeAppointmentCheckGrid(input);
  ASSERT_EQ(grid["groups"].size(), 2u);
  EXPECT_EQ(grid["groups"][1]["deviceId"], "D3");
  EXPECT_EQ(labelsOf(grid["groups"][1]), (std::vector<std::string>{"Niveau"}));
  EXPECT_EQ(grid["deviceCategoryIds"], json(R"(["CAT-T"])"));
}

TEST(CheckGrid, ARenamedDefinitionShowsEmptyAndTheOldCheckAsObsolete) {
  Value input = gridInput();
  // Checks are matched to definitions by label within the same device. C2 fits IC1 because the
  // trailing space is trimmed. C1 fits nothing, as "Pression gaz" is not "Pression". C9 has a
  // fitting label but belongs to appointment A2.
  input["savedChecks"] = json(R"([
    {"Id": "C1", "AppointmentId": "A1", "DeviceId": "D1", "Label": "Pression gaz", "Value": "2", "IsAlert": true, "Order": 0},
    {"Id": "C2", "AppointmentId": "A1", "DeviceId": null, "Label": "Etat général ", "Value": "Bon", "IsAlert": false, "Order": 0},
    {"Id": "C9", "AppointmentId": "A2", "DeviceId": "D1", "Label": "Fuite", "Value": "Oui", "Order": 0}
  ])");
  Value grid = rules::composeAppointmentCheckGrid(input);
  const Value& intervention = grid["groups"][0]["items"];
  ASSERT_EQ(intervention.size(), 1u);
  EXPECT_EQ(intervention[0]["checkId"], "C2");
  EXPECT_EQ(intervention[0]["currentValue"], "Bon");
  const Value& boiler = grid["groups"][1]["items"];
  // The two definitions come first in their order, then the recorded check that found no
  // definition.
  ASSERT_EQ(boiler.size(), 3u);
  EXPECT_EQ(boiler[0]["checkId"], nullptr);  // "Pression": nothing recorded under this label
  EXPECT_EQ(boiler[1]["checkId"], nullptr);  // the other appointment's check is not this one's
  // An obsolete item has no definition, hence no list of values, but it keeps its checkId, value
  // and alert so that the record can still be seen and edited.
  EXPECT_EQ(boiler[2], json(R"({"definitionId":null,"checkId":"C1","deviceId":"D1","label":"Pression gaz",
                                "values":[],"currentValue":"2","isAlert":true,"isObsolete":true})"));
}

TEST(CheckGrid, TheFirstOfTwoSameLabelChecksFillsTheDefinitionTheSecondIsObsolete) {
  Value input = gridInput();
  // C2 is listed first but has Order 1, so the list order and Order disagree. Order decides: C1 is
  // taken first and fills IC3.
  input["savedChecks"] = json(R"([
    {"Id": "C2", "AppointmentId": "A1", "DeviceId": "D1", "Label": "Fuite", "Value": "Non", "Order": 1},
    {"Id": "C1", "AppointmentId": "A1", "DeviceId": "D1", "Label": "Fuite", "Value": "Oui", "IsAlert": true, "Order": 0},
    {"Id": "C3", "AppointmentId": "A1", "DeviceId": "D2", "Label": "Débit", "Value": "12", "Order": 0},
    {"Id": "C4", "AppointmentId": "A1", "DeviceId": "D3", "Label": "Niveau", "Value": "Bas", "Order": 0}
  ])");
  Value grid = rules::composeAppointmentCheckGrid(input);
  // The intervention, the boiler and the pump. The pump has no definition, but a recorded check is
  // enough to give a shown device its group.
  ASSERT_EQ(grid["groups"].size(), 3u);
  const Value& boiler = grid["groups"][1]["items"];
  EXPECT_EQ(boiler[1]["checkId"], "C1");
  EXPECT_EQ(boiler[1]["isAlert"], true);
  EXPECT_EQ(boiler[2]["checkId"], "C2");
  EXPECT_EQ(boiler[2]["isObsolete"], true);
  // The pump's group holds only its obsolete check; the tank is not shown, so its check
  // has no group; the categories are those of the groups shown.
  EXPECT_EQ(grid["groups"][2]["deviceId"], "D2");
  EXPECT_EQ(labelsOf(grid["groups"][2]), (std::vector<std::string>{"Débit"}));
  EXPECT_EQ(grid["deviceCategoryIds"], json(R"(["CAT-B","CAT-P"])"));
}

TEST(CheckGrid, DeletedDefinitionsAndChecksAreLeftOut) {
  Value input = gridInput();
  // C1 would match IC1, so both the definition and the check have to be left out for the
  // intervention's group to disappear.
  input["savedChecks"] =
      json(R"([{"Id": "C1", "AppointmentId": "A1", "DeviceId": null, "Label": "Etat général", "Value": "Bon"}])");
  input["deletedInterventionCheckIds"] = json(R"(["IC1"])");
  input["deletedCheckIds"] = json(R"(["C1"])");
  Value grid = rules::composeAppointmentCheckGrid(input);
  EXPECT_EQ(grid["hasInterventionGroup"], false);
  ASSERT_EQ(grid["groups"].size(), 1u);
  EXPECT_EQ(grid["groups"][0]["deviceId"], "D1");
}

TEST(CheckGrid, AnEmptyInputGivesNoGroup) {
  // Missing lists are read as empty, and the answer still has its three keys with arrays rather
  // than nulls.
  EXPECT_EQ(rules::composeAppointmentCheckGrid(json("{}")),
            json(R"({"groups":[],"deviceCategoryIds":[],"hasInterventionGroup":false})"));
}

// ---- the grid over the session's stores

// The stored grid with each definition's values put back on its items, as the page does.
Value withValues(Value grid) {
  // Copied, not referenced, because the next line removes the entry from the grid.
  const Value lists = grid["valuesByDefinition"];
  grid.erase("valuesByDefinition");
  for (Value& group : grid["groups"])
    for (Value& item : group["items"]) {
      const Value& id = item["definitionId"];
      // An obsolete item has a null definitionId, and a definition without values has no entry in
      // the lists. Both get an empty array, as in a grid composed from passed records.
      Value values = id.is_string() && lists.contains(id.get<std::string>()) ? lists[id.get<std::string>()] : Value::array();
      // In the order of the grid's own items.
      Value ordered = Value::object();
      // The item is rebuilt in a second object, as the values belong just before currentValue and
      // the item must not change while it is being walked.
      for (auto& [key, value] : item.items()) {
        if (key == "currentValue") ordered["values"] = values;
        ordered[key] = value;
      }
      // From here on id no longer refers to anything valid, since it pointed into the item
      // replaced here.
      item = std::move(ordered);
    }
  return grid;
}

TEST(StoredCheckGrid, ReadsTheAppointmentsSiteTypeAndChecksFromTheStoresLeavingOutMarkedRecords) {
  // No rules are registered: composing the grid reads the stores and needs none.
  AreaFixture f{[](engine::RuleCatalogue&) {}};
  // The appointment names no site itself. The site is reached through its SiteClientId: SC1 leads
  // to S1, and the devices of S1 are the ones shown.
  f.load("appointment", R"([{"Id": "A1", "InterventionTypeId": "T1", "SiteClientId": "SC1", "DeviceId": null}])");
  f.load("siteClient", R"([{"Id": "SC1", "SiteId": "S1"}])");
  // D9 has the same category as D1 but stands on another site, so it must not get a group.
  f.load("device", R"([
    {"Id": "D1", "SiteId": "S1", "DeviceCategoryId": "CAT-B", "Obsolete": false},
    {"Id": "D9", "SiteId": "S2", "DeviceCategoryId": "CAT-B", "Obsolete": false}
  ])");
  f.load("interventionCheck", R"([
    {"Id": "IC1", "Label": "Etat général", "Position": "a0", "InterventionTypeId": "T1", "DeviceCategoryId": null},
    {"Id": "IC2", "Label": "Fuite", "Position": "a1", "InterventionTypeId": "T1", "DeviceCategoryId": "CAT-B"},
    {"Id": "IC3", "Label": "Pression", "Position": "a2", "InterventionTypeId": "T1", "DeviceCategoryId": "CAT-B"},
    {"Id": "IC5", "Label": "Autre type", "Position": "a0", "InterventionTypeId": "T2", "DeviceCategoryId": null}
  ])");
  f.load("interventionCheckValue", R"([
    {"Id": "V2", "InterventionCheckId": "IC2", "Label": "Oui", "Position": "a1", "IsAlert": true},
    {"Id": "V1", "InterventionCheckId": "IC2", "Label": "Non", "Position": "a0", "IsAlert": false},
    {"Id": "V3", "InterventionCheckId": "IC2", "Label": "Peut-être", "Position": "a2", "IsAlert": false}
  ])");
  // C1 is the one check that should remain: C2 will be marked for deletion and C3 belongs to
  // another appointment.
  f.load("check", R"([
    {"Id": "C1", "AppointmentId": "A1", "DeviceId": "D1", "Label": "Fuite", "Value": "Oui", "IsAlert": true, "Order": 0},
    {"Id": "C2", "AppointmentId": "A1", "DeviceId": "D1", "Label": "Ancien", "Value": "x", "IsAlert": false, "Order": 1},
    {"Id": "C3", "AppointmentId": "A2", "DeviceId": "D1", "Label": "Pression", "Value": "3", "IsAlert": false, "Order": 0}
  ])");
  // One record of each kind is marked but not saved. They are still in the stores, so the
  // composition has to leave them out by itself.
  ASSERT_TRUE(f.store("interventionCheck").markItemsForDeletion({"IC3"}).ok());
  ASSERT_TRUE(f.store("interventionCheckValue").markItemsForDeletion({"V3"}).ok());
  ASSERT_TRUE(f.store("check").markItemsForDeletion({"C2"}).ok());

  // The same grid as from the records passed in, the marked ones listed as deleted; the values
  // come once per definition.
  Value apart = rules::composeStoredAppointmentCheckGrid(f.stores, "A1");
  // IC2 alone has an entry, since IC1 has no values. The marked V3 is gone and the rest is sorted
  // by Position, V1 at a0 before V2 at a1.
  EXPECT_EQ(apart["valuesByDefinition"],
            json(R"({"IC2": [{"label": "Non", "isAlert": false}, {"label": "Oui", "isAlert": true}]})"));
  // Items carry no values of their own here; withValues puts them back so that the two grids can
  // be compared whole.
  EXPECT_FALSE(apart["groups"][1]["items"][0].contains("values"));
  Value stored = withValues(apart);
  // These records are what should be left of the stores: without the marked IC3, V3 and C2, the
  // device of the other site, the other type's definition and the other appointment's check.
  Value passed = rules::composeAppointmentCheckGrid(json(R"({
    "appointment": {"Id": "A1", "InterventionTypeId": "T1"},
    "devices": [{"Id": "D1", "DeviceCategoryId": "CAT-B", "Obsolete": false}],
    "selectedDeviceId": null,
    "interventionChecks": [
      {"Id": "IC1", "Label": "Etat général", "Position": "a0", "InterventionTypeId": "T1", "DeviceCategoryId": null},
      {"Id": "IC2", "Label": "Fuite", "Position": "a1", "InterventionTypeId": "T1", "DeviceCategoryId": "CAT-B"}
    ],
    "interventionCheckValues": [
      {"Id": "V2", "InterventionCheckId": "IC2", "Label": "Oui", "Position": "a1", "IsAlert": true},
      {"Id": "V1", "InterventionCheckId": "IC2", "Label": "Non", "Position": "a0", "IsAlert": false}
    ],
    "savedChecks": [{"Id": "C1", "AppointmentId": "A1", "DeviceId": "D1", "Label": "Fuite", "Value": "Oui", "IsAlert": true, "Order": 0}]
  })"));
  EXPECT_EQ(stored, passed);
  ASSERT_EQ(stored["groups"].size(), 2u);
  EXPECT_EQ(labelsOf(stored["groups"][1]), (std::vector<std::string>{"Fuite"}));
  EXPECT_EQ(stored["groups"][1]["items"][0]["currentValue"], "Oui");

  // A device chosen on the appointment limits the grid to it; an unknown appointment has none.
  ASSERT_TRUE(f.store("appointment").updateItemLocally("A1", Record{{"DeviceId", "D9"}}).ok());
  Value one = withValues(rules::composeStoredAppointmentCheckGrid(f.stores, "A1"));
  EXPECT_EQ(one["groups"].size(), 1u);  // D9 is not on the site: only the intervention group
  // An appointment that is not in the store is no error: the groups are an empty array.
  EXPECT_EQ(rules::composeStoredAppointmentCheckGrid(f.stores, "A9")["groups"], Value::array());
}

// ---- the stored grid answered as its changes

// The page's grid after an answer: the groups given, the others kept from the grid it held.
Value merged(const Value& held, const Value& answer) {
  // A full answer replaces what was held. Its version and full entries are removed because the
  // grid it is compared with has neither.
  if (answer["full"].get<bool>()) {
    Value grid = answer;
    grid.erase("version");
    grid.erase("full");
    return grid;
  }
  // The intervention's group has a null deviceId; it is kept under the empty text so that it can
  // share a map with the devices.
  auto keyOf = [](const Value& id) { return id.is_string() ? id.get<std::string>() : std::string(); };
  std::map<std::string, Value> byDevice;
  for (const Value& g : held["groups"]) byDevice[keyOf(g["deviceId"])] = g;
  // Written after the held groups, so a group in the answer replaces the held one of the same
  // device.
  for (const Value& g : answer["groups"]) byDevice[keyOf(g["deviceId"])] = g;
  Value grid = held;
  grid["groups"] = Value::array();
  // deviceIds decides which groups remain and in what order, so a held group it does not name is
  // dropped. at() throws if it names a device that was neither held nor sent, which would fail the
  // test.
  for (const Value& id : answer["deviceIds"]) grid["groups"].push_back(byDevice.at(keyOf(id)));
  grid["deviceCategoryIds"] = answer["deviceCategoryIds"];
  grid["hasInterventionGroup"] = answer["hasInterventionGroup"];
  return grid;
}

// The devices of the groups sent, in order, with "-" standing for the intervention's group.
std::vector<std::string> devicesOf(const Value& answer) {
  std::vector<std::string> out;
  for (const Value& g : answer["groups"]) out.push_back(g["deviceId"].is_string() ? g["deviceId"].get<std::string>() : "-");
  return out;
}

TEST(StoredCheckGridChanges, AnswersOnlyTheGroupsOfTheDevicesWhoseChecksChangedAndTheWholeGridOtherwise) {
  AreaFixture f{[](engine::RuleCatalogue&) {}};
  f.load("appointment", R"([{"Id": "A1", "InterventionTypeId": "T1", "SiteClientId": "SC1", "DeviceId": null}])");
  f.load("siteClient", R"([{"Id": "SC1", "SiteId": "S1"}])");
  // D3's category has no definition, so D3 has no group at first. It can gain one only through a
  // recorded check.
  f.load("device", R"([
    {"Id": "D1", "SiteId": "S1", "DeviceCategoryId": "CAT-B", "Obsolete": false},
    {"Id": "D2", "SiteId": "S1", "DeviceCategoryId": "CAT-B", "Obsolete": false},
    {"Id": "D3", "SiteId": "S1", "DeviceCategoryId": "CAT-X", "Obsolete": false}
  ])");
  f.load("interventionCheck", R"([
    {"Id": "IC1", "Label": "Etat", "Position": "a0", "InterventionTypeId": "T1", "DeviceCategoryId": null},
    {"Id": "IC2", "Label": "Fuite", "Position": "a1", "InterventionTypeId": "T1", "DeviceCategoryId": "CAT-B"}
  ])");
  f.load("check", R"([
    {"Id": "C1", "AppointmentId": "A1", "DeviceId": "D1", "Label": "Fuite", "Value": "Oui", "IsAlert": false, "Order": 0},
    {"Id": "C2", "AppointmentId": "A1", "DeviceId": "D2", "Label": "Fuite", "Value": "Non", "IsAlert": false, "Order": 0}
  ])");
  // It remembers what it answered between calls, so one object has to serve all the steps of the
  // test.
  rules::StoredCheckGrids grids;
  // Composes the grid from nothing each time. It is the reference that the grid put together from
  // partial answers must equal.
  auto whole = [&] { return rules::composeStoredAppointmentCheckGrid(f.stores, "A1"); };

  // Without a version the caller is taken to hold nothing and is sent the whole grid.
  Value first = grids.compose(f.stores, "A1", std::nullopt);
  EXPECT_TRUE(first["full"].get<bool>());
  Value held = merged(Value(), first);
  EXPECT_EQ(held, whole());
  double version = first["version"].get<double>();

  // Each step's answer: the groups it carries, and the grid the page ends with is the whole one.
  struct Step {
    // Names the step in a failure message through SCOPED_TRACE.
    const char* what;
    std::function<void()> change;
    bool full;
    std::vector<std::string> groups;
  };
  // Each step works on the stores as the previous one left them. Moving C2 sends both D1, which
  // gained it, and D2, which lost it. Marking C3 sends no group at all: D3 disappears just by
  // missing from deviceIds. A changed definition or chosen device can alter any group, so the grid
  // comes whole.
  std::vector<Step> steps{
      {"nothing changed", [] {}, false, {}},
      {"an answer on D1", [&] { ASSERT_TRUE(f.store("check").updateItemLocally("C1", Record{{"Value", "Non"}}).ok()); }, false, {"D1"}},
      {"a check moved from D2 to D1",
       [&] { ASSERT_TRUE(f.store("check").updateItemLocally("C2", Record{{"DeviceId", "D1"}}).ok()); }, false, {"D1", "D2"}},
      {"an obsolete check on D3 makes its group appear",
       [&] { f.load("check", R"([{"Id": "C3", "AppointmentId": "A1", "DeviceId": "D3", "Label": "Vieux", "Value": "x", "Order": 0}])"); },
       false, {"D3"}},
      {"marked for deletion, it goes again", [&] { ASSERT_TRUE(f.store("check").markItemsForDeletion({"C3"}).ok()); }, false, {}},
      {"another appointment's check", [&] { f.load("check", R"([{"Id": "C9", "AppointmentId": "A2", "DeviceId": "D1", "Label": "Fuite", "Value": "x"}])"); },
       false, {}},
      {"a definition changed", [&] { ASSERT_TRUE(f.store("interventionCheck").updateItemLocally("IC2", Record{{"Label", "Fuite gaz"}}).ok()); },
       true, {"-", "D1", "D2"}},
      {"the appointment's device chosen", [&] { ASSERT_TRUE(f.store("appointment").updateItemLocally("A1", Record{{"DeviceId", "D2"}}).ok()); },
       true, {"-", "D2"}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    // An ASSERT that fails inside the change leaves only that lambda; the step then goes on and
    // its checks below are still made.
    step.change();
    Value answer = grids.compose(f.stores, "A1", version);
    EXPECT_EQ(answer["full"].get<bool>(), step.full);
    EXPECT_EQ(devicesOf(answer), step.groups);
    // The version grows even when nothing changed, so the caller has to keep the newest one.
    // Sending an older one costs a whole grid.
    EXPECT_GT(answer["version"].get<double>(), version);
    version = answer["version"].get<double>();
    held = merged(held, answer);
    // The main rule of partial answers: held grid plus answer equals the grid composed from
    // nothing. It is checked after each step, so an error shows at the step that made it.
    EXPECT_EQ(held, whole());
  }
  // A caller holding an older grid, or none, gets the whole grid.
  EXPECT_TRUE(grids.compose(f.stores, "A1", version - 1)["full"].get<bool>());
  EXPECT_TRUE(grids.compose(f.stores, "A1", std::nullopt)["full"].get<bool>());
}

// ---- apply-appointment-checks

void registerChecks(engine::RuleCatalogue& c) { rules::registerChecksRules(c); }

// The stores start with two recorded checks, C1 on device D1 and C2 on none, so a test can tell an
// updated check from a new one by counting.
struct ApplyChecks : ::testing::Test {
  AreaFixture f{registerChecks};
  Value appointment = json(R"({"Id": "A1", "InterventionTypeId": "T1"})");

  void SetUp() override {
    f.load("appointment", R"([{"Id": "A1", "InterventionTypeId": "T1"}])");
    f.load("check", R"([
      {"Id": "C1", "AppointmentId": "A1", "DeviceId": "D1", "Label": "Pression gaz", "Value": "2", "IsAlert": true, "Order": 0},
      {"Id": "C2", "AppointmentId": "A1", "DeviceId": null, "Label": "Fuite", "Value": "Non", "IsAlert": false, "Order": 0}
    ])");
  }
  // Wraps the items in the command's parameters. The argument has to be the text of a JSON array,
  // since it is joined in as it stands.
  Value apply(const char* itemsJson) {
    return f.command("appointment", appointment, "apply-appointment-checks",
                     (std::string(R"({"items":)") + itemsJson + "}").c_str());
  }
};

// The values in the shape grid items use, with small-letter keys; it is kept as text so that it
// can be joined into the items of several tests.
const char* kAlertValues = R"([{"label":"Non","isAlert":false},{"label":"Oui","isAlert":true}])";

// Orders are counted over the items given, from 0 for each device, and not from the recorded
// checks: C1 already has Order 0 on D1, and the new Etat gets 0 as well, then Fuite 1.
TEST_F(ApplyChecks, ANewValueCreatesACheckNumberedWithinItsDevice) {
  std::string items = std::string(R"([
    {"definitionId":"IC1","checkId":null,"deviceId":"D1","label":"Etat","values":[],"currentValue":"Bon"},
    {"definitionId":"IC3","checkId":null,"deviceId":"D1","label":"Fuite","values":)") +
                      kAlertValues +
                      R"(,"currentValue":"  Oui "},
    {"definitionId":"IC4","checkId":null,"deviceId":null,"label":"Général","values":[],"currentValue":"ok","isAlert":true}
  ])";
  // The command writes to the check store itself and answers an empty object, unlike the move
  // commands, which answer a change to apply.
  EXPECT_EQ(apply(items.c_str()), json("{}"));
  std::vector<Value> checks = f.live("check");
  ASSERT_EQ(checks.size(), 5u);
  // The whole record is compared, so the fields a new check starts with are fixed here too. The
  // alert is false because the item has neither values nor an alert of its own.
  EXPECT_EQ(checks[2], json(R"({"Label":"Etat","Value":"Bon","IsAlert":false,"Number":null,"Order":0,
                               "ArchivedAt":null,"ArchivedBy":null,"AppointmentId":"A1","DeviceId":"D1","Id":"id-1"})"));
  // The trimmed value is an alert value: the check raises the alert.
  EXPECT_EQ(checks[3]["Value"], "Oui");
  EXPECT_EQ(checks[3]["IsAlert"], true);
  EXPECT_EQ(checks[3]["Order"], 1);
  // Without values, the item's own alert state is kept; another device numbers from 0.
  EXPECT_EQ(checks[4]["IsAlert"], true);
  EXPECT_EQ(checks[4]["Order"], 0);
  EXPECT_EQ(checks[4]["DeviceId"], nullptr);
}

TEST_F(ApplyChecks, ARecordedCheckGetsTheValueAndAlertButKeepsItsLabel) {
  // The item carries the definition's new label while the record has the old one. A checkId means
  // update, and an update leaves the label as recorded; the alert is worked out again from the
  // values, where "Oui" is an alert.
  std::string items =
      std::string(R"([{"definitionId":"IC3","checkId":"C2","deviceId":null,"label":"Fuite d'eau","values":)") +
      kAlertValues + R"(,"currentValue":"Oui"}])";
  apply(items.c_str());
  EXPECT_EQ(f.record("check", "C2")["Value"], "Oui");
  EXPECT_EQ(f.record("check", "C2")["IsAlert"], true);
  EXPECT_EQ(f.record("check", "C2")["Label"], "Fuite");
  EXPECT_EQ(f.live("check").size(), 2u);
}

TEST_F(ApplyChecks, AnObsoleteItemKeepsItsAlertState) {
  // With no values there is nothing to work the alert out from, so the item's own isAlert of true
  // is written with the new value 3.
  apply(R"([{"definitionId":null,"checkId":"C1","deviceId":"D1","label":"Pression gaz","values":[],
             "currentValue":"3","isAlert":true,"isObsolete":true}])");
  EXPECT_EQ(f.record("check", "C1")["Value"], "3");
  EXPECT_EQ(f.record("check", "C1")["IsAlert"], true);
}

TEST_F(ApplyChecks, ClearingAValueDeletesTheRecordedCheck) {
  // Spaces trim to an empty value, which means no answer. A recorded check is then marked for
  // deletion, and an item without a checkId is passed over.
  apply(R"([{"checkId":"C1","deviceId":"D1","label":"Pression gaz","values":[],"currentValue":"   "},
            {"checkId":null,"deviceId":"D1","label":"Nouveau","values":[],"currentValue":null}])");
  EXPECT_TRUE(f.store("check").isItemDeleted("C1"));
  EXPECT_EQ(f.live("check").size(), 1u);  // nothing created for the empty new item
}

TEST_F(ApplyChecks, ItemsThatAreNotGridItemsAreIgnoredAndNotNumbered) {
  // The first three are unusable: a number, a label that is not text and an item with no values.
  // They are skipped without an error, and the last one is still applied.
  apply(R"([1, {"label": 3, "values": [], "currentValue": "x"}, {"label": "Sans valeurs", "currentValue": "x"},
            {"checkId":null,"deviceId":"D1","label":"Etat","values":[],"currentValue":"Bon"}])");
  std::vector<Value> checks = f.live("check");
  ASSERT_EQ(checks.size(), 3u);
  EXPECT_EQ(checks[2]["Label"], "Etat");
  // The skipped items used up no number on D1.
  EXPECT_EQ(checks[2]["Order"], 0);
}

TEST_F(ApplyChecks, NoItemsOrNoCheckStoreChangesNothing) {
  // Items that are not a list, or no parameters at all, leave the store as it was.
  EXPECT_EQ(f.command("appointment", appointment, "apply-appointment-checks", R"({"items":"x"})"), json("{}"));
  EXPECT_EQ(f.command("appointment", appointment, "apply-appointment-checks"), json("{}"));
  EXPECT_EQ(f.live("check").size(), 2u);
}

TEST_F(ApplyChecks, AValueOnTheRenamedDefinitionCreatesANewCheck) {
  Value input = gridInput();
  input["savedChecks"] = json(R"([
    {"Id": "C1", "AppointmentId": "A1", "DeviceId": "D1", "Label": "Pression gaz", "Value": "2", "IsAlert": true, "Order": 0}
  ])");
  // Runs the full round: a grid is composed, one of its items is edited and that item goes back to
  // the command unchanged in shape.
  Value grid = rules::composeAppointmentCheckGrid(input);
  // The first item of the boiler's group is IC2. It has no checkId, because the recorded "Pression
  // gaz" does not match its label, so applying it creates a check.
  Value item = grid["groups"][1]["items"][0];
  ASSERT_EQ(item["label"], "Pression");
  item["currentValue"] = "1.5";
  // The explicit array keeps a single item a list, which the command requires.
  f.command("appointment", appointment, "apply-appointment-checks",
            Value{{"items", Value::array({item})}}.dump().c_str());
  std::vector<Value> checks = f.live("check");
  // C1 and C2 from the set-up, then the new one at the end.
  ASSERT_EQ(checks.size(), 3u);
  EXPECT_EQ(checks[2]["Label"], "Pression");
  EXPECT_EQ(checks[2]["Value"], "1.5");
  EXPECT_EQ(f.record("check", "C1")["Value"], "2");  // the history stays as recorded
}

// ---- helpers

TEST(CheckHelpers, IsAlertValue) {
  const Value values = json(kAlertValues);
  // The value is trimmed before the comparison, tabs included, but case counts: "oui" is not
  // "Oui". An empty or unlisted text raises no alert.
  struct Case {
    const char* value;
    bool alert;
  } cases[] = {{"Oui", true}, {" Oui\t", true}, {"Non", false}, {"oui", false}, {"", false}, {"Peut-être", false}};
  for (const Case& c : cases) EXPECT_EQ(rules::isAlertValue(values, c.value), c.alert) << c.value;
}

// Two templates are the same when their trimmed labels match and their values, sorted by Position,
// match one by one in label and alert. The keys themselves may differ, b0 against a0, since only
// the order they give is compared. A missing IsAlert counts as false.
TEST(CheckHelpers, SameCheckTemplate) {
  const Value a =
      json(R"([{"Label":"Oui","IsAlert":true,"Position":"a1"},{"Label":"Non","IsAlert":false,"Position":"a0"}])");
  // Against Non, then Oui with an alert, the failing cases have, in turn, the order reversed, the
  // alert off, a value missing and another check label.
  struct Case {
    const char* labelB;
    const char* valuesB;
    bool same;
  } cases[] = {
      {" Fuite ", R"([{"Label":"Non ","Position":"b0"},{"Label":" Oui","IsAlert":true,"Position":"b1"}])", true},
      {"Fuite", R"([{"Label":"Oui","IsAlert":true,"Position":"b0"},{"Label":"Non","Position":"b1"}])", false},
      {"Fuite", R"([{"Label":"Non","Position":"b0"},{"Label":"Oui","IsAlert":false,"Position":"b1"}])", false},
      {"Fuite", R"([{"Label":"Non","Position":"b0"}])", false},
      {"Fuites", R"([{"Label":"Non","Position":"b0"},{"Label":"Oui","IsAlert":true,"Position":"b1"}])", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(rules::sameCheckTemplate(Value("Fuite"), a, Value(c.labelB), json(c.valuesB)), c.same) << c.valuesB;
  // A null label equals a blank one, and null values equal an empty list.
  EXPECT_TRUE(rules::sameCheckTemplate(Value(nullptr), Value(nullptr), Value(" "), json("[]")));
}

TEST(CheckHelpers, SortByPositionKeepsTheOrderOfEqualKeys) {
  // y has no Position and sorts first, as if its key were empty. x and w share a1 and stay in the
  // order given, which needs a stable sort.
  std::vector<Value> items = {json(R"({"Id":"x","Position":"a1"})"), json(R"({"Id":"y"})"),
                              json(R"({"Id":"z","Position":"a0"})"), json(R"({"Id":"w","Position":"a1"})")};
  std::vector<std::string> ids;
  for (const Value& v : rules::sortByPosition(items)) ids.push_back(v["Id"].get<std::string>());
  EXPECT_EQ(ids, (std::vector<std::string>{"y", "z", "x", "w"}));
}

TEST(CheckHelpers, PositionForMove) {
  // Listed out of order: siblings are taken by Position, then Id.
  const Value siblings = json(R"([{"Id":"c","Position":"a2"},{"Id":"a","Position":"a0"},{"Id":"b","Position":"a1"},
                                  {"Id":"d","Position":"a3"}])");
  // The pointers lead into siblings, which has to outlive them and stay unchanged.
  std::vector<const Value*> refs;
  for (const Value& s : siblings) refs.push_back(&s);
  // By Position the order is a, b, c, d. Moving goes past one neighbour: c up lands between a and
  // b, so between a0 and a1; b down lands between c and d; c down passes d and has no upper limit.
  // A direction other than "down" acts as "up".
  struct Case {
    const char* id;
    const char* direction;
    const char* after;   // the new key lies strictly after this one ("" for none)
    const char* before;  // and strictly before this one ("" for none)
  } cases[] = {{"b", "up", "", "a0"},
               {"c", "up", "a0", "a1"},
               {"c", "down", "a3", ""},
               {"b", "down", "a2", "a3"},
               {"c", "sideways", "a0", "a1"}};
  for (const Case& c : cases) {
    auto key = rules::positionForMove(refs, c.id, c.direction);
    ASSERT_TRUE(key) << c.id << " " << c.direction;
    // An empty text means there is no limit on this side, so its comparison is skipped.
    if (*c.after) {
      EXPECT_GT(*key, c.after) << c.id << " " << c.direction;
    }
    if (*c.before) {
      EXPECT_LT(*key, c.before) << c.id << " " << c.direction;
    }
  }
  // No key comes back for the first one going up, the last one going down or an id that is not
  // among the siblings.
  EXPECT_FALSE(rules::positionForMove(refs, "a", "up"));
  EXPECT_FALSE(rules::positionForMove(refs, "d", "down"));
  EXPECT_FALSE(rules::positionForMove(refs, "zz", "up"));
}

TEST(CheckHelpers, PositionForMoveLeavesACheckBetweenEqualKeysWhereItIs) {
  // a and b share the key a0, so their Ids set the order a, b, c.
  const Value siblings = json(R"([{"Id":"a","Position":"a0"},{"Id":"b","Position":"a0"},{"Id":"c","Position":"a1"}])");
  std::vector<const Value*> refs;
  for (const Value& s : siblings) refs.push_back(&s);
  // Up from c: no key lies between a's a0 and b's a0.
  EXPECT_FALSE(rules::positionForMove(refs, "c", "up"));
  // Passing b puts a between b at a0 and c at a1. Those keys differ, so there is room, although a
  // itself starts from the shared key.
  auto down = rules::positionForMove(refs, "a", "down");
  ASSERT_TRUE(down);
  EXPECT_GT(*down, "a0");
  EXPECT_LT(*down, "a1");
}

}  // namespace
}  // namespace vorlane::testing::check_grid_test
