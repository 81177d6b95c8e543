// A new technician's rights, the day-part defaults, hours from the time slot, and the
// repeated and bulk creation of unavailabilities.
#include <gtest/gtest.h>

#include "rules/area_fixture.hpp"
#include "vorlane/rules/technicians.hpp"

namespace vorlane::testing {
namespace {

// Hands the technician rules to the fixture, whose tests load records, create or update one or run
// a command, and read the stores back. Four time slots are loaded for all tests; their day part
// and hours flow into an unavailability when its slot is set, and into those created in bulk.
// Repeating works differently: it copies an entered record onto later weekdays. The dates matter,
// since 2024-03-01 is a Friday and the ranges cross a weekend.
void registerTechnicians(engine::RuleCatalogue& c) { rules::registerTechniciansRules(c); }

// GoogleTest builds a new fixture for each test, so records created in one test don't reach the
// next.
struct Technicians : ::testing::Test {
  AreaFixture f{registerTechnicians};
  void SetUp() override {
    // The slots differ in what they lack: MATIN has both hours, JOUR none, NUIT ends at an hour
    // before its start, and SOIR has an empty end. NUIT also writes its hours with seconds.
    f.load("timeSlot", R"([
      {"Id": "MATIN", "Label": "Matin", "DayTime": 0, "StartHour": "08:00", "EndHour": "12:00"},
      {"Id": "JOUR", "Label": "Journée", "DayTime": 2, "StartHour": null, "EndHour": null},
      {"Id": "NUIT", "Label": "Nuit", "DayTime": 9, "StartHour": "22:00:00", "EndHour": "06:00:00"},
      {"Id": "SOIR", "Label": "Soir", "DayTime": 1, "StartHour": "18:00", "EndHour": ""}
    ])");
  }
  store::EntityStore& unavailabilities() { return f.store("technicianUnavailability"); }
  // Goes through the store's local creation so that the creation rules run; a failure is recorded
  // and yields an empty id.
  std::string create(std::string_view endpoint, const char* recordJson) {
    auto id = f.store(endpoint).createItemLocally(json(recordJson));
    EXPECT_TRUE(id.ok());
    return id.ok() ? *id : std::string();
  }
};

// Creating the technician also creates one row per defined right in another store, each refused
// until granted. The definitions are loaded as R3, R1, R2 to show that the rows follow the id and
// not the load order.
TEST_F(Technicians, ANewTechnicianGetsOneRefusedRightPerDefinedRightInIdOrder) {
  f.load("technicianRight",
         R"([{"Id": "R3", "Label": "Stock"}, {"Id": "R1", "Label": "Devis"}, {"Id": "R2", "Label": "Factures"}])");
  const std::string technician = create("technician", R"({"Name": "Martin"})");
  std::vector<Value> rows = f.live("technicianIndividualRight");
  // The loop below indexes a three-entry array by row, so another count must end the test here.
  ASSERT_EQ(rows.size(), 3u);
  const char* expected[] = {"R1", "R2", "R3"};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i]["TechnicianRightId"], expected[i]);
    EXPECT_EQ(rows[i]["TechnicianId"], technician);
    EXPECT_EQ(rows[i]["HasRight"], false);
  }
}

// With no definitions the technician is still created, and no individual rights come with it.
TEST_F(Technicians, NoRightDefinedSeedsNothing) {
  create("technician", R"({"Name": "Martin"})");
  EXPECT_TRUE(f.live("technicianIndividualRight").empty());
}

// A null day part becomes 2 on an unavailability and 9 on a time slot, while an absent one ends as
// 0 in both. A given value such as 1 is kept. A caller that wants the default has to send null
// explicitly.
TEST_F(Technicians, DayPartDefaultsOnlyWhenPassedAsNull) {
  EXPECT_EQ(f.record("technicianUnavailability", create("technicianUnavailability", R"({"DayPart": null})"))["DayPart"],
            2);
  EXPECT_EQ(f.record("technicianUnavailability", create("technicianUnavailability", "{}"))["DayPart"], 0);
  EXPECT_EQ(f.record("technicianUnavailability", create("technicianUnavailability", R"({"DayPart": 1})"))["DayPart"],
            1);
  EXPECT_EQ(f.record("timeSlot", create("timeSlot", R"({"Label": "Libre", "DayTime": null})"))["DayTime"], 9);
  EXPECT_EQ(f.record("timeSlot", create("timeSlot", R"({"Label": "Liste"})"))["DayTime"], 0);
}

