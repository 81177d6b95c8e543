// What the stores tell the other windows ("store-sync" messages) and the page (deltas), and
// how they take the changes of other users (the hub) and of other windows.
#include <gtest/gtest.h>

#include "store/store_fixture.hpp"

namespace vorlane::store::sync_test {
namespace {

using testing::json;
using Ids = std::vector<std::string>;

// Drives the stores from three sides, local edits, hub events and messages from other windows, and
// checks the cached records, the change sets and what is sent on. Messages and deltas pile up
// until a take call empties them, so a test first drains what its setup left behind. Local edits
// post messages to the other windows; changes received from the hub or from a window are applied
// without being echoed. When a hub value meets a field the user has changed, the user's value
// stays and the other is kept aside as a conflict until it is settled.
struct SyncTest : ::testing::Test, testing::StoreFixture {
  // Empties the queue of posted messages and returns them as one JSON array in posting order, so a
  // second call shows only what came in between.
  std::string messages() {
    Value out = Value::array();
    for (auto& posted : stores.takePostedSyncMessages()) {
      // A posted entry is either a typed message or a value that is already built. Only the typed
      // one has two ways of becoming text to compare.
      if (const SyncMessage* message = std::get_if<SyncMessage>(&posted)) {
        // The text the page's binding hands over says the same as the value.
        Value v = toValue(*message);
        std::string text;
        appendJsonText(text, *message);
        EXPECT_EQ(text, toJsonText(v));
        out.push_back(std::move(v));
      } else {
        out.push_back(std::get<Value>(posted));
      }
    }
    return toJsonText(out);
  }
  // Empties the pending deltas as messages() does for the messages, and checks both ways of
  // writing each one as text.
  std::string deltas() {
    Value out = Value::array();
    for (const auto& d : stores.takeDeltas()) {
      Value v = toValue(d);
      // The text the page's binding hands over says the same.
      std::string text;
      appendJsonText(text, d);
      EXPECT_EQ(text, toJsonText(v));
      // Removed after the two texts were compared, so the version takes part in that check but
      // expected texts need not follow a counter.
      v.erase("version");
      out.push_back(std::move(v));
    }
    return toJsonText(out);
  }
  // Dereferences the parse result unchecked, so the text must be a valid tracking object.
  SyncTracking tracking(const char* text) { return *syncTrackingFromValue(json(text)); }
};

TEST_F(SyncTest, LocalEditsTellTheOtherWindowsWhatMoved) {
  load("client", R"([{"Id":"c1","Name":"A"},{"Id":"c2","Name":"B"}])");
  (void)messages();
  // Six calls change something and one of them gives two messages, but the repeated A3 gives none,
  // so six messages are expected.
  ASSERT_TRUE(store("client").createItemLocally(json(R"({"Id":"n1"})")).ok());
  ASSERT_TRUE(store("client").updateItemLocally("c1", json(R"({"Name":"A2"})")).ok());
  ASSERT_TRUE(store("client").updateItemLocally("c1", json(R"({"Name":"A3"})")).ok());
  ASSERT_TRUE(store("client").updateItemLocally("c1", json(R"({"Name":"A3"})")).ok());  // changes nothing
  // The two ids fare differently. n1 was created here and never saved, so it is removed outright
  // and announced as a delete; c2 only gets a deletion mark, announced as an update. The message
  // for n1 comes first although c2 is named first.
  ASSERT_TRUE(store("client").markItemsForDeletion({"c2", "n1"}).ok());
  ASSERT_TRUE(store("client").unmarkForDeletion("c2").ok());
  EXPECT_EQ(messages(),
            R"([{"entity":"client","action":"create","items":{"n1":{"Id":"n1"}},"deletedIds":[],"source":"main","tracking":{"addCreated":["n1"]}},)"
            R"({"entity":"client","action":"update","items":{"c1":{"Id":"c1","Name":"A2"}},"deletedIds":[],"source":"main","tracking":{"addModified":["c1"],"originals":{"c1":{"Id":"c1","Name":"A"}}}},)"
            // The copy is taken once, at the first change.
            R"({"entity":"client","action":"update","items":{"c1":{"Id":"c1","Name":"A3"}},"deletedIds":[],"source":"main","tracking":{"addModified":["c1"]}},)"
            R"({"entity":"client","action":"delete","items":{},"deletedIds":["n1"],"source":"main","tracking":{}},)"
            R"({"entity":"client","action":"update","items":{},"deletedIds":[],"source":"main","tracking":{"addDeleted":["c2"]}},)"
            R"({"entity":"client","action":"update","items":{},"deletedIds":[],"source":"main","tracking":{"removeDeleted":["c2"]}}])");
}

TEST(SyncMessageTest, TextOfSharedRecordsIsTheValuesText) {
  auto shared = [](const char* text) { return std::make_shared<const Record>(json(text)); };
  Record withUndefined = json(R"({"Id":"b","Gone":1})");
  // JSON text cannot express undefined, so the field is set after parsing. Both writers must leave
  // it out, as the expected text for "b" shows.
  withUndefined["Gone"] = undefinedValue();
  SyncMessage message;
  message.entity = "client";
  message.action = "update";
  // An id given twice keeps its first place and its last record.
  message.items = {{"a", shared(R"({"Id":"a","N":1})")},
                   {"b \"quoted\"", std::make_shared<const Record>(withUndefined)},
                   {"a", shared(R"({"Id":"a","N":2})")}};
  // The accented id checks that text beyond ASCII is written as it is, not as an escape.
  message.deletedIds = {"d1", "dé"};
  message.source = "tab-2";
  message.tracking.addModified = {"a"};
  message.tracking.originals = {{"a", shared(R"({"Id":"a","N":0})")}};
  message.tracking.clearTracking = {"c"};
  std::string text;
  appendJsonText(text, message);
  EXPECT_EQ(text, toJsonText(toValue(message)));
  // Tracking names only the lists that hold something, whereas items and deletedIds are written
  // even when empty, as the messages of local edits show.
  EXPECT_EQ(text, R"({"entity":"client","action":"update","items":{"a":{"Id":"a","N":2},"b \"quoted\"":{"Id":"b"}},)"
                  R"("deletedIds":["d1","dé"],"source":"tab-2",)"
                  R"("tracking":{"addModified":["a"],"originals":{"a":{"Id":"a","N":0}},"clearTracking":["c"]}})");
}

