// The technicians' activity over a few appointments: shared amounts, the analytic rule, the
// validated appointments, statistic codes, the eight buckets and the times cell.
#include "activity_fixture.hpp"

namespace vorlane::reports::activity {
namespace {

// The records are chained so that one selection exercises several rules at once: an appointment
// leads to its site client, then the client, then the legal entity and perhaps an analytic.
// Changing a value here moves the expected figures of several cases below.
struct Activity : ReportStores {
  Activity() {
    add("technician", R"([{"Id":"t1","Name":"Alice"},{"Id":"t2","Name":"Bruno"},{"Id":"t3","Name":"Chloé"}])");
    add("analytic", R"([{"Id":"an1","Code":"ANA1"},{"Id":"an2","Code":"ANA2"}])");
    // Only it1 leads to a sale type and only it2 is a construction site, so a4, the one
    // appointment of type it2, is the one that tests the site bucket.
    add("interventionType", R"([{"Id":"it1","Label":"Entretien","SaleTypeId":"st1"},{"Id":"it2","Label":"Chantier","ConstructionSite":true}])");
    add("saleType", R"([{"Id":"st1","Label":"Vente atelier"}])");
    // The third code is blank on purpose: a1 must give rows for A and B and a count of 2, not 3.
    add("interventionStatisticCode", R"([{"Id":"k1","InterventionTypeId":"it1","Code":"A"},{"Id":"k2","InterventionTypeId":"it1","Code":"B"},
                                        {"Id":"k3","InterventionTypeId":"it1","Code":""}])");
    add("siteClient", R"([{"Id":"sc1","ClientId":"c1"},{"Id":"sc2","ClientId":"c2"}])");
    // Client c1 carries an2 while its appointment a1 carries an1, so the analytic printed tells
    // which of the two was read. Client c2 has none, which sends a3 to the group without analytic
    // although a3 itself has an1.
    add("client", R"([{"Id":"c1","AnalyticId":"an2","LegalEntityId":"le1"},{"Id":"c2","LegalEntityId":"le2"}])");
    add("legalEntity", R"([{"Id":"le1","Name":"Martin SA"},{"Id":"le2","Name":"Durand"}])");
    // Appointment a1 has three distinct times (30, 10 and 60 minutes), so a sum shows which of
    // them went in. a2 is the unvalidated one and has no times; a4 has an absent client, no amount
    // and no analytic of its own.
    add("appointment", R"([
      {"Id":"a1","AgencyId":"ag1","Validated":true,"TechnicianId":"t1","SiteClientId":"sc1","AnalyticId":"an1","InterventionTypeId":"it1",
       "TotalAmountWithoutTax":100,"TravelTime":"00:30","SearchTime":"00:10","SpentTime":"01:00","StartDatetime":"2026-03-02T08:00:00",
       "AppointmentNumber":"R1","MaintenanceVisit":true,"UnderContract":true},
      {"Id":"a2","Validated":false,"TechnicianId":"t1","SiteClientId":"sc1","InterventionTypeId":"it1","TotalAmountWithoutTax":50,
       "StartDatetime":"2026-03-01T08:00:00","AppointmentNumber":"R2"},
      {"Id":"a3","Validated":true,"TechnicianId":"t2","SiteClientId":"sc2","AnalyticId":"an1","InterventionTypeId":"it1","TotalAmountWithoutTax":10,
       "SpentTime":"00:20","AppointmentNumber":"R3"},
      {"Id":"a4","Validated":true,"TechnicianId":"t2","SiteClientId":"sc2","InterventionTypeId":"it2","ClientAbsent":true,"SpentTime":"00:45",
       "AppointmentNumber":"R4"}])");
    // Record s3 names t1 again, already the main technician of a1. The shares must still be
    // thirds: counting t1 twice would give 25 instead of 33.33.
    add("interventionSupportTechnician", R"([{"Id":"s1","AppointmentId":"a1","TechnicianId":"t2"},{"Id":"s2","AppointmentId":"a1","TechnicianId":"t3"},
                                            {"Id":"s3","AppointmentId":"a1","TechnicianId":"t1"}])");
  }
};