// Setting the slot copies its DayTime into DayPart and puts its hours on the day of the existing
// start. MATIN on 2024-03-04 gives 08:00 to 12:00; JOUR has no start hour, so 15:30 is replaced by
// midnight. Without a start date there is no day to put hours on and both datetimes stay null. An
// unknown slot changes none of the three fields.
TEST_F(Technicians, TheTimeSlotGivesTheDayPartAndHours) {
  struct Case {
    const char* slot;
    const char* start;  // the unavailability's StartDatetime before the slot is chosen
    const char* expected;
  } cases[] = {
      {"MATIN", "2024-03-04T00:00:00",
       R"({"DayPart":0,"StartDatetime":"2024-03-04T08:00:00","EndDatetime":"2024-03-04T12:00:00"})"},
      {"JOUR", "2024-03-04T15:30:00", R"({"DayPart":2,"StartDatetime":"2024-03-04T00:00:00","EndDatetime":null})"},
      // An end not after the start gives no end.
      {"NUIT", "2024-03-04", R"({"DayPart":9,"StartDatetime":"2024-03-04T22:00:00","EndDatetime":null})"},
      {"SOIR", "2024-03-04", R"({"DayPart":1,"StartDatetime":"2024-03-04T18:00:00","EndDatetime":null})"},
      {"MATIN", nullptr, R"({"DayPart":0,"StartDatetime":null,"EndDatetime":null})"},
      {"INCONNU", "2024-03-04T10:00:00",
       R"({"DayPart":0,"StartDatetime":"2024-03-04T10:00:00","EndDatetime":"2024-03-04T11:00:00"})"},
  };
  for (const Case& c : cases) {
    // Each case loads U1 again, so the slot is applied to known values and not to the result of
    // the case before.
    Value record = json(R"({"Id": "U1", "DayPart": 0, "EndDatetime": null})");
    record["StartDatetime"] = c.start ? Value(c.start) : Value(nullptr);
    // The unknown slot needs an end of its own, otherwise the case couldn't show that an existing
    // end is kept.
    if (c.start && std::string(c.slot) == "INCONNU") record["EndDatetime"] = "2024-03-04T11:00:00";
    ASSERT_TRUE(unavailabilities().loadRecords({record}).ok());
    // The slot is set by an update and not in the loaded record, since the rule under test reacts
    // to the change.
    ASSERT_TRUE(unavailabilities().updateItemLocally("U1", Value{{"TimeSlotId", c.slot}}).ok());
    Value u = f.record("technicianUnavailability", "U1");
    Value got{{"DayPart", u["DayPart"]}, {"StartDatetime", u["StartDatetime"]}, {"EndDatetime", u["EndDatetime"]}};
    EXPECT_EQ(got, json(c.expected)) << c.slot << " " << (c.start ? c.start : "no start");
  }
}

// The entered day is a Friday and the end date a Wednesday. Copies start after the entered day and
// skip the weekend, which leaves 4, 5 and 6 March. The length of 1 h 30 is kept, and the hours are
// the record's own 09:00 to 10:30, even though the copies carry slot MATIN with 08:00 to 12:00.
TEST_F(Technicians, RepeatingKeepsTheLengthAndCopiesTheRecord) {
  const Value entered =
      json(R"({"Id": "U1", "TechnicianId": "TECH1", "TimeSlotId": "MATIN", "UnavailabilityReasonId": "CONGE",
                                 "DayPart": 0, "Comment": "Formation", "FromApp": true,
                                 "StartDatetime": "2024-03-01T09:00:00", "EndDatetime": "2024-03-01T10:30:00"})");
  ASSERT_TRUE(unavailabilities().loadRecords({entered}).ok());
  Value result = f.command("technicianUnavailability", entered, "generate-recurring-unavailabilities",
                           R"({"endDate": "2024-03-06"})");
  EXPECT_EQ(result, json(R"({"_createdCount": 3})"));
  std::vector<Value> all = f.live("technicianUnavailability");
  ASSERT_EQ(all.size(), 4u);
  EXPECT_EQ(all[0], entered);  // the entered record is left as it is
  const char* days[] = {"2024-03-04", "2024-03-05", "2024-03-06"};
  for (int i = 0; i < 3; ++i) {
    // Shifted by one because the entered record comes first in the store.
    const Value& u = all[i + 1];
    EXPECT_EQ(u["StartDatetime"], std::string(days[i]) + "T09:00:00");
    EXPECT_EQ(u["EndDatetime"], std::string(days[i]) + "T10:30:00");
    for (const char* field : {"TechnicianId", "TimeSlotId", "UnavailabilityReasonId", "DayPart", "Comment", "FromApp"})
      EXPECT_EQ(u[field], entered[field]) << field;
  }
}

