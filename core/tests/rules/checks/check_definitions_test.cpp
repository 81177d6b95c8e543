// Check definitions placed at the end of their group, moved within it and deleted with their
// possible values; the intervention type's check and work-order options and analytic codes.
#include <gtest/gtest.h>

#include "rules/area_fixture.hpp"
#include "vorlane/rules/checks.hpp"

namespace vorlane::testing {
namespace {

// Handed to the fixture as its rule set, so that edits through its stores run the rules under
// test.
void registerChecks(engine::RuleCatalogue& c) { rules::registerChecksRules(c); }

struct CheckDefinitions : ::testing::Test {
  // Built anew for each test by gtest, so stores and marks never carry over from one test to the
  // next.
  AreaFixture f{registerChecks};

  // Creates a record through the store, so the rules run on it, and answers its id. EXPECT is used
  // because ASSERT cannot return from a function with a result; on failure the caller gets an
  // empty id.
  std::string create(std::string_view endpoint, const char* recordJson) {
    auto id = f.store(endpoint).createItemLocally(json(recordJson));
    EXPECT_TRUE(id.ok());
    return id.ok() ? *id : std::string();
  }
  Value position(std::string_view endpoint, const std::string& id) { return f.record(endpoint, id)["Position"]; }
};

// A group is made of the intervention type, the device category and the collective contract. X1
// and X2 each differ from the new check in one of them, so neither a5 nor a7 counts. Position keys
// are strings in byte order, and an empty group starts at a0.
TEST_F(CheckDefinitions, ANewCheckGoesAfterTheLastOfItsOwnGroup) {
  f.load("interventionCheck", R"([
    {"Id": "X1", "Label": "Autre catégorie", "Position": "a5", "InterventionTypeId": "T1", "DeviceCategoryId": "CAT-P"},
    {"Id": "X2", "Label": "Contrat collectif", "Position": "a7", "InterventionTypeId": "T1", "CollectiveContractId": "CC1"},
    {"Id": "X3", "Label": "Supprimé", "Position": "a9", "InterventionTypeId": "T1"}
  ])");
  // X3 is in the new check's own group. Once marked it no longer counts, so the group is empty and
  // the first key is a0; otherwise the key would have to sort after a9.
  ASSERT_TRUE(f.store("interventionCheck").markForDeletion("X3").ok());
  const std::string first = create("interventionCheck", R"({"Label": "Pression", "InterventionTypeId": "T1"})");
  EXPECT_EQ(position("interventionCheck", first), "a0");
  const std::string second = create("interventionCheck", R"({"Label": "Fuite", "InterventionTypeId": "T1"})");
  EXPECT_EQ(position("interventionCheck", second), "a1");
  // A given Position is kept as it is. Zz sorts before a0, since capitals come before small
  // letters, so the check lands ahead of the group.
  const std::string placed =
      create("interventionCheck", R"({"Label": "Placé", "InterventionTypeId": "T1", "Position": "Zz"})");
  EXPECT_EQ(position("interventionCheck", placed), "Zz");
  // Another category of the same type has its own sequence.
  const std::string pump =
      create("interventionCheck", R"({"Label": "Débit", "InterventionTypeId": "T1", "DeviceCategoryId": "CAT-P"})");
  // X1 is the last of this category with a5, so the next key is a6.
  EXPECT_EQ(position("interventionCheck", pump), "a6");
}

// Here the family and the category together make the group: F1 with CAT-B ends at a3, so the next
// is a4, and the a8 of F2 is ignored.
TEST_F(CheckDefinitions, ANewTypicalCheckGoesAfterTheLastOfItsFamilyAndCategory) {
  f.load("typicalCheck", R"([
    {"Id": "T1", "Label": "Pression", "Position": "a3", "CheckFamilyId": "F1", "DeviceCategoryId": "CAT-B"},
    {"Id": "T2", "Label": "Pression", "Position": "a8", "CheckFamilyId": "F2", "DeviceCategoryId": "CAT-B"}
  ])");
  const std::string id =
      create("typicalCheck", R"({"Label": "Fuite", "CheckFamilyId": "F1", "DeviceCategoryId": "CAT-B"})");
  EXPECT_EQ(position("typicalCheck", id), "a4");
  // A check without a category forms a group of its own rather than joining CAT-B, so it starts at
  // a0.
  const std::string alone = create("typicalCheck", R"({"Label": "Fuite", "CheckFamilyId": "F1"})");
  EXPECT_EQ(position("typicalCheck", alone), "a0");
  EXPECT_TRUE(f.live("typicalCheckValue").empty());
}

