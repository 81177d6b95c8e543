// The planning's computations: order and visibility of technicians, events and their ids,
// moves and resizes, the gestures, the relations loaded, distances and the configurator.
#include <algorithm>
#include <functional>
#include <map>

#include <gtest/gtest.h>

#include "rules/area_fixture.hpp"
#include "vorlane/planning/configurator.hpp"
#include "vorlane/planning/events.hpp"
#include "vorlane/planning/fields.hpp"
#include "vorlane/planning/range.hpp"
#include "vorlane/planning/technicians.hpp"
#include "vorlane/planning/travel.hpp"

namespace vorlane::planning {
namespace {

using testing::AreaFixture;
using testing::json;

// Runs the planning functions over stores filled with a few JSON records and compares the columns,
// events, field changes and verdicts they give. Most store-based tests load records, then ask for
// the whole planning of a date or for the outcome of one gesture; loading more records and asking
// again shows that the new state is read. One test requires that rebuilding only the changed
// appointments gives the same result as a full build. Colours, ranges, travel batches, column keys
// and lunch slots need no stores and are checked on plain values.
void noRules(engine::RuleCatalogue&) {}

struct PlanningFixture : ::testing::Test {
  // Each test has its own stores, with no rule registered, so records loaded in one test never
  // reach another.
  AreaFixture f{noRules};
  Value query(const EventsQuery& q) { return planningResourcesAndEvents(f.stores, q); }
  // Static, so that tests outside the fixture can call it too. The view mode and the technician
  // filter keep their defaults until a test sets them.
  static EventsQuery day(std::string date) {
    EventsQuery q;
    q.currentDate = std::move(date);
    q.language = "fr";
    return q;
  }
  // Keeps the list's order, because the tests compare order as well as content.
  std::vector<std::string> ids(const Value& list, const char* field) {
    std::vector<std::string> out;
    for (const auto& v : list) out.push_back(v[field].get<std::string>());
    return out;
  }
};

TEST_F(PlanningFixture, TechniciansByDisplayOrderWithZeroLastThenByName) {
  f.load("technician", R"([{"Id":"t0","Name":"Alain","DisplayOrder":0},{"Id":"t2","Name":"Zoé","DisplayOrder":2},
    {"Id":"tb","Name":"Bruno","DisplayOrder":1},{"Id":"ta","Name":"Aline","DisplayOrder":1},
    {"Id":"tn","Name":"Nul"},{"Id":"tx","Name":"Obsolète","Obsolete":true}])");
  const auto result = planningTechnicians(f.stores);
  std::vector<std::string> order;
  for (const auto& t : result.technicians) order.push_back((*t)["Id"].get<std::string>());
  // Order 1 comes first, Aline before Bruno by name, then order 2. An order of 0 counts as none,
  // so Alain joins Nul at the end, again by name. The obsolete technician is left out.
  EXPECT_EQ(order, (std::vector<std::string>{"ta", "tb", "t2", "t0", "tn"}));
  // No right record is loaded, so there is nothing to limit the list by and the other technicians
  // all appear.
  EXPECT_FALSE(result.rightId.has_value());
}

TEST_F(PlanningFixture, TheRightToAppearLimitsTheTechniciansAndHeldByNobodyLeavesTheUnassignedColumn) {
  f.load("technician", R"([{"Id":"t1","Name":"A"},{"Id":"t2","Name":"B"}])");
  f.load("technicianRight", R"([{"Id":"r1","Label":"Apparaître dans le planning"}])");
  Value nobody = query(day("2025-03-10"));
  // The right exists but nobody holds it, which hides every technician; were the right itself
  // absent, all would be shown.
  EXPECT_EQ(ids(nobody["resources"], "id"), (std::vector<std::string>{"__unassigned__"}));
  // A record with HasRight false does not grant the right, so t1 stays hidden while t2 appears.
  f.load("technicianIndividualRight", R"([{"Id":"i1","TechnicianRightId":"r1","TechnicianId":"t2","HasRight":true},
    {"Id":"i2","TechnicianRightId":"r1","TechnicianId":"t1","HasRight":false}])");
  Value one = query(day("2025-03-10"));
  EXPECT_EQ(ids(one["resources"], "id"), (std::vector<std::string>{"__unassigned__", "t2"}));
}

