// An appointment's schedule: the time triangles across midnight, the default duration, the
// collective duration, the time slot of the start hour and its day part.
#include <gtest/gtest.h>

#include "appointments_fixture.hpp"

namespace vorlane::testing {
namespace {

// Checks how an edit to an appointment makes the rules fill in its other schedule fields. The
// tests share one path: records are loaded into the fixture's stores, an update is applied to an
// appointment, and the derived field is read back from the store. Lookup records and parameters
// must be in place before that update, because the rules read them while it runs. The table-driven
// suites take their inputs as JSON text, so a new case is one more row.
struct TriangleCase {
  // Becomes the suffix of the generated test's name, so it must be unique in its table and hold
  // only letters and digits.
  const char* name;
  // Overlaid on a record whose schedule fields are null, so a field left out here starts empty.
  const char* given;
  const char* changed;
  const char* field;     // the derived field
  const char* expected;  // its value as JSON; "unchanged" when it must keep the given one
};

class TimeTriangle : public AppointmentTest, public ::testing::WithParamInterface<TriangleCase> {};

// In the hours triangle, the field that gives way depends on what the record already holds. A new
// arrival recomputes the time spent when a departure is there (23:00 to 01:00 gives 02:00,
// replacing 09:00), and the departure when only the time spent is known (22:00 + 03:15 gives
// 01:15). Results wrap at 24 hours in both directions: 00:30 less 01:00 is 23:30.
TEST_P(TimeTriangle, DerivesTheThirdValue) {
  Value record = json(R"({"Id": "A1", "ArrivalHour": null, "DepartureHour": null, "SpentTime": null,
                          "StartDatetime": null, "EndDatetime": null, "Duration": null})");
  // Overwrites only the keys the case gives; the others keep their explicit null.
  record.update(json(GetParam().given));
  ASSERT_TRUE(f.store("appointment").loadRecords({record}).ok());
  // Read back after the load, not taken from the case's JSON, so that "unchanged" compares two
  // values from the store.
  const Value before = appointment("A1")[GetParam().field];
  update("appointment", "A1", GetParam().changed);
  const Value after = appointment("A1")[GetParam().field];
  // The string_view compares characters; comparing the two const char pointers would compare
  // addresses. The bare word is not valid JSON, so it can't be mistaken for an expected value.
  if (std::string_view(GetParam().expected) == "unchanged")
    EXPECT_EQ(after, before);
  else
    EXPECT_EQ(after, json(GetParam().expected));
}

// The dated triangle does not wrap as the hours do: 16:00 + 07:59 ends at 23:59, but 16:00 + 08:00
// reaches midnight and leaves the end null. A duration is the difference of the times of day,
// whatever the dates: 08:00 on the 5th to 17:00 on the 7th is 09:00, while 18:00 to 08:00 the next
// day would be negative and gives null. An emptied field is not a value to compute from, so the
// others stay.
INSTANTIATE_TEST_SUITE_P(
    Cases, TimeTriangle,
    ::testing::Values(
        TriangleCase{"SpentPastMidnight", R"({"ArrivalHour": "22:30:00"})", R"({"SpentTime": "02:00"})",
                     "DepartureHour", R"("00:30:00")"},
        TriangleCase{"SpentToMidnight", R"({"ArrivalHour": "23:00:00"})", R"({"SpentTime": "01:00"})",
                     "DepartureHour", R"("00:00:00")"},
        TriangleCase{"DepartureAfterMidnight", R"({"ArrivalHour": "23:00:00"})", R"({"DepartureHour": "01:00"})",
                     "SpentTime", R"("02:00:00")"},
        TriangleCase{"ArrivalBeforeMidnight", R"({"DepartureHour": "00:30:00"})", R"({"SpentTime": "01:00"})",
                     "ArrivalHour", R"("23:30:00")"},
        TriangleCase{"ArrivalChangedWithDeparture", R"({"DepartureHour": "01:00:00", "SpentTime": "09:00"})",
                     R"({"ArrivalHour": "23:00"})", "SpentTime", R"("02:00:00")"},
        TriangleCase{"ArrivalChangedWithSpentOnly", R"({"SpentTime": "03:15"})", R"({"ArrivalHour": "22:00"})",
                     "DepartureHour", R"("01:15:00")"},
        TriangleCase{"DepartureChangedWithSpentOnly", R"({"SpentTime": "01:30"})", R"({"DepartureHour": "01:00"})",
                     "ArrivalHour", R"("23:30:00")"},
        TriangleCase{"EmptiedTimeChangesNothing", R"({"ArrivalHour": "08:00:00", "DepartureHour": "10:00:00",
                                                      "SpentTime": "02:00"})",
                     R"({"SpentTime": ""})", "DepartureHour", "unchanged"},
        TriangleCase{"EmptiedArrivalChangesNothing", R"({"ArrivalHour": "08:00:00", "SpentTime": "02:00"})",
                     R"({"ArrivalHour": ""})", "DepartureHour", "unchanged"},
        TriangleCase{"DurationWouldCrossMidnight", R"({"StartDatetime": "2026-03-05T16:00:00"})",
                     R"({"Duration": "09:00:00"})", "EndDatetime", "null"},
        TriangleCase{"DurationGivesTheEnd", R"({"StartDatetime": "2026-03-05T16:00:00"})",
                     R"({"Duration": "07:59:00"})", "EndDatetime", R"("2026-03-05T23:59:00")"},
        TriangleCase{"DurationReachingMidnightWritesNoEnd", R"({"StartDatetime": "2026-03-05T16:00:00"})",
                     R"({"Duration": "08:00:00"})", "EndDatetime", "null"},
        // The end keeps its own day: a multi-day appointment repeats its window.
        TriangleCase{"StartMovedKeepsTheEndDay",
                     R"({"StartDatetime": "2026-03-05T09:00:00", "EndDatetime": "2026-03-05T10:00:00",
                         "Duration": "01:00:00"})",
                     R"({"StartDatetime": "2026-03-06T10:00:00"})", "EndDatetime", R"("2026-03-05T11:00:00")"},
        TriangleCase{"EndsOnDifferentDays", R"({"StartDatetime": "2026-03-05T08:00:00"})",
                     R"({"EndDatetime": "2026-03-07T17:00:00"})", "Duration", R"("09:00:00")"},
        TriangleCase{"EndBeforeStartTimeGivesNoDuration", R"({"StartDatetime": "2026-03-05T18:00:00"})",
                     R"({"EndDatetime": "2026-03-06T08:00:00"})", "Duration", "null"},
        TriangleCase{"StartWithoutDurationTakesItFromTheEnd", R"({"EndDatetime": "2026-03-05T12:30:00"})",
                     R"({"StartDatetime": "2026-03-05T10:00:00"})", "Duration", R"("02:30:00")"},
        TriangleCase{"EmptiedDurationKeepsTheEnd",
                     R"({"StartDatetime": "2026-03-05T10:00:00", "EndDatetime": "2026-03-05T11:00:00",
                         "Duration": "01:00:00"})",
                     R"({"Duration": ""})", "EndDatetime", "unchanged"}),
    [](const auto& info) { return std::string(info.param.name); });

