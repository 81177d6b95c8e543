/*
 * Checks the planning setup helpers: hourly capacity labels cut from two daily windows, the
 * sorting of capacity rows and breaks, the choice of technicians who can be planned, and the
 * warning for certificates about to expire. Parameterised suites run one check over many cases,
 * and single tests cover order and special values. planRecords() turns JSON into records and
 * field() reduces result rows to one column, so expectations can be written as plain lists.
 */
#include "vorlane/services/planning_setup.hpp"

#include <gtest/gtest.h>

namespace vorlane::services {
namespace {

std::vector<Record> planRecords(const char* text) {
  const Value list = Value::parse(text);
  return {list.begin(), list.end()};
}

// Each row must hold the named field as text, because the conversion has no fallback.
std::vector<std::string> field(const std::vector<Record>& rows, const char* name) {
  std::vector<std::string> out;
  for (const Record& r : rows) out.push_back(r[name].get<std::string>());
  return out;
}

struct CapacityCase {
  // The step comes first, then start and end of the morning and of the afternoon. An empty text
  // takes its default.
  ScheduleWindows windows;
  std::vector<std::string> first;  // the first labels of each window
  std::size_t count;
};

class HourlyCapacityTest : public ::testing::TestWithParam<CapacityCase> {};

TEST_P(HourlyCapacityTest, CutsTheWindowsByTheGraduation) {
  // The size is checked as well as the listed labels, so extra rows fail even though only a few
  // labels are named.
  const auto labels = hourlyCapacityLabels(GetParam().windows);
  EXPECT_EQ(labels.size(), GetParam().count);
  for (const auto& label : GetParam().first) EXPECT_NE(std::find(labels.begin(), labels.end(), label), labels.end()) << label;
}

// A label is kept only when a whole step fits before the window ends. In the last case 09:00 fits
// two hours before 12:00, 11:00 would run over, and 13:30 to 14:00 is too short, so one remains. A
// step of 00:00 could never move forward and gives no rows.
INSTANTIATE_TEST_SUITE_P(Windows, HourlyCapacityTest,
                         ::testing::Values(
                             // The defaults: 08:00 to 11:30 and 14:00 to 17:30.
                             CapacityCase{{}, {"08:00", "11:30", "14:00", "17:30"}, 16},
                             CapacityCase{{"01:00", "", "", "", ""}, {"08:00", "11:00", "14:00", "17:00"}, 8},
                             CapacityCase{{"00:00", "", "", "", ""}, {}, 0},
                             CapacityCase{{"02:00", "09:00", "12:00", "13:30", "14:00"}, {"09:00"}, 1}));

// The suite above does not look at the order of the labels; this compares the full list.
TEST(PlanningSetup, GraduationOfOneHourGivesTheRowsInOrder) {
  EXPECT_EQ(hourlyCapacityLabels({"01:00", "", "", "", ""}),
            (std::vector<std::string>{"08:00", "09:00", "10:00", "11:00", "14:00", "15:00", "16:00", "17:00"}));
}

// Labels are compared as times: as text, "9:30" would come after "14:00". One that cannot be read
// as a time goes last.
TEST(PlanningSetup, CapacityRowsSortByTheirTime) {
  const auto rows = planRecords(R"([{"Label":"14:00"},{"Label":"9:30"},{"Label":"x"},{"Label":"08:00"}])");
  EXPECT_EQ(field(sortCapacityRows(rows), "Label"), (std::vector<std::string>{"08:00", "9:30", "14:00", "x"}));
}

const char* kTechnicians = R"([{"Id":"a","Name":"Zoé"},{"Id":"b","Name":"bruno"},{"Id":"c","Name":""},{"Id":"d","Name":"Émile"}])";
// Each row excludes one technician on a single criterion. d is kept out of Z9 only, so choosing Z2
// alone leaves it in.
const char* kExclusions = R"([
  {"TechnicianId":"a","GeographicalAreaId":"Z2"},
  {"TechnicianId":"b","InterventionTypeId":"T1"},
  {"TechnicianId":"d","GeographicalAreaId":"Z9"}])";

struct EligibleCase {
  // An empty list of areas or types excludes nobody. One match in either list is enough to drop a
  // technician: with Z2, Z9 and T1, a and d go by area and b by type, leaving c.
  std::vector<std::string> areas;
  std::vector<std::string> types;
  std::vector<std::string> ids;
};

class PlannableTechniciansTest : public ::testing::TestWithParam<EligibleCase> {};

TEST_P(PlannableTechniciansTest, LeavesOutTheExcludedOnes) {
  const auto options = selectPlannableTechnicians(planRecords(kTechnicians), planRecords(kExclusions), GetParam().areas, GetParam().types);
  EXPECT_EQ(field(options, "value"), GetParam().ids);
}

INSTANTIATE_TEST_SUITE_P(Exclusions, PlannableTechniciansTest,
                         ::testing::Values(
                             // By label ignoring case and accents; "—" for no name comes after the letters.
                             EligibleCase{{}, {}, {"b", "d", "a", "c"}},
                             // Excluded from one of two chosen areas: left out.
                             EligibleCase{{"Z1", "Z2"}, {}, {"b", "d", "c"}},
                             EligibleCase{{}, {"T1"}, {"d", "a", "c"}},
                             EligibleCase{{"Z2", "Z9"}, {"T1"}, {"c"}}));

TEST(PlanningSetup, ATechnicianWithoutNameShowsADash) {
  const auto options = selectPlannableTechnicians(planRecords(kTechnicians), {}, {}, {});
  EXPECT_EQ(options.back()["value"], "c");
  // The bytes are the UTF-8 form of the dash shown in place of an empty name.
  EXPECT_EQ(options.back()["label"], "\xE2\x80\x94");
  // The one-zone form returns bare ids, in the same label order as the options.
  EXPECT_EQ(eligibleTechnicianIdsForZone(planRecords(kTechnicians), planRecords(kExclusions), "Z2"), (std::vector<std::string>{"b", "d", "c"}));
}

TEST(PlanningSetup, BreaksListByTheirStartWhateverTheCreationOrder) {
  const auto breaks = planRecords(R"([{"StartBreakTime":"14:15"},{"StartBreakTime":"08:00"},{"StartBreakTime":"10:30"}])");
  EXPECT_EQ(field(sortBreakHours(breaks), "StartBreakTime"), (std::vector<std::string>{"08:00", "10:30", "14:15"}));
}

struct CertificateCase {
  const char* date;
  bool soon;
};

class CertificateTest : public ::testing::TestWithParam<CertificateCase> {};

// Today is 2026-03-02, so the limit is 2026-05-31, and the comparison is strict: the 30th warns,
// the 31st does not. Expired dates warn too, a time part is ignored, and an empty or unreadable
// date gives false.
TEST_P(CertificateTest, WarnsBeforeTodayPlusNinetyDays) {
  EXPECT_EQ(certificateExpiresSoon(GetParam().date, "2026-03-02"), GetParam().soon) << GetParam().date;
}

INSTANTIATE_TEST_SUITE_P(Dates, CertificateTest,
                         ::testing::Values(CertificateCase{"2026-01-15", true},            // expired
                                           CertificateCase{"2026-04-01T00:00:00", true},   // in 30 days
                                           CertificateCase{"2026-05-30", true},            // in 89 days
                                           CertificateCase{"2026-05-31", false},           // in 90 days
                                           CertificateCase{"2026-06-30", false},           // in 120 days
                                           CertificateCase{"bientôt", false}, CertificateCase{"", false}));

}  // namespace
}  // namespace vorlane::services