// One row per endpoint, so the same tests run on both kinds of check definition with their own
// grouping fields.
struct MoveCase {
  const char* endpoint;
  const char* command;
  const char* records;
};

class MoveChecks : public CheckDefinitions, public ::testing::WithParamInterface<MoveCase> {};

// Three checks of one group (b1 < b2 < b3) and one of a neighbouring group placed after b2.
const MoveCase kMoveCases[] = {
    {"interventionCheck", "move-intervention-check", R"([
      {"Id": "b1", "Label": "Un", "Position": "a0", "InterventionTypeId": "T1", "DeviceCategoryId": "C1", "CollectiveContractId": null},
      {"Id": "b3", "Label": "Trois", "Position": "a2", "InterventionTypeId": "T1", "DeviceCategoryId": "C1"},
      {"Id": "b2", "Label": "Deux", "Position": "a1", "InterventionTypeId": "T1", "DeviceCategoryId": "C1"},
      {"Id": "o1", "Label": "Contrat", "Position": "a1V", "InterventionTypeId": "T1", "DeviceCategoryId": "C1", "CollectiveContractId": "CC1"},
      {"Id": "o2", "Label": "Autre", "Position": "a1G", "InterventionTypeId": "T1", "DeviceCategoryId": "C2"}
    ])"},
    {"typicalCheck", "move-typical-check", R"([
      {"Id": "b1", "Label": "Un", "Position": "a0", "CheckFamilyId": "F1", "DeviceCategoryId": "C1"},
      {"Id": "b3", "Label": "Trois", "Position": "a2", "CheckFamilyId": "F1", "DeviceCategoryId": "C1"},
      {"Id": "b2", "Label": "Deux", "Position": "a1", "CheckFamilyId": "F1", "DeviceCategoryId": "C1"},
      {"Id": "o1", "Label": "Famille", "Position": "a1V", "CheckFamilyId": "F2", "DeviceCategoryId": "C1"},
      {"Id": "o2", "Label": "Autre", "Position": "a1G", "CheckFamilyId": "F1", "DeviceCategoryId": null}
    ])"},
};

TEST_P(MoveChecks, MovesOnePlaceWithinTheGroupOnly) {
  const MoveCase& c = GetParam();
  // The records are loaded out of order, so neighbours must be found by Position. In the first row
  // b1 has a null contract and b2 and b3 have none at all; both count as no contract, so the three
  // form one group.
  f.load(c.endpoint, c.records);
  // The command answers the change without applying it, so each move below starts again from a0,
  // a1 and a2.
  auto move = [&](const char* id, const char* params) {
    return f.command(c.endpoint, f.record(c.endpoint, id), c.command, params);
  };
  // Above b2 there is only b1 at a0, so moving up needs a key below a0 with no lower limit.
  Value up = move("b2", R"({"direction": "up"})");
  ASSERT_TRUE(up.contains("Position")) << up;
  EXPECT_LT(up["Position"].get<std::string>(), "a0");
  // The neighbouring groups' a1G and a1V are not between b2 and b3.
  Value down = move("b2", R"({"direction": "down"})");
  ASSERT_TRUE(down.contains("Position")) << down;
  EXPECT_GT(down["Position"].get<std::string>(), "a2");
  // The answer carries the new key alone; no other field of the check and no sibling is
  // renumbered.
  EXPECT_EQ(down.size(), 1u);
  // Anything but "down" moves up.
  Value sideways = move("b3", R"({"direction": 1})");
  // Moving b3 up one place puts it between b1 and b2, so strictly between a0 and a1.
  EXPECT_GT(sideways["Position"].get<std::string>(), "a0");
  EXPECT_LT(sideways["Position"].get<std::string>(), "a1");
  // The first check cannot go up, nor the last one down: the answer is an empty object, not an
  // error.
  EXPECT_EQ(move("b1", R"({"direction": "up"})"), json("{}"));
  EXPECT_EQ(move("b3", R"({"direction": "down"})"), json("{}"));
  // Commands do not write: the neighbours keep their keys.
  EXPECT_EQ(f.record(c.endpoint, "b2")["Position"], "a1");
}