struct DurationCase {
  const char* name;
  // Company parameters by name, each as its value text followed by its type.
  const char* settings;
  const char* given;
  const char* changed;
  // Parsed as JSON in every case of this table, so the text null stands for an empty duration.
  const char* expected;
};

class DurationDefaults : public AppointmentTest, public ::testing::WithParamInterface<DurationCase> {};

// The reason's duration comes first, then the contract's own, then that of the contract's type.
// The contract is consulted only for a maintenance visit, which is why choosing K1 without that
// flag leaves the duration null.
TEST_P(DurationDefaults, FromReasonThenContractThenItsType) {
  // The appointment refers to a reason by its Label, not its Id. The second reason has no
  // duration, which lets a case fall through to the contract.
  f.load("interventionReason", R"([{"Id": "R1", "Label": "Fuite", "Duration": "03:00"},
                                   {"Id": "R2", "Label": "Sans durée", "Duration": null}])");
  f.load("contractType", R"([{"Id": "KT", "MaintenanceDuration": "00:45"}])");
  // K1's own 01:30 hides the 00:45 of its type; K2 has none and so reaches the type.
  f.load("contract", R"([{"Id": "K1", "MaintenanceDeviceDuration": "01:30", "ContractTypeId": "KT"},
                         {"Id": "K2", "MaintenanceDeviceDuration": null, "ContractTypeId": "KT"}])");
  setParameters(GetParam().settings);
  Value record = json(R"({"Id": "A1", "InterventionReason": null, "MaintenanceVisit": false, "ContractId": null,
                          "Duration": null})");
  record.update(json(GetParam().given));
  ASSERT_TRUE(f.store("appointment").loadRecords({record}).ok());
  update("appointment", "A1", GetParam().changed);
  // Sources are written as hours and minutes, but the derived value has seconds: "03:00" comes out
  // as "03:00:00".
  EXPECT_EQ(appointment("A1")["Duration"], json(GetParam().expected));
}

