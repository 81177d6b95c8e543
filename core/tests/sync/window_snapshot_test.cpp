// Window snapshots: a detached window that starts takes over the main window's records and
// pending changes, and can revert them there.
#include "vorlane/sync/window_snapshot.hpp"

#include <gtest/gtest.h>

#include "store/store_fixture.hpp"

namespace vorlane::sync {
namespace {

using testing::json;
using Ids = std::vector<std::string>;

// Carries the state of one window's stores into another's and checks that nothing is lost,
// invented or half applied. The sender's registry is built into a snapshot, either a JSON value or
// a byte string, and applied to the receiver's registry. Besides records it can hold pending
// changes with their originals, known totals and validation findings. The fixture pairs a filled
// main window with an empty detached one; the later form tests build their own pairs to run with
// findings or a receiver that already has records.
struct WindowSnapshotTest : ::testing::Test {
  testing::StoreFixture main;
  testing::StoreFixture detached;

  WindowSnapshotTest() {
    main.load("client", R"([{"Id":"c1","Name":"A"},{"Id":"c2","Name":"B"},{"Id":"c3","Name":"C"}])");
    // The total differs from the three records loaded, so a total taken from the cache size would
    // not pass as the carried one.
    main.store("client").setKnownTotalItems(40);
    main.load("site", R"([{"Id":"s1","Label":"Dépôt"}])");
  }
};

TEST_F(WindowSnapshotTest, CarriesRecordsPendingChangesOriginalsAndTotalsInRegistryOrder) {
  // The three kinds of pending change are set up here and below: c1 modified, c2 marked for
  // deletion, s2 created.
  ASSERT_TRUE(main.store("client").updateItemLocally("c1", json(R"({"Name":"A2"})")).ok());
  ASSERT_TRUE(main.store("client").markForDeletion("c2").ok());
  auto created = main.store("site").createItemLocally(json(R"({"Id":"s2","Label":"Neuf"})"));
  ASSERT_TRUE(created.ok());
  const Value snapshot = buildWindowSnapshot(main.stores);
  // c2 stays among the records although its id is in deletedIds. Originals hold just the modified
  // c1, and site is absent from totals because no total was set for it.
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
  // The deletion arrives as a mark: c2 is cached and deleted at once, as in the main window.
  EXPECT_TRUE(detached.store("client").isItemDeleted("c2"));
  EXPECT_TRUE(detached.store("site").isItemCreated("s2"));
  EXPECT_EQ(detached.store("client").data().lastKnownTotalItems, std::optional<double>(40));
  // The revert in the detached window restores what the main window had before the edit.
  detached.store("client").revertItemsInStore({"c1"});
  // The detached window never saw the name "A" as a record, so the value can only come from the
  // originals in the snapshot.
  EXPECT_EQ(toJsonText(detached.record("client", "c1")), R"({"Id":"c1","Name":"A"})");
  EXPECT_FALSE(detached.store("client").isItemModified("c1"));
}

TEST_F(WindowSnapshotTest, AWindowWithoutPendingChangesLeavesTrackingAndEmptyStoresOut) {
  // An empty registry still gives a "stores" object, but with no entry for its empty stores.
  EXPECT_EQ(toJsonText(buildWindowSnapshot(detached.stores)), R"({"stores":{}})");
  // Here records exist but nothing is pending, so it is the lack of changes that leaves tracking
  // out.
  const Value snapshot = buildWindowSnapshot(main.stores);
  EXPECT_FALSE(hasMember(snapshot, "tracking"));
}

TEST_F(WindowSnapshotTest, AppliesTrackingWithoutRecordsAndSkipsUnknownStores) {
  detached.load("client", R"([{"Id":"c9","Name":"Local"}])");
  // The snapshot has tracking for client but no client records, so the marks must attach to the c9
  // already cached. Tracking without createdIds or deletedIds is accepted, and the unknown store
  // is skipped under both stores and totals without failing the call.
  ASSERT_TRUE(applyWindowSnapshot(detached.stores, json(R"({"stores":{"noSuchStore":{"x":{"Id":"x"}}},)"
                                                        R"("tracking":{"client":{"modifiedIds":["c9"],"originals":{"c9":{"Id":"c9","Name":"Before"}}}},)"
                                                        R"("totals":{"noSuchStore":3}})"))
                  .ok());
  EXPECT_TRUE(detached.store("client").isItemModified("c9"));
  detached.store("client").revertItemsInStore({"c9"});
  // The revert gives the sender's original "Before", not the "Local" this window had loaded.
  EXPECT_EQ(toJsonText(detached.record("client", "c9")), R"({"Id":"c9","Name":"Before"})");
}

TEST_F(WindowSnapshotTest, RefusesAMalformedSnapshotWithoutApplyingAnyPart) {
  // The faults go from the outer shape down to a single id and total. The last two snapshots
  // contain a valid c1 record ahead of the fault, so an empty cache afterwards shows that the
  // whole snapshot is checked before any record is stored.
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


// Both forms of the snapshot, as the receiving window applies them.
struct Form {
  const char* name;
  // A plain function pointer, so the lambdas below can't capture; the two registries are passed in
  // instead.
  Status (*carry)(store::StoreRegistry& from, store::StoreRegistry& to);
};
const Form kForms[] = {
    {"value", [](store::StoreRegistry& from, store::StoreRegistry& to) { return applyWindowSnapshot(to, buildWindowSnapshot(from)); }},
    {"bytes", [](store::StoreRegistry& from, store::StoreRegistry& to) {
       // Builds and reads the byte string in one step, so the same expectations hold for both
       // forms.
       return applyWindowSnapshotBytes(to, buildWindowSnapshotBytes(from));
     }},
};

TEST(WindowSnapshotForms, TheReceiverTakesTheSendersFindingsWithoutValidatingAgain) {
  for (const Form& form : kForms) {
    SCOPED_TRACE(form.name);
    testing::StoreFixture main;
    testing::StoreFixture detached;
    main.load("client", R"([{"Id":"c1","Name":"A","Bad":true},{"Id":"c2","Name":"B"},{"Id":"c3","Name":"C","Bad":true}])");
    // The receiver's own view of c2 had findings; the sender's has none.
    detached.load("client", R"([{"Id":"c2","Name":"B","Bad":true}])");
    // Loading validates records by itself, so the count is taken after the loads to isolate what
    // applying the snapshot does.
    const int validated = detached.validations;
    ASSERT_TRUE(form.carry(main.stores, detached.stores).ok());
    EXPECT_EQ(detached.validations, validated);
    EXPECT_TRUE(detached.store("client").hasValidationErrors("c1"));
    // The receiver's old finding on c2 has to go: a record the sender found no fault with must
    // replace the local result, not merge with it.
    EXPECT_FALSE(detached.store("client").hasValidationErrors("c2"));
    EXPECT_TRUE(detached.store("client").hasValidationErrors("c3"));
    // Compares the findings themselves, since the flags above only tell whether a record has some.
    EXPECT_EQ(toJsonText(member(buildWindowSnapshot(detached.stores), "validation")),
              toJsonText(member(buildWindowSnapshot(main.stores), "validation")));
  }
}

TEST(WindowSnapshotForms, AlikeRecordsShareOneEntryOfFindings) {
  testing::StoreFixture main;
  main.load("client", R"([{"Id":"c1","Bad":true},{"Id":"c2","Bad":true}])");
  const auto& state = main.store("client").data().validationState;
  ASSERT_EQ(state.size(), 2u);
  // Compares addresses, not contents: both ids must point to one shared entry.
  EXPECT_EQ(state.at("c1").get(), state.at("c2").get());
  testing::StoreFixture detached;
  ASSERT_TRUE(applyWindowSnapshotBytes(detached.stores, buildWindowSnapshotBytes(main.stores)).ok());
  const auto& received = detached.store("client").data().validationState;
  // Sharing has to survive the bytes as well; decoding the findings separately per record would
  // give equal contents at different addresses.
  EXPECT_EQ(received.at("c1").get(), received.at("c2").get());
}

TEST_F(WindowSnapshotTest, TheByteFormCarriesEveryPartAndKeepsNumberKinds) {
  // The load adds c4 beside the fixture's clients. Big is 2^64 - 1, which fits an unsigned but not
  // a signed 64-bit integer, and Note holds non-ASCII letters, quotes and a line break.
  main.load("client", R"([{"Id":"c4","Count":-42,"Big":18446744073709551615,"Ratio":0.1,"Tags":["a",{"k":null}],)"
                      R"("Note":"Ünï \"q\"\n","Empty":""}])");
  ASSERT_TRUE(main.store("client").updateItemLocally("c1", json(R"({"Name":"A2"})")).ok());
  ASSERT_TRUE(main.store("client").markForDeletion("c2").ok());
  ASSERT_TRUE(main.store("site").createItemLocally(json(R"({"Id":"s2","Label":"Neuf"})")).ok());
  ASSERT_TRUE(applyWindowSnapshotBytes(detached.stores, buildWindowSnapshotBytes(main.stores)).ok());
  EXPECT_EQ(toJsonText(buildWindowSnapshot(detached.stores)), toJsonText(buildWindowSnapshot(main.stores)));
  const Record& c4 = detached.record("client", "c4");
  const std::pair<const char*, Value::value_t> kinds[] = {{"Count", Value::value_t::number_integer},
                                                          {"Big", Value::value_t::number_unsigned},
                                                          {"Ratio", Value::value_t::number_float}};
  // The text comparison above can't tell a signed from an unsigned number with the same digits, so
  // the stored kind is checked directly.
  for (const auto& kind : kinds) EXPECT_EQ(member(c4, kind.first).type(), kind.second) << kind.first;
  EXPECT_EQ(member(c4, "Count").get<std::int64_t>(), -42);
  EXPECT_EQ(member(c4, "Big").get<std::uint64_t>(), 18446744073709551615ull);
  detached.store("client").revertItemsInStore({"c1"});
  EXPECT_EQ(toJsonText(detached.record("client", "c1")), R"({"Id":"c1","Name":"A"})");
}

TEST_F(WindowSnapshotTest, RefusesDamagedBytesWithoutApplyingAnyPart) {
  // The pending edit puts tracking and an original into the bytes, so the cuts below also fall
  // inside those parts.
  ASSERT_TRUE(main.store("client").updateItemLocally("c1", json(R"({"Name":"A2"})")).ok());
  const std::string bytes = buildWindowSnapshotBytes(main.stores);
  // One string has a byte too many at the end, the other a different four-byte start.
  std::vector<std::string> damaged = {bytes + "x", "VWS2" + bytes.substr(4)};
  // Cuts the snapshot at each length from 0 to one byte short of complete, so the empty string is
  // covered and every cut must be noticed.
  for (std::size_t length = 0; length < bytes.size(); ++length) damaged.push_back(bytes.substr(0, length));
  for (const std::string& bad : damaged) {
    SCOPED_TRACE(bad.size());
    auto applied = applyWindowSnapshotBytes(detached.stores, bad);
    ASSERT_FALSE(applied.ok());
    EXPECT_EQ(applied.error().code, ErrorCode::InvalidArgument);
    EXPECT_TRUE(detached.cachedIds("client").empty());
    // The detached window is shared by all rounds, so a mark or record left behind by one damaged
    // string would fail here or in a later round.
    EXPECT_EQ(detached.store("client").getPendingCount(), 0u);
  }
}

// What the receiving window's page is told: every record and finding once, in cache order.
TEST(WindowSnapshotForms, ThePageOfTheReceivingWindowIsToldOfEveryRecordAndFindingOnce) {
  struct Case {
    const char* name;
    const char* alreadyCached;  // records the receiving window held (and its page read) first
    std::vector<std::string> upserted;
  };
  const std::vector<Case> cases = {
      {"empty store", "[]", {"c1", "c3"}},
      {"store with a record of its own", R"([{"Id":"c9"}])", {"c1", "c3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::StoreFixture main;
    testing::StoreFixture detached;
    main.load("client", R"([{"Id":"c1","Bad":true},{"Id":"c2"},{"Id":"c3","Bad":true}])");
    detached.load("client", c.alreadyCached);
    // Takes the changes from the load first, so that c9 does not show up as news in the delta read
    // below.
    detached.store("client").takeDelta();
    ASSERT_TRUE(applyWindowSnapshotBytes(detached.stores, buildWindowSnapshotBytes(main.stores)).ok());
    // A deletion from another window before the page reads the changes.
    detached.store("client").deleteFromWindow({"c2"}, nullptr);
    // c2 arrived with the snapshot and was deleted before this read, so it must be missing from
    // the upserted ids.
    const store::StoreDelta delta = detached.store("client").takeDelta();
    std::vector<std::string> upserted, validated;
    for (const auto& [id, record] : delta.upserted) upserted.push_back(id);
    // An id can be listed with a null entry, which is not a finding, so it is left out.
    for (const auto& [id, entry] : delta.validation)
      if (entry) validated.push_back(id);
    EXPECT_EQ(upserted, c.upserted);
    EXPECT_EQ(validated, (Ids{"c1", "c3"}));
    // Later changes are noted one by one again.
    ASSERT_TRUE(detached.store("client").updateItemLocally("c3", json(R"({"Name":"Z"})")).ok());
    // The previous take emptied the delta; c1 is not reported again and c3 is there because of the
    // edit.
    const store::StoreDelta next = detached.store("client").takeDelta();
    ASSERT_EQ(next.upserted.size(), 1u);
    EXPECT_EQ(next.upserted[0].first, "c3");
  }
}

}  // namespace
}  // namespace vorlane::sync
