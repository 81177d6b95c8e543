// The appointment lists over a few appointments: by technician with unavailabilities, the
// turnover of invoiced lines, the entry-date delay, the list's orders and the planned pieces.
#include "activity_fixture.hpp"

namespace vorlane::reports::activity {
namespace {

// Two clients, two technicians and three appointments that differ in what they lack: a3 has no
// technician and no start, a2 starts at midnight. The extra unavailabilities and lines are there
// mostly to be left out by a report, so each expected row list depends on them.
struct Appointments : ReportStores {
  Appointments() {
    add("technician", R"([{"Id":"t1","Name":"Alice"},{"Id":"t2","Name":"Bruno"}])");
    add("interventionType", R"([{"Id":"it1","Label":"Entretien"},{"Id":"it2","Label":"Dépannage"}])");
    add("analytic", R"([{"Id":"an1","Code":"A10"},{"Id":"an2","Code":"A9"}])");
    add("siteClient", R"([{"Id":"sc1","ClientId":"c1","SiteId":"s1"},{"Id":"sc2","ClientId":"c2","SiteId":"s2"}])");
    add("client", R"([{"Id":"c1","LegalEntityId":"le1","Reference":"CL1","AnalyticId":"an1","HomePhone":"0401"},
                      {"Id":"c2","LegalEntityId":"le2","Reference":"CL2"}])");
    add("legalEntity", R"([{"Id":"le1","Name":"Martin"},{"Id":"le2","Name":"Durand"}])");
    add("site", R"([{"Id":"s1","AddressId":"ad1"},{"Id":"s2","AddressId":"ad2"}])");
    // The zips run against the appointment ids: a1 leads to 69002 and a2 to 69001, so ordering by
    // zip must swap them.
    add("address", R"([{"Id":"ad1","Address1":"2 rue B","Zip":"69002","City":"Lyon"},{"Id":"ad2","Address1":"1 rue A","Zip":"69001","City":"Lyon"}])");
    add("appointment", R"([
      {"Id":"a1","AgencyId":"ag1","AppointmentNumber":"R10","TechnicianId":"t1","SiteClientId":"sc1","InterventionTypeId":"it1",
       "StartDatetime":"2026-03-02T09:30:00","ModificationDate":"2026-03-01T10:00:00","TotalAmountIncludingTax":120,"Validated":false},
      {"Id":"a2","AppointmentNumber":"R9","TechnicianId":"t2","SiteClientId":"sc2","InterventionTypeId":"it2",
       "StartDatetime":"2026-03-02T00:00:00","ModificationDate":"2026-03-01T10:00:00","TotalAmountIncludingTax":30,"Validated":true},
      {"Id":"a3","AppointmentNumber":"R11","SiteClientId":"sc1","InterventionTypeId":"it1","ModificationDate":"2026-03-05T08:00:00"}])");
    add("interventionSupportTechnician", R"([{"Id":"s1","AppointmentId":"a1","TechnicianId":"t2"}])");
    // One unavailability for each situation: the day of the last appointment (u1), the day after
    // (u2), no start (u3) and an unknown technician (u4).
    add("technicianUnavailability", R"([
      {"Id":"u1","TechnicianId":"t1","StartDatetime":"2026-03-02T14:00:00","Comment":"Formation"},
      {"Id":"u2","TechnicianId":"t1","StartDatetime":"2026-03-03T08:00:00"},
      {"Id":"u3","TechnicianId":"t1"},
      {"Id":"u4","TechnicianId":"t9","StartDatetime":"2026-03-02T08:00:00"}])");
    add("article", R"([{"Id":"art1","Reference":"P1","Label":"Pompe"},{"Id":"adv","Reference":"ACPT","Label":"Acompte"}])");
    // Line l2 is not flagged Invoice and relies on the paying-client record below, while l3 and l6
    // are flagged but are comments. The amounts 40, 60, 5, 100, 7 and 9 differ, so a wrong total
    // points to the line that caused it.
    add("appointmentLine", R"([
      {"Id":"l1","AppointmentId":"a1","Type":"P","Invoice":true,"TotalAmount":40,"ArticleId":"art1","Position":"2","Label":"Pompe","Quantity":2},
      {"Id":"l2","AppointmentId":"a1","Type":"M","Invoice":false,"TotalAmount":60,"Position":"1","Label":"Main d'oeuvre"},
      {"Id":"l3","AppointmentId":"a1","Type":"C","Invoice":true,"TotalAmount":5},
      {"Id":"l4","AppointmentId":"a1","Type":"P","Invoice":true,"TotalAmount":100,"ArticleId":"adv"},
      {"Id":"l5","AppointmentId":"a2","Type":"P","Invoice":true,"TotalAmount":7,"ArticleId":"art1"},
      {"Id":"l6","AppointmentId":"a3","Type":"C","Invoice":true,"TotalAmount":9}])");
    add("invoicePayingClient", R"([{"Id":"p1","AppointmentLineId":"l2"}])");
  }
};

