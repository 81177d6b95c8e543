// The intervention lists over three interventions of two clients and two technicians, with
// their support technicians, unavailabilities, warranty lines and leak checks.
#include "followup_fixture.hpp"

namespace vorlane::reports {
namespace {

// Checks six list reports over one small set of cached records, then the duration and date helpers
// on their own. Five reports start from the same three appointments and reach clients,
// technicians, article lines or leak checks through their ids; the unavailability list starts from
// its own records. The data is arranged so that sorted output differs from the order of ids and of
// selection, which makes a missing sort show up as a failure.
struct InterventionLists : ::testing::Test, FollowUpFixture {
  InterventionLists() {
    add("agency", R"([{"Id":"ag1","Name":"Agence Lyon"}])");
    // Names run against the ids: Bernard is t2 and Dupont t1, so an order by name puts t2 first
    // and cannot be mistaken for an order by id.
    add("technician", R"([{"Id":"t1","Name":"Dupont"},{"Id":"t2","Name":"Bernard"}])");
    add("interventionType", R"([{"Id":"it1","Label":"Entretien"}])");
    add("appointmentState", R"([{"Id":"as1","Label":"Validé"}])");
    // The two ways to name a client: c1 through a legal entity, c2 through a physical one. Albert
    // sorts before Martin SA, which brings ap10 to the top of the list by client. ap3 and ap9
    // share c1 and still come out as ap3, ap9, against their selection order, so equal clients are
    // ordered further.
    add("client", R"([{"Id":"c1","LegalEntityId":"le1","Reference":"CL1"},{"Id":"c2","PhysicalEntityId":"pe2"}])");
    add("legalEntity", R"([{"Id":"le1","Name":"Martin SA"}])");
    add("physicalEntity", R"([{"Id":"pe2","LastName":"Albert","FirstName":"Jean"}])");
    add("siteClient", R"([{"Id":"sc1","ClientId":"c1","SiteId":"s1"},{"Id":"sc2","ClientId":"c2","SiteId":"s2"}])");
    add("site", R"([{"Id":"s1","AddressId":"ad1"},{"Id":"s2","AddressId":"ad2"}])");
    // The address that sorts first, 1 rue A, belongs to the second client, again the reverse of
    // the ids.
    add("address", R"([{"Id":"ad1","Address1":"9 rue B","City":"Lyon"},{"Id":"ad2","Address1":"1 rue A","City":"Annecy"}])");
    // ap9 and ap10 start at the same moment, so only their numbers separate them, and 9 must come
    // before 10 although plain text order says otherwise. Their midnight start counts as having no
    // time of day, unlike the 14:30 of ap3. ap3 also has no amount and adds nothing to the total:
    // 100 + 50 = 150.
    add("appointment", R"([
      {"Id":"ap9","AppointmentNumber":"9","StartDatetime":"2026-03-10T00:00:00","SiteClientId":"sc1","TechnicianId":"t1",
       "InterventionTypeId":"it1","AppointmentStateId":"as1","AppointmentComment":"RAS","TotalAmountWithoutTax":100,"AgencyId":"ag1",
       "LastTechnicianId":"t2"},
      {"Id":"ap10","AppointmentNumber":"10","StartDatetime":"2026-03-10T00:00:00","SiteClientId":"sc2","TechnicianId":"t2",
       "ClientAbsent":true,"Report":"Fait","TotalAmountWithoutTax":50},
      {"Id":"ap3","AppointmentNumber":"3","StartDatetime":"2026-03-09T14:30:00","SiteClientId":"sc1","TechnicianId":"t1"}])");
    // ap9 has a second technician as support and is listed under both. ap3 names its own
    // technician as support and must still appear once under t1. That gives four rows for three
    // interventions, which is why the subtitle counts interventions and not rows.
    add("interventionSupportTechnician", R"([{"Id":"s1","AppointmentId":"ap9","TechnicianId":"t2"},
                                             {"Id":"s2","AppointmentId":"ap3","TechnicianId":"t1"}])");
    // OutsideWork chooses the column that receives the duration; the other one stays empty.
    add("unavailabilityReason", R"([{"Id":"r1","Label":"Formation","OutsideWork":false},{"Id":"r2","Label":"Astreinte","OutsideWork":true}])");
    // u1 and u2 both last 125 minutes, 2h05, and differ only in their reason. u3 ends before it
    // starts and u4 has an end that cannot be parsed; both rows are still listed, with an empty
    // duration. u4 also has no reason and starts at midnight, so its date prints without a time.
    add("technicianUnavailability", R"([
      {"Id":"u1","TechnicianId":"t1","StartDatetime":"2026-03-10T08:00:00","EndDatetime":"2026-03-10T10:05:00","UnavailabilityReasonId":"r1"},
      {"Id":"u2","TechnicianId":"t1","StartDatetime":"2026-03-11T08:00:00","EndDatetime":"2026-03-11T10:05:00","UnavailabilityReasonId":"r2"},
      {"Id":"u3","TechnicianId":"t2","StartDatetime":"2026-03-12T10:00:00","EndDatetime":"2026-03-12T09:00:00","UnavailabilityReasonId":"r1"},
      {"Id":"u4","TechnicianId":"t2","StartDatetime":"2026-03-13T00:00:00","EndDatetime":"pas une date"}])");
    add("articleSupplier", R"([{"Id":"su1","Name":"Fournil"}])");
    add("article", R"([{"Id":"a1","Reference":"A-1","Label":"Vanne","ArticleSupplierId":"su1"}])");
    // w2 has no article, so it prints its own label and has no supplier, which sorts it ahead of
    // w1. w3 carries 0 and must not be listed although its appointment is selected.
    add("appointmentLine", R"([
      {"Id":"w1","AppointmentId":"ap9","ArticleId":"a1","Quantity":1,"TotalAmount":40,"UnderGuarantee":1},
      {"Id":"w2","AppointmentId":"ap10","Label":"Pompe","Quantity":1,"UnderGuarantee":2},
      {"Id":"w3","AppointmentId":"ap9","ArticleId":"a1","UnderGuarantee":0}])");
    add("fluid", R"([{"Id":"fl1","Code":"R32"}])");
    add("bottle", R"([{"Id":"b1","Code":"BT1","Type":"C"}])");
    // The leak check is the link between a manipulation and its appointment, joined on the
    // InterventionSheet text and not on an id. It also carries the flags printed as types: lc1 has
    // none and gives an empty cell, lc2 has two.
    add("leakCheck", R"([{"Id":"lc1","AppointmentId":"ap9","InterventionSheet":"FI-1","FluidId":"fl1"},
                         {"Id":"lc2","AppointmentId":"ap10","InterventionSheet":"FI-2","FluidId":"fl1","Maintenance":true,"PeriodicCheck":true}])");
    // FI-9 matches no leak check, so fm2 reaches no selected appointment and is left out. fm3 is
    // stored first but expected after fm1, which shows that the rows do not follow cache order.
    add("fluidManipulation", R"([{"Id":"fm3","InterventionSheet":"FI-2","Quality":"V","Quantity":2},
                                 {"Id":"fm1","InterventionSheet":"FI-1","Quality":"R","BottleId":"b1","Quantity":1.5},
                                 {"Id":"fm2","InterventionSheet":"FI-9","Quality":"R"}])");
  }
};