TEST_F(PlanningFixture, EventsPerDayAndSupportTechnicianOnlyTheMainOneEditable) {
  f.load("technician", R"([{"Id":"t1","Name":"A"},{"Id":"t2","Name":"B"},{"Id":"t3","Name":"C"}])");
  f.load("interventionType", R"([{"Id":"it1","Label":"Entretien","Color":16711680}])");
  // a1 has a duration but no end, a2 covers three days, a3 has neither technician nor end, and a4
  // falls on the 12th, outside the day asked for.
  f.load("appointment", R"([{"Id":"a1","StartDatetime":"2025-03-10T09:00:00","Duration":"01:30:00","TechnicianId":"t1","InterventionTypeId":"it1"},
    {"Id":"a2","StartDatetime":"2025-03-09T10:00:00","EndDatetime":"2025-03-11T11:00:00","TechnicianId":"t2"},
    {"Id":"a3","StartDatetime":"2025-03-10T08:00:00","InterventionReason":"Fuite"},
    {"Id":"a4","StartDatetime":"2025-03-12T08:00:00","TechnicianId":"t1"}])");
  // s3 names a1's own technician, who already has the main event, so it must not add a copy.
  f.load("interventionSupportTechnician", R"([{"Id":"s1","AppointmentId":"a1","TechnicianId":"t2"},
    {"Id":"s2","AppointmentId":"a1","TechnicianId":"t3"},{"Id":"s3","AppointmentId":"a1","TechnicianId":"t1"}])");
  Value built = query(day("2025-03-10"));
  const Value& events = built["events"];
  // An id is the appointment and the day, with the technician added for a support copy. a2 gives
  // one event for each of its days, even the 9th and the 11th, which lie outside the day asked
  // for.
  EXPECT_EQ(ids(events, "id"), (std::vector<std::string>{"a1#2025-03-10", "a1#2025-03-10#t2", "a1#2025-03-10#t3",
                                                         "a2#2025-03-09", "a2#2025-03-10", "a2#2025-03-11",
                                                         "a3#2025-03-10"}));
  // Events are counted, not appointments: three for a1, three for a2 and one for a3.
  EXPECT_EQ(built["appointmentEventCount"], 7);
  EXPECT_TRUE(events[0]["editable"].get<bool>());
  EXPECT_FALSE(events[1]["editable"].get<bool>());
  EXPECT_FALSE(events[2]["editable"].get<bool>());
  EXPECT_EQ(events[0]["title"], "Entretien");
  // Without an end, the duration gives it: 09:00 + 01:30 = 10:30.
  EXPECT_EQ(events[0]["end"], "2025-03-10T10:30:00");
  // 16711680 is 0xFF0000, pure red; the border darkens it to d9, which is 217 in the background's
  // rgba form.
  EXPECT_EQ(events[0]["borderColor"], "#d90000");
  EXPECT_EQ(events[0]["backgroundColor"], "rgba(217, 0, 0, 0.25)");
  // Each day of a2 runs from the start's hour to the end's hour, so the middle day is drawn from
  // 10:00 to 11:00 and not as a full day.
  EXPECT_EQ(events[4]["start"], "2025-03-10T10:00:00");
  EXPECT_EQ(events[4]["end"], "2025-03-10T11:00:00");
  EXPECT_TRUE(events[4]["multiDay"].get<bool>());
  // No duration and no end: one slot long, in the unassigned column.
  EXPECT_EQ(events[6]["resourceId"], "__unassigned__");
  EXPECT_EQ(events[6]["end"], "2025-03-10T08:30:00");
  EXPECT_EQ(events[6]["title"], "Fuite");

  // The two weeks of t3 show a1 in t3's column as a support copy.
  EventsQuery twoWeeks = day("2025-03-10");
  twoWeeks.mode = ViewMode::TechnicianTwoWeek;
  // t3 is only a support technician here, so the filter has to look at support rows as well as at
  // TechnicianId.
  twoWeeks.technicianIds = {"t3"};
  Value mine = query(twoWeeks);
  // The filter applies to each event: a1 comes in through t3's copy without its main event in t1's
  // column. The unassigned a3 is left out, although its column remains in the resources.
  EXPECT_EQ(ids(mine["events"], "id"), (std::vector<std::string>{"a1#2025-03-10#t3"}));
  EXPECT_EQ(ids(mine["resources"], "id"), (std::vector<std::string>{"__unassigned__", "t3"}));
}

// An appointment made from a call holds the call's date without an hour: drawn at the hour its
// own date field shows (08:00), inside the planning's hours, not at midnight before them.
TEST_F(PlanningFixture, ADateWithoutHourIsDrawnAtTheHourItsSheetShows) {
  f.load("technician", R"([{"Id":"t1","Name":"A"}])");
  f.load("appointment", R"([{"Id":"a1","StartDatetime":"2025-03-10","TechnicianId":"t1"},
    {"Id":"a2","StartDatetime":"2025-03-10","Duration":"01:30","TechnicianId":"t1"}])");
  const Value events = query(day("2025-03-10"))["events"];
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0]["start"], "2025-03-10T08:00:00");
  // With neither end nor duration the event lasts one half-hour slot, counted from 08:00.
  EXPECT_EQ(events[0]["end"], "2025-03-10T08:30:00");
  EXPECT_EQ(events[1]["start"], "2025-03-10T08:00:00");
  // The duration is added to the 08:00 put in, and is read without seconds too: 08:00 + 01:30 =
  // 09:30.
  EXPECT_EQ(events[1]["end"], "2025-03-10T09:30:00");
}

// The last build with the changed appointments' events put in place of theirs, in the new order
// of the appointments shown: what the page makes of planningAppointmentEvents's answer.
Value withChangedEvents(const Value& before, const Value& change) {
  // Groups the former events by appointment and keeps their order within each group, because a
  // change replaces an appointment's events as a block.
  std::map<std::string, Value> blocks;
  for (const auto& event : before["events"]) {
    Value& block = blocks[event["appointmentId"].get<std::string>()];
    // operator[] creates a null on the first event of an appointment; it becomes an array before
    // anything is appended.
    if (block.is_null()) block = Value::array();
    block.push_back(event);
  }
  // The new list replaces the old block whole, so no event of the former days or technicians stays
  // behind, and an appointment not drawn before gets its block here.
  for (const auto& [id, events] : change["events"].items()) blocks[id] = events;
  Value events = Value::array();
  // This list alone decides what is drawn and in which order: an appointment that has left it
  // drops out even if its block is still held, and an id without a block adds nothing.
  for (const auto& id : change["appointmentIds"])
    if (auto it = blocks.find(id.get<std::string>()); it != blocks.end())
      for (const auto& event : it->second) events.push_back(event);
  // Counted before events is moved into the result.
  const std::size_t count = events.size();
  // The columns come from the earlier build, so this merge suits changes to appointments and
  // support rows, not changes to the technicians themselves.
  return Value{{"resources", before["resources"]},
               {"events", std::move(events)},
               {"appointmentIds", change["appointmentIds"]},
               {"appointmentEventCount", count}};
}

