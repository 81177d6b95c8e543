// The working calendar of the periodic plans and the tracking report, with the switch off (the
// notice, no load) and on (two contracts, three plans, four appointments).
#include "followup_fixture.hpp"
#include "vorlane/dates/calendar.hpp"

namespace vorlane::reports {
namespace {

// Checks the calendar rules that decide when a periodic visit is due, then the tracking report
// built on them. The first tests pin down holidays, ISO weeks, number lists and day numbers with
// known dates; the next ones count a plan's visits, first against fixed results and then against a
// plain walk over the days. The last tests load a small set of contracts and plans and read the
// report's notice, its load steps and its cells. The report depends on a switch shared by the
// whole process, so each report test sets it first and the fixture turns it off again.
TEST(WorkingCalendar, HolidaysWeeksWeekdaysAndLists) {
  struct Holiday {
    const char* day;
    bool holiday;
  };
  // Easter Sunday itself, 5 April 2026, is expected not to count, while the Monday after it does.
  // Ascension and Whit Monday fall 39 and 50 days after Easter, on 14 and 25 May 2026, so these
  // rows also depend on the Easter calculation. A text that is not a date gives false.
  for (const auto& [day, holiday] : {Holiday{"2026-01-01", true}, Holiday{"2026-04-05", false}, Holiday{"2026-04-06", true},
                                     Holiday{"2026-05-14", true}, Holiday{"2026-05-25", true}, Holiday{"2026-07-14", true},
                                     Holiday{"2026-11-11", true}, Holiday{"2026-03-02", false}, Holiday{"2024-04-01", true},
                                     Holiday{"pas une date", false}})
    EXPECT_EQ(dates::isFrenchPublicHoliday(day), holiday) << day;
  struct Easter {
    int year, month, day;
  };
  // The years include an Easter in March and a late one on 25 April 2038, so the date is tested
  // near both ends of its range.
  for (const auto& e : {Easter{2024, 3, 31}, Easter{2025, 4, 20}, Easter{2026, 4, 5}, Easter{2000, 4, 23}, Easter{2038, 4, 25}}) {
    const auto got = dates::easterSunday(e.year);
    // Month and day are joined into one number, 405 for 5 April, so that a single comparison
    // covers both.
    EXPECT_EQ(got.month * 100 + got.day, e.month * 100 + e.day) << e.year;
  }
  struct Week {
    const char* day;
    int week, weekday;
  };
  // An ISO week belongs to the year that holds its Thursday. So 29 December 2025 is already in
  // week 1, and 1 January 2027, a Friday, is still in week 53. Weekdays run from 1 for Monday to 7
  // for Sunday.
  for (const auto& w : {Week{"2025-12-29", 1, 1}, Week{"2026-01-01", 1, 4}, Week{"2026-01-04", 1, 7}, Week{"2026-01-05", 2, 1},
                        Week{"2027-01-01", 53, 5}, Week{"2024-12-30", 1, 1}, Week{"2021-01-03", 53, 7}}) {
    EXPECT_EQ(dates::isoWeekNumber(w.day), w.week) << w.day;
    EXPECT_EQ(dates::isoWeekday(w.day), w.weekday) << w.day;
  }
  struct Member {
    const char* list;
    const char* value;
    bool in;
  };
  // Membership is by exact text between semicolons: "11" does not contain "1", and neither a
  // leading zero nor a space is forgiven. The 99, which is higher than any week, must not prevent
  // the 3 after it from being read.
  for (const auto& m : {Member{"1;2", "1", true}, Member{"1;2", "2", true}, Member{"1; 2", "2", false}, Member{"11", "1", false},
                        Member{"", "1", false}, Member{"01", "1", false}, Member{"53;9", "53", true},
                        Member{"53;9", "9", true}, Member{"53;9", "5", false}, Member{"99;3", "3", true}}) {
    EXPECT_EQ(dates::listContains(m.list, m.value), m.in) << m.list << " " << m.value;
    // The same question is put to the parsed form, where the number is the position. Both readings
    // must agree, or a plan would be counted differently depending on which one the code uses.
    EXPECT_EQ(dates::numberList(m.list)[static_cast<std::size_t>(std::stoi(m.value))], m.in) << m.list << " " << m.value;
  }
  // The walk's optional bounds clamp the period.
  const auto days = dates::calendarDays("2026-01-01", "2026-12-31", "2026-03-30", "2026-04-02");
  // A hard stop is needed here because front() and back() on an empty list are undefined. The four
  // days are 30 and 31 March and 1 and 2 April.
  ASSERT_EQ(days.size(), 4u);
  EXPECT_EQ(days.front().iso(), "2026-03-30");
  EXPECT_EQ(days.back().iso(), "2026-04-02");
  // A period whose end lies before its start gives no days instead of an error.
  EXPECT_TRUE(dates::calendarDays("2026-02-01", "2026-01-01").empty());
}

// A day's number alone is the number of the whole calendar day, and nothing where that is
// nothing: a date-time's day, leap days, days before 1970, and texts that are not real dates.
TEST(WorkingCalendar, ADayNumberAloneIsTheCalendarDaysNumber) {
  struct Case {
    const char* text;
    std::optional<long long> number;
  };
  // Day 0 is 1 January 1970, so the day before is -1. The year 2000 has a 29 February but 1900
  // does not, because a century is a leap year only when divisible by 400. Months and days need
  // two digits, which is why "2026-4-01" has no number.
  for (const auto& c : {Case{"1970-01-01", 0}, Case{"1969-12-31", -1}, Case{"2026-06-01T09:30:00", 20605}, Case{"2024-02-29", 19782},
                        Case{"2000-02-29", 11016}, Case{"2023-02-29", std::nullopt}, Case{"1900-02-29", std::nullopt},
                        Case{"2026-13-01", std::nullopt}, Case{"2026-04-31", std::nullopt}, Case{"2026-4-01", std::nullopt},
                        Case{"2026-04-0x", std::nullopt}, Case{"2026-04", std::nullopt}, Case{"", std::nullopt}}) {
    EXPECT_EQ(dates::calendarDayNumber(c.text), c.number) << c.text;
    const auto day = dates::calendarDay(c.text);
    // The full calendar day must exist for exactly the same texts and carry the same number, with
    // a missing day turned into a missing number for the comparison.
    EXPECT_EQ(day ? std::optional<long long>(day->number) : std::nullopt, c.number) << c.text;
  }
}

// A plan without weekdays is due once per named week or month, on its first working day within the
// period. A plan with weekdays is due on each matching day, even on a holiday.
TEST(WorkingCalendar, CountsThePlannedOccurrences) {
  struct Case {
    const char* what;
    const char* plan;
    const char* from;
    const char* to;
    long long count;
  };
  // In January 2026 the 1st is a holiday, so the 2nd is the one visit of the month. For weeks 1
  // and 2 on days 1 and 3, the Monday and Wednesday of week 1 are 29 and 31 December, before the
  // period, so 5 and 7 January remain. Week 15 starts on Easter Monday, so its visit moves to
  // Tuesday 7 April. Week 53 starts on 28 December 2026, which lets a full list give 53 visits in
  // the year.
  const Case cases[] = {
      {"Month 1 without weekday: Friday 2 January only", R"({"Month":"1"})", "2026-01-01", "2026-12-31", 1},
      {"the same day alone", R"({"Month":"1"})", "2026-01-02", "2026-01-02", 1},
      {"Week 1;2 with Day 1;3: 5 and 7 January", R"({"Week":"1;2","Day":"1;3"})", "2026-01-01", "2026-12-31", 2},
      {"Easter Monday is never planned without weekdays", R"({"Week":"15"})", "2026-04-06", "2026-04-06", 0},
      {"but the next working day of its week is", R"({"Week":"15"})", "2026-04-06", "2026-04-12", 1},
      {"plans with weekdays skip neither weekends nor holidays", R"({"Month":"1","Day":"4;6"})", "2026-01-01", "2026-01-03", 2},
      {"two months without weekday", R"({"Month":"1;4"})", "2026-01-01", "2026-12-31", 2},
      {"every week of the year", R"({"Week":"1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;17;18;19;20;21;22;23;24;25;26;27;28;29;30;31;32;33;34;35;36;37;38;39;40;41;42;43;44;45;46;47;48;49;50;51;52;53"})",
       "2026-01-01", "2026-12-31", 53},
      {"no list: nothing", R"({"Month":"","Week":null})", "2026-01-01", "2026-12-31", 0},
      {"a list of spaced numbers matches nothing", R"({"Month":" 1"})", "2026-01-01", "2026-12-31", 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(followup::countPlannedOccurrences(testing::json(c.plan), c.from, c.to), c.count) << c.what;
  // The input is in minutes: 605 is 10 times 60 plus 5, and the minutes keep two digits. Zero
  // gives an empty text, which leaves the cell blank.
  EXPECT_EQ(followup::formatHoursMinutesCompact(180), "3:00");
  EXPECT_EQ(followup::formatHoursMinutesCompact(605), "10:05");
  EXPECT_EQ(followup::formatHoursMinutesCompact(0), "");
}

// The count passes over the days that no list names a week or a month at a time: it must give
// what a walk testing every day gives, whatever day of the week or of the month the period
// starts or ends on, across a year's end (ISO week 1 of 2026 starts on 29 December 2025, week
// 53 of 2026 ends on 3 January 2027) and with plans naming both weeks and months.
TEST(WorkingCalendar, TheCountIsTheDayByDayCount) {
  // The reference count, which looks at the days one by one and needs them consecutive and in
  // order, since it moves forward by adding to the index. A day counts when its week or its month
  // is named.
  auto dayByDay = [](const followup::PlanLists& plan, const std::vector<dates::CalendarDay>& days) {
    long long count = 0;
    for (std::size_t i = 0; i < days.size(); ++i) {
      const dates::CalendarDay& d = days[i];
      const bool weekHit = plan.weeks.test(static_cast<std::size_t>(d.isoWeek));
      if (!weekHit && !plan.months.test(static_cast<std::size_t>(d.month))) continue;
      // With weekdays, each matching day is a visit of its own, so nothing is skipped after a hit.
      if (plan.hasWeekdays) {
        if (plan.weekdays.test(static_cast<std::size_t>(d.isoWeekday))) ++count;
        continue;
      }
      // A weekend or a holiday does not use up the week or month; the walk goes on to the next
      // day, which may take the visit.
      if (d.isoWeekday >= 6 || d.publicHoliday) continue;
      ++count;
      // After a visit, the rest of its week or month is passed over. From Friday 2 January a month
      // plan adds 29 and stands on the 31st, and the loop's own step then reaches 1 February. When
      // both the week and the month are named, the week decides. With week 9 and month 3, a visit
      // on 23 February uses up the week until 1 March, and 2 March gives another visit.
      i += static_cast<std::size_t>(weekHit ? 7 - d.isoWeekday : d.daysInMonth - d.day);
    }
    return count;
  };
  const char* const plans[] = {
      R"({"Month":"2"})",           R"({"Month":"12","Day":"3;7"})", R"({"Week":"53"})",         R"({"Week":"1;53","Day":"1;5"})",
      R"({"Week":"9","Month":"3"})", R"({"Week":"5;18","Month":"2;5","Day":"2"})", R"({"Week":"14;27;40"})", R"({"Month":"1;5;11"})",
  };
  // The periods start and end in the middle of weeks and months, cross the end of a year, and
  // include a single day, Sunday 1 March 2026.
  const char* const periods[][2] = {{"2026-01-01", "2027-01-31"}, {"2026-02-18", "2026-03-04"}, {"2026-12-27", "2027-01-06"},
                                    {"2025-12-31", "2026-05-17"}, {"2026-03-01", "2026-03-01"}};
  for (const char* plan : plans)
    for (const auto& period : periods) {
      // Both counts get the same parsed lists and the same days, so a difference can come only
      // from the counting itself.
      const auto lists = followup::planLists(testing::json(plan));
      const auto days = dates::calendarDays(period[0], period[1]);
      EXPECT_EQ(followup::countPlannedOccurrences(lists, days), dayByDay(lists, days)) << plan << " " << period[0] << ".." << period[1];
    }
}

// Loads one valid case and its near misses. Plan p1 of contract k1 is the one that gives a row; p2
// names no week or month, and k2 is cancelled on 10 January although still marked active. Among
// the appointments, a1 is validated and a2 is not, a3 is for another device, and a4 is in the year
// before.
struct PeriodicTracking : ::testing::Test, FollowUpFixture {
  PeriodicTracking() {
    add("agency", R"([{"Id":"ag1","Name":"Agence Lyon"}])");
    add("client", R"([{"Id":"c1","LegalEntityId":"le1"}])");
    add("legalEntity", R"([{"Id":"le1","Name":"Martin SA"}])");
    add("siteClient", R"([{"Id":"sc1","ClientId":"c1"}])");
    add("contractType", R"([{"Id":"ct1","Label":"Entretien annuel"}])");
    add("contract", R"([{"Id":"k1","Active":true,"SiteClientId":"sc1","ContractTypeId":"ct1","AgencyId":"ag1"},
                        {"Id":"k2","Active":true,"SiteClientId":"sc1","CancellationDate":"2026-01-10"}])");
    add("deviceBrand", R"([{"Id":"b1","Label":"Chaffo"}])");
    add("deviceType", R"([{"Id":"dt1","Label":"Ninja"}])");
    add("deviceCategory", R"([{"Id":"dc1","Label":"Chaudière"}])");
    add("device", R"([{"Id":"d1","DeviceBrandId":"b1","DeviceTypeId":"dt1","DeviceCategoryId":"dc1","Location":"Cave","SerialNumber":"SN1"}])");
    add("interventionType", R"([{"Id":"it1","Label":"Entretien"}])");
    add("periodicDeviceAppointment", R"([
      {"Id":"p1","ContractId":"k1","DeviceId":"d1","InterventionTypeId":"it1","Month":"1","Duration":"01:00:00"},
      {"Id":"p2","ContractId":"k1","Month":"","Week":""},
      {"Id":"p3","ContractId":"k2","Month":"1"}])");
    add("appointment", R"([
      {"Id":"a1","ContractId":"k1","DeviceId":"d1","InterventionTypeId":"it1","StartDatetime":"2026-01-02T08:00:00","Validated":true,"SpentTime":"01:00"},
      {"Id":"a2","ContractId":"k1","DeviceId":"d1","InterventionTypeId":"it1","StartDatetime":"2026-02-10T08:00:00","Validated":false},
      {"Id":"a3","ContractId":"k1","DeviceId":"d2","InterventionTypeId":"it1","StartDatetime":"2026-02-11T08:00:00","Validated":true},
      {"Id":"a4","ContractId":"k1","DeviceId":"d1","InterventionTypeId":"it1","StartDatetime":"2025-12-01T08:00:00","Validated":true}])");
    // Two support technicians on a1 make three people for one hour each, which is the 3:00
    // expected below.
    add("interventionSupportTechnician", R"([{"Id":"s1","AppointmentId":"a1","TechnicianId":"t2"},{"Id":"s2","AppointmentId":"a1","TechnicianId":"t3"}])");
  }
  // The switch outlives the fixture, so it is turned off here, after a failed test too, and tests
  // that run later start from the same state.
  ~PeriodicTracking() override { followup::setPeriodicPlanApiReady(false); }
};

// The same report definition is used before and after the switch changes, which shows that the
// notice and the load steps read the switch when they are called, not when the report is looked
// up.
TEST_F(PeriodicTracking, SwitchedOffItShowsTheNoticeAndLoadsNothing) {
  followup::setPeriodicPlanApiReady(false);
  const ReportDefinition* report = findReport("periodic-intervention-tracking");
  ASSERT_NE(report, nullptr);
  // These are hard stops because the next lines follow the pointer and call the notice function,
  // which must both exist.
  ASSERT_TRUE(report->notice);
  EXPECT_EQ(report->notice(), "État en préparation : les données du plan périodique attendent une mise à jour de la base.");
  // With the switch off, even the first step has nothing to request, so the stores are left alone.
  EXPECT_FALSE(loadStep(*report, stores, {"k1"}, 0).has_value());
  followup::setPeriodicPlanApiReady(true);
  EXPECT_FALSE(report->notice().has_value());
  EXPECT_EQ((*loadStep(*report, stores, {"k1"}, 0))["loads"][0]["store"], "contract");
  // The third step, number 2, asks for the support technicians of the appointments already in the
  // cache. All four ids are listed, including a3 and a4, which the report's figures leave out,
  // because the choice by device and period is not made while loading.
  EXPECT_EQ(toJsonText((*loadStep(*report, stores, {"k1"}, 2))["loads"][0]),
            R"({"store":"interventionSupportTechnician","mode":"children","field":"AppointmentId","values":["a1","a2","a3","a4"],"pageSize":500})");
}

TEST_F(PeriodicTracking, ReportsReadAsTheTableSays) {
  followup::setPeriodicPlanApiReady(true);
  // Both contracts are selected in every case, so the cancelled one is present each time and must
  // stay out of the rows and of the count in the subtitle.
  const std::vector<std::string> both = {"k1", "k2"};
  // The figures for p1 come from a1 and a2. The validated visit gives one done and 180 minutes, so
  // the average over one visit is also 3:00; the other gives one taken. From February on, the
  // January plan has no visit due, so its row goes away although a2 lies in that period. Without
  // bounds, or with an empty one, the year's own first or last day is used.
  checkCases(*this, {
      {"a cancelled contract and a plan without occurrence give no row", "periodic-intervention-tracking", both, "{}", "", "@rows", "p1"},
      {"one planned visit in January", "periodic-intervention-tracking", both, "{}", "p1", "planned", "1"},
      {"1 h by one technician and two support: 3:00", "periodic-intervention-tracking", both, "{}", "p1", "spent", "3:00"},
      {"the average", "periodic-intervention-tracking", both, "{}", "p1", "average", "3:00"},
      {"done: the plan's device and type within the period", "periodic-intervention-tracking", both, "{}", "p1", "done", "1"},
      {"taken", "periodic-intervention-tracking", both, "{}", "p1", "taken", "1"},
      {"the planned time", "periodic-intervention-tracking", both, "{}", "p1", "plannedTime", "01:00"},
      {"the client and contract", "periodic-intervention-tracking", both, "{}", "p1", "client", "Martin SA | Contrat: Entretien annuel"},
      {"the device", "periodic-intervention-tracking", both, "{}", "p1", "device", "Chaffo Ninja | Catég.: Chaudière | Empl.: Cave | Série: SN1"},
      {"the year of today", "periodic-intervention-tracking", both, "{}", "", "@subtitle", "du 01/01/2026 au 31/12/2026, 1 planifications"},
      {"detailed: the done dates", "periodic-intervention-tracking", both, R"({"detailed":true})", "p1", "doneDates", "02/01/2026"},
      {"detailed: the booked dates", "periodic-intervention-tracking", both, R"({"detailed":true})", "p1", "takenDates", "10/02/2026"},
      {"detailed title", "periodic-intervention-tracking", both, R"({"detailed":true})", "", "@title", "Suivi des interventions périodiques détaillé"},
      {"a period without occurrence: no row", "periodic-intervention-tracking", both, R"({"periodFrom":"2026-02-01","periodTo":"2026-12-31"})",
       "", "@rows", ""},
      {"an empty bound is the year's", "periodic-intervention-tracking", both, R"({"periodFrom":"","periodTo":"2026-06-30"})", "", "@subtitle",
       "du 01/01/2026 au 30/06/2026, 1 planifications"},
  });
}

}  // namespace
}  // namespace vorlane::reports