TEST_P(MoveChecks, ACheckMarkedForDeletionIsNoLongerANeighbour) {
  const MoveCase& c = GetParam();
  f.load(c.endpoint, c.records);
  ASSERT_TRUE(f.store(c.endpoint).markForDeletion("b1").ok());
  // With b1 marked, b2 is the first of its group and has nowhere to go.
  EXPECT_EQ(f.command(c.endpoint, f.record(c.endpoint, "b2"), c.command, R"({"direction": "up"})"), json("{}"));
  // A record whose Id is not in the store has no place in a group, which also gives an empty
  // object.
  EXPECT_EQ(f.command(c.endpoint, json(R"({"Id": "nowhere"})"), c.command, R"({"direction": "up"})"), json("{}"));
}

// gtest needs unique, purely alphanumeric names for the cases; the two endpoints fit.
INSTANTIATE_TEST_SUITE_P(Definitions, MoveChecks, ::testing::ValuesIn(kMoveCases),
                         [](const auto& info) { return std::string(info.param.endpoint); });

TEST_F(CheckDefinitions, DeletingACheckDeletesItsValuesOnce) {
  f.load("interventionCheck", R"([{"Id": "IC1", "Label": "Fuite", "Position": "a0", "InterventionTypeId": "T1"},
                                  {"Id": "IC2", "Label": "Pression", "Position": "a1", "InterventionTypeId": "T1"}])");
  f.load("interventionCheckValue", R"([
    {"Id": "V1", "InterventionCheckId": "IC1", "Label": "Oui"}, {"Id": "V2", "InterventionCheckId": "IC1", "Label": "Non"},
    {"Id": "V3", "InterventionCheckId": "IC1", "Label": "NC"}, {"Id": "V4", "InterventionCheckId": "IC2", "Label": "1 bar"}
  ])");
  // V2 is marked before the listener is added, so its own delete event is not recorded. Seeing V2
  // in the list afterwards would mean the cascade had deleted it a second time.
  ASSERT_TRUE(f.store("interventionCheckValue").markForDeletion("V2").ok());
  std::vector<std::string> deleted;
  f.bus.subscribe([&](const Value& e) {
    if (e["kind"] == "delete" && e["entity"] == "interventionCheckValue") deleted.push_back(e["id"].get<std::string>());
  });
  ASSERT_TRUE(f.store("interventionCheck").markForDeletion("IC1").ok());
  // V1 and V3 are announced in store order. V2 was already marked and V4 hangs on the other check.
  EXPECT_EQ(deleted, (std::vector<std::string>{"V1", "V3"}));
  EXPECT_TRUE(f.store("interventionCheckValue").isItemDeleted("V2"));
  EXPECT_FALSE(f.store("interventionCheckValue").isItemDeleted("V4"));
}

TEST_F(CheckDefinitions, DeletingATypicalCheckDeletesItsValues) {
  f.load("typicalCheck", R"([{"Id": "TC1", "Label": "Fuite", "Position": "a0", "CheckFamilyId": "F1"}])");
  f.load("typicalCheckValue", R"([{"Id": "V1", "TypicalCheckId": "TC1"}, {"Id": "V2", "TypicalCheckId": "TC1"},
                                  {"Id": "V3", "TypicalCheckId": "TC9"}])");
  ASSERT_TRUE(f.store("typicalCheck").markForDeletion("TC1").ok());
  // live() leaves out marked records, so of three values the one of another check, TC9, remains.
  EXPECT_EQ(f.live("typicalCheckValue").size(), 1u);
  EXPECT_EQ(f.live("typicalCheckValue")[0]["Id"], "V3");
}