// A day of six appointments over three technicians: with a type and two support technicians,
// over three days, unassigned, on another day, validated, with one support technician.
void seedPlanning(AreaFixture& f) {
  f.load("technician", R"([{"Id":"t1","Name":"A"},{"Id":"t2","Name":"B"},{"Id":"t3","Name":"C"}])");
  f.load("interventionType", R"([{"Id":"it1","Label":"Entretien","Color":16711680},{"Id":"it2","Label":"Panne","Color":"#b39999"}])");
  // a4 lies on the 12th so that a case can bring it into the day, and a3 has no technician so that
  // a case can assign it.
  f.load("appointment", R"([
    {"Id":"a1","StartDatetime":"2025-03-10T09:00:00","EndDatetime":"2025-03-10T10:30:00","Duration":"01:30:00","TechnicianId":"t1","InterventionTypeId":"it1"},
    {"Id":"a2","StartDatetime":"2025-03-09T10:00:00","EndDatetime":"2025-03-11T11:00:00","TechnicianId":"t2"},
    {"Id":"a3","StartDatetime":"2025-03-10T08:00:00","InterventionReason":"Fuite"},
    {"Id":"a4","StartDatetime":"2025-03-12T08:00:00","EndDatetime":"2025-03-12T09:00:00","Duration":"01:00:00","TechnicianId":"t1"},
    {"Id":"a5","StartDatetime":"2025-03-10T14:00:00","EndDatetime":"2025-03-10T15:00:00","Duration":"01:00:00","TechnicianId":"t3","InterventionTypeId":"it2","Validated":true},
    {"Id":"a6","StartDatetime":"2025-03-10T16:00:00","EndDatetime":"2025-03-10T17:00:00","Duration":"01:00:00","TechnicianId":"t2"}])");
  // s1 and s2 draw a1 in two more columns, and s3 draws a6 in t1's.
  f.load("interventionSupportTechnician", R"([{"Id":"s1","AppointmentId":"a1","TechnicianId":"t2"},
    {"Id":"s2","AppointmentId":"a1","TechnicianId":"t3"},{"Id":"s3","AppointmentId":"a6","TechnicianId":"t1"}])");
}

TEST(PlanningChangedEvents, TheChangedAppointmentsEventsGiveWhatAFullBuildGives) {
  using Change = std::function<void(AreaFixture&)>;
  // Gives back a deferred change, because the stores it acts on are created only inside the loop.
  // The two pointers are captured as they are and must point to texts that outlive the cases, as
  // string literals do.
  const auto move = [](const char* id, const char* changes) -> Change {
    return [id, changes](AreaFixture& f) { ASSERT_TRUE(f.store("appointment").updateItemLocally(id, json(changes)).ok()); };
  };
  const auto addSupport = [](const char* records) -> Change {
    // The new row has to stand beside the seeded ones. If it replaced them, a1 and a6 would change
    // too, and the ids listed in the case would no longer cover the change.
    return [records](AreaFixture& f) { f.load("interventionSupportTechnician", records); };
  };
  const EventsQuery day = PlanningFixture::day("2025-03-10");
  // Two weeks from 3 March reach the 17th, so they hold all the seeded days and also the 14th, to
  // which one case moves a6.
  EventsQuery twoWeeksOfT2 = PlanningFixture::day("2025-03-03");
  twoWeeksOfT2.mode = ViewMode::TechnicianTwoWeek;
  twoWeeksOfT2.technicianIds = {"t2"};
  EventsQuery onlyT3 = day;
  // The same day view with a filter, in which an appointment can appear or vanish through a change
  // of technician alone.
  onlyT3.technicianIds = {"t3"};
  struct Case {
    const char* name;
    EventsQuery query;
    Change change;
    // Must name every appointment whose events change, also when the change is made to a support
    // row: removing s2 touches a1, so a1 is listed.
    std::vector<std::string> changed;
  };
  // Some cases test the order as well as the content: a4 enters the day at 08:00, the same start
  // as a3, and a5 moved to 07:00 comes ahead of the day's other appointments.
  const Case cases[] = {
      {"same day, another hour", day, move("a1", R"({"StartDatetime":"2025-03-10T13:00:00","EndDatetime":"2025-03-10T14:30:00"})"),
       {"a1"}},
      {"another technician", day, move("a6", R"({"TechnicianId":"t3"})"), {"a6"}},
      {"onto the unassigned column", day, move("a1", R"({"TechnicianId":null})"), {"a1"}},
      {"from the unassigned column", day, move("a3", R"({"TechnicianId":"t2"})"), {"a3"}},
      {"another day: leaves the range", day,
       move("a6", R"({"StartDatetime":"2025-03-11T16:00:00","EndDatetime":"2025-03-11T17:00:00"})"), {"a6"}},
      {"from another day: enters the range between others", day,
       move("a4", R"({"StartDatetime":"2025-03-10T08:00:00","EndDatetime":"2025-03-10T09:00:00"})"), {"a4"}},
      {"a multi-day appointment at another hour and technician", day,
       move("a2", R"({"StartDatetime":"2025-03-09T15:00:00","EndDatetime":"2025-03-11T16:00:00","TechnicianId":"t1"})"), {"a2"}},
      {"a multi-day appointment made one day", day,
       move("a2", R"({"StartDatetime":"2025-03-10T15:00:00","EndDatetime":"2025-03-10T16:00:00"})"), {"a2"}},
      {"a support technician added", day, addSupport(R"([{"Id":"s4","AppointmentId":"a5","TechnicianId":"t1"}])"), {"a5"}},
      {"a support technician removed", day,
       [](AreaFixture& f) { ASSERT_TRUE(f.store("interventionSupportTechnician").markForDeletion("s2").ok()); }, {"a1"}},
      {"two appointments at once", day,
       [move](AreaFixture& f) {
         // Both changes are made before the rebuild, so a single answer has to place two blocks.
         move("a1", R"({"TechnicianId":"t3"})")(f);
         move("a5", R"({"StartDatetime":"2025-03-10T07:00:00","EndDatetime":"2025-03-10T08:00:00"})")(f);
       },
       {"a1", "a5"}},
      {"filtered: moved off the technician shown", onlyT3, move("a5", R"({"TechnicianId":"t1"})"), {"a5"}},
      {"filtered: moved onto the technician shown", onlyT3, move("a6", R"({"TechnicianId":"t3"})"), {"a6"}},
      {"filtered: shown for a support technician added", onlyT3,
       addSupport(R"([{"Id":"s5","AppointmentId":"a3","TechnicianId":"t3"}])"), {"a3"}},
      {"two weeks: a support copy made the main event", twoWeeksOfT2, move("a1", R"({"TechnicianId":"t2"})"), {"a1"}},
      {"two weeks: moved to another day", twoWeeksOfT2,
       move("a6", R"({"StartDatetime":"2025-03-14T09:00:00","EndDatetime":"2025-03-14T10:00:00"})"), {"a6"}},
  };
  for (const auto& c : cases) {
    // Fresh stores for each case keep one change from reaching the next.
    AreaFixture f{noRules};
    seedPlanning(f);
    // Built before the change is applied: this is the state the partial answer is merged into.
    const Value before = planningResourcesAndEvents(f.stores, c.query);
    c.change(f);
    const Value full = planningResourcesAndEvents(f.stores, c.query);
    // Without this, a case whose change has no visible effect would pass even if the partial build
    // did nothing.
    ASSERT_NE(toJsonText(full), toJsonText(before)) << c.name << ": the change changes nothing drawn";
    // Asked after the change, since the answer is built from the stores' present state and not
    // from a description of what changed.
    const Value change = planningAppointmentEvents(f.stores, c.query, c.changed);
    // Compared as text, so the order of the events and of their fields must agree as well.
    EXPECT_EQ(toJsonText(withChangedEvents(before, change)), toJsonText(full)) << c.name;
  }
}

