// The intervention analyses: returns at any site of a client within a type's period,
// maintenance visits by analytic and by technician, and amounts by device category.
#include "followup_fixture.hpp"

namespace vorlane::reports {
namespace {

// Checks four analysis reports against one set of cached records built in the constructor.
// Appointment id prefixes keep the scenarios apart: r for returns, m for maintenance by analytic,
// v for maintenance by technician, e for device categories. Each case selects ids from one family,
// but every appointment sits in the same cache, and the returns report looks there beyond its
// selection. A record added for one scenario can therefore change another if it shares a client
// site and falls within a return period.
struct InterventionAnalyses : ::testing::Test, FollowUpFixture {
  InterventionAnalyses() {
    add("agency", R"([{"Id":"ag1","Name":"Agence Lyon"}])");
    // Tracking decides which interventions are reported, not which count as returns: it2 is
    // untracked, yet its r2 is the return of r1. The period is in days, and
    // ReturnInterventionTypeId on it3 narrows its returns to visits of type it1.
    add("interventionType", R"([{"Id":"it1","Label":"Dépannage","ReturnTracking":true,"ReturnTime":30},
                                {"Id":"it2","Label":"Entretien","ReturnTracking":false},
                                {"Id":"it3","Label":"Visite","ReturnTracking":true,"ReturnTime":10,"ReturnInterventionTypeId":"it1"}])");
    add("technician", R"([{"Id":"t1","Name":"Dupont"},{"Id":"t2","Name":"Bernard"}])");
    add("client", R"([{"Id":"c1","LegalEntityId":"le1"}])");
    add("legalEntity", R"([{"Id":"le1","Name":"Martin SA"}])");
    // Two sites of one client, so that r1 at sc1 can have its return r2 at sc2.
    add("siteClient", R"([{"Id":"sc1","ClientId":"c1"},{"Id":"sc2","ClientId":"c1"}])");
    add("analytic", R"([{"Id":"an1","Code":"A1"}])");
    // The subscription date of k1 is the day of visit v1, which makes it the one subscription
    // counted for t1; k2 has no date.
    add("contract", R"([{"Id":"k1","AmountWithoutTax":120,"SubscriptionDate":"2026-03-02"},{"Id":"k2","AmountWithoutTax":80}])");
    add("deviceCategory", R"([{"Id":"dc1","Label":"Chaudière","Group":"Chauffage"}])");
    // d2 has no category and feeds the "|" row. The device d9 named by e5 is left out on purpose,
    // to stand for an uncached one.
    add("device", R"([{"Id":"d1","DeviceCategoryId":"dc1"},{"Id":"d2"}])");
    // Dates sit on the edges of the periods. From r1 on 1 January, r2 on 31 January is exactly 30
    // days later and counts; r3 on 1 February is 31 days later and does not; r4 lies before it.
    // For r6 the period is 10 days: r7 after 4 days is of type it1 and counts, r8 after 5 days is
    // of type it2 and does not, so the return time is 00:20 and not 00:40.
    add("appointment", R"([
      {"Id":"r1","AppointmentNumber":"R1","InterventionTypeId":"it1","TechnicianId":"t1","SiteClientId":"sc1","StartDatetime":"2026-01-01T08:00:00","SpentTime":"01:00","AgencyId":"ag1"},
      {"Id":"r2","InterventionTypeId":"it2","SiteClientId":"sc2","StartDatetime":"2026-01-31T08:00:00","SpentTime":"00:45"},
      {"Id":"r3","InterventionTypeId":"it1","TechnicianId":"t2","SiteClientId":"sc2","StartDatetime":"2026-02-01T08:00:00"},
      {"Id":"r4","InterventionTypeId":"it2","TechnicianId":"t1","SiteClientId":"sc1","StartDatetime":"2025-12-01T08:00:00"},
      {"Id":"r5","InterventionTypeId":"it1","StartDatetime":"2026-01-02T08:00:00"},
      {"Id":"r6","InterventionTypeId":"it3","TechnicianId":"t1","SiteClientId":"sc1","StartDatetime":"2026-04-10T08:00:00"},
      {"Id":"r7","InterventionTypeId":"it1","SiteClientId":"sc2","StartDatetime":"2026-04-14T08:00:00","SpentTime":"00:20"},
      {"Id":"r8","InterventionTypeId":"it2","SiteClientId":"sc1","StartDatetime":"2026-04-15T08:00:00","SpentTime":"00:20"},
      {"Id":"m1","MaintenanceVisit":true,"UnderContract":true,"Validated":true,"SpentTime":"01:00","AnalyticId":"an1"},
      {"Id":"m2","MaintenanceVisit":true,"UnderContract":true,"Validated":false,"Duration":"00:30","AnalyticId":"an1"},
      {"Id":"m3","MaintenanceVisit":true,"UnderContract":true,"Validated":true,"Archived":true,"ClientAbsent":true,"SpentTime":"02:00"},
      {"Id":"m4","MaintenanceVisit":true,"UnderContract":false,"Validated":true,"SpentTime":"02:00"},
      {"Id":"m5","MaintenanceVisit":true,"UnderContract":true,"Validated":true,"Archived":true,"SpentTime":"00:10"},
      {"Id":"v1","MaintenanceVisit":true,"UnderContract":true,"Validated":true,"TechnicianId":"t1","SpentTime":"00:40","ContractId":"k1","StartDatetime":"2026-03-02T09:00:00"},
      {"Id":"v2","MaintenanceVisit":true,"UnderContract":true,"Validated":true,"TechnicianId":"t1","SpentTime":"00:30","ContractId":"k1","StartDatetime":"2026-03-09T09:00:00"},
      {"Id":"v3","MaintenanceVisit":true,"UnderContract":true,"Validated":true,"TechnicianId":"t1","SpentTime":"00:30","ContractId":"k2","StartDatetime":"2026-03-10T09:00:00"},
      {"Id":"v4","MaintenanceVisit":true,"UnderContract":true,"Validated":false,"TechnicianId":"t1","SpentTime":"05:00"},
      {"Id":"e1","DeviceId":"d1"},{"Id":"e2","DeviceId":"d1"},{"Id":"e3","DeviceId":"d2"},{"Id":"e4"},{"Id":"e5","DeviceId":"d9"}])");
    // On v3, t2 gains a row as support, whereas t1 is already the main technician and must not be
    // counted a second time.
    add("interventionSupportTechnician", R"([{"Id":"s1","AppointmentId":"v3","TechnicianId":"t2"},{"Id":"s2","AppointmentId":"v3","TechnicianId":"t1"}])");
    // Line types feed separate columns. On device d1 the E line gives contracts 100 and the M line
    // labour 30; the D line of 99 is there to show that it enters neither sum. For v1 the P line
    // alone gives pieces 50.
    add("appointmentLine", R"([{"Id":"l1","AppointmentId":"v1","Type":"P","TotalAmount":50},{"Id":"l2","AppointmentId":"v1","Type":"M","TotalAmount":30},
                               {"Id":"l3","AppointmentId":"e1","Type":"E","TotalAmount":100},{"Id":"l4","AppointmentId":"e1","Type":"P","TotalAmount":20},
                               {"Id":"l5","AppointmentId":"e2","Type":"M","TotalAmount":30},{"Id":"l6","AppointmentId":"e2","Type":"D","TotalAmount":99},
                               {"Id":"l7","AppointmentId":"e3","Type":"P","TotalAmount":5}])");
  }
};