TEST_F(SyncTest, DeltasCarryOnlyWhatChangedInCacheOrder) {
  load("client", R"([{"Id":"c1"},{"Id":"c2"},{"Id":"c3"}])");
  (void)stores.takeDeltas();
  // Bad set to true makes the fixture's validator report an error, which puts a validation entry
  // in the delta beside the changed record.
  ASSERT_TRUE(store("client").updateItemLocally("c3", json(R"({"Bad":true})"), nullptr, {.skipRules = true}).ok());
  store("client").deleteFromWindow({"c1"}, nullptr);
  // The lower-case "id" is stored as "Id". Coming back after its removal, c1 now stands last in
  // the cache, behind c3.
  store("client").addFromWebSocket({json(R"({"id":"c1","Name":"Back"})")});
  // c1 is both removed and upserted, so a reader must apply the removals first or it would drop
  // the record that came back. c2 did not change and is not mentioned.
  EXPECT_EQ(deltas(),
            R"([{"entity":"client","removed":["c1"],"upserted":[["c3",{"Id":"c3","Bad":true}],["c1",{"Id":"c1","Name":"Back"}]],)"
            R"("modifiedItemIds":{"added":["c3"]},"validation":[["c3",{"Bad":{"isValid":false,"errors":[{"field":"Bad","code":"CUSTOM","message":"bad","severity":"error"}]}}]]}])");
  // Taking the deltas empties them: with no change in between, nothing is left to tell.
  EXPECT_EQ(deltas(), "[]");
  // Set moves: what left a set, then what joined it in set order (a re-added id moves last).
  load("client", R"([{"Id":"c4"}])");
  ASSERT_TRUE(store("client").markItemsForDeletion({"c2", "c4"}, {.skipRules = true}).ok());
  ASSERT_TRUE(store("client").unmarkForDeletion("c2", {.skipRules = true}).ok());
  ASSERT_TRUE(store("client").markForDeletion("c2", {.skipRules = true}).ok());
  (void)stores.takeSyncMessages();
  // c2 is marked, unmarked and marked again between two takes. It is therefore listed as removed
  // although no earlier delta had added it, and it joins again after c4.
  Value moves = Value::parse(deltas())[0]["deletedItemIds"];
  EXPECT_EQ(toJsonText(moves), R"({"removed":["c2"],"added":["c4","c2"]})");
  // The total is set and then wiped by the reset before the deltas are taken, so the 12 never
  // appears and the page gets null.
  store("client").setKnownTotalItems(12);
  store("client").reset();
  // A reset is told as "cleared" with the state after it; the records and marks that went are not
  // listed one by one.
  EXPECT_EQ(deltas(),
            R"([{"entity":"client","cleared":true,"insertionPositions":[],)"
            R"("state":{"isLoading":false,"error":null,"lastKnownTotalItems":null}}])");
}