TEST_F(InterventionLists, ReportsReadAsTheTableSays) {
  // Chosen in an order that matches none of the expected sorted lists.
  const std::vector<std::string> all = {"ap9", "ap10", "ap3"};
  const std::vector<std::string> unavailable = {"u1", "u2", "u3", "u4"};
  // Date cells are shown here as the raw value they hold, so ap9 still reads T00:00:00; what
  // proves that no time is printed is the lack of a second entry such as "| 14:30". The
  // unavailability list instead holds ready formatted text, 10/03/2026 08:00. "<absent>" means
  // that the row has no such cell at all, which differs from a cell that is empty. Rows by
  // technician have ids such as t2-ap9, since one appointment may occur under several technicians.
  checkCases(*this, {
      {"by date, number 9 before 10", "intervention-list", all, R"({"sortOrder":"date"})", "", "@rows", "ap3,ap9,ap10,__grandTotals"},
      {"by client name", "intervention-list", all, "{}", "", "@rows", "ap10,ap3,ap9,__grandTotals"},
      {"by address", "intervention-list", all, R"({"sortOrder":"address"})", "", "@rows", "ap10,ap3,ap9,__grandTotals"},
      {"a midnight start prints no time", "intervention-list", all, "{}", "ap9", "date", "2026-03-10T00:00:00"},
      {"another start prints its time", "intervention-list", all, "{}", "ap3", "date", "2026-03-09T14:30:00 | 14:30"},
      {"the intervention cell", "intervention-list", all, "{}", "ap9", "intervention", "9 | Entretien | Validé"},
      {"client absent", "intervention-list", all, "{}", "ap10", "intervention", "10 | Client absent"},
      {"the follow-up", "intervention-list", all, "{}", "ap10", "followup", "C.R.: Fait"},
      {"the client and city", "intervention-list", all, "{}", "ap9", "client", "Martin SA | Lyon"},
      {"the total", "intervention-list", all, "{}", "__grandTotals", "ht", "150"},
      {"A with support B under both, A as its own support once", "intervention-by-technician", all, "{}", "", "@rows",
       "t2__header,t2-ap9,t2-ap10,t1__header,t1-ap3,t1-ap9"},
      {"the technician header", "intervention-by-technician", all, "{}", "t2__header", "@label", "Bernard (2 interventions)"},
      {"no amount", "intervention-by-technician", all, "{}", "t1-ap9", "ht", "<absent>"},
      {"the counts", "intervention-by-technician", all, "{}", "", "@subtitle", "3 interventions - 2 techniciens"},
      {"repeat visits by the technician before", "technician-repeat-visits", all, "{}", "t2__header", "@label",
       "Déjà passé : Bernard (1 repasse)"},
      {"the technician who comes back", "technician-repeat-visits", all, "{}", "ap9", "technician", "Dupont"},
      {"only visits after another", "technician-repeat-visits", all, "{}", "", "@subtitle", "1 repasses"},
      {"08:00 to 10:05 under Durée", "technician-unavailability-list", unavailable, "{}", "u1", "duration", "2h05"},
      {"not outside work", "technician-unavailability-list", unavailable, "{}", "u1", "outsideWork", ""},
      {"outside work under Hors trav.", "technician-unavailability-list", unavailable, "{}", "u2", "outsideWork", "2h05"},
      {"and not under Durée", "technician-unavailability-list", unavailable, "{}", "u2", "duration", ""},
      {"an end before the start prints nothing", "technician-unavailability-list", unavailable, "{}", "u3", "duration", ""},
      {"an invalid end prints nothing", "technician-unavailability-list", unavailable, "{}", "u4", "duration", ""},
      {"the start with its time", "technician-unavailability-list", unavailable, "{}", "u1", "date", "10/03/2026 08:00"},
      {"a midnight start without", "technician-unavailability-list", unavailable, "{}", "u4", "date", "13/03/2026"},
      {"by technician name", "technician-unavailability-list", unavailable, "{}", "", "@rows", "u3,u4,u1,u2"},
      {"UnderGuarantee 1: under warranty", "warranty-replacements", all, "{}", "w1", "warranty", "Sous garantie"},
      {"2: exchange", "warranty-replacements", all, "{}", "w2", "warranty", "Échange"},
      {"0 is not listed; an unknown supplier first", "warranty-replacements", all, "{}", "", "@rows", "w2,w1"},
      {"the line's label without article", "warranty-replacements", all, "{}", "w2", "article", "Pompe"},
      {"the client and its reference", "warranty-replacements", all, "{}", "w1", "client", "Martin SA | Réf.: CL1"},
      {"a leak check without flag: empty types", "fluid-manipulations", all, "{}", "fm1", "types", ""},
      {"the ticked kinds in order", "fluid-manipulations", all, "{}", "fm3", "types", "Maintenance, Contrôle périodique"},
      {"a sheet of no selected appointment unlisted", "fluid-manipulations", all, "{}", "", "@rows", "fm1,fm3"},
      {"the bottle and its use", "fluid-manipulations", all, "{}", "fm1", "bottle", "BT1 | Charge"},
      {"the quality", "fluid-manipulations", all, "{}", "fm1", "quality", "Recyclé"},
      {"the intervention with its agency", "fluid-manipulations", all, "{}", "fm1", "intervention", "9 | 2026-03-10T00:00:00 | Dupont | Agence Lyon"},
  });
}