TEST(AppointmentReports, Cases) {
  runCases<Appointments>({
      {"a main and a support technician give two rows; an unavailability after the last selected date is left out",
       [](Appointments& s) {
         const Value doc = s.build("appointment-by-technician", {"a1", "a2", "a3"});
         // a3 is counted among the three although it has no technician and so no row.
         EXPECT_EQ(header(doc)["subtitle"], "3 rendez-vous - 2 techniciens");
         // u2 is after the last date, u3 has no start and prints, u4 is not a selected technician's.
         EXPECT_EQ(rowIds(doc), (std::vector<std::string>{"t1__header", "indispo-u3", "t1-a1", "indispo-u1", "t2__header", "t2-a2", "t2-a1"}));
         // The count covers unavailabilities too: u3, a1 and u1.
         EXPECT_EQ(row(doc, "t1__header")["label"], "Alice (3 lignes)");
         EXPECT_EQ(cell(row(doc, "indispo-u1"), "subject"), "Indisponibilité | Formation");
         EXPECT_EQ(cell(row(doc, "t1-a1"), "date"), "2026-03-02T09:30:00 | 09:30");
         EXPECT_EQ(cell(row(doc, "t2-a2"), "date"), "2026-03-02T00:00:00");  // no hour at midnight
         EXPECT_EQ(cell(row(doc, "t2-a1"), "subject"), "R10 | Entretien");
       }},
      {"with only periodTo an appointment without start is out and the subtitle ends \" · au <date>\"",
       [](Appointments& s) {
         // An open beginning does not let undated appointments in: a3 cannot be placed before the
         // end date, so only a1 and a2 remain.
         const Value doc = s.build("appointment-ca-intervention-type", {"a1", "a2", "a3"}, R"({"periodTo":"2026-03-31"})");
         EXPECT_EQ(header(doc)["subtitle"], "2 interventions · au 31/03/2026");
         EXPECT_EQ(header(doc)["title"], "C.A. Analytiques / Type d'intervention");
       }},
      {"a comment line flagged Invoice and an advance-article line add nothing",
       [](Appointments& s) {
         // The setting must come before the build. Without it l4 would be an ordinary piece and
         // add its 100.
         s.setting("advanceInvoiceArticle", "adv", "string");
         const Value doc = s.build("appointment-ca-intervention-type", {"a1", "a2", "a3"});
         // a3 has only a comment line and adds no count; the group without analytic comes first.
         EXPECT_EQ(rowIds(doc), (std::vector<std::string>{"__none____header", "|Dépannage", "A10__header", "A10|Entretien", "__grandTotals"}));
         const Value& r = row(doc, "A10|Entretien");
         // a3 has the same client and type as a1, so it would raise this count to 2 if its comment
         // line were enough.
         EXPECT_EQ(cell(r, "count"), "1");
         // Only l1 is left; the 100 of l4 is an advance.
         EXPECT_EQ(cell(r, "pieces"), "40");
         EXPECT_EQ(cell(r, "mo"), "60");  // invoiced through its paying client
         // 40 + 60; the 5 of comment line l3 is not added.
         EXPECT_EQ(cell(r, "total"), "100");
         EXPECT_EQ(row(doc, "__none____header")["label"], "Sans analytique");
         // 100 from a1 plus the 7 of l5 on a2.
         EXPECT_EQ(cell(row(doc, "__grandTotals"), "total"), "107");
         EXPECT_EQ(cell(row(doc, "__grandTotals"), "count"), "2");
       }},
      {"the entry-date delay: \"1:00:00\" to a midnight start, \"2:03:05\", a leading \"-\" before the modification",
       [](Appointments& s) {
         // These records join those of the fixture; a2 and a3 are still selected below.
         s.add("appointment", R"([
           {"Id":"b1","AppointmentNumber":"B1","StartDatetime":"2026-03-03T13:05:00","ModificationDate":"2026-03-01T10:00:00"},
           {"Id":"b2","AppointmentNumber":"B2","StartDatetime":"2026-03-01T09:30:30","ModificationDate":"2026-03-01T10:00:00"},
           {"Id":"b3","AppointmentNumber":"B3","StartDatetime":"garbage","ModificationDate":"2026-03-01T10:00:00"}])");
         const Value doc = s.build("appointment-entry-date-list", {"a3", "a2", "b1", "b2", "b3"});
         // A start at midnight is taken as a date without an hour, so the delay is the whole days
         // from 1 to 2 March. By the clock only 14 hours separate the two.
         EXPECT_EQ(cell(row(doc, "a2"), "delay"), "1:00:00");
         // From 10:00 on 1 March to 13:05 on 3 March: 2 days, 3 hours and 5 minutes.
         EXPECT_EQ(cell(row(doc, "b1"), "delay"), "2:03:05");
         // The start is 29 minutes 30 seconds before the modification. The seconds are cut, not
         // rounded up, and the day part is omitted when it is zero.
         EXPECT_EQ(cell(row(doc, "b2"), "delay"), "-00:29");
         // A start that cannot be read gives an empty cell, like the missing start of a3, and the
         // row is kept.
         EXPECT_EQ(cell(row(doc, "b3"), "delay"), "");
         EXPECT_EQ(cell(row(doc, "a3"), "delay"), "");
         // By modification, then number (natural).
         EXPECT_EQ(rowIds(doc), (std::vector<std::string>{"b1", "b2", "b3", "a2", "a3"}));
         EXPECT_EQ(cell(row(doc, "a2"), "client"), "Durand | Réf.: CL2");
         EXPECT_EQ(cell(row(doc, "a2"), "entry"), "2026-03-01T10:00:00 | 10:00");
       }},
      {"the list: \"date\" orders by start then number, \"name\" by client, \"zip-city\" by zip",
       [](Appointments& s) {
         // a4 starts at the same moment as a1, so only the number separates them: R2 comes before
         // R10 in natural order, which a plain text comparison would reverse.
         s.add("appointment", R"([{"Id":"a4","AppointmentNumber":"R2","SiteClientId":"sc1","StartDatetime":"2026-03-02T09:30:00"}])");
         // a3 has no start and leads the list.
         EXPECT_EQ(rowIds(s.build("appointment-list", {"a1", "a2", "a4", "a3"}, R"({"sortOrder":"date"})")),
                   (std::vector<std::string>{"a3", "a2", "a4", "a1", "__grandTotals"}));
         // Without a parameter the order is by client: Durand, then Martin twice. Number does not
         // settle that tie, since R11 stands before R10.
         EXPECT_EQ(rowIds(s.build("appointment-list", {"a1", "a2", "a3"})), (std::vector<std::string>{"a2", "a3", "a1", "__grandTotals"}));
         EXPECT_EQ(rowIds(s.build("appointment-list", {"a1", "a2"}, R"({"sortOrder":"zip-city"})")),
                   (std::vector<std::string>{"a2", "a1", "__grandTotals"}));
         const Value doc = s.build("appointment-list", {"a1", "a2"});
         EXPECT_EQ(cell(row(doc, "a1"), "client"), "Martin | Réf.: CL1 | Lyon | 0401");
         // 120 + 30, taxes included.
         EXPECT_EQ(cell(row(doc, "__grandTotals"), "ttc"), "150");
       }},
      {"a validated appointment never lists planned pieces",
       [](Appointments& s) {
         const Value doc = s.build("appointment-planned-pieces", {"a1", "a2", "a3"});
         // a2 is validated, so its piece l5 is not planned, and a3 has only a comment line. That
         // leaves a1.
         EXPECT_EQ(header(doc)["subtitle"], "1 rendez-vous");
         // Only the lines of type P are listed; the labour line l2 and the comment l3 are not.
         EXPECT_EQ(rowIds(doc), (std::vector<std::string>{"a1__header", "l4", "l1"}));
         // The label names the main technician only, although a1 also has a support technician.
         EXPECT_EQ(row(doc, "a1__header")["label"], "RDV R10 - du 02/03/2026 - Martin - Réf. CL1 - Alice");
         EXPECT_EQ(cell(row(doc, "l1"), "article"), "P1 | Pompe");
         EXPECT_EQ(cell(row(doc, "l1"), "quantity"), "2");
       }},
  });
}

}  // namespace
}  // namespace vorlane::reports::activity