TEST_F(SyncTest, InsertionPositionsFollowTheCreatedRecords) {
  load("client", R"([{"Id":"c1"}])");
  ASSERT_TRUE(store("client").createItemLocally(json(R"({"Id":"n1"})"), nullptr, {.skipRules = true}).ok());
  ASSERT_TRUE(store("client").createItemLocally(json(R"({"Id":"n2"})"), nullptr, {.skipRules = true}).ok());
  store("client").registerInsertion("n1", "c1");
  store("client").registerInsertion("n2", "n1");
  // c1 was loaded, not created here. This entry is the one that clearSavedInsertions has to drop.
  store("client").registerInsertion("c1", "c0");
  // n2 exists only in this window, so marking it removes it altogether, and its insertion position
  // goes with it.
  ASSERT_TRUE(store("client").markForDeletion("n2", {.skipRules = true}).ok());
  EXPECT_EQ(store("client").getInsertionPosition("n2"), nullptr);
  store("client").clearSavedInsertions();
  // Of the three registered positions, n2 left with its record and c1 was cleared as not newly
  // created, which leaves n1.
  ASSERT_EQ(store("client").data().insertionPositions.entries().size(), 1u);
  EXPECT_EQ(*store("client").getInsertionPosition("n1"), "c1");
  // Only the created n1 is still to be saved. The deletion of n2 does not count, as the record was
  // never saved.
  EXPECT_EQ(store("client").getPendingCount(), 1u);
}

TEST_F(SyncTest, CascadeDeleteMarksChildrenAndUnmarksThemWithTheParent) {
  // Names component as the child of article through MainArticleId. Other endpoints have no
  // children, so the cascade stops after one level.
  stores.hooks().cascadeDeleteChildren = [](std::string_view endpoint) {
    return endpoint == "article" ? std::vector<CascadeDeleteChild>{{"component", "MainArticleId"}}
                                 : std::vector<CascadeDeleteChild>{};
  };
  load("article", R"([{"Id":"a1"},{"Id":"a2"}])");
  load("component", R"([{"Id":"k1","MainArticleId":"a1"},{"Id":"k2","MainArticleId":"a2"},{"Id":"k3","MainArticleId":"a1"}])");
  ASSERT_TRUE(store("component").markForDeletion("k3").ok());  // marked by the user, before the parent
  ASSERT_TRUE(store("article").markForDeletion("a1").ok());
  // k3 keeps its earlier place, k1 is added by the cascade, and k2 is untouched because it belongs
  // to a2.
  EXPECT_EQ(store("component").data().deletedItemIds.ids(), (Ids{"k3", "k1"}));
  ASSERT_TRUE(store("article").unmarkForDeletion("a1").ok());
  // Unmarking the parent frees only what the cascade itself had marked. Freeing every component of
  // a1 would lose the user's own mark on k3.
  EXPECT_EQ(store("component").data().deletedItemIds.ids(), Ids{"k3"});
}

