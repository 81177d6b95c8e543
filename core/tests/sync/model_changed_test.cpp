// The live-data hub's change events: what they do to the stores, what they relay to the
// other windows and which cells they flash.
#include "vorlane/sync/model_changed.hpp"

#include <gtest/gtest.h>

#include "store/store_fixture.hpp"

namespace vorlane::sync {
namespace {

using testing::json;

// The leader window's stores, with two cached clients.
struct LeaderWindow : testing::StoreFixture {
  // The label set here is what relayed messages carry as their source. Messages pending after the
  // setup are dropped, so a test sees those of its own event.
  LeaderWindow() {
    load("client", R"([{"Id":"c1","Name":"A","City":"Lyon"},{"Id":"c2","Name":"B"}])");
    stores.setWindowLabel("main");
    (void)stores.takeSyncMessages();
  }
  // Gathers the pending messages into one array, so their order is compared along with their
  // content; no message gives "[]".
  std::string messages() {
    Value out = Value::array();
    for (auto& m : stores.takeSyncMessages()) out.push_back(std::move(m));
    return toJsonText(out);
  }
  // The user defaults to "me", so an event with modifiedBy "me" counts as the window's own change
  // and must not flash. The result is the flashes as JSON text.
  std::string apply(const char* event, std::optional<std::string> user = std::string("me")) {
    return toJsonText(toValue(applyModelChanged(stores, console, json(event), user)));
  }
  // Keyed by id in cache order, and the text keeps that order, so a record removed and created
  // again shows up at the end.
  std::string cached() {
    Value out = Value::object();
    for (const auto& entry : store("client").data().itemsCache) out[entry.id] = *entry.record;
    return toJsonText(out);
  }
};

// The stores live in a separate struct so that the table test can build a new window for each
// case.
struct ModelChangedTest : ::testing::Test, LeaderWindow {};

// The event and the three expected results are JSON texts. Expectations are parsed and written
// again before comparing, so spacing does not matter but member order does.
struct EventCase {
  const char* name;
  const char* event;
  const char* flashes;
  const char* messages;
  const char* cache;
};

TEST_F(ModelChangedTest, AppliesAndRelaysEachKindOfChange) {
  // Some results are easy to misread. Flashes name the fields sent, not those whose value differs:
  // c2 flashes Name although it was already "B". An update that finds no cached record still
  // relays a message with empty items, while a deletion list without a text id relays none. In the
  // combined event c1 is deleted first, so the update finds nothing and the creation puts c1 back
  // after c2. In the batch "Client" and "client" reach the same store, and only the first event
  // flashes because the second is the user's own.
  const std::vector<EventCase> cases = {
      {"an update of another user flashes its fields and relays the updated record",
       R"({"modelType":"Client","updated":[{"id":"c1","name":"A2"}],"modifiedBy":"other"})",
       R"({"flashes":[{"id":"c1","fields":["Name"]}]})",
       R"([{"entity":"client","action":"update","items":{"c1":{"Id":"c1","Name":"A2","City":"Lyon"}},"deletedIds":[],"source":"main"}])",
       R"({"c1":{"Id":"c1","Name":"A2","City":"Lyon"},"c2":{"Id":"c2","Name":"B"}})"},
      {"the user's own update does not flash",
       R"({"modelType":"Client","updated":[{"Id":"c1","City":"Paris"}],"modifiedBy":"me"})",
       R"({"flashes":[]})",
       R"([{"entity":"client","action":"update","items":{"c1":{"Id":"c1","Name":"A","City":"Paris"}},"deletedIds":[],"source":"main"}])",
       R"({"c1":{"Id":"c1","Name":"A","City":"Paris"},"c2":{"Id":"c2","Name":"B"}})"},
      {"an update without author flashes",
       R"({"modelType":"Client","updated":[{"Id":"c2","name":"B"}]})",
       R"({"flashes":[{"id":"c2","fields":["Name"]}]})",
       R"([{"entity":"client","action":"update","items":{"c2":{"Id":"c2","Name":"B"}},"deletedIds":[],"source":"main"}])",
       R"({"c1":{"Id":"c1","Name":"A","City":"Lyon"},"c2":{"Id":"c2","Name":"B"}})"},
      {"an update of a record not cached changes nothing and relays no items",
       R"({"modelType":"Client","updated":[{"id":"x","name":"X"},{"name":"no id"},{"id":7,"name":"not a text"}],"modifiedBy":"me"})",
       R"({"flashes":[]})",
       R"([{"entity":"client","action":"update","items":{},"deletedIds":[],"source":"main"}])",
       R"({"c1":{"Id":"c1","Name":"A","City":"Lyon"},"c2":{"Id":"c2","Name":"B"}})"},
      {"deletions keep the ids that are texts only",
       R"({"modelType":"Client","deleted":["c1",{"Id":"c2"},{"id":5},7]})",
       R"({"flashes":[]})",
       R"([{"entity":"client","action":"delete","items":{},"deletedIds":["c1","c2"],"source":"main"}])",
       R"({})"},
      {"a deletion list without a usable id relays nothing",
       R"({"modelType":"Client","deleted":[{"id":5}]})",
       R"({"flashes":[]})", R"([])",
       R"({"c1":{"Id":"c1","Name":"A","City":"Lyon"},"c2":{"Id":"c2","Name":"B"}})"},
      {"a creation is cached with upper-case keys and relayed as cached",
       R"({"modelType":"Client","created":[{"id":"n1","name":"N"}]})",
       R"({"flashes":[]})",
       R"([{"entity":"client","action":"create","items":{"n1":{"Id":"n1","Name":"N"}},"deletedIds":[],"source":"main"}])",
       R"({"c1":{"Id":"c1","Name":"A","City":"Lyon"},"c2":{"Id":"c2","Name":"B"},"n1":{"Id":"n1","Name":"N"}})"},
      {"one event applies deleted, then updated, then created",
       R"({"modelType":"Client","created":[{"Id":"c1","Name":"new"}],"updated":[{"Id":"c1","Name":"upd"}],"deleted":["c1"],"modifiedBy":"me"})",
       R"({"flashes":[]})",
       R"([{"entity":"client","action":"delete","items":{},"deletedIds":["c1"],"source":"main"},)"
       R"({"entity":"client","action":"update","items":{},"deletedIds":[],"source":"main"},)"
       R"({"entity":"client","action":"create","items":{"c1":{"Id":"c1","Name":"new"}},"deletedIds":[],"source":"main"}])",
       R"({"c2":{"Id":"c2","Name":"B"},"c1":{"Id":"c1","Name":"new"}})"},
      {"a batch applies its events in list order",
       R"({"data":[{"modelType":"Client","updated":[{"id":"c1","name":"first"}]},{"modelType":"client","updated":[{"id":"c1","name":"second"}],"modifiedBy":"me"}]})",
       R"({"flashes":[{"id":"c1","fields":["Name"]}]})",
       R"([{"entity":"client","action":"update","items":{"c1":{"Id":"c1","Name":"first","City":"Lyon"}},"deletedIds":[],"source":"main"},)"
       R"({"entity":"client","action":"update","items":{"c1":{"Id":"c1","Name":"second","City":"Lyon"}},"deletedIds":[],"source":"main"}])",
       R"({"c1":{"Id":"c1","Name":"second","City":"Lyon"},"c2":{"Id":"c2","Name":"B"}})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Cases change the cache, so sharing one window would let a deletion in one case alter the
    // next.
    LeaderWindow fresh;
    EXPECT_EQ(fresh.apply(c.event), toJsonText(json(c.flashes)));
    EXPECT_EQ(fresh.messages(), toJsonText(json(c.messages)));
    EXPECT_EQ(fresh.cached(), toJsonText(json(c.cache)));
    // Entries skipped for an unusable id are passed over silently; even those cases leave no
    // warning.
    EXPECT_TRUE(fresh.warnings().empty());
  }
}

TEST_F(ModelChangedTest, SkipsMalformedEventsWithTheirWarnings) {
  // Without modelType the update is dropped whole, so c1 keeps the name "A".
  EXPECT_EQ(apply(R"({"updated":[{"id":"c1","name":"X"}]})"), R"({"flashes":[]})");
  // The store is looked up with a lower-case first letter, which is why the warning says
  // noSuchThing. The deletion of c1 goes nowhere.
  EXPECT_EQ(apply(R"({"modelType":"NoSuchThing","deleted":["c1"]})"), R"({"flashes":[]})");
  // An empty modelType counts as missing. It ends that element but not the batch, so the next one
  // still deletes c2.
  EXPECT_EQ(apply(R"({"data":[{"modelType":""},{"modelType":"Client","deleted":["c2"]}]})"), R"({"flashes":[]})");
  EXPECT_EQ(warnings(), (std::vector<std::string>{"WARNING: modelType is missing from event",
                                                  "WARNING: Unknown store: noSuchThing",
                                                  "WARNING: modelType is missing from event"}));
  // Only the valid element of the batch went through.
  EXPECT_EQ(cached(), R"({"c1":{"Id":"c1","Name":"A","City":"Lyon"}})");
}

TEST_F(ModelChangedTest, AHubUpdateOfARecordBeingEditedKeepsItsLocalMarkAndOriginal) {
  // The local edit marks c1 as modified and stores its state before the edit as the original.
  ASSERT_TRUE(store("client").updateItemLocally("c1", json(R"({"City":"Nice"})")).ok());
  (void)stores.takeSyncMessages();
  apply(R"({"modelType":"Client","updated":[{"id":"c1","name":"Other"}],"modifiedBy":"other"})");
  // The hub's Name is merged into the edited record; City keeps the local "Nice" because the event
  // does not mention it.
  EXPECT_EQ(toJsonText(record("client", "c1")), R"({"Id":"c1","Name":"Other","City":"Nice"})");
  EXPECT_TRUE(store("client").isItemModified("c1"));
  // The original still has Name "A", not the hub's "Other": a hub update does not move the state a
  // local edit started from.
  EXPECT_EQ(toJsonText(*store("client").data().originalItems.find("c1")), R"({"Id":"c1","Name":"A","City":"Lyon"})");
}

}  // namespace
}  // namespace vorlane::sync