// ---- intervention type

struct InterventionType : ::testing::Test {
  AreaFixture f{registerChecks};
  // The accounts start at OLD, so that a code written, a value left alone and a value set to null
  // can be told apart.
  void SetUp() override {
    f.load("interventionType", R"([{"Id": "IT", "AllCheckRequired": false, "CheckRequired": false,
                                    "UnquantifiedWorkOrder": false, "WorkOrderWithTotal": false,
                                    "PieceAnalytic": "OLD", "LabourAnalytic": "OLD", "TravelAnalytic": "OLD", "OtherAnalytic": "OLD"}])");
    f.load("analytic", R"([{"Id": "AN1", "Code": "ANA1"}])");
  }
  // Applies one edit and answers the record after the rules have run. Edits within a test add up
  // on the same record IT, so their order matters.
  Value edit(const char* updates) {
    EXPECT_TRUE(f.store("interventionType").updateItemLocally("IT", json(updates)).ok());
    return f.record("interventionType", "IT");
  }
};

// Turning one option on turns the other off; turning one off changes nothing else, so both may be
// off but never both on. Each step starts from the state the step before it left: the second finds
// CheckRequired on and must clear it.
TEST_F(InterventionType, AllChecksAndAtLeastOneCheckExcludeEachOther) {
  struct Step {
    const char* updates;
    bool all, one;
  } steps[] = {
      {R"({"CheckRequired": true})", false, true},
      {R"({"AllCheckRequired": true})", true, false},
      {R"({"CheckRequired": true})", false, true},
      {R"({"CheckRequired": false})", false, false},  // unchecking never checks the other
      {R"({"AllCheckRequired": true})", true, false},
      {R"({"AllCheckRequired": false})", false, false},
  };
  for (const Step& s : steps) {
    Value t = edit(s.updates);
    EXPECT_EQ(t["AllCheckRequired"], s.all) << s.updates;
    EXPECT_EQ(t["CheckRequired"], s.one) << s.updates;
  }
}

// The rule works in one direction. Turning on UnquantifiedWorkOrder clears WorkOrderWithTotal, but
// the reverse edit clears nothing, so both can end up on.
TEST_F(InterventionType, AnUnquantifiedWorkOrderShowsNoTotals) {
  EXPECT_EQ(edit(R"({"WorkOrderWithTotal": true})")["WorkOrderWithTotal"], true);
  Value t = edit(R"({"UnquantifiedWorkOrder": true})");
  EXPECT_EQ(t["WorkOrderWithTotal"], false);
  // Checking the totals afterwards leaves the unquantified option on.
  t = edit(R"({"WorkOrderWithTotal": true})");
  EXPECT_EQ(t["WorkOrderWithTotal"], true);
  EXPECT_EQ(t["UnquantifiedWorkOrder"], true);
}

TEST_F(InterventionType, TheAnalyticCodeGoesIntoTheFourAccounts) {
  const char* accounts[] = {"PieceAnalytic", "LabourAnalytic", "TravelAnalytic", "OtherAnalytic"};
  // The accounts receive the analytic record's Code, ANA1, and not its id AN1.
  Value t = edit(R"({"AnalyticId": "AN1"})");
  for (const char* a : accounts) EXPECT_EQ(t[a], "ANA1") << a;
  t = edit(R"({"AnalyticId": "unknown"})");  // not in the store: the accounts stay
  for (const char* a : accounts) EXPECT_EQ(t[a], "ANA1") << a;
  // Null is a deliberate emptying and sets the four accounts to null, unlike an id that cannot be
  // found.
  t = edit(R"({"AnalyticId": null})");
  for (const char* a : accounts) EXPECT_EQ(t[a], nullptr) << a;
}

}  // namespace
}  // namespace vorlane::testing
