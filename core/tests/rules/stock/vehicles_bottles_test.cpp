// Vehicle stock defaults and duplication; a bottle's remaining volume and its signature.
#include <gtest/gtest.h>

#include "stock_fixture.hpp"

namespace vorlane::testing {
namespace {

using VehicleStock = StockTest;
using Bottles = StockTest;

// A null and an absent field are different inputs here: a null Minimum becomes 1, while an absent
// one ends as 0, the same as an explicit 0. Code that builds a stock line must therefore send null
// to get the default of 1.
TEST_F(VehicleStock, NullMinimumAndAvailableGetTheirDefaultsAnAbsentMinimumKeepsZero) {
  const std::string nulls = create("vehicleStock", R"({"VehicleId": "V1", "Minimum": null, "Available": null})");
  EXPECT_EQ(field("vehicleStock", nulls, "Minimum"), 1);
  EXPECT_EQ(field("vehicleStock", nulls, "Available"), 0);
  const std::string zero = create("vehicleStock", R"({"VehicleId": "V1", "Minimum": 0})");
  EXPECT_EQ(field("vehicleStock", zero, "Minimum"), 0);
  const std::string absent = create("vehicleStock", R"({"VehicleId": "V1"})");
  EXPECT_EQ(field("vehicleStock", absent, "Minimum"), 0);
}

// The command runs on the target V2 and takes the source as a parameter. Of V1's lines, L1 gives
// article A, L2 is skipped because V2 already holds B, L3 gives C, and L4 is skipped because A was
// just copied from L1. That makes 2 new lines.
TEST_F(VehicleStock, DuplicatingSkipsTheArticlesTheTargetHolds) {
  f.load("vehicle", R"([{"Id": "V1"}, {"Id": "V2"}])");
  f.load("vehicleStock", R"([
    {"Id": "L1", "VehicleId": "V1", "ArticleId": "A", "Minimum": 2, "Available": 7},
    {"Id": "L2", "VehicleId": "V1", "ArticleId": "B", "Minimum": 5, "Available": 1},
    {"Id": "L3", "VehicleId": "V1", "ArticleId": "C", "Minimum": null, "Available": 0},
    {"Id": "L4", "VehicleId": "V1", "ArticleId": "A", "Minimum": 9, "Available": 0},
    {"Id": "L5", "VehicleId": "V2", "ArticleId": "B", "Minimum": 1, "Available": 1}])");
  EXPECT_EQ(command("vehicle", "V2", "duplicate-vehicle-stock", R"({"sourceVehicleId": "V1"})")["_createdCount"], 2);
  std::vector<Value> lines = f.live("vehicleStock");
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[5]["VehicleId"], "V2");
  EXPECT_EQ(lines[5]["ArticleId"], "A");
  EXPECT_EQ(lines[5]["Minimum"], 2);
  // The quantity isn't copied: L1 has 7 available, the new line starts at 0.
  EXPECT_EQ(lines[5]["Available"], 0);
  EXPECT_EQ(lines[6]["ArticleId"], "C");
  // L3's null minimum becomes 1 in the copy.
  EXPECT_EQ(lines[6]["Minimum"], 1);
  // Again: everything is there now.
  EXPECT_EQ(command("vehicle", "V2", "duplicate-vehicle-stock", R"({"sourceVehicleId": "V1"})")["_createdCount"], 0);
}

// A source equal to the target and a source id that is no string both end in an empty object. This
// differs from a valid run with nothing left to copy, which reports a count of 0.
TEST_F(VehicleStock, NoSourceOrTheVehicleItselfCreatesNothing) {
  f.load("vehicle", R"([{"Id": "V1"}])");
  f.load("vehicleStock", R"([{"Id": "L1", "VehicleId": "V1", "ArticleId": "A", "Minimum": 2}])");
  EXPECT_EQ(command("vehicle", "V1", "duplicate-vehicle-stock", R"({"sourceVehicleId": "V1"})"), Value::object());
  EXPECT_EQ(command("vehicle", "V1", "duplicate-vehicle-stock", R"({"sourceVehicleId": 12})"), Value::object());
  EXPECT_EQ(f.live("vehicleStock").size(), 1u);
}

// A bottle without a type has no stock change to sign. Setting type C and volume 13 fills it to 13
// and signs it with the day and user; switching to R empties it. The bottle was created locally,
// and its remaining volume still follows its type across later updates.
TEST_F(Bottles, ANewChargeBottleIsFullARecoveryBottleEmptyEachChangeSigned) {
  const std::string id = create("bottle", R"({"Code": "B1"})");
  EXPECT_TRUE(field("bottle", id, "StockModificationDate").is_null());
  update("bottle", id, R"({"Type": "C", "Volume": 13})");
  EXPECT_EQ(field("bottle", id, "Remaining"), 13);
  EXPECT_EQ(field("bottle", id, "StockModificationDate"), "2024-03-01");
  EXPECT_EQ(field("bottle", id, "StockModifierUserId"), "u1");
  update("bottle", id, R"({"Type": "R"})");
  EXPECT_EQ(field("bottle", id, "Remaining"), 0);
}

// Here the bottle is loaded as an existing record, so a volume of 20 leaves its remaining 4 alone
// rather than filling it again.
TEST_F(Bottles, ASavedBottleKeepsItsRemainingVolume) {
  f.load("bottle", R"([{"Id": "B9", "Type": "C", "Volume": 13, "Remaining": 4}])");
  update("bottle", "B9", R"({"Volume": 20})");
  EXPECT_EQ(field("bottle", "B9", "Remaining"), 4);
  // With nobody signed in, the change to Remaining still gets its date, but no user.
  f.stores.auth().userId.reset();
  update("bottle", "B9", R"({"Remaining": 3})");
  EXPECT_EQ(field("bottle", "B9", "StockModificationDate"), "2024-03-01");
  EXPECT_TRUE(isMissing(field("bottle", "B9", "StockModifierUserId")));
}

// Created with its type and volume, a charge bottle is full from the start, and signed.
TEST_F(Bottles, ABottleCreatedWithTypeAndVolumeIsNotRecordedEmpty) {
  const std::string charge = create("bottle", R"({"Type": "C", "Volume": 13})");
  EXPECT_EQ(field("bottle", charge, "Remaining"), 13);
  EXPECT_EQ(field("bottle", charge, "StockModificationDate"), "2024-03-01");
  EXPECT_EQ(field("bottle", charge, "StockModifierUserId"), "u1");
  // The given 5 is overridden: a new recovery bottle starts at 0 whatever the caller sends.
  const std::string recovery = create("bottle", R"({"Type": "R", "Volume": 13, "Remaining": 5})");
  EXPECT_EQ(field("bottle", recovery, "Remaining"), 0);
}

}  // namespace
}  // namespace vorlane::testing