// Each asked appointment's distinct support technicians in row order: rows of appointments not
// asked for, without a technician or marked for deletion left out, a number id read as its
// text, an id asked twice answered once, an asked id without rows absent.
TEST_F(PlanningFixture, SupportTechniciansOfTheAskedAppointments) {
  f.load("interventionSupportTechnician", R"([{"Id":"s1","AppointmentId":"a1","TechnicianId":"t2"},
    {"Id":"s2","AppointmentId":"a2","TechnicianId":"t1"},{"Id":"s3","AppointmentId":"a1","TechnicianId":"t3"},
    {"Id":"s4","AppointmentId":"a1","TechnicianId":"t2"},{"Id":"s5","AppointmentId":"a1","TechnicianId":""},
    {"Id":"s6","AppointmentId":7,"TechnicianId":"t1"},{"Id":"s7","AppointmentId":"a6","TechnicianId":"t4"},
    {"Id":"s8","AppointmentId":"a6","TechnicianId":"t1"}])");
  // The row is still in the store but marked, so t4 must no longer count for a6.
  ASSERT_TRUE(f.store("interventionSupportTechnician").markForDeletion("s7").ok());
  const auto map = supportTechnicianMap(f.stores, {"a1", "a6", "7", "a1", "a9"});
  using Lists = std::map<std::string, std::vector<std::string>, std::less<>>;
  // a1 has t2 once although s1 and s4 both name it, and s5 adds nothing since its technician is
  // empty. a6 keeps t1 alone. The record's number 7 answers to the asked text "7", and a9 has no
  // entry.
  EXPECT_EQ(map, (Lists{{"a1", {"t2", "t3"}}, {"a6", {"t1"}}, {"7", {"t1"}}}));
  const SupportTechnicianLists lists = supportTechnicianLists(f.stores, {"a1", "a6", "7", "a1", "a9"});
  // These lists go by position in the asked ids: position 3 repeats the a1 of position 0, and
  // position 4, a9, gives an empty list where the map simply lacks the key.
  EXPECT_EQ(lists.of(3), lists.of(0));
  EXPECT_TRUE(lists.of(4).empty());
  EXPECT_TRUE(supportTechnicianMap(f.stores, {}).empty());
}

TEST(PlanningColours, VividTypeColours) {
  struct Case {
    Value color;
    const char* border;
  };
  // A colour may be a number, a hex text or a decimal text: "255" is read as 0x0000FF and gives a
  // darkened blue. A pale red gains saturation, a pure grey has no hue to strengthen and stays as
  // it is, and null or empty text falls back to one fixed grey.
  const Case cases[] = {{Value(16711680), "#d90000"}, {Value("#b39999"), "#b35151"}, {Value("#808080"), "#808080"},
                        {Value(nullptr), "#6b7280"},   {Value(""), "#6b7280"},        {Value("255"), "#0000d9"}};
  for (const auto& c : cases) EXPECT_EQ(appointmentEventColor(c.color), c.border) << toJsonText(c.color);
  EXPECT_EQ(colorWithOpacity("#d90000", 0.25), "rgba(217, 0, 0, 0.25)");
}