TEST_F(InterventionAnalyses, ReportsReadAsTheTableSays) {
  // r2 is not selected, although it is the return that r1 expects: returns are searched among all
  // cached appointments, not just the chosen ones.
  const std::vector<std::string> returns = {"r1", "r3", "r4", "r5"};
  // Three of the five remain: m1, m2 and m5. m3 is dropped for being archived with the client
  // absent, while m5, archived only, stays. m1 is validated and gives its spent time of 01:00; m2
  // is not, so its Duration of 00:30 goes to planned time.
  const std::vector<std::string> maintenance = {"m1", "m2", "m3", "m4", "m5"};
  // v4 is not validated and stays out, otherwise its five hours would upset the average: 40 + 30 +
  // 30 = 100 minutes over 3 visits, shown as 00:33. Contracts are summed once each, so k1 at 120
  // and k2 at 80 give 200 although k1 was visited twice.
  const std::vector<std::string> visits = {"v1", "v2", "v3", "v4"};
  // e1 and e2 share d1, so the category shows 1 device; adding d2 from e3 makes the grand total 2.
  // e4 has no device and e5 an uncached one, which leaves 3 interventions in the subtitle.
  const std::vector<std::string> devices = {"e1", "e2", "e3", "e4", "e5"};
  // Row ids differ by report: the technician's name or the type's label for returns, the analytic
  // code, the technician's id for maintenance, and "group|category" for devices. A missing value
  // becomes "(vide)" in the id, or an empty part in "|", while the printed label reads "(sans)" or
  // similar. Cases must use the id form to find their row.
  checkCases(*this, {
      {"a visit at another site 30 days later returns, 31 not, never itself", "intervention-returns", returns, "{}", "Dupont",
       "returns", "1"},
      {"its spent time", "intervention-returns", returns, "{}", "Dupont", "returnTime", "00:45"},
      {"a type without tracking is not reported", "intervention-returns", returns, "{}", "", "@subtitle", "3 interventions suivies"},
      {"a tracked one without client counts 0", "intervention-returns", returns, "{}", "(vide)", "returns", "0"},
      {"one row per technician", "intervention-returns", returns, "{}", "", "@rows", "(vide),Bernard,Dupont"},
      {"by type", "intervention-returns", returns, R"({"grouping":"type"})", "", "@rows", "Dépannage"},
      {"the type title", "intervention-returns", returns, R"({"grouping":"type"})", "", "@title", "Retours par type d'intervention"},
      {"only returns of the given type", "intervention-returns", {"r6"}, "{}", "Dupont", "returnTime", "00:20"},
      {"detailed: a group per value", "intervention-returns", returns, R"({"detailed":true})", "Dupont__header", "@label",
       "Dupont (1 intervention)"},
      {"detailed: the placeholder value", "intervention-returns", returns, R"({"detailed":true})", "(vide)__header", "@label",
       "(sans) (1 intervention)"},
      {"detailed: no return prints empty", "intervention-returns", returns, R"({"detailed":true})", "r3", "returns", ""},
      {"detailed: the other value", "intervention-returns", returns, R"({"detailed":true})", "r1", "other", "Dépannage"},
      {"archived with client absent, and not under contract, ignored", "maintenance-analysis-by-analytic", maintenance, "{}", "",
       "@subtitle", "3 visites d'entretien"},
      {"validated count", "maintenance-analysis-by-analytic", maintenance, "{}", "A1", "validatedCount", "1"},
      {"time spent", "maintenance-analysis-by-analytic", maintenance, "{}", "A1", "spentTime", "01:00"},
      {"planned time of the others", "maintenance-analysis-by-analytic", maintenance, "{}", "A1", "plannedTime", "00:30"},
      {"without analytic", "maintenance-analysis-by-analytic", maintenance, "{}", "(vide)", "analytic", "(sans analytique)"},
      {"three visits of 100 minutes: 00:33 on average", "maintenance-analysis-by-technician", visits, "{}", "t1", "avgTime", "00:33"},
      {"a technician also support counts once", "maintenance-analysis-by-technician", visits, "{}", "t1", "count", "3"},
      {"a contract visited twice counts once", "maintenance-analysis-by-technician", visits, "{}", "t1", "contractsHt", "200"},
      {"subscriptions on the visit's day", "maintenance-analysis-by-technician", visits, "{}", "t1", "subscriptions", "1 | Panier: 200"},
      {"the support technician's row", "maintenance-analysis-by-technician", visits, "{}", "t2", "contractsHt", "80"},
      {"pieces", "maintenance-analysis-by-technician", visits, "{}", "t1", "pieces", "50"},
      {"by name", "maintenance-analysis-by-technician", visits, "{}", "", "@rows", "t2,t1"},
      {"two interventions on one device: 1 device", "device-category-tracking", devices, "{}", "Chauffage|Chaudière", "devices", "1"},
      {"and both amounts", "device-category-tracking", devices, "{}", "Chauffage|Chaudière", "labour", "30"},
      {"contracts", "device-category-tracking", devices, "{}", "Chauffage|Chaudière", "contracts", "100"},
      {"without category", "device-category-tracking", devices, "{}", "|", "category", "(sans catégorie)"},
      {"without group", "device-category-tracking", devices, "{}", "(vide)__header", "@label", "(sans groupe)"},
      {"without device or uncached, not counted", "device-category-tracking", devices, "{}", "", "@subtitle",
       "3 interventions avec appareil"},
      {"grand totals", "device-category-tracking", devices, "{}", "__grandTotals", "devices", "2"},
  });
}

// Checks what is requested from the server rather than what is printed, since the return search
// can find only appointments that were loaded.
TEST_F(InterventionAnalyses, TheReturnsPlanLoadsEveryAppointmentAtTheClientsSites) {
  const ReportDefinition* report = findReport("intervention-returns");
  const auto step = loadStep(*report, stores, {"r1"}, 4);
  // r1 is at sc1 alone, yet both sites are asked for: the path goes from the appointment's site to
  // its client c1 and back down to all of that client's sites. Without sc2, r2 would not be
  // fetched and the return would be missed. The whole text is compared, so the order of the values
  // and the page size are fixed too.
  EXPECT_EQ(toJsonText((*step)["loads"]),
            R"([{"store":"appointment","mode":"children","field":"SiteClientId","values":["sc1","sc2"],"pageSize":500}])");
}

}  // namespace
}  // namespace vorlane::reports