// First a record without an end: the copy has none either, and a start given as a plain date
// becomes midnight. The cases after it create nothing at all.
TEST_F(Technicians, RepeatingWithoutEndOrOnASaturdayCreatesNothing) {
  const Value noEnd = json(R"({"Id": "U1", "TechnicianId": "T", "DayPart": null, "StartDatetime": "2024-03-01"})");
  EXPECT_EQ(f.command("technicianUnavailability", noEnd, "generate-recurring-unavailabilities",
                      R"({"endDate": "2024-03-04"})"),
            json(R"({"_createdCount": 1})"));
  std::vector<Value> all = f.live("technicianUnavailability");
  // Just the copy is there: noEnd was passed to the command without being loaded into the store.
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0]["StartDatetime"], "2024-03-04T00:00:00");
  EXPECT_EQ(all[0]["EndDatetime"], nullptr);
  EXPECT_EQ(all[0]["DayPart"], 2);  // the creation default fills the copied null
  // In order: repeating on Saturdays, no end date, an end date that is a number, no start, and an
  // end before the start. The first range does contain a Saturday, 2 March, so its count of 0
  // comes from leaving out weekends and not from an empty range. All report a count of 0, not an
  // empty object.
  struct Case {
    const char* record;
    const char* params;
  } cases[] = {
      {R"({"StartDatetime": "2024-03-01T09:00:00"})", R"({"endDate": "2024-03-06", "dayOfWeek": 6})"},
      {R"({"StartDatetime": "2024-03-01T09:00:00"})", R"({})"},
      {R"({"StartDatetime": "2024-03-01T09:00:00"})", R"({"endDate": 20240306})"},
      {R"({"StartDatetime": null})", R"({"endDate": "2024-03-06"})"},
      {R"({"StartDatetime": "2024-03-06T09:00:00"})", R"({"endDate": "2024-03-01"})"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(f.command("technicianUnavailability", json(c.record), "generate-recurring-unavailabilities", c.params),
              json(R"({"_createdCount": 0})"))
        << c.record << " " << c.params;
  // Still the one copy from above, so the cases wrote nothing.
  EXPECT_EQ(f.live("technicianUnavailability").size(), 1u);
  // The check looks at the record alone: a start is needed, the end date belongs to the command's
  // parameters.
  EXPECT_TRUE(rules::canGenerateRecurringUnavailabilities(json(R"({"StartDatetime": "2024-03-01"})")));
  EXPECT_FALSE(rules::canGenerateRecurringUnavailabilities(json(R"({"StartDatetime": null})")));
}

// Runs the bulk command on an empty record, since technicians, dates, slot and reason all come
// from the parameters.
Value bulk(AreaFixture& f, const char* params) {
  return f.command("technicianUnavailability", json("{}"), "create-bulk-unavailabilities", params);
}

// Three dates for two technicians give 3 × 2 = 6 records. Unlike repeating, bulk creation keeps
// Saturday and Sunday unless a day of the week is asked for. The hours come from slot MATIN.
TEST_F(Technicians, BulkCreationCoversEveryDateAndTechnicianWithTheSlotsHours) {
  const char* params = R"({"technicianIds": ["TA", "TB"], "startDate": "2024-03-02", "endDate": "2024-03-04",
                           "timeSlotId": "MATIN", "unavailabilityReasonId": "CONGE", "comment": "Salon"})";
  Value result = bulk(f, params);
  EXPECT_EQ(result["_createdCount"], 6);
  // The count function works from the parameters alone, without a store, and must agree with the
  // command.
  EXPECT_EQ(rules::countBulkUnavailabilities(json(params)), 6);
  std::vector<Value> all = f.live("technicianUnavailability");
  ASSERT_EQ(all.size(), 6u);
  ASSERT_EQ(result["_createdIds"].size(), 6u);
  const char* technicians[] = {"TA", "TB"};
  const char* days[] = {"2024-03-02", "2024-03-03", "2024-03-04"};  // the weekend kept
  // Dates are the outer loop and technicians the inner one: record 3 is technician 3 % 2 = 1, TB,
  // on day 3 / 2 = 1, 3 March. The returned ids follow the same order.
  for (std::size_t i = 0; i < all.size(); ++i) {
    const Value& u = all[i];
    EXPECT_EQ(u["Id"], result["_createdIds"][i]);
    EXPECT_EQ(u["TechnicianId"], technicians[i % 2]);
    EXPECT_EQ(u["StartDatetime"], std::string(days[i / 2]) + "T08:00:00");
    EXPECT_EQ(u["EndDatetime"], std::string(days[i / 2]) + "T12:00:00");
    EXPECT_EQ(u["TimeSlotId"], "MATIN");
    EXPECT_EQ(u["DayPart"], 0);
    EXPECT_EQ(u["UnavailabilityReasonId"], "CONGE");
    EXPECT_EQ(u["Comment"], "Salon");
    // The records must be marked as created locally, as with a creation by hand.
    EXPECT_TRUE(unavailabilities().isItemCreated(u["Id"].get<std::string>()));
  }
}