TEST_F(PlanningFixture, MovesAndResizes) {
  struct Case {
    const char* appointment;
    const char* target;
    const char* resource;
    const char* changes;  // null: refused with `refusal`
    const char* refusal = "";
    bool byLock = false;
  };
  // The first case drops a three-day appointment on its second day: the dates stay and only the
  // hours shift, 10:00 to 14:00 and 11:00 to 15:00. In the second, 22:00 plus three hours would
  // pass midnight, so it is refused. The third has no length, so no end is written, and the
  // unassigned column becomes a null technician. The fourth gains an end from its duration, 08:00
  // + 01:00.
  const Case cases[] = {
      {R"({"Id":"a","StartDatetime":"2025-03-10T10:00:00","EndDatetime":"2025-03-12T11:00:00","TechnicianId":"t1"})",
       "2025-03-11T14:00:00", "t2",
       R"({"StartDatetime":"2025-03-10T14:00:00","EndDatetime":"2025-03-12T15:00:00","TechnicianId":"t2"})"},
      {R"({"Id":"a","StartDatetime":"2025-03-10T10:00:00","Duration":"03:00:00"})", "2025-03-11T22:00:00", "t2", nullptr,
       "gestures.doesNotFitInDay"},
      {R"({"Id":"a","StartDatetime":"2025-03-10T10:00:00","TechnicianId":"t1"})", "2025-03-11T09:30:00", "__unassigned__",
       R"({"StartDatetime":"2025-03-11T09:30:00","TechnicianId":null})"},
      {R"({"Id":"a","StartDatetime":"2025-03-10T10:00:00","Duration":"01:00:00"})", "2025-03-11T08:00:00", "t1",
       R"({"StartDatetime":"2025-03-11T08:00:00","EndDatetime":"2025-03-11T09:00:00","TechnicianId":"t1"})"},
      // The lock is asked first: a validated appointment is refused with its reason even where it would not fit.
      {R"({"Id":"a","StartDatetime":"2025-03-10T10:00:00","Duration":"03:00:00","Validated":true})", "2025-03-11T22:00:00",
       "t2", nullptr, "locks.appointment.rdvValide", true},
  };
  for (const auto& c : cases) {
    ScheduleChange change = moveAppointmentChanges(f.stores, json(c.appointment), c.target, c.resource);
    // A refused move is judged by its reason and by whether the lock gave it; the field changes
    // are not looked at.
    if (!c.changes) {
      EXPECT_EQ(change.refusalKey, c.refusal) << c.appointment;
      EXPECT_EQ(change.refusedByLock, c.byLock) << c.appointment;
      continue;
    }
    // Compared as text, so just the expected fields may be present, in this order.
    EXPECT_EQ(toJsonText(change.changes), toJsonText(json(c.changes))) << c.appointment;
  }
  // The end asked for lies past midnight. It is cut to 23:59 of the starting day and the duration
  // follows from it: 23:59 - 20:00 = 03:59.
  ScheduleChange resize = resizeAppointmentChanges(f.stores, json(R"({"Id":"a","StartDatetime":"2025-03-10T20:00:00"})"),
                                                   "2025-03-10T20:00:00", "2025-03-11T01:00:00");
  EXPECT_EQ(toJsonText(resize.changes),
            R"({"StartDatetime":"2025-03-10T20:00:00","EndDatetime":"2025-03-10T23:59:00","Duration":"03:59:00"})");
  ScheduleChange locked = resizeAppointmentChanges(
      f.stores, json(R"({"Id":"a","StartDatetime":"2025-03-10T20:00:00","Validated":true})"), "2025-03-10T20:00:00",
      "2025-03-10T21:00:00");
  // The new hours fit in the day, so only the lock can refuse here; a resize gives the same reason
  // key as a move.
  EXPECT_TRUE(locked.refusedByLock);
  EXPECT_EQ(locked.refusalKey, "locks.appointment.rdvValide");
}