TEST_F(SyncTest, HubUpdateTakesOtherUsersValuesAndKeepsLocalTracking) {
  load("client", R"([{"Id":"c1","Name":"A","City":"Lyon"}])");
  ASSERT_TRUE(store("client").updateItemLocally("c1", json(R"({"Name":"Mine"})"), nullptr, {.skipRules = true}).ok());
  recordEvents();
  // The local edit was validated too, so the count is taken after it to measure the hub update
  // alone.
  const int validated = validations;
  // Name arrives with the value it already has and City with a new one, so only City should count
  // as a change. The second id is not in the cache.
  store("client").syncFromWebSocket({{"c1", {{"City", Value("Paris")}, {"Name", Value("Mine")}}},
                                     {"unknown", {{"Name", Value("X")}}}});
  EXPECT_EQ(toJsonText(record("client", "c1")), R"({"Id":"c1","Name":"Mine","City":"Paris"})");
  EXPECT_TRUE(store("client").isItemModified("c1"));
  EXPECT_EQ(store("client").getById("unknown"), nullptr);
  EXPECT_EQ(validations, validated);  // hub updates are not validated
  ASSERT_EQ(events.size(), 2u);
  // The event carries the record as it was before the update, with City still "Lyon", and lists
  // only the field that really changed.
  EXPECT_EQ(toJsonText(events[0]),
            R"({"kind":"ws","wsKind":"update","entity":"client","id":"c1","item":{"Id":"c1","Name":"Mine","City":"Lyon"},)"
            R"("changes":[{"field":"City","before":"Lyon","after":"Paris"}]})");
  // An id that is not cached is still reported, with a null item and no "before", but no record is
  // made for it.
  EXPECT_EQ(toJsonText(events[1]),
            R"({"kind":"ws","wsKind":"update-unknown","entity":"client","id":"unknown","item":null,"changes":[{"field":"Name","after":"X"}]})");
  // A later revert restores the values from before the user's first edit.
  EXPECT_EQ(toJsonText(*store("client").data().originalItems.get("c1")), R"({"Id":"c1","Name":"A","City":"Lyon"})");
  // Writing the value a field already has: no event, the record replaced by an equal copy.
  events.clear();
  // Holding the pointer keeps the old record alive, so the replacement cannot reuse its address
  // and the comparison below means something.
  RecordPtr before = store("client").getById("c1");
  store("client").syncFromWebSocket({{"c1", {{"City", Value("Paris")}}}});
  EXPECT_TRUE(events.empty());
  EXPECT_NE(store("client").getById("c1"), before);
  EXPECT_EQ(stores.takeSyncMessages().size(), 1u);  // the local edit; nothing from the hub
}

// The conflicts of a record as one text: "field=value by@at" each.
std::string conflictsText(const EntityStore& store, std::string_view id) {
  std::string out;
  // Conflicts are joined in the order the store gives them; a record without any yields an empty
  // text.
  for (const auto& c : store.conflictsOf(id)) {
    if (!out.empty()) out += "; ";
    // The time is a double. The cast makes 1000 print as "1000", where to_string on a double would
    // give "1000.000000".
    out += c.field + "=" + toJsonText(c.theirs) + " " + c.author.by + "@" + std::to_string(static_cast<long long>(c.author.atMs));
  }
  return out;
}

// One row of hub events played over the same start: the user has changed Name from "A" to "Mine"
// and left City at "Lyon". The row gives the record and the conflicts expected afterwards, with an
// empty text for no conflict.
struct HubOverEditCase {
  const char* how;
  std::vector<std::vector<std::pair<std::string, Value>>> hubChanges;  // one hub event each, from u2 at 1000, 2000...
  const char* record;
  const char* conflicts;
};

struct HubOverEditTest : SyncTest, ::testing::WithParamInterface<HubOverEditCase> {};

TEST_P(HubOverEditTest, FieldsTheUserChangedKeepTheirValuesTheOthersFollow) {
  const HubOverEditCase& c = GetParam();
  load("client", R"([{"Id":"c1","Name":"A","City":"Lyon"}])");
  ASSERT_TRUE(store("client").updateItemLocally("c1", json(R"({"Name":"Mine"})"), nullptr, {.skipRules = true}).ok());
  double at = 0;
  // Each entry is a hub event of its own, stamped 1000, 2000 and so on, so the time in a conflict
  // tells which event it came from.
  for (const auto& fields : c.hubChanges) store("client").syncFromWebSocket({{"c1", fields}}, HubAuthor{"u2", at += 1000});
  EXPECT_EQ(toJsonText(record("client", "c1")), c.record);
  EXPECT_EQ(conflictsText(store("client"), "c1"), c.conflicts);
  // Holds for every row, even where the hub sends the user's own value: agreeing with the user
  // does not save the edit.
  EXPECT_TRUE(store("client").isItemModified("c1"));
}