TEST_F(InterventionLists, DurationsAndDateTimes) {
  struct Case {
    const char* start;
    const char* end;
    const char* duration;
  };
  // Hours are not carried into days: 08:00 to 09:00 the next day is 25h00. Equal times give an
  // empty text and not 0h00, as does a missing start. Seconds are optional, and only the minutes
  // are padded to two digits, as in 0h45 and 2h05.
  const Case cases[] = {{"2026-03-10T08:00:00", "2026-03-10T10:05:00", "2h05"},
                        {"2026-03-10T08:00:00", "2026-03-11T09:00:00", "25h00"},
                        {"2026-03-10T08:00:00", "2026-03-10T08:00:00", ""},
                        {"", "2026-03-10T08:00:00", ""},
                        {"2026-03-10T08:00", "2026-03-10T08:45", "0h45"}};
  for (const auto& c : cases) EXPECT_EQ(followup::formatUnavailabilityDuration(c.start, c.end), c.duration) << c.start << " " << c.end;
  EXPECT_EQ(followup::formatDateTimeShort("2026-03-10T07:05:00"), "10/03/2026 07:05");
  // A date without a time part gains no 00:00.
  EXPECT_EQ(followup::formatDateTimeShort("2026-03-10"), "10/03/2026");
  EXPECT_EQ(followup::formatDateTimeShort(""), "");
}

}  // namespace
}  // namespace vorlane::reports