TEST_F(PlanningFixture, GesturesOntoUnavailabilitiesAndAcrossDates) {
  // u1 blocks t1 from 12:00 to 14:00. u2 has no end and still stops at 08:00 the next day: on the
  // 11th, t2 is refused from 07:00 to 08:00 and accepted from 08:00.
  f.load("technicianUnavailability", R"([{"Id":"u1","TechnicianId":"t1","StartDatetime":"2025-03-10T12:00:00","EndDatetime":"2025-03-10T14:00:00"},
    {"Id":"u2","TechnicianId":"t2","StartDatetime":"2025-03-10T08:00:00"}])");
  struct Case {
    GestureInput input;
    const char* verdict;
  };
  // The verdict's words depend on the gesture: Drop and Drag give move or revert, Resize gives
  // resize or revert, Allow gives allow or deny. The unassigned column ignores t1's
  // unavailability, and an empty start is reverted. An end at exactly midnight still belongs to
  // the starting day, so 23:00 to 00:00 is allowed and 23:00 to 01:00 is denied.
  const Case cases[] = {
      {{Gesture::Drop, false, false, "2025-03-10T13:00:00", "", "t1", "", false}, "revert"},
      {{Gesture::Drop, false, false, "2025-03-10T10:00:00", "2025-03-10T11:00:00", "t1", "", false}, "move"},
      {{Gesture::Drop, false, false, "2025-03-10T11:30:00", "", "t1", "", false}, "revert"},  // an hour reaches 12:00
      {{Gesture::Drag, false, false, "2025-03-11T07:00:00", "2025-03-11T08:00:00", "t2", "", false}, "revert"},  // open-ended
      {{Gesture::Drag, false, false, "2025-03-11T08:00:00", "2025-03-11T09:00:00", "t2", "", false}, "move"},
      {{Gesture::Drag, false, true, "2025-03-10T08:00:00", "2025-03-10T09:00:00", "t1", "", false}, "revert"},
      {{Gesture::Drop, false, false, "2025-03-10T13:00:00", "", "__unassigned__", "", false}, "move"},
      {{Gesture::Drop, false, false, "", "", "t1", "", false}, "revert"},
      {{Gesture::Resize, false, false, "2025-03-10T10:00:00", "2025-03-10T12:30:00", "t1", "", false}, "revert"},
      {{Gesture::Resize, false, false, "2025-03-10T10:00:00", "2025-03-10T11:30:00", "t1", "", false}, "resize"},
      {{Gesture::Allow, false, false, "2025-03-10T23:00:00", "2025-03-11T01:00:00", "t1", "", false}, "deny"},
      {{Gesture::Allow, false, false, "2025-03-10T23:00:00", "2025-03-11T00:00:00", "t1", "", false}, "allow"},
      {{Gesture::Allow, false, false, "2025-03-11T10:00:00", "2025-03-11T11:00:00", "t1", "2025-03-10", true}, "deny"},
      {{Gesture::Allow, false, false, "2025-03-10T15:00:00", "2025-03-10T16:00:00", "t1", "2025-03-10", true}, "allow"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(gestureVerdict(f.stores, c.input), c.verdict) << c.input.start << " " << c.input.resourceId;
}

TEST(PlanningFields, ExpandPathsOfARelationalKeyWithThePrefixesAndTheImplicitChains) {
  auto catalog = loadPlanningFieldCatalog("fr");
  ASSERT_TRUE(catalog->find("siteClient.site.address.City"));
  std::vector<std::string> missing;
  // A dotted key brings in each of its prefixes, and some relations add more: siteClient brings
  // the client with both of its entities, address brings geographicalArea. A relation's own key
  // gives its relation, and Urgent, not being one, adds nothing.
  auto paths = collectExpandPaths({"siteClient.site.address.City", "InterventionTypeId", "Urgent"}, *catalog, &missing);
  // Keys the catalogue does not know would be collected here; all three are known.
  EXPECT_TRUE(missing.empty());
  EXPECT_EQ(paths, (std::vector<std::string>{"siteClient", "siteClient.client", "siteClient.client.physicalEntity",
                                             "siteClient.client.legalEntity", "siteClient.site", "siteClient.site.address",
                                             "siteClient.site.address.geographicalArea", "interventionType"}));
  // The relation's store name differs from the field's key, so a lookup has to go through
  // relationStore.
  const PlanningField* type = catalog->find("InterventionTypeId");
  ASSERT_TRUE(type);
  EXPECT_EQ(type->type, "relation");
  EXPECT_EQ(type->relationStore, "interventionType");
}

TEST_F(PlanningFixture, FieldTextsFollowTheChainsAndTheTypes) {
  auto catalog = loadPlanningFieldCatalog("fr");
  f.load("siteClient", R"([{"Id":"sc1","SiteId":"s1","ClientId":"c1"}])");
  f.load("site", R"([{"Id":"s1","AddressId":"ad1"}])");
  f.load("address", R"([{"Id":"ad1","City":"Lyon","Latitude":45.76,"Longitude":4.83}])");
  f.load("client", R"([{"Id":"c1","LegalEntityId":"le1"}])");
  f.load("legalEntity", R"([{"Id":"le1","Name":"<img src=x onerror=alert(1)>"}])");
  const Value a = json(R"({"Id":"a1","SiteClientId":"sc1","StartDatetime":"2025-03-10T09:05:00","Urgent":true})");
  // The path is followed store by store: sc1 to s1, s1 to ad1, then its City.
  EXPECT_EQ(formatPlanningFieldValue(a, "siteClient.site.address.City", *catalog, f.stores, "fr"), "Lyon");
  // A relation key gives the text of the linked record, here reached from sc1 through c1 to the
  // name of le1. The name comes back character for character: the function gives plain text, not
  // HTML.
  EXPECT_EQ(formatPlanningFieldValue(a, "SiteClientId", *catalog, f.stores, "fr"), "<img src=x onerror=alert(1)>");
  EXPECT_EQ(formatPlanningFieldValue(a, "StartDatetime", *catalog, f.stores, "fr"), "10/03/2025 09:05");
  // Urgent is true, yet its text is empty: a caller cannot tell true from absent by this text.
  EXPECT_EQ(formatPlanningFieldValue(a, "Urgent", *catalog, f.stores, "fr"), "");
  // A link to a record that is not in the store ends the chain with an empty text, not with an
  // error.
  EXPECT_EQ(formatPlanningFieldValue(json(R"({"Id":"a2","SiteClientId":"nope"})"), "siteClient.site.address.City", *catalog,
                                     f.stores, "fr"),
            "");
  // The position is found through the same site and address as the City above.
  auto point = appointmentGpsPoint(f.stores, a);
  ASSERT_TRUE(point);
  EXPECT_DOUBLE_EQ(point->latitude, 45.76);
  // Loading ad1 again replaces the record. Latitude 0 with longitude 0 counts as no position, so
  // the appointment has no point.
  f.load("address", R"([{"Id":"ad1","City":"Nulle part","Latitude":0,"Longitude":0}])");
  EXPECT_FALSE(appointmentGpsPoint(f.stores, a));
}

TEST(PlanningRange, DaysAndMembership) {
  auto day = planningRangeOf("2025-03-10", ViewMode::ResourceDay);
  auto two = planningRangeOf("2025-03-10", ViewMode::TechnicianTwoWeek);
  ASSERT_TRUE(day && two);
  // The two-week range ends 14 days after its first day.
  EXPECT_EQ(two->lastDay, "2025-03-24");
  EXPECT_EQ(day->end, "2025-03-10T23:59:59.999");
  // The range includes its first instant: an appointment ending on the 10th at 00:00 still belongs
  // to that day, while one starting on the 11th at 00:00 does not.
  EXPECT_TRUE(isInPlanningRange(json(R"({"StartDatetime":"2025-03-09T10:00:00","EndDatetime":"2025-03-10T00:00:00"})"), *day));
  EXPECT_FALSE(isInPlanningRange(json(R"({"StartDatetime":"2025-03-11T00:00:00"})"), *day));
  EXPECT_FALSE(isInPlanningRange(json(R"({"StartDatetime":"2025-03-08T10:00:00","EndDatetime":"2025-03-09T23:00:00"})"), *day));
  // With no key held the request is sent. An equal key is dropped unless the flag is set, in which
  // case it is remembered, and a different key is always remembered.
  EXPECT_EQ(decideRangeRequest(std::nullopt, "k", false), RangeRequestDecision::Send);
  EXPECT_EQ(decideRangeRequest(std::string("k"), "k", false), RangeRequestDecision::Drop);
  EXPECT_EQ(decideRangeRequest(std::string("k"), "k", true), RangeRequestDecision::Remember);
  EXPECT_EQ(decideRangeRequest(std::string("k"), "other", false), RangeRequestDecision::Remember);
  struct Case {
    const char* event;
    LiveRefreshTarget target;
  };
  // The changes come as an object, as field and value pairs, or as field and after pairs, and all
  // three must be understood. A start inside the day, or one set to null, asks for a refresh; one
  // on the 12th or a mere Comment does not. A created appointment without a start is refreshed, as
  // nothing places it elsewhere. For an unavailability even an unreadable date is enough.
  const Case cases[] = {
      {R"({"store":"appointment","action":"update-unknown","changes":{"StartDatetime":"2025-03-10T08:00:00"}})",
       LiveRefreshTarget::Appointment},
      {R"({"store":"appointment","action":"update-unknown","changes":[{"field":"StartDatetime","value":null}]})",
       LiveRefreshTarget::Appointment},
      {R"({"store":"appointment","action":"update-unknown","changes":{"StartDatetime":"2025-03-12T08:00:00"}})",
       LiveRefreshTarget::None},
      {R"({"store":"appointment","action":"update-unknown","changes":{"Comment":"x"}})", LiveRefreshTarget::None},
      {R"({"store":"appointment","action":"create","record":{"Id":"n"}})", LiveRefreshTarget::Appointment},
      {R"({"kind":"ws","wsKind":"update-unknown","entity":"appointment","id":"x","item":null,"changes":[{"field":"StartDatetime","after":"2025-03-10T15:00:00"}]})",
       LiveRefreshTarget::Appointment},
      {R"({"kind":"ws","wsKind":"create","entity":"appointment","id":"x","item":{"Id":"x","StartDatetime":"2025-04-01T08:00:00"}})",
       LiveRefreshTarget::None},
      {R"({"store":"technicianUnavailability","action":"update-unknown","changes":{"EndDatetime":"x"}})",
       LiveRefreshTarget::Unavailability},
  };
  for (const auto& c : cases) EXPECT_EQ(liveRefreshTarget(json(c.event), *day), c.target) << c.event;
}

TEST(PlanningTravel, BatchesDurationsAndDistances) {
  const GeoPoint lyon{45.76, 4.83};
  const GeoPoint near{45.8, 4.9};
  const GeoPoint paris{48.85, 2.35};  // ~390 km from Lyon: still asked
  const GeoPoint marseille{43.3, 5.4};
  const GeoPoint london{51.5, -0.12};  // too far: never asked
  struct Case {
    const char* name;
    std::vector<GeoPoint> targets;
    std::vector<std::size_t> batchSizes;
    std::vector<std::size_t> tooFar;
  };
  // Puts n near targets first and then the given ones, so with 120 near ones Paris, Marseille and
  // London get the indexes 120, 121 and 122.
  auto nearOnes = [&](std::size_t n, std::vector<GeoPoint> after = {}) {
    std::vector<GeoPoint> t(n, near);
    t.insert(t.end(), after.begin(), after.end());
    return t;
  };
  // A batch holds at most 50 targets, and those too far are set aside before batching: 123 targets
  // less London leave 122, in batches of 50, 50 and 22. Likewise {near, london, near} makes one
  // batch of two, not two batches.
  const std::vector<Case> cases = {
      {"120 targets", nearOnes(120), {50, 50, 20}, {}},
      {"exactly 50", nearOnes(50), {50}, {}},
      {"none", {}, {}, {}},
      {"120 near, Paris, Marseille, London", nearOnes(120, {paris, marseille, london}), {50, 50, 22}, {122}},
      {"a far one between", {near, london, near}, {2}, {1}},
      {"only far ones", {london, london}, {}, {0, 1}},
  };
  for (const Case& c : cases) {
    TravelPlan plan = travelMatrixPlan(lyon, c.targets);
    std::vector<std::size_t> sizes;
    std::vector<std::size_t> asked;
    // A batch holds indexes into the targets, not points, so joining the batches shows which
    // targets are asked.
    for (const auto& batch : plan.batches) {
      sizes.push_back(batch.size());
      asked.insert(asked.end(), batch.begin(), batch.end());
    }
    EXPECT_EQ(sizes, c.batchSizes) << c.name;
    EXPECT_EQ(plan.tooFar, c.tooFar) << c.name;
    // Every target is asked once or counted too far, in its order.
    std::vector<std::size_t> all = asked;
    all.insert(all.end(), plan.tooFar.begin(), plan.tooFar.end());
    // Sorted, the two lists together must be 0 to n - 1; an index lost or used twice breaks the
    // equality.
    std::sort(all.begin(), all.end());
    std::vector<std::size_t> expected(c.targets.size());
    for (std::size_t i = 0; i < expected.size(); ++i) expected[i] = i;
    EXPECT_EQ(all, expected) << c.name;
    // The asked indexes keep rising from one batch to the next, even when a far target is skipped
    // between them.
    EXPECT_TRUE(std::is_sorted(asked.begin(), asked.end())) << c.name;
  }
  // The function takes minutes and the caller rounds the seconds: 89 / 60 is 1.48, so 1 min, and
  // 3900 / 60 is 65, so 1 h 05, with the minutes on two digits.
  EXPECT_EQ(formatTravelDuration(std::round(89 / 60.0)), "1 min");
  EXPECT_EQ(formatTravelDuration(std::round(3900 / 60.0)), "1 h 05");
  // One decimal is always written, even for a whole number, with the language's own decimal sign;
  // 13.04 is rounded to 13.0.
  EXPECT_EQ(formatTravelDistance(13, "fr"), "13,0 km");
  EXPECT_EQ(formatTravelDistance(13.04, "en"), "13.0 km");
  auto failed = readTravelMatrixAnswer(json(R"({"ok":false,"status":503,"data":null})"), 2);
  // A refused request gives an error holding its status, not a list of targets without a route.
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error().message, "Valhalla matrix request failed (503)");
  auto read = readTravelMatrixAnswer(
      json(R"({"ok":true,"status":200,"data":{"sources_to_targets":[[{"distance":13,"time":780},{"distance":null,"time":null}]]}})"), 2);
  ASSERT_TRUE(read);
  // The answer's time is in seconds: 780 / 60 = 13 minutes. The distance is taken as it is.
  EXPECT_EQ(toJsonText((*read)[0]), R"({"kind":"travel","distanceKm":13,"durationMinutes":13})");
  // A null distance and time mean no route to that one target; the others keep their results.
  EXPECT_EQ(toJsonText((*read)[1]), R"({"kind":"noRoute"})");
}