// The maximum cuts a longer duration down instead of rejecting it: 03:00 under a limit of 02:00
// gives 02:00. The graduation of 00:30 fills in only when the duration was empty and neither
// reason nor contract gave one.
INSTANTIATE_TEST_SUITE_P(
    Cases, DurationDefaults,
    ::testing::Values(
        DurationCase{"Reason", "{}", "{}", R"({"InterventionReason": "Fuite"})", R"("03:00:00")"},
        DurationCase{"ReasonCapped", R"({"maximumAppointmentDuration": ["02:00", "time"]})", "{}",
                     R"({"InterventionReason": "Fuite"})", R"("02:00:00")"},
        DurationCase{"ContractOfAMaintenanceVisit", "{}", R"({"MaintenanceVisit": true})", R"({"ContractId": "K1"})",
                     R"("01:30:00")"},
        DurationCase{"ContractTypeWhenTheContractHasNone", "{}", R"({"MaintenanceVisit": true})",
                     R"({"ContractId": "K2"})", R"("00:45:00")"},
        DurationCase{"NoContractReadOutsideMaintenance", "{}", "{}", R"({"ContractId": "K1"})", "null"},
        DurationCase{"ReasonWithoutDurationFallsToTheContract", "{}",
                     R"({"MaintenanceVisit": true, "ContractId": "K1"})", R"({"InterventionReason": "Sans durée"})",
                     R"("01:30:00")"},
        DurationCase{"GraduationWhenEmpty",
                     R"({"planningSchedule": ["1", "bit"], "scheduleGraduation": ["00:30", "varchar"]})", "{}",
                     R"({"MaintenanceVisit": true})", R"("00:30:00")"},
        // A typed duration with nothing to give one is cleared, not floored.
        DurationCase{"TypedDurationIsCleared",
                     R"({"planningSchedule": ["1", "bit"], "scheduleGraduation": ["00:30", "varchar"]})",
                     R"({"Duration": "04:00:00"})", R"({"MaintenanceVisit": true})", "null"}),
    [](const auto& info) { return std::string(info.param.name); });

// The sum runs over the devices of the appointment's site, found through its site client: SC1
// leads to S1, where D1 and D2 give 00:45 + 01:00 = 01:45.
TEST_F(AppointmentTest, ACollectiveContractSumsTheDevicesNoContractCovers) {
  f.load("siteClient", R"([{"Id": "SC1", "SiteId": "S1", "ClientId": "C1"}])");
  // D3, D4 and D5 each differ from the counted devices in one condition: covered by a contract,
  // obsolete, or on another site. With 02:00 each, one counted by mistake would shift the total
  // visibly, to 03:45.
  f.load("device", R"([
    {"Id": "D1", "SiteId": "S1", "MaintenanceDuration": "00:45", "UnderActiveContract": false, "Obsolete": false},
    {"Id": "D2", "SiteId": "S1", "MaintenanceDuration": "01:00", "UnderActiveContract": false, "Obsolete": false},
    {"Id": "D3", "SiteId": "S1", "MaintenanceDuration": "02:00", "UnderActiveContract": true, "Obsolete": false},
    {"Id": "D4", "SiteId": "S1", "MaintenanceDuration": "02:00", "UnderActiveContract": false, "Obsolete": true},
    {"Id": "D5", "SiteId": "S2", "MaintenanceDuration": "02:00", "UnderActiveContract": false, "Obsolete": false}
  ])");
  f.load("appointment", R"([{"Id": "A1", "SiteClientId": "SC1", "CollectiveContractId": null, "Duration": null},
                            {"Id": "A2", "SiteClientId": "SC-UNKNOWN", "CollectiveContractId": null,
                             "Duration": "01:00:00"}])");
  // No record is loaded for CC1: setting the id is enough to start the sum.
  update("appointment", "A1", R"({"CollectiveContractId": "CC1"})");
  EXPECT_EQ(appointment("A1")["Duration"], "01:45:00");
  update("appointment", "A2", R"({"CollectiveContractId": "CC1"})");
  // The site client of A2 is not in the store, so there is no site to sum over and the duration
  // already there must survive.
  EXPECT_EQ(appointment("A2")["Duration"], "01:00:00");
}