// A hub value for Name is weighed against two others, the user's "Mine" and the earlier "A".
// "Theirs" differs from both and becomes a conflict; "A" or "Mine" does not. With T1 then T2 only
// the later is kept, at 2000. The tests are numbered because test names cannot hold the spaces and
// punctuation of the descriptions.
INSTANTIATE_TEST_SUITE_P(
    Cases, HubOverEditTest,
    ::testing::Values(
        HubOverEditCase{"another value on the user's field, and a field the user left",
                        {{{"Name", Value("Theirs")}, {"City", Value("Paris")}}},
                        R"({"Id":"c1","Name":"Mine","City":"Paris"})", R"(Name="Theirs" u2@1000)"},
        HubOverEditCase{"the same value as the user's", {{{"Name", Value("Mine")}}}, R"({"Id":"c1","Name":"Mine","City":"Lyon"})", ""},
        HubOverEditCase{"a field the hub changed twice is still not the user's",
                        {{{"City", Value("Paris")}}, {{"City", Value("Nice")}}},
                        R"({"Id":"c1","Name":"Mine","City":"Nice"})", ""},
        HubOverEditCase{"two values on the user's field: the latest is kept aside",
                        {{{"Name", Value("T1")}}, {{"Name", Value("T2")}}},
                        R"({"Id":"c1","Name":"Mine","City":"Lyon"})", R"(Name="T2" u2@2000)"},
        HubOverEditCase{"the value from before the user's edit (a whole record sent) is not another choice",
                        {{{"Name", Value("A")}, {"City", Value("Lyon")}}},
                        R"({"Id":"c1","Name":"Mine","City":"Lyon"})", ""},
        HubOverEditCase{"a later value equal to the user's settles it",
                        {{{"Name", Value("T1")}}, {{"Name", Value("Mine")}}},
                        R"({"Id":"c1","Name":"Mine","City":"Lyon"})", ""}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(SyncTest, FieldsTheRulesChangedAfterTheUserFollowTheHub) {
  load("client", R"([{"Id":"c1","Name":"A","City":"Lyon"}])");
  ASSERT_TRUE(store("client").updateItemLocally("c1", json(R"({"Name":"Mine"})"), nullptr, {.skipRules = true}).ok());
  {
    // What a rule writes after the user's edit runs in the edit's transaction.
    auto opened = stores.engine().openTransaction();
    // This write is given the open transaction, where the user's edits pass nullptr. City is thus
    // changed locally without counting as the user's, and the hub's "Paris" replaces "Computed"
    // with no conflict.
    ASSERT_TRUE(store("client").updateItemLocally("c1", json(R"({"City":"Computed"})"), opened.get(), {.skipRules = true}).ok());
  }
  // Both fields differ from the hub's values, so the outcome depends only on who wrote them: Name
  // is kept with a conflict, City is overwritten.
  store("client").syncFromWebSocket({{"c1", {{"Name", Value("Theirs")}, {"City", Value("Paris")}}}}, HubAuthor{"u2", 7});
  EXPECT_EQ(toJsonText(record("client", "c1")), R"({"Id":"c1","Name":"Mine","City":"Paris"})");
  EXPECT_EQ(conflictsText(store("client"), "c1"), R"(Name="Theirs" u2@7)");
}

TEST_F(SyncTest, TheUsersOwnChangesAreWrittenAsTheyCome) {
  load("client", R"([{"Id":"c1","Name":"A","City":"Lyon"}])");
  ASSERT_TRUE(store("client").updateItemLocally("c1", json(R"({"Name":"Mine"})"), nullptr, {.skipRules = true}).ok());
  // What the server gave on the user's own save reaches them through the hub as well.
  store("client").syncFromWebSocket({{"c1", {{"Name", Value("Given")}}}}, HubAuthor{"u1", 8, true});
  // The third value of the author, true, marks the change as the user's own. It is written even
  // over a field with a pending edit, and no conflict is made.
  EXPECT_EQ(toText(member(record("client", "c1"), "Name")), "Given");
  EXPECT_EQ(conflictsText(store("client"), "c1"), "");
}

TEST_F(SyncTest, ConflictsEndWithTheUsersChoiceTheSaveOrTheRevert) {
  // Builds the same conflict each time: a loaded "A", a local "Mine" and "Theirs" from the hub. It
  // needs c1 without a pending edit, so callers revert or reset between uses.
  auto conflicted = [&] {
    load("client", R"([{"Id":"c1","Name":"A","City":"Lyon"}])");
    ASSERT_TRUE(store("client").updateItemLocally("c1", json(R"({"Name":"Mine"})"), nullptr, {.skipRules = true}).ok());
    store("client").syncFromWebSocket({{"c1", {{"Name", Value("Theirs")}}}}, HubAuthor{"u2", 5});
    // Checks the starting point, since the later tests for an empty text would also pass if no
    // conflict had ever arisen.
    ASSERT_EQ(conflictsText(store("client"), "c1"), R"(Name="Theirs" u2@5)");
  };
  // Kept: the user's value stays, still to be saved.
  conflicted();
  // Settles the conflict without touching the record: the edit was pending before and remains so.
  ASSERT_TRUE(store("client").keepOwnValues("c1").ok());
  EXPECT_EQ(conflictsText(store("client"), "c1"), "");
  EXPECT_EQ(toText(member(record("client", "c1"), "Name")), "Mine");
  EXPECT_TRUE(store("client").isItemModified("c1"));
  // Taken: the other user's value is written as an edit; a later hub value follows it.
  ASSERT_TRUE(store("client").revertItemsInStore({"c1"}).size() == 1);
  conflicted();
  ASSERT_TRUE(store("client").takeOtherValues("c1").ok());
  EXPECT_EQ(conflictsText(store("client"), "c1"), "");
  EXPECT_EQ(toText(member(record("client", "c1"), "Name")), "Theirs");
  // After "Theirs" was taken, the field no longer holds a value the hub must respect, so "Later"
  // is written directly instead of becoming a new conflict.
  store("client").syncFromWebSocket({{"c1", {{"Name", Value("Later")}}}}, HubAuthor{"u2", 6});
  EXPECT_EQ(toText(member(record("client", "c1"), "Name")), "Later");
  EXPECT_EQ(conflictsText(store("client"), "c1"), "");
  // Saved or reverted: gone, and a new edit does not bring them back.
  for (int how = 0; how < 2; ++how) {
    // Empties the store so that the second round, the revert, does not start from what the saved
    // round left.
    store("client").reset();
    conflicted();
    if (how == 0)
      store("client").markPersisted({"c1"});
    else
      store("client").revertItemsInStore({"c1"});
    EXPECT_EQ(conflictsText(store("client"), "c1"), "") << how;
    // Edits another field than the one in conflict: if the Name conflict had only been hidden, it
    // would show again now.
    ASSERT_TRUE(store("client").updateItemLocally("c1", json(R"({"City":"Nice"})"), nullptr, {.skipRules = true}).ok());
    EXPECT_EQ(conflictsText(store("client"), "c1"), "") << how;
  }
}

TEST_F(SyncTest, HubCreationsAndDeletions) {
  recordEvents();
  // The first record has its id under both spellings and a lower-case label; it ends with one "Id"
  // and a "Label". The second has a number as its id and is passed over, without a record or an
  // event.
  store("client").addFromWebSocket({json(R"({"id":"c1","label":"Hub","Id":"c1"})"), json(R"({"id":5})")});
  EXPECT_EQ(toJsonText(record("client", "c1")), R"({"Id":"c1","Label":"Hub"})");
  EXPECT_EQ(store("client").data().itemsCache.size(), 1u);
  ASSERT_TRUE(store("client").createItemLocally(json(R"({"Id":"n1"})"), nullptr, {.skipRules = true}).ok());
  ASSERT_TRUE(store("client").markForDeletion("c1", {.skipRules = true}).ok());
  // Covers a record marked for deletion here, one created here and one that is not cached. The
  // last is ignored and gives no event.
  store("client").deleteFromWebSocket({"c1", "n1", "absent"});
  EXPECT_TRUE(store("client").data().itemsCache.empty());
  // A record created or marked for deletion here keeps its id in those sets.
  EXPECT_EQ(store("client").data().deletedItemIds.ids(), Ids{"c1"});
  EXPECT_EQ(store("client").data().createdItemIds.ids(), Ids{"n1"});
  Ids kinds;
  for (const auto& e : events)
    kinds.push_back(toText(member(e, "kind")) + ":" + toText(member(e, "wsKind")) + ":" + toText(member(e, "id")));
  // Local events have no wsKind, which the text helper writes as "undefined". Marking c1 for
  // deletion adds no event to this list.
  EXPECT_EQ(kinds, (Ids{"ws:create:c1", "create:undefined:n1", "ws:delete:c1", "ws:delete:n1"}));
}

TEST_F(SyncTest, WindowMessagesMoveTheChangeSets) {
  load("client", R"([{"Id":"c1","Name":"A"},{"Id":"c2"}])");
  // The records and the tracking arrive together. c2 comes without a record, as a deletion mark
  // needs only the id.
  store("client").syncFromWindow({{"c1", json(R"({"Id":"c1","Name":"B","Bad":true})")}, {"n1", json(R"({"Id":"n1"})")}},
                                 tracking(R"({"addModified":["c1"],"addCreated":["n1"],"addDeleted":["c2"],
                                             "originals":{"c1":{"Id":"c1","Name":"A"}}})"));
  EXPECT_TRUE(store("client").isItemModified("c1"));
  EXPECT_TRUE(store("client").isItemCreated("n1"));
  EXPECT_TRUE(store("client").isItemDeleted("c2"));
  // Records from another window are validated on arrival, unlike those in hub updates: the Bad
  // flag sent with c1 is found here.
  EXPECT_TRUE(store("client").hasValidationErrors("c1"));
  // A copy already held stays.
  store("client").syncFromWindow({}, tracking(R"({"originals":{"c1":{"Id":"c1","Name":"Z"}}})"));
  EXPECT_EQ(toJsonText(*store("client").data().originalItems.get("c1")), R"({"Id":"c1","Name":"A"})");
  // Saved in the other window: cached with the saved values, no longer pending here.
  store("client").syncFromWindow({{"c1", json(R"({"Id":"c1","Name":"B"})")}}, tracking(R"({"clearTracking":["c1"]})"));
  EXPECT_FALSE(store("client").isItemModified("c1"));
  EXPECT_EQ(store("client").data().originalItems.get("c1"), nullptr);
  // The saved record no longer has Bad, and its earlier error must not outlive it.
  EXPECT_FALSE(store("client").hasValidationErrors("c1"));
  // Taking n1 out of the cache also ends its created mark; otherwise a record that no longer
  // exists here would still count as pending.
  store("client").syncFromWindow({}, tracking(R"({"removeFromCache":["n1"],"removeDeleted":["c2"]})"));
  EXPECT_EQ(store("client").getById("n1"), nullptr);
  EXPECT_FALSE(store("client").isItemCreated("n1"));
  EXPECT_FALSE(store("client").isItemDeleted("c2"));
  EXPECT_TRUE(stores.takeSyncMessages().empty());  // nothing is echoed back
}

TEST_F(SyncTest, WindowDeleteKeepsTheDeletionMarkUnlessCleared) {
  load("client", R"([{"Id":"c1"},{"Id":"c2"}])");
  ASSERT_TRUE(store("client").markItemsForDeletion({"c1", "c2"}, {.skipRules = true}).ok());
  // Without tracking, only the cached record goes. The mark set here stays, so the id can be
  // marked for deletion with no record behind it.
  store("client").deleteFromWindow({"c1"}, nullptr);
  EXPECT_EQ(store("client").getById("c1"), nullptr);
  EXPECT_TRUE(store("client").isItemDeleted("c1"));
  SyncTracking cleared = tracking(R"({"clearTracking":["c2"]})");
  // The same delete with clearTracking for c2 also lifts the mark, so nothing about c2 stays
  // pending in this window.
  store("client").deleteFromWindow({"c2"}, &cleared);
  EXPECT_FALSE(store("client").isItemDeleted("c2"));
}

}  // namespace
}  // namespace vorlane::store::sync_test