TEST(PlanningConfigurator, WidthBoundsAndBlockMoves) {
  // Widths are held between 20 and 400; a value within the bounds passes unchanged.
  EXPECT_EQ(clampColumnWidth(5), 20);
  EXPECT_EQ(clampColumnWidth(1000), 400);
  EXPECT_EQ(clampColumnWidth(155), 155);
  const FieldKeys five{"1", "2", "3", "4", "5"};
  // The position counts in the list before the move: index 4 is "5", so the block lands just
  // before it, "1" and "3" keeping their order.
  EXPECT_EQ(reorderFieldKeys(five, {"1", "3"}, 4), (FieldKeys{"2", "4", "1", "3", "5"}));
  EXPECT_EQ(reorderFieldKeys(five, {"5"}, 0), (FieldKeys{"5", "1", "2", "3", "4"}));
  // "a" is already present, so it is neither moved nor added twice; the other two go in at index 1
  // in their given order.
  EXPECT_EQ(insertFieldKeys({"a", "b"}, {"x", "a", "y"}, 1), (FieldKeys{"a", "x", "y", "b"}));
  // Without a position the keys are added at the end.
  EXPECT_EQ(insertFieldKeys({"a"}, {"x"}, std::nullopt), (FieldKeys{"a", "x"}));
  EXPECT_EQ(removeFieldKeys(five, {"2", "4"}), (FieldKeys{"1", "3", "5"}));
}