// The two hours are overridden separately: "hour" replaces the slot's start, and the end stays at
// the slot's 12:00 as long as no endHour is given.
TEST_F(Technicians, BulkHoursOverrideTheSlots) {
  Value result = bulk(f, R"({"technicianIds": ["TA", "TB"], "startDate": "2024-03-02", "endDate": "2024-03-04",
                             "timeSlotId": "MATIN", "unavailabilityReasonId": "CONGE", "hour": "07:30", "comment": ""})");
  EXPECT_EQ(result["_createdCount"], 6);
  for (const Value& u : f.live("technicianUnavailability")) {
    // The day is taken from the record itself, so the check doesn't depend on the order of the
    // records.
    const std::string day = u["StartDatetime"].get<std::string>().substr(0, 10);
    EXPECT_EQ(u["StartDatetime"], day + "T07:30:00");
    EXPECT_EQ(u["EndDatetime"], day + "T12:00:00");
    // An empty comment is stored as null.
    EXPECT_EQ(u["Comment"], nullptr);
  }
  // JOUR has no hours, so the start falls to midnight, while endHour gives an end the slot
  // couldn't supply. Seconds in the hour are kept.
  bulk(f, R"({"technicianIds": ["TC"], "startDate": "2024-03-05", "endDate": "2024-03-05",
              "timeSlotId": "JOUR", "unavailabilityReasonId": "CONGE", "endHour": "16:45:30"})");
  Value last = f.live("technicianUnavailability").back();
  EXPECT_EQ(last["StartDatetime"], "2024-03-05T00:00:00");
  EXPECT_EQ(last["EndDatetime"], "2024-03-05T16:45:30");
}

// What the dialog counts is what the command creates, for good and bad parameters alike.
TEST_F(Technicians, BulkCountIsWhatTheCommandCreates) {
  // The first three cases are complete: Mondays only, a null day of the week that filters nothing,
  // and a range that ends before it starts. The others have no technicians, no reason, a string
  // for the technician list, a number for the slot, or no parameters at all.
  const char* cases[] = {
      R"({"technicianIds": ["TA", "TB"], "startDate": "2024-03-02", "endDate": "2024-03-04", "timeSlotId": "MATIN",
          "unavailabilityReasonId": "CONGE", "dayOfWeek": 1})",
      R"({"technicianIds": ["TA", "TB"], "startDate": "2024-03-02", "endDate": "2024-03-04", "timeSlotId": "MATIN",
          "unavailabilityReasonId": "CONGE", "dayOfWeek": null})",
      R"({"technicianIds": ["TA"], "startDate": "2024-03-04", "endDate": "2024-03-02", "timeSlotId": "MATIN",
          "unavailabilityReasonId": "CONGE"})",
      R"({"technicianIds": [], "startDate": "2024-03-02", "endDate": "2024-03-04", "timeSlotId": "MATIN",
          "unavailabilityReasonId": "CONGE"})",
      R"({"technicianIds": ["TA"], "startDate": "2024-03-02", "endDate": "2024-03-04", "timeSlotId": "MATIN"})",
      R"({"technicianIds": "TA", "startDate": "2024-03-02", "endDate": "2024-03-04", "timeSlotId": "MATIN",
          "unavailabilityReasonId": "CONGE"})",
      R"({"technicianIds": ["TA"], "startDate": "2024-03-02", "endDate": "2024-03-04", "timeSlotId": 7,
          "unavailabilityReasonId": "CONGE"})",
      R"({})",
  };
  // Mondays only leaves 4 March for two technicians, so 2; without the filter it is 3 × 2 = 6.
  const int expected[] = {2, 6, 0, 0, 0, 0, 0, 0};
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    // Records of earlier cases stay in the store, so the growth is measured: the second case
    // starts from 2 and ends at 8.
    const std::size_t before = f.live("technicianUnavailability").size();
    Value result = bulk(f, cases[i]);
    EXPECT_EQ(result["_createdCount"], expected[i]) << cases[i];
    // The list of ids is expected to be empty, too, when nothing is created.
    EXPECT_EQ(result["_createdIds"].size(), static_cast<std::size_t>(expected[i])) << cases[i];
    EXPECT_EQ(f.live("technicianUnavailability").size() - before, static_cast<std::size_t>(expected[i])) << cases[i];
    EXPECT_EQ(rules::countBulkUnavailabilities(json(cases[i])), expected[i]) << cases[i];
    // The check accepts the reversed range although it creates nothing. A true answer therefore
    // means the parameters are complete, not that the count is above 0.
    EXPECT_EQ(rules::canCreateBulkUnavailabilities(json(cases[i])), i < 3) << cases[i];
  }
}

}  // namespace
}  // namespace vorlane::testing
