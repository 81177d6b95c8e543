// Window snapshots: a detached window that starts takes over the main window's records and
// pending changes, and can revert them there.
#include "vorlane/sync/window_snapshot.hpp"

#include <gtest/gtest.h>

#include "store/store_fixture.hpp"

namespace vorlane::sync {
namespace {

using testing::json;
using Ids = std::vector<std::string>;

struct WindowSnapshotTest : ::testing::Test {
  testing::StoreFixture main;
  testing::StoreFixture detached;

  WindowSnapshotTest() {
    main.load("client", R"([{"Id":"c1","Name":"A"},{"Id":"c2","Name":"B"},{"Id":"c3","Name":"C"}])");
    main.store("client").setKnownTotalItems(40);
    main.load("site", R"([{"Id":"s1","Label":"Dépôt"}])");
  }
};

TEST_F(WindowSnapshotTest, CarriesRecordsPendingChangesOriginalsAndTotalsInRegistryOrder) {
  ASSERT_TRUE(main.store("client").updateItemLocally("c1", json(R"({"Name":"A2"})")).ok());
  ASSERT_TRUE(main.store("client").markForDeletion("c2").ok());
  auto created = main.store("site").createItemLocally(json(R"({"Id":"s2","Label":"Neuf"})"));
  ASSERT_TRUE(created.ok());
  const Value snapshot = buildWindowSnapshot(main.stores);
  EXPECT_EQ(toJsonText(snapshot),
            toJsonText(json(R"({"stores":{)"
                            R"("client":{"c1":{"Id":"c1","Name":"A2"},"c2":{"Id":"c2","Name":"B"},"c3":{"Id":"c3","Name":"C"}},)"
                            R"("site":{"s1":{"Id":"s1","Label":"Dépôt"},"s2":{"Id":"s2","Label":"Neuf"}}},)"
                            R"("tracking":{)"
                            R"("client":{"modifiedIds":["c1"],"createdIds":[],"deletedIds":["c2"],"originals":{"c1":{"Id":"c1","Name":"A"}}},)"
                            R"("site":{"modifiedIds":[],"createdIds":["s2"],"deletedIds":[],"originals":{}}},)"
                            R"("totals":{"client":40}})")));

  ASSERT_TRUE(applyWindowSnapshot(detached.stores, snapshot).ok());
  EXPECT_EQ(detached.cachedIds("client"), (Ids{"c1", "c2", "c3"}));
  EXPECT_TRUE(detached.store("client").isItemModified("c1"));
  EXPECT_TRUE(detached.store("client").isItemDeleted("c2"));
  EXPECT_TRUE(detached.store("site").isItemCreated("s2"));
  EXPECT_EQ(detached.store("client").data().lastKnownTotalItems, std::optional<double>(40));
  // The revert in the detached window restores what the main window had before the edit.
  detached.store("client").revertItemsInStore({"c1"});
  EXPECT_EQ(toJsonText(detached.record("client", "c1")), R"({"Id":"c1","Name":"A"})");
  EXPECT_FALSE(detached.store("client").isItemModified("c1"));
}

TEST_F(WindowSnapshotTest, AWindowWithoutPendingChangesLeavesTrackingAndEmptyStoresOut) {
  EXPECT_EQ(toJsonText(buildWindowSnapshot(detached.stores)), R"({"stores":{}})");
  const Value snapshot = buildWindowSnapshot(main.stores);
  EXPECT_FALSE(hasMember(snapshot, "tracking"));
}

TEST_F(WindowSnapshotTest, AppliesTrackingWithoutRecordsAndSkipsUnknownStores) {
  detached.load("client", R"([{"Id":"c9","Name":"Local"}])");
  ASSERT_TRUE(applyWindowSnapshot(detached.stores, json(R"({"stores":{"noSuchStore":{"x":{"Id":"x"}}},)"
                                                        R"("tracking":{"client":{"modifiedIds":["c9"],"originals":{"c9":{"Id":"c9","Name":"Before"}}}},)"
                                                        R"("totals":{"noSuchStore":3}})"))
                  .ok());
  EXPECT_TRUE(detached.store("client").isItemModified("c9"));
  detached.store("client").revertItemsInStore({"c9"});
  EXPECT_EQ(toJsonText(detached.record("client", "c9")), R"({"Id":"c9","Name":"Before"})");
}

TEST_F(WindowSnapshotTest, RefusesAMalformedSnapshotWithoutApplyingAnyPart) {
  for (const char* bad : {R"([])", R"({"stores":[]})", R"({"stores":{"client":{"c1":"not a record"}}})",
                          R"({"stores":{"client":{"c1":{"Id":"c1"}}},"tracking":{"client":{"modifiedIds":[1]}}})",
                          R"({"stores":{"client":{"c1":{"Id":"c1"}}},"totals":{"client":"many"}})"}) {
    SCOPED_TRACE(bad);
    auto applied = applyWindowSnapshot(detached.stores, json(bad));
    ASSERT_FALSE(applied.ok());
    EXPECT_EQ(applied.error().code, ErrorCode::InvalidArgument);
    EXPECT_TRUE(detached.cachedIds("client").empty());
  }
}

}  // namespace
}  // namespace vorlane::sync