TEST(PlanningLunch, CollapsedSlotsBetweenMorningAndAfternoon) {
  auto c = lunchCollapsedSlots(json(R"({"slotDuration":"00:30:00","businessHours":{"morning":{"start":"08:00","end":"12:00"},"afternoon":{"start":"14:00","end":"18:00"}}})"));
  // The slots run from the morning's end up to, but not including, the afternoon's start: 12:00 to
  // 14:00 in half hours makes four.
  EXPECT_EQ(c.hiddenSlots, (std::vector<std::string>{"12:00:00", "12:30:00", "13:00:00", "13:30:00"}));
  // The afternoon's start has seconds, like the slot names, while the morning's end keeps the form
  // of the settings.
  EXPECT_EQ(c.afternoonStart, "14:00:00");
  EXPECT_EQ(c.morningEnd, "12:00");
  // A slot of zero length can never step across the break, so no slot is hidden.
  EXPECT_TRUE(lunchCollapsedSlots(json(R"({"slotDuration":"00:00:00","businessHours":{"morning":{"start":"08:00","end":"12:00"},"afternoon":{"start":"14:00","end":"18:00"}}})")).hiddenSlots.empty());
  // When the morning ends as the afternoon starts there is no gap, hence nothing to collapse.
  EXPECT_TRUE(lunchCollapsedSlots(json(R"({"slotDuration":"00:30:00","businessHours":{"morning":{"start":"08:00","end":"14:00"},"afternoon":{"start":"14:00","end":"18:00"}}})")).hiddenSlots.empty());
}

}  // namespace
}  // namespace vorlane::planning