struct SlotCase {
  const char* name;
  // A whole JSON update that sets StartDatetime, not a bare time.
  const char* start;
  const char* slots;  // which slots are in the store: "all" or "no-halves"
  // A plain slot id, compared as it stands and not parsed as JSON.
  const char* expected;
};

class TimeSlotFromHour : public AppointmentTest, public ::testing::WithParamInterface<SlotCase> {};

// The lookup goes from narrow to wide: midnight means the whole day, then a slot whose hours
// contain the start, then the half day, and last the default slot from the parameters.
TEST_P(TimeSlotFromHour, FindsTheSlotOfTheStart) {
  // The end of the morning splits the half days, and the timeSlot parameter names the fallback by
  // its id.
  setParameters(R"({"scheduleEndMorning": ["12:00", "time"], "timeSlot": ["TS-DEFAULT", "uniqueidentifier"]})");
  const bool all = std::string_view(GetParam().slots) == "all";
  // TS-EARLY is the only slot with hours. TS-AM shares its DayTime but has no hours, so it can
  // take the morning starts that no range holds. In the short list the single slot has neither the
  // label nor the DayTime of a day or half-day slot, so nothing but the parameter can lead to it.
  f.load("timeSlot", all ? R"([
      {"Id": "TS-DAY", "Label": "Journée", "DayTime": 2, "StartHour": null, "EndHour": null},
      {"Id": "TS-EARLY", "Label": "8h-10h", "DayTime": 0, "StartHour": "08:00", "EndHour": "10:00"},
      {"Id": "TS-AM", "Label": "Matin", "DayTime": 0, "StartHour": null, "EndHour": null},
      {"Id": "TS-PM", "Label": "Après-midi", "DayTime": 1, "StartHour": null, "EndHour": null},
      {"Id": "TS-DEFAULT", "Label": "Libre", "DayTime": 9}])"
                         : R"([{"Id": "TS-DEFAULT", "Label": "Libre", "DayTime": 9}])");
  f.load("appointment", R"([{"Id": "A1", "StartDatetime": null, "TimeSlotId": null, "DayPart": 0}])");
  update("appointment", "A1", GetParam().start);
  EXPECT_EQ(appointment("A1")["TimeSlotId"], GetParam().expected);
}

// The two limits differ: a range excludes its end, so 10:00 leaves 08:00-10:00 and falls to the
// morning, while the morning includes its end, so 12:00 is still TS-AM and 12:15 is TS-PM.
INSTANTIATE_TEST_SUITE_P(
    Cases, TimeSlotFromHour,
    ::testing::Values(SlotCase{"MidnightIsTheWholeDay", R"({"StartDatetime": "2026-03-05T00:00:00"})", "all", "TS-DAY"},
                      SlotCase{"InsideARange", R"({"StartDatetime": "2026-03-05T08:00:00"})", "all", "TS-EARLY"},
                      SlotCase{"RangeEndIsExcluded", R"({"StartDatetime": "2026-03-05T10:00:00"})", "all", "TS-AM"},
                      SlotCase{"MorningUpToItsEnd", R"({"StartDatetime": "2026-03-05T12:00:00"})", "all", "TS-AM"},
                      SlotCase{"AfterTheMorningsEnd", R"({"StartDatetime": "2026-03-05T12:15:00"})", "all", "TS-PM"},
                      SlotCase{"DefaultSlotWithoutLabels", R"({"StartDatetime": "2026-03-05T12:15:00"})", "no-halves",
                               "TS-DEFAULT"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AppointmentTest, TheDayPartFollowsTheSlot) {
  f.load("timeSlot", R"([{"Id": "TS-PM", "Label": "Après-midi", "DayTime": 1}])");
  f.load("appointment", R"([{"Id": "A1", "TimeSlotId": null, "DayPart": 0}])");
  update("appointment", "A1", R"({"TimeSlotId": "TS-PM"})");
  // Copied from the slot's DayTime.
  EXPECT_EQ(appointment("A1")["DayPart"], 1);
  update("appointment", "A1", R"({"TimeSlotId": "TS-GONE"})");
  // An id that is not in the store has no DayTime to copy, and the day part becomes 2.
  EXPECT_EQ(appointment("A1")["DayPart"], 2);
  // The day part is 2 at this point, so reading 0 afterwards shows that the value in the update
  // was kept: a null slot, unlike an unknown one, does not overwrite it.
  update("appointment", "A1", R"({"DayPart": 0, "TimeSlotId": null})");
  EXPECT_EQ(appointment("A1")["DayPart"], 0);
}

}  // namespace
}  // namespace vorlane::testing