TEST(ActivityReports, Cases) {
  runCases<Activity>({
      {"a main and two support technicians on 100.00 get 33.33 each and one count each in reports 5 to 8",
       [](Activity& s) {
         for (const char* id : {"activity-technician-by-analytic", "activity-technician-by-intervention-type", "activity-technician-by-sale-type"}) {
           SCOPED_TRACE(id);
           const Value doc = s.build(id, {"a1"});
           EXPECT_EQ(header(doc)["subtitle"], "1 interventions validées");
           EXPECT_EQ(header(doc)["agencyName"], "Agence Lyon");
           for (const char* group : {"Alice", "Bruno", "Chloé"}) {
             const Value& totals = row(doc, std::string(group) + "__totals");
             // 100 / 3 is rounded to the cent for each technician.
             EXPECT_EQ(cell(totals, "amount"), "33.33");
             EXPECT_EQ(cell(totals, "count"), "1");
             EXPECT_EQ(cell(totals, "travel"), "30");  // each credited with the full times
           }
           const Value& grand = row(doc, "__grandTotals");
           // The grand total adds the rounded shares, 3 x 33.33, so it is a cent short of the
           // appointment's 100.
           EXPECT_EQ(cell(grand, "amount"), "99.99");
           // One appointment gives 3 here because each of its technicians is credited with a count
           // of 1.
           EXPECT_EQ(cell(grand, "count"), "3");
           EXPECT_EQ(grand["label"], "Total général");
         }
         const Value doc = s.build("activity-technician-by-sale-type", {"a1"});
         EXPECT_EQ(cell(row(doc, "Alice|Vente atelier"), "saleType"), "Vente atelier");
         // Reports 1, 2 and 4 count once with the whole amount, report 2 under the main technician.
         const Value byTech = s.build("activity-analytic-by-technician", {"a1"});
         // The group is ANA2, from the client, although a1 has an1: analyticalEntry is not set in
         // this case. The support technicians get no row.
         EXPECT_EQ(rowIds(byTech), (std::vector<std::string>{"ANA2__header", "ANA2|Alice", "ANA2__totals", "__grandTotals"}));
         EXPECT_EQ(cell(row(byTech, "ANA2|Alice"), "amount"), "100");
         // The 90 minutes are travel 30 plus spent 60; the 10 minutes of search are left out.
         EXPECT_EQ(cell(row(byTech, "ANA2|Alice"), "average"), "90");
         EXPECT_EQ(cell(row(byTech, "ANA2|Alice"), "total"), "90");
         EXPECT_EQ(cell(row(byTech, "ANA2__totals"), "average"), "");
       }},
      {"with analyticalEntry off the client's analytic decides and \"(sans analytique)\" comes first",
       [](Activity& s) {
         // a1 reaches an2 through its client and a3 finds no analytic on c2, hence two groups for
         // one intervention type.
         const Value doc = s.build("activity-analytic-by-intervention-type", {"a1", "a3"});
         // The header and totals ids write the missing analytic as "(vide)", while the data row
         // keeps an empty key before the bar.
         EXPECT_EQ(rowIds(doc), (std::vector<std::string>{"(vide)__header", "|Entretien", "(vide)__totals", "ANA2__header", "ANA2|Entretien",
                                                          "ANA2__totals", "__grandTotals"}));
         EXPECT_EQ(row(doc, "(vide)__header")["label"], "(sans analytique)");
         // The same selection is built again after this change, so the setting alone explains the
         // new grouping: both appointments now use their own an1.
         s.setting("analyticalEntry", "1", "bit");
         const Value own = s.build("activity-analytic-by-intervention-type", {"a1", "a3"});
         EXPECT_EQ(rowIds(own), (std::vector<std::string>{"ANA1__header", "ANA1|Entretien", "ANA1__totals", "__grandTotals"}));
         EXPECT_EQ(cell(row(own, "ANA1|Entretien"), "count"), "2");
         EXPECT_EQ(cell(row(own, "ANA1|Entretien"), "average"), "55");  // (30 + 60 + 20) / 2, truncated
         // Neither a4 nor its client has an analytic, so the key after the bar is empty and the
         // cell prints the replacement label.
         const Value byAnalytic = s.build("activity-intervention-type-by-analytic", {"a4"});
         EXPECT_EQ(cell(row(byAnalytic, "Chantier|"), "analytic"), "(sans analytique)");
       }},
      {"an unvalidated appointment appears only in the detailed tracking and the technicians' activity",
       [](Activity& s) {
         EXPECT_EQ(header(s.build("activity-analytic-by-intervention-type", {"a1", "a2"}))["subtitle"], "1 interventions validées");
         // A selection with nothing validated still prints its grand total row, with a count of 0.
         EXPECT_EQ(cell(row(s.build("activity-technician-by-analytic", {"a2"}), "__grandTotals"), "count"), "0");
         const Value detailed = s.build("activity-detailed-tracking", {"a1", "a2"});
         EXPECT_EQ(header(detailed)["subtitle"], "2 interventions");
         // Ordered by start; the support technicians are not used.
         EXPECT_EQ(rowIds(detailed), (std::vector<std::string>{"t1__header", "t1-a2", "t1-a1"}));
         EXPECT_EQ(row(detailed, "t1__header")["label"], "Alice (2 interventions)");
         const Value technicians = s.build("activity-technicians", {"a2"});
         // a2 has no contract flag, hence "H.C."; it counts as 1 even with no time spent, which
         // prints as 00:00.
         EXPECT_EQ(cell(row(technicians, "t1"), "repair"), "H.C.: 1 - 00:00");
       }},
      {"a report built again over the same selection reads the appointments changed since, and another selection",
       [](Activity& s) {
         const char* id = "activity-technician-by-intervention-type";
         // 99.99 from the three shares of a1 plus 10 from a3, which has a single technician.
         EXPECT_EQ(cell(row(s.build(id, {"a1", "a3"}), "__grandTotals"), "amount"), "109.99");
         // The server sends a3 again with another amount, then a2 validated.
         ASSERT_TRUE(s.store("appointment").loadRecords({json(R"({"Id":"a3","Validated":true,"TechnicianId":"t2","SiteClientId":"sc2",
                                                                 "InterventionTypeId":"it1","TotalAmountWithoutTax":20})")}).ok());
         EXPECT_EQ(cell(row(s.build(id, {"a1", "a3"}), "__grandTotals"), "amount"), "119.99");
         ASSERT_TRUE(s.store("appointment").loadRecords({json(R"({"Id":"a2","Validated":true,"TechnicianId":"t1","InterventionTypeId":"it1",
                                                                 "TotalAmountWithoutTax":50})")}).ok());
         // a2 was left out while unvalidated; counting it now shows that validation is read again
         // from the store.
         EXPECT_EQ(header(s.build(id, {"a1", "a2", "a3"}))["subtitle"], "3 interventions validées");
         // Going back to a narrower selection must not keep appointments of the wider one.
         EXPECT_EQ(header(s.build(id, {"a3"}))["subtitle"], "1 interventions validées");
       }},
      {"a type with the codes A and B counts twice for the technician",
       [](Activity& s) {
         const Value doc = s.build("activity-technician-by-stat-code", {"a1"});
         EXPECT_EQ(cell(row(doc, "Alice|A"), "count"), "1");
         EXPECT_EQ(cell(row(doc, "Alice|B"), "count"), "1");
         // Each code receives the technician's whole share; 33.33 is not divided between A and B.
         EXPECT_EQ(cell(row(doc, "Alice|B"), "amount"), "33.33");
         EXPECT_EQ(cell(row(doc, "Alice__totals"), "count"), "2");
         // Type it2 has no statistic code at all, yet a4 still gets a row, with an empty key and
         // the replacement label.
         const Value none = s.build("activity-technician-by-stat-code", {"a4"});
         EXPECT_EQ(cell(row(none, "Bruno|"), "statCode"), "(sans code stat.)");
       }},
      {"an absent client on a construction-site type counts as absent only",
       [](Activity& s) {
         const Value doc = s.build("activity-technicians", {"a1", "a3", "a4"});
         // t3 only supports a1 and gets no row: this report follows the main technician.
         EXPECT_EQ(rowIds(doc), (std::vector<std::string>{"t1", "t2"}));
         const Value& bruno = row(doc, "t2");
         // a4 qualifies both as absent and as a construction site. The absence wins, so the site
         // cell checked next stays empty.
         EXPECT_EQ(cell(bruno, "absent"), ": 1 - 00:45");
         EXPECT_EQ(cell(bruno, "constructionSite"), "");
         EXPECT_EQ(cell(bruno, "repair"), "H.C.: 1 - 00:20");
         // Only the 20 minutes of a3 remain. The hour of a1, where this technician is a support,
         // is not added either.
         EXPECT_EQ(cell(bruno, "total"), "1 - 00:20");  // absences left out
         // The maintenance and contract flags of a1 choose the column and the "S.C." prefix. The
         // duration is the spent hour alone, without travel or search.
         EXPECT_EQ(cell(row(doc, "t1"), "maintenance"), "S.C.: 1 - 01:00");
       }},
      {"an appointment without duration or times prints an empty \"Temps\" cell",
       [](Activity& s) {
         const Value doc = s.build("activity-detailed-tracking", {"a1", "a2", "a4"});
         EXPECT_EQ(cell(row(doc, "t1-a2"), "times"), "");
         // The stored hours and minutes are printed as whole minutes, so 01:00 becomes 60.
         EXPECT_EQ(cell(row(doc, "t1-a1"), "times"), "Trajet: 30 | Recherche: 10 | Passé: 60");
         EXPECT_EQ(cell(row(doc, "t1-a1"), "client"), "R1 | Martin SA");
         // This report shows the appointment's own analytic, where the grouped ones use the
         // client's ANA2 under the same settings.
         EXPECT_EQ(cell(row(doc, "t1-a1"), "state"), "Analytique: ANA1");
         EXPECT_EQ(cell(row(doc, "t2-a4"), "state"), "Absent");
         // The amount is whole here, not the 33.33 share of the reports by technician.
         EXPECT_EQ(cell(row(doc, "t1-a1"), "ht"), "100");
       }},
      {"the plan loads the support records, the site clients and their clients before the tables",
       [](Activity& s) {
         const ReportDefinition* report = findReport("activity-technician-by-analytic");
         ASSERT_NE(report, nullptr);
         EXPECT_EQ(report->loadingText, "Chargement de l'activité…");
         EXPECT_FALSE(report->loadingWhileEmpty);
         // The last argument is the step's index from 0, so 1 is the second step. Its site client
         // ids come from the selected appointments.
         const auto second = loadStep(*report, s.stores, {"a1", "a3"}, 1);
         ASSERT_TRUE(second);
         // Comparing the text fixes the key order and the page size as well as the values.
         EXPECT_EQ(toJsonText((*second)["loads"][0]),
                   R"({"store":"interventionSupportTechnician","mode":"children","field":"AppointmentId","values":["a1","a3"],"pageSize":500})");
         EXPECT_EQ((*second)["loads"][1]["values"], json(R"(["sc1","sc2"])"));
         // The client ids are read from the site clients, which is why this step can only follow
         // the one that loads them.
         const auto third = loadStep(*report, s.stores, {"a1", "a3"}, 2);
         EXPECT_EQ((*third)["loads"][0]["values"], json(R"(["c1","c2"])"));
         EXPECT_EQ((*loadStep(*report, s.stores, {"a1"}, 3))["last"], true);
       }},
  });
}

}  // namespace
}  // namespace vorlane::reports::activity
