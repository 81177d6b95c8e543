// The collective contract reports over one small landlord: two residences of one management
// unit, a planning with its attached lodgings, archived visits, services with their billing
// deadlines and a price list.
#include "activity_fixture.hpp"
#include "vorlane/reports/collective_reports.hpp"
#include "vorlane/dates/calendar.hpp"

namespace vorlane::reports::activity {
namespace {

// The landlord \"own\" holds the contracts, and L1, L2 and L3 are its lodgings: two in Tilleuls,
// one in Acacias, both residences under one management unit. The later fixtures build on these
// records, so an added visit or link here would shift their counts as well.
struct Collective : ReportStores {
  Collective() {
    // These endpoints are declared before the first record is added to them, on top of what the
    // base sets up.
    stores.declareEndpoints({"collectiveContract", "collectiveContractIntervention", "collectiveContractClient", "timeSlotCapacity",
                             "managementUnit", "collectiveContractService", "collectiveContractDeadline", "collectiveContractArticle",
                             "collectiveContractArticlePrice"});
    add("legalEntity", R"([{"Id":"le0","Name":"Bailleur Rhône"},{"Id":"le9","Name":"Office Payeur"},{"Id":"le1","Name":"Dupont"},
                           {"Id":"le2","Name":"Garnier"},{"Id":"le3","Name":"Arnaud"}])");
    add("client", R"([{"Id":"own","LegalEntityId":"le0","Reference":"BAIL1"},{"Id":"pay","LegalEntityId":"le9","Reference":"PAY1"},
                      {"Id":"L1","LegalEntityId":"le1","Reference":"L001","ResidenceId":"r1","HomePhone":"0401"},
                      {"Id":"L2","LegalEntityId":"le2","Reference":"L002","ResidenceId":"r1"},
                      {"Id":"L3","LegalEntityId":"le3","Reference":"L003","ResidenceId":"r2"}])");
    // L1 alone has a contact address. L2 therefore has no city, which puts it before L1 in the
    // lodging tracking.
    add("clientAddress", R"([{"Id":"ca1","ClientId":"L1","AddressType":"contact","AddressId":"ad1"}])");
    add("address", R"([{"Id":"ad1","Address1":"3 rue Haute","Zip":"69003","City":"Lyon","Building":"B","Door":"12"}])");
    add("managementUnit", R"([{"Id":"mu1","Label":"Lyon Est"}])");
    add("residence", R"([{"Id":"r1","Name":"Tilleuls","ManagementUnitId":"mu1"},{"Id":"r2","Name":"Acacias","ManagementUnitId":"mu1"}])");
    add("interventionType", R"([{"Id":"it1","Label":"Entretien chaudière","Maintenance":true}])");
    add("siteClient", R"([{"Id":"s1","ClientId":"L1"},{"Id":"s2","ClientId":"L2"},{"Id":"s3","ClientId":"L3"}])");
    // cc1 is the one contract with an agency, and cc2 the one with a second payer, \"pay\". cc9
    // has no planning and serves to hold a visit made under another contract.
    add("collectiveContract", R"([
      {"Id":"cc1","CollectiveContractNumber":"CC-2","CollectiveContractName":"Les Tilleuls","ClientId":"own","AgencyId":"ag1",
       "ContractStartDate":"2025-01-01","ContractEndDate":"2026-12-31"},
      {"Id":"cc2","CollectiveContractNumber":"CC-10","ClientId":"own","PayingClientId":"pay"},
      {"Id":"cc9","CollectiveContractNumber":"CC-9","ClientId":"own"}])");
    // The planning has no month, week, day or number, so the cases that need a calendar add
    // plannings of their own.
    add("collectiveContractIntervention", R"([{"Id":"p1","CollectiveContractId":"cc1","ManagementUnitId":"mu1","InterventionTypeId":"it1"}])");
    add("collectiveContractClient", R"([{"Id":"k1","CollectiveContractInterventionId":"p1","ClientId":"L1"},
                                        {"Id":"k2","CollectiveContractInterventionId":"p1","ClientId":"L2"},
                                        {"Id":"k3","CollectiveContractInterventionId":"p1","ClientId":"L3"}])");
    // L1 visited on 10 February; L2 absent (refused and inaccessible) on 11 February; L3 never.
    add("appointment", R"([
      {"Id":"a1","CollectiveContractId":"cc1","SiteClientId":"s1","InterventionTypeId":"it1","StartDatetime":"2026-02-10T15:00:00",
       "Archived":true,"AppointmentNumber":"RDV1","Report":"Chaudière nettoyée","MaintenanceVisit":true},
      {"Id":"a2","CollectiveContractId":"cc1","SiteClientId":"s2","InterventionTypeId":"it1","StartDatetime":"2026-02-11T09:00:00",
       "Archived":true,"ClientAbsent":true,"Refusal":true,"Inaccessible":true,"MaintenanceVisit":true}])");
  }
  Value notDone(const char* params = "{}") { return build("collective-interventions-not-done", {"cc1"}, params); }
  Value lodgings(const char* params = "{}") { return build("collective-lodging-tracking", {"cc1"}, params); }
};

// The row id joins contract, management unit, intervention type and client, so a lodging keeps the
// same id whatever the sort order or mode.
const char* const L2_ROW = "cc1-mu1-it1-L2";

// Several cases add visits that would change the others' rows; for example, a8 would take L3 off
// the never visited lodgings. Each case therefore needs the landlord as the constructor leaves it.
TEST(CollectiveReports, SharedRulesAndLodgings) {
  runCases<Collective>({
      {"bounds are inclusive on the first ten characters; the subtitle gives the count then the period",
       [](Collective& s) {
         // L1 was visited on 2026-02-10 at 15:00. Compared as full text that lies after the bound
         // 2026-02-10; cut to ten characters it is equal and counts, so L1 is not listed.
         const Value doc = s.notDone(R"({"periodFrom":"2026-01-01","periodTo":"2026-02-10"})");
         EXPECT_EQ(rowIds(doc), (std::vector<std::string>{"L3", "L2"}));  // Acacias before Tilleuls
         EXPECT_EQ(header(s.notDone(R"({"periodFrom":"2026-01-01","periodTo":"2026-03-31"})"))["subtitle"],
                   "2 clients sans intervention, du 01/01/2026 au 31/03/2026");
         EXPECT_EQ(header(doc)["agencyName"], "Agence Lyon");
         // One day earlier the visit of L1 falls outside and L1 returns. Within Tilleuls this
         // report puts Dupont before Garnier, unlike the lodging tracking, which looks at the city
         // first.
         EXPECT_EQ(rowIds(s.notDone(R"({"periodTo":"2026-02-09"})")), (std::vector<std::string>{"L3", "L1", "L2"}));
       }},
      {"an unknown management unit prints \"Introuvable\"; the payer is the second payer, else the client",
       [](Collective& s) {
         // mu-x is absent from the management units, so the label lookup fails. The row must still
         // be printed, with the placeholder text in place of the label.
         s.add("collectiveContractIntervention", R"([{"Id":"p2","CollectiveContractId":"cc2","ManagementUnitId":"mu-x","InterventionTypeId":"it1"}])");
         s.add("collectiveContractClient", R"([{"Id":"k9","CollectiveContractInterventionId":"p2","ClientId":"L1"}])");
         const Value doc = s.build("collective-lodging-tracking", {"cc2", "cc1"});
         // cc2 has both a client and a second payer, and the second payer's name wins. cc1 has no
         // second payer and falls back to the landlord's name.
         EXPECT_EQ(cell(row(doc, "cc2-mu-x-it1-L1"), "collective"), "Office Payeur | CC-10 | Gestion: Introuvable | Type: Entretien chaudière");
         EXPECT_EQ(cell(row(doc, "cc1-mu1-it1-L1"), "collective"), "Bailleur Rhône | CC-2 Les Tilleuls | Gestion: Lyon Est | Type: Entretien chaudière");
         // cc2 is selected first and has no agency. The header stays empty rather than moving on
         // to cc1, which has one.
         EXPECT_EQ(header(doc)["agencyName"], "");  // the agency of the first selected contract
       }},
      {"not done: an absent visit keeps the lodging; a done visit under another contract removes it; without bounds any done visit",
       [](Collective& s) {
         EXPECT_EQ(rowIds(s.notDone(R"({"periodFrom":"2026-01-01"})")), (std::vector<std::string>{"L3", "L2"}));
         EXPECT_EQ(cell(row(s.notDone(), "L3"), "client"), "Arnaud | Réf.: L003");
         // a9 is a done visit of L2 under cc9. a8 is a done visit of L3 from 2019 and has no
         // contract at all. a7 is validated but not archived, so it does not count as done.
         s.add("appointment", R"([{"Id":"a9","CollectiveContractId":"cc9","SiteClientId":"s2","StartDatetime":"2026-03-01T10:00:00","Archived":true},
                                  {"Id":"a8","SiteClientId":"s3","StartDatetime":"2019-05-01T10:00:00","Archived":true},
                                  {"Id":"a7","SiteClientId":"s3","StartDatetime":"2026-03-02T10:00:00","Validated":true}])");
         // a9 removes L2. L3 stays, because a8 lies before the lower bound and a7 is not archived.
         EXPECT_EQ(rowIds(s.notDone(R"({"periodFrom":"2026-01-01"})")), (std::vector<std::string>{"L3"}));
         // Without bounds the 2019 visit is enough to remove L3, so no lodging is left.
         EXPECT_EQ(rowIds(s.notDone()), (std::vector<std::string>{}));
       }},
      {"lodging tracking: the last done visit, the lodging text and the absences, a fourth or a same-day absence ignored",
       [](Collective& s) {
         // b1 names an earlier absence on 11 February, the day of a2, which must not be counted
         // twice. b2 is validated without being archived and still counts as an absence. b3 would
         // be the fourth and finds no place.
         s.add("appointment", R"([
           {"Id":"b1","CollectiveContractId":"cc1","SiteClientId":"s2","InterventionTypeId":"it1","StartDatetime":"2026-03-11T09:00:00","Archived":true,
            "ClientAbsent":true,"Refusal":true,"LastInterventionAlreadyAbsentDate":"2026-02-11T09:00:00"},
           {"Id":"b2","CollectiveContractId":"cc1","SiteClientId":"s2","InterventionTypeId":"it1","StartDatetime":"2026-04-01T09:00:00","Validated":true,
            "ClientAbsent":true},
           {"Id":"b3","CollectiveContractId":"cc1","SiteClientId":"s2","InterventionTypeId":"it1","StartDatetime":"2026-04-20T09:00:00","Archived":true,
            "ClientAbsent":true}])");
         const Value doc = s.lodgings();
         // Acacias, then Tilleuls: L2 without a city before L1 in Lyon.
         EXPECT_EQ(rowIds(doc), (std::vector<std::string>{"cc1-mu1-it1-L3", L2_ROW, "cc1-mu1-it1-L1"}));
         // The first absence is both refused and inaccessible and prints as inaccessible, whereas
         // the penetration report counts the same visit as refused. The third has neither mark and
         // prints its date alone.
         EXPECT_EQ(cell(row(doc, L2_ROW), "absences"), "1: 11/02/2026 Inaccessible | 2: 11/03/2026 Refus | 3: 01/04/2026");
         EXPECT_EQ(cell(row(doc, "cc1-mu1-it1-L1"), "lastIntervention"), "10/02/2026 RDV1");
         EXPECT_EQ(cell(row(doc, "cc1-mu1-it1-L1"), "client"), "Dupont | Réf.: L001 | 3 rue Haute Bât. B Porte 12 | 0401");
         // The city comes from the lodging's contact address, since the residence record has none.
         EXPECT_EQ(cell(row(doc, "cc1-mu1-it1-L1"), "residence"), "Tilleuls | Lyon");
         EXPECT_EQ(cell(row(s.lodgings(R"({"trackingMode":"with-report"})"), "cc1-mu1-it1-L1"), "lastIntervention"),
                   "10/02/2026 RDV1 | CR: Chaudière nettoyée");
         EXPECT_EQ(header(doc)["subtitle"], "3 logements");
       }},
      {"not-done mode lists the never visited lodgings and those with absences only; client-reference order",
       [](Collective& s) {
         const Value doc = s.lodgings(R"({"trackingMode":"not-done","sortOrder":"client-reference"})");
         EXPECT_EQ(header(doc)["title"], "Suivi logements non faits");
         // L1 has a done visit and drops out. Sorting by client reference puts L002 before L003,
         // the reverse of the default order, where Acacias comes first.
         EXPECT_EQ(rowIds(doc), (std::vector<std::string>{L2_ROW, "cc1-mu1-it1-L3"}));
         EXPECT_EQ(cell(row(doc, L2_ROW), "absences"), "1: 11/02/2026 Inaccessible");
         EXPECT_EQ(cell(row(doc, "cc1-mu1-it1-L3"), "absences"), "");
       }},
      {"last-passage mode: lines only for matching appointments, dated by their last passage",
       [](Collective& s) {
         // a3 took place in March 2026, outside the period asked for below, but its last passage
         // of 1 December 2025 lies inside. The bounds are therefore tested against the last
         // passage, not against the visit's own date.
         s.add("appointment", R"([{"Id":"a3","CollectiveContractId":"cc1","SiteClientId":"s1","InterventionTypeId":"it1",
                                   "StartDatetime":"2026-03-10T15:00:00","Archived":true,"AppointmentNumber":"RDV3","LastPassageDate":"2025-12-01"}])");
         const Value doc = s.lodgings(R"({"trackingMode":"last-passage","periodFrom":"2025-11-01","periodTo":"2025-12-31"})");
         EXPECT_EQ(header(doc)["title"], "Suivi logements dernier passage");
         EXPECT_EQ(rowIds(doc), (std::vector<std::string>{"cc1-mu1-it1-L1"}));
         // The printed date is the last passage, while the number is that of the appointment
         // carrying it.
         EXPECT_EQ(cell(row(doc, "cc1-mu1-it1-L1"), "lastIntervention"), "01/12/2025 RDV3");
       }},
      {"penetration: visits outside the period count in \"Visités\" only; refused and inaccessible counts as refused",
       [](Collective& s) {
         // A second link from the same planning to L3. The lodging count goes by links, so Acacias
         // shows 2 for a single lodging.
         s.add("collectiveContractClient", R"([{"Id":"k4","CollectiveContractInterventionId":"p1","ClientId":"L3"}])");
         // c1 and c2 lie before the lower bound of 2026-01-01, while c3 lies within it but is not
         // archived.
         s.add("appointment", R"([{"Id":"c1","CollectiveContractId":"cc1","SiteClientId":"s1","InterventionTypeId":"it1",
                                   "StartDatetime":"2025-06-01T10:00:00","Archived":true},
                                  {"Id":"c2","CollectiveContractId":"cc1","SiteClientId":"s1","InterventionTypeId":"it1",
                                   "StartDatetime":"2025-07-01T10:00:00","Archived":true},
                                  {"Id":"c3","CollectiveContractId":"cc1","SiteClientId":"s1","InterventionTypeId":"it1",
                                   "StartDatetime":"2026-01-05T10:00:00"}])");
         const Value doc = s.build("collective-penetration-tracking", {"cc1"}, R"({"periodFrom":"2026-01-01"})");
         EXPECT_EQ(rowIds(doc), (std::vector<std::string>{"cc1-mu1-r2-it1", "cc1-mu1-r1-it1"}));
         const Value& tilleuls = row(doc, "cc1-mu1-r1-it1");
         EXPECT_EQ(cell(tilleuls, "lodgings"), "2");
         // Four visits over the two lodgings of Tilleuls: 4 / 2 = 200 %. The rate is not capped at
         // 100.
         EXPECT_EQ(cell(tilleuls, "visited"), "4 | 200");  // a rate above 100 %
         // Within the period the maintenance visits are a1, done, and a2, refused. The visits of
         // 2025 are not in this total although they raise the visited count above.
         EXPECT_EQ(cell(tilleuls, "maintenance"), "Total: 2 | Faits: 1 | Refus: 1");
         EXPECT_EQ(cell(tilleuls, "travel"), "Total: 0 | Faits: 0");
         EXPECT_EQ(cell(row(doc, "cc1-mu1-r2-it1"), "lodgings"), "2");  // attached twice
         EXPECT_EQ(cell(row(doc, "cc1-mu1-r2-it1"), "visited"), "0 | 0");
         EXPECT_EQ(header(s.build("collective-penetration-tracking", {"cc1"}, R"({"scope":"non-maintenance"})"))["title"],
                   "Suivi avancement pénétration hors entretien");
       }},
      {"an empty selection prints the header with 0 and no row",
       [](Collective& s) {
         // Each report id is paired with the subtitle it prints when nothing is selected. The two
         // accrual reports also show the day they fall back to when no date is given.
         const std::pair<const char*, const char*> reports[] = {
             {"collective-interventions-not-done", "0 clients sans intervention"}, {"collective-lodging-tracking", "0 logements"},
             {"collective-penetration-tracking", "0 lignes"},                   {"collective-billing-schedule", "0 échéances"},
             {"collective-contract-pca", "au 30/04/2026 · 0 prestations"},      {"collective-provision", "au 30/04/2026 · 0 prestations"},
             {"collective-price-schedule", "0 articles"}};
         for (const auto& [id, subtitle] : reports) {
           const Value doc = s.build(id, {});
           EXPECT_EQ(header(doc)["subtitle"], subtitle) << id;
           // The loop accepts both an empty table and one with a grand total row alone, since some
           // of these reports close with that row and others do not.
           for (const auto& r : rowIds(doc)) EXPECT_EQ(r, "__grandTotals") << id;
         }
       }},
  });
}

// Adds two separate sets of deadlines: cc1 carries those of the billing schedule and cc3 those of
// the accruals, so the amounts of one report do not disturb the other. It also holds the price
// list.
struct Billing : Collective {
  Billing() {
    // inv0 exists but has a net to pay of 0. It lets a deadline be linked to an invoice and still
    // be left out of the deferred income.
    add("invoice", R"([{"Id":"inv1","InvoiceNumber":"F001","NetToPay":120},{"Id":"inv0","InvoiceNumber":"F000","NetToPay":0}])");
    add("vat", R"([{"Id":"v20","Vat1":20},{"Id":"v10","Vat1":10}])");
    add("article", R"([{"Id":"ar1","Reference":"ENT-01"}])");
    // sv9 reaches its management unit through residence r1. sv1 takes its reference from an
    // article and sv2 carries its own.
    add("collectiveContractService", R"([
      {"Id":"sv9","CollectiveContractId":"cc1","ServiceName":"Entretien","ResidenceId":"r1"},
      {"Id":"sv1","CollectiveContractId":"cc3","ServiceName":"Entretien annuel","ArticleId":"ar1","VatId":"v20"},
      {"Id":"sv2","CollectiveContractId":"cc3","ServiceName":"Ramonage","Reference":"RAM","VatId":"v10"}])");
    add("collectiveContract", R"([{"Id":"cc3","CollectiveContractNumber":"CC-3","ClientId":"own","ContractStartDate":"2025-01-01",
                                   "ContractEndDate":"2025-12-31"}])");
    // Most of the accrual deadlines are priced at 364, the day count of the contract year used in
    // the test, so each prorated amount equals its number of days. For example, 364 x 91 / 364 =
    // 91.
    add("collectiveContractDeadline", R"([
      {"Id":"e1","CollectiveContractId":"cc1","CollectiveContractServiceId":"sv9","Deadline":"2026-01-15","Quantity":2,"ReviewedPrice":50,"InvoiceId":"inv1"},
      {"Id":"e2","CollectiveContractId":"cc1","CollectiveContractServiceId":"sv9","Deadline":"2026-04-15","Quantity":1,"ReviewedPrice":30},
      {"Id":"e3","CollectiveContractId":"cc1","CollectiveContractServiceId":"sv9","Quantity":1,"ReviewedPrice":10},
      {"Id":"d1","CollectiveContractId":"cc3","CollectiveContractServiceId":"sv1","StartDate":"2025-07-01","EndDate":"2025-09-30","Quantity":1,"ReviewedPrice":100,"InvoiceId":"inv1"},
      {"Id":"d2","CollectiveContractId":"cc3","CollectiveContractServiceId":"sv1","StartDate":"2025-10-01","EndDate":"2026-03-31","Quantity":1,"ReviewedPrice":364,"InvoiceId":"inv1"},
      {"Id":"d3","CollectiveContractId":"cc3","CollectiveContractServiceId":"sv1","StartDate":"2025-04-01","EndDate":"2025-09-30","Quantity":1,"ReviewedPrice":364,"InvoiceId":"inv1"},
      {"Id":"d4","CollectiveContractId":"cc3","CollectiveContractServiceId":"sv1","StartDate":"2025-01-01","EndDate":"2025-06-30","Quantity":1,"ReviewedPrice":364,"InvoiceId":"inv1"},
      {"Id":"d5","CollectiveContractId":"cc3","CollectiveContractServiceId":"sv1","StartDate":"2025-06-01","EndDate":"2026-02-01","Quantity":1,"ReviewedPrice":1000,"InvoiceId":"inv1"},
      {"Id":"d6","CollectiveContractId":"cc3","CollectiveContractServiceId":"sv2","StartDate":"2025-07-01","EndDate":"2025-07-31","Quantity":1,"ReviewedPrice":50},
      {"Id":"d7","CollectiveContractId":"cc3","CollectiveContractServiceId":"sv2","StartDate":"2025-07-01","EndDate":"2025-07-31","Quantity":1,"ReviewedPrice":30,"InvoiceId":"inv0"}])");
    // B10 is stored before B2, and plain text order would keep it there. Natural order must put B2
    // first.
    add("collectiveContractArticle", R"([
      {"Id":"ca1","CollectiveContractId":"cc1","ArticleReferenceFromClient":"B10","CollectiveContractArticleName":"Joint","InitialUnitPrice":7},
      {"Id":"ca2","CollectiveContractId":"cc1","ArticleReferenceFromClient":"B2","CollectiveContractArticleName":"Vanne","InitialUnitPrice":12}])");
    // The prices of ca2 are stored out of date order, with one of them after 30 April 2026, so
    // neither the first, the last nor the highest price is the right answer. ca1 has a future
    // price alone.
    add("collectiveContractArticlePrice", R"([
      {"Id":"pr1","CollectiveContractArticleId":"ca2","Date":"2026-03-01","Price":18},
      {"Id":"pr2","CollectiveContractArticleId":"ca2","Date":"2026-01-01","Price":15},
      {"Id":"pr3","CollectiveContractArticleId":"ca2","Date":"2026-06-01","Price":20},
      {"Id":"pr4","CollectiveContractArticleId":"ca1","Date":"2026-09-01T00:00:00","Price":9}])");
  }
};

// A contract year is found by walking back from the end date, so its last day is the end's day and
// month rather than the day before the start's anniversary. The day looked up may be the first or
// the last day of the year, as both count.
TEST(CollectiveReports, ContractYears) {
  // One lookup per row: the contract's dates, the day asked for and the year expected.
  struct Row {
    const char* start;
    const char* end;
    const char* day;
    const char* yearStart;  // "" for none
    const char* yearEnd;
  };
  // For an end of 2026-03-14, the day 2025-06-01 lies in the year from 2025-03-15 to 2026-03-14,
  // and 2025-03-14 is the last day of the year before. A year cannot start before the contract
  // does, which gives the half year of the third row. An empty end date gives no year.
  const Row rows[] = {
      {"2024-03-15", "2026-03-14", "2025-06-01", "2025-03-15", "2026-03-14"},
      {"2024-03-15", "2026-03-14", "2025-03-14", "2024-03-15", "2025-03-14"},
      {"2025-10-01", "2026-03-31", "2025-10-01", "2025-10-01", "2026-03-31"},  // one year cut at the start
      {"2023-01-01", "2025-05-31", "2024-06-01", "2024-06-01", "2025-05-31"},  // 31 May: 1 June the year before
      {"2020-01-01", "2024-02-29", "2023-03-01", "2023-03-01", "2024-02-29"},  // 29 February: 1 March
      {"2024-03-15", "2026-03-14", "2026-03-15", "", ""},                      // after the end
      {"2024-03-15", "", "2025-01-01", "", ""},
  };
  for (const auto& r : rows) {
    // Names the row in a failure message, since all the rows run through the same assertions.
    SCOPED_TRACE(std::string(r.start) + " " + r.end + " " + r.day);
    const auto year = findContractYear(r.start, r.end, r.day);
    // The first character of the expected start tells whether a year is expected. The assertion
    // ends the test on a mismatch, so the comparisons below read the year when it is both expected
    // and present.
    ASSERT_EQ(year.has_value(), *r.yearStart != 0);
    if (year) {
      EXPECT_EQ(year->start, r.yearStart);
      EXPECT_EQ(year->end, r.yearEnd);
    }
  }
}

TEST(CollectiveReports, BillingAndPrices) {
  runCases<Billing>({
      {"billing schedule: the deadlines, their amounts and invoices; to invoice only; a deadline without date out once bounded",
       [](Billing& s) {
         const Value all = s.build("collective-billing-schedule", {"cc1"});
         // The deadline without a date sorts before the dated ones, and the grand total row comes
         // last.
         EXPECT_EQ(rowIds(all), (std::vector<std::string>{"e3", "e1", "e2", "__grandTotals"}));
         // Quantity times reviewed price: 2 x 50 = 100. With 30 and 10 for the two others the
         // grand total is 140.
         EXPECT_EQ(cell(row(all, "e1"), "amount"), "100");
         EXPECT_EQ(cell(row(all, "e1"), "invoice"), "F001");
         EXPECT_EQ(cell(row(all, "e1"), "management"), "Lyon Est");
         EXPECT_EQ(cell(row(all, "e1"), "client"), "Bailleur Rhône | Réf.: BAIL1");
         EXPECT_EQ(cell(row(all, "__grandTotals"), "amount"), "140");
         const Value open = s.build("collective-billing-schedule", {"cc1"}, R"({"toInvoiceOnly":true})");
         // e1 has an invoice and goes. e3 stays although it has no date, because no bound has been
         // given yet.
         EXPECT_EQ(rowIds(open), (std::vector<std::string>{"e3", "e2", "__grandTotals"}));
         EXPECT_EQ(header(open)["subtitle"], "2 échéances, à facturer");
         // A single bound is enough to drop e3, which has no date to compare. The subtitle then
         // gives the lower bound alone.
         const Value bounded = s.build("collective-billing-schedule", {"cc1"}, R"({"periodFrom":"2026-01-01","toInvoiceOnly":true})");
         EXPECT_EQ(rowIds(bounded), (std::vector<std::string>{"e2", "__grandTotals"}));
         EXPECT_EQ(header(bounded)["subtitle"], "1 échéances, du 01/01/2026, à facturer");
       }},
      {"accruals as of 2025-06-30 in the year 2025 (364 days): in full, 91/364, 92/364, nothing, and nothing when straddling",
       [](Billing& s) {
         // The contract year runs from 1 January to 31 December 2025, 364 days from first to last.
         // d1 starts after 30 June and ends within the year, so it counts in full. d2 runs past
         // the year's end and keeps 1 October to 31 December, 91 days. d3 is under way and keeps
         // 30 June to 30 September, 92 days.
         const Value pca = s.build("collective-contract-pca", {"cc3"}, R"({"dateAu":"2025-06-30"})");
         EXPECT_EQ(header(pca)["title"], "Produits constatés d'avance sur contrats collectifs");
         EXPECT_EQ(header(pca)["subtitle"], "au 30/06/2025 · 1 prestations");
         EXPECT_EQ(rowIds(pca), (std::vector<std::string>{"sv1", "__grandTotals"}));
         // d4 ends on the day itself and adds nothing. d5 starts before the day and ends after the
         // contract year, and adds nothing either, although it is the largest deadline.
         EXPECT_EQ(cell(row(pca, "sv1"), "amount"), "283");  // 100 + 91 + 92
         EXPECT_EQ(cell(row(pca, "sv1"), "service"), "ENT-01 | Entretien annuel");
         EXPECT_EQ(cell(row(pca, "sv1"), "vat"), "20");
       }},
      {"deferred income leaves out uninvoiced deadlines and a net to pay of 0; the provision keeps them",
       [](Billing& s) {
         // Same day as for the deferred income, but without the test on the invoice, so both
         // deadlines of sv2 count here.
         const Value provision = s.build("collective-provision", {"cc3"}, R"({"dateAu":"2025-06-30"})");
         EXPECT_EQ(header(provision)["title"], "Provisions sur contrats collectifs");
         EXPECT_EQ(rowIds(provision), (std::vector<std::string>{"sv2", "sv1", "__grandTotals"}));  // 10 % before 20 %
         // d6 and d7 both run through July, after the day and within the contract year, so they
         // count in full: 50 + 30.
         EXPECT_EQ(cell(row(provision, "sv2"), "amount"), "80");
         EXPECT_EQ(cell(row(provision, "sv2"), "client"), "Bailleur Rhône | Réf.: BAIL1");
         // 283 for sv1, the same as in the deferred income, plus 80 for sv2.
         EXPECT_EQ(cell(row(provision, "__grandTotals"), "amount"), "363");
         // Outside the contract's dates: nothing.
         EXPECT_EQ(rowIds(s.build("collective-provision", {"cc3"}, R"({"dateAu":"2026-01-10"})")), (std::vector<std::string>{"__grandTotals"}));
       }},
      {"price list: the latest past price, else the initial price; natural order of the client references",
       [](Billing& s) {
         const Value doc = s.build("collective-price-schedule", {"cc1"});
         EXPECT_EQ(rowIds(doc), (std::vector<std::string>{"ca2", "ca1"}));
         // The price of 1 March is the latest one on or before 30 April 2026. The 15 of January is
         // older and the 20 of June is still to come.
         EXPECT_EQ(cell(row(doc, "ca2"), "price"), "18");
         // The one dated price of this article starts in September, so the initial price of 7
         // holds.
         EXPECT_EQ(cell(row(doc, "ca1"), "price"), "7");
         EXPECT_EQ(header(doc)["subtitle"], "2 articles");
       }},
  });
}

}  // namespace
}  // namespace vorlane::reports::activity

namespace vorlane::reports::activity {
namespace {

// Plannings of their own over the landlord's lodgings, each on a contract of its own dates.
struct Calendar : Collective {
  // Each contract isolates one rule: m1 starts inside March, m2 ends inside June, and m3 covers
  // 2024 so that May 2024 can be counted.
  Calendar() {
    // The label \"Matin\" is the link to the capacities, which name their slot by label and not by
    // id.
    add("timeSlot", R"([{"Id":"ts1","Label":"Matin"}])");
    add("collectiveContract", R"([
      {"Id":"m1","CollectiveContractNumber":"M1","ClientId":"own","ContractStartDate":"2026-03-10","ContractEndDate":"2027-12-31"},
      {"Id":"m2","CollectiveContractNumber":"M2","ClientId":"own","ContractStartDate":"2026-01-01","ContractEndDate":"2026-06-15"},
      {"Id":"m3","CollectiveContractNumber":"M3","ClientId":"own","ContractStartDate":"2024-01-01","ContractEndDate":"2024-12-31"}])");
  }
  // A planning of a contract with its calendar and its attached lodgings.
  void planning(const char* id, const char* contract, const char* calendar, std::vector<const char*> lodgings) {
    // The calendar is spliced in as raw JSON members without a comma at either end. It must not be
    // empty, since the comma before it would then be left dangling.
    add("collectiveContractIntervention", std::string(R"([{"Id":")") + id + R"(","CollectiveContractId":")" + contract +
                                              R"(","ManagementUnitId":"mu1","InterventionTypeId":"it1",)" + calendar + "}]");
    // Each link gets its id from its position in the list. The same lodging given twice therefore
    // makes two links instead of one replacing the other, which the capacity case relies on.
    std::string list = "[";
    for (std::size_t i = 0; i < lodgings.size(); ++i)
      list += std::string(i ? "," : "") + R"({"Id":")" + id + "-" + std::to_string(i) + R"(","CollectiveContractInterventionId":")" + id +
              R"(","ClientId":")" + lodgings[i] + R"("})";
    add("collectiveContractClient", list + "]");
  }
  // Returns the printed count as text, or \"none\" when the planning has no row. A planning with
  // nothing left to schedule disappears from the report instead of showing 0, so the tests need to
  // see the difference.
  std::string count(const char* contract, const char* planningId, const char* params = "{}") {
    const Value doc = build("collective-interventions-to-schedule", {contract}, params);
    for (const auto& id : rowIds(doc))
      if (id == planningId) return cell(row(doc, planningId), "count");
    return "none";
  }
};

// The month is chosen for its holidays: 1 and 8 May 2024 both fall on a Wednesday.
const char* const MAY_2024 = R"({"periodFrom":"2024-05-01","periodTo":"2024-05-31"})";

TEST(CollectiveReports, PlanningCalendars) {
  runCases<Calendar>({
      {"empty bounds count the current year; a contract starting in March skips January",
       [](Calendar& s) {
         // Of the three months January lies before the contract. March counts although the
         // contract starts on the 10th, so two occurrences remain for one lodging.
         s.planning("q1", "m1", R"("Month":"1;3;6")", {"L1"});
         EXPECT_EQ(s.count("m1", "q1"), "2");
         const Value doc = s.build("collective-interventions-to-schedule", {"m1"});
         // With empty bounds the period is the whole calendar year, not the part covered by the
         // contract.
         EXPECT_EQ(header(doc)["subtitle"], "du 01/01/2026 au 31/12/2026, 1 planifications");
         EXPECT_EQ(cell(row(doc, "q1"), "collective"), "M1");
         EXPECT_EQ(cell(row(doc, "q1"), "management"), "Lyon Est");
       }},
      {"a contract ending on 15 June keeps the June occurrence that starts before, and nothing after",
       [](Calendar& s) {
         // June counts once because its occurrence starts before the 15th; July begins after the
         // end of the contract.
         s.planning("q2", "m2", R"("Month":"6;7")", {"L1"});
         EXPECT_EQ(s.count("m2", "q2"), "1");
       }},
      {"May 2024: days 1;3 give every Monday and Wednesday, 1 and 8 May included; without days one occurrence from 2 May",
       [](Calendar& s) {
         s.planning("q3", "m3", R"("Month":"5","Day":"1;3")", {"L1"});
         // Mondays on 6, 13, 20 and 27 May and Wednesdays on 1, 8, 15, 22 and 29 May: 4 + 5 = 9.
         // Named weekdays are not moved or dropped on a public holiday.
         EXPECT_EQ(s.count("m3", "q3", MAY_2024), "9");
         s.planning("q4", "m3", R"("Month":"5")", {"L2"});
         // Without weekdays the month is a single occurrence whose start skips the holiday of 1
         // May. That start decides which visits can cover it, as the two visits below show.
         EXPECT_EQ(s.count("m3", "q4", MAY_2024), "1");
         // A visit on 1 May is before the occurrence, one on 2 May covers it.
         s.add("appointment", R"([{"Id":"v1","CollectiveContractId":"m3","SiteClientId":"s2","InterventionTypeId":"it1","StartDatetime":"2024-05-01T09:00:00"}])");
         EXPECT_EQ(s.count("m3", "q4", MAY_2024), "1");
         s.add("appointment", R"([{"Id":"v2","CollectiveContractId":"m3","SiteClientId":"s2","InterventionTypeId":"it1","StartDatetime":"2024-05-02T09:00:00"}])");
         // The visit of 2 May covers the one occurrence of the one lodging, so the planning loses
         // its row.
         EXPECT_EQ(s.count("m3", "q4", MAY_2024), "none");
       }},
      {"with Easter on 5 April 2026, 6 April, 14 May and 25 May are holidays",
       [](Calendar& s) {
         (void)s;
         // Three of these days move with Easter: the day after it, the 39th day after (14 May) and
         // the 50th day after (25 May). 1 and 8 May are fixed.
         for (const char* day : {"2026-04-06", "2026-05-14", "2026-05-25", "2026-05-01", "2026-05-08"})
           EXPECT_TRUE(dates::isFrenchPublicHoliday(day)) << day;
         EXPECT_FALSE(dates::isFrenchPublicHoliday("2026-04-07"));
       }},
      {"capacities all at 0 act as none; a capacity with room counts, a full one does not; a lodging attached twice counts twice",
       [](Calendar& s) {
         // The technician matters here: the capacity is used up by the appointments of the
         // planning's own technician. L1 is attached twice to show that each link is counted.
         s.planning("q5", "m3", R"("Month":"5","Day":"1","TechnicianId":"t1")", {"L1", "L1"});
         // A capacity of 0 standing alone does not block the planning; it is treated as if no
         // capacity had been set.
         s.add("timeSlotCapacity", R"([{"Id":"tc0","CollectiveContractInterventionId":"q5","Label":"Matin","NumberToSchedule":0}])");
         EXPECT_EQ(s.count("m3", "q5", MAY_2024), "8");  // 4 Mondays, twice
         // Now one capacity has room, and since no appointment has taken it yet, the count stays
         // at 8.
         s.add("timeSlotCapacity", R"([{"Id":"tc1","CollectiveContractInterventionId":"q5","Label":"Matin","NumberToSchedule":1}])");
         EXPECT_EQ(s.count("m3", "q5", MAY_2024), "8");
         // Monday 6 May taken in the morning by the planning's technician, under another type.
         s.add("appointment", R"([{"Id":"v3","CollectiveContractId":"m3","SiteClientId":"s1","InterventionTypeId":"it9","TechnicianId":"t1",
                                   "TimeSlotId":"ts1","StartDatetime":"2024-05-06T09:00:00"}])");
         // The morning of 6 May is full, so that Monday goes for both links: 3 Mondays x 2 = 6.
         // The visit has type it9, so it takes room in the slot without covering the planned
         // intervention.
         EXPECT_EQ(s.count("m3", "q5", MAY_2024), "6");
       }},
      {"residence tracking: Number 2 over weeks 10;11 plans 4; without calendar each done lodging once, in the rank of its absences",
       [](Calendar& s) {
         // Two visits in each of the two weeks for one lodging: 2 x 2 = 4.
         s.planning("q6", "m2", R"("Number":2,"Week":"10;11")", {"L1"});
         const Value weeks = s.build("collective-residence-tracking", {"m2"});
         EXPECT_EQ(cell(row(weeks, "m2-mu1-it1"), "planned"), "4");
         EXPECT_EQ(header(weeks)["title"], "Suivi des résidences");
         // Without calendar: L1 done at once, L2 after one absence, L3 after two.
         s.planning("q7", "cc1", R"("Number":3)", {"L1", "L2", "L3"});
         // x1 succeeds at once, and x3 succeeds after the absence x2. x4 counts as two absences,
         // its own and the earlier one it names, so x5 is a third pass. x6 is a later visit of the
         // same lodging without the contract mark and changes nothing.
         s.add("appointment", R"([
           {"Id":"x1","CollectiveContractId":"cc1","SiteClientId":"s1","InterventionTypeId":"it1","StartDatetime":"2026-02-10T15:00:00","Archived":true,"UnderContract":true},
           {"Id":"x2","CollectiveContractId":"cc1","SiteClientId":"s2","InterventionTypeId":"it1","StartDatetime":"2026-02-11T09:00:00","Archived":true,"UnderContract":true,"ClientAbsent":true},
           {"Id":"x3","CollectiveContractId":"cc1","SiteClientId":"s2","InterventionTypeId":"it1","StartDatetime":"2026-02-20T09:00:00","Archived":true,"UnderContract":true},
           {"Id":"x4","CollectiveContractId":"cc1","SiteClientId":"s3","InterventionTypeId":"it1","StartDatetime":"2026-03-20T09:00:00","Validated":true,"UnderContract":true,
            "LastInterventionAlreadyAbsentDate":"2026-03-01","ClientAbsent":true},
           {"Id":"x5","CollectiveContractId":"cc1","SiteClientId":"s3","InterventionTypeId":"it1","StartDatetime":"2026-03-25T09:00:00","Validated":true,"UnderContract":true},
           {"Id":"x6","CollectiveContractId":"cc1","SiteClientId":"s3","InterventionTypeId":"it1","StartDatetime":"2026-03-26T09:00:00","Validated":true}])");
         const Value doc = s.build("collective-residence-tracking", {"cc1"});
         const Value& r = row(doc, "cc1-mu1-it1");
         // The three lodgings count once each. The number 3 set on the planning does not multiply
         // them, as it has no weeks or months to apply to.
         EXPECT_EQ(cell(r, "planned"), "3");
         // One lodging out of three. The cell holds the unrounded double, so the expected text
         // carries all of its digits.
         EXPECT_EQ(cell(r, "pass1"), "1 | 33.333333333333336");
         EXPECT_EQ(cell(r, "pass2"), "1 | 33.333333333333336");
         EXPECT_EQ(cell(r, "pass3"), "1 | 33.333333333333336");
         EXPECT_EQ(cell(r, "realized"), "3 | 100");
       }},
  });
}

}  // namespace
}  // namespace vorlane::reports::activity

namespace vorlane::reports::activity {
namespace {

// The landlord's visits with the lodgings' devices, support technicians and piece lines.
struct Interventions : Collective {
  // The visits start on 12 February so that the landlord's own a1 and a2, on the 10th and 11th,
  // can be kept out by a lower bound.
  Interventions() {
    stores.declareEndpoints({"deviceBrand", "deviceType", "deviceCategory"});
    // A second site link for L1, and the only one with a site. Visits through s4 find devices,
    // while those through s1, s2 and s3 find none.
    add("siteClient", R"([{"Id":"s4","ClientId":"L1","SiteId":"site1"}])");
    add("deviceBrand", R"([{"Id":"br1","Label":"Chaudor"}])");
    add("deviceType", R"([{"Id":"dt1","Label":"Murale"}])");
    // The orders 3, 1, 2 run against the ids, so the expected sequence d2, d3, d1 can only come
    // from the order field.
    add("device", R"([{"Id":"d1","SiteId":"site1","Order":3,"DeviceBrandId":"br1","DeviceTypeId":"dt1","SerialNumber":"SN3"},
                      {"Id":"d2","SiteId":"site1","Order":1,"SerialNumber":"SN1","CommissioningDate":"2020-05-04"},
                      {"Id":"d3","SiteId":"site1","Order":2,"SerialNumber":"SN2"}])");
    // v3 has no main technician and v4 is validated but not archived. v1 and v2 are under contract
    // while v3 and v4 are not, which the priced tracking depends on.
    add("appointment", R"([
      {"Id":"v1","CollectiveContractId":"cc1","SiteClientId":"s4","InterventionTypeId":"it1","StartDatetime":"2026-02-12T10:00:00","Archived":true,
       "TechnicianId":"t1","SpentTime":"01:00","TravelTime":"00:10","InterventionReason":"Entretien annuel","AppointmentNumber":"RDV-V1","UnderContract":true},
      {"Id":"v2","CollectiveContractId":"cc1","SiteClientId":"s3","InterventionTypeId":"it1","StartDatetime":"2026-02-13T10:00:00","Archived":true,
       "ClientAbsent":true,"LastInterventionAlreadyAbsentDate":"2026-01-20","SpentTime":"00:30","UnderContract":true,
       "NonDeliveryNoticeNumber":42,"AppointmentNumber":"RDV-V2","TechnicianId":"t1"},
      {"Id":"v3","CollectiveContractId":"cc1","SiteClientId":"s3","InterventionTypeId":"it1","StartDatetime":"2026-02-14T10:00:00","Archived":true,
       "SpentTime":"00:20"},
      {"Id":"v4","CollectiveContractId":"cc1","SiteClientId":"s2","InterventionTypeId":"it1","StartDatetime":"2026-02-15T10:00:00","Validated":true,
       "AppointmentNumber":"RDV-V4"}])");
    add("interventionSupportTechnician", R"([{"Id":"st1","AppointmentId":"v1","TechnicianId":"t2"},{"Id":"st2","AppointmentId":"v1","TechnicianId":"t3"},
                                            {"Id":"st3","AppointmentId":"v3","TechnicianId":"t2"}])");
    // Two piece lines and one of type M: the priced tracking must give a row to each of the first
    // two and none to the third.
    add("appointmentLine", R"([{"Id":"pl1","AppointmentId":"v1","Type":"P","Label":"Joint","TotalAmount":12.5},
                               {"Id":"pl2","AppointmentId":"v1","Type":"P","Label":"Vanne","TotalAmount":40},
                               {"Id":"pl3","AppointmentId":"v1","Type":"M","Label":"Main d'œuvre","TotalAmount":60}])");
  }
  // The extra text is spliced in before the closing brace, so it must start with a comma when it
  // is not empty. The temporary string behind c_str lives until the call to build has returned.
  Value period(const char* id, const char* more = "") {
    return build(id, {"cc1"}, (std::string(R"({"periodFrom":"2026-02-12")") + more + "}").c_str());
  }
};

TEST(CollectiveReports, Interventions) {
  runCases<Interventions>({
      {"activity report: a lodging with three devices gives three rows, by their order; an absence already missed before",
       [](Interventions& s) {
         const Value doc = s.period("collective-activity-report");
         EXPECT_EQ(header(doc)["subtitle"], "5 lignes, du 12/02/2026");
         // Acacias before Tilleuls; a validated visit not archived is out.
         EXPECT_EQ(rowIds(doc), (std::vector<std::string>{"v2-none-3", "v3-none-4", "v1-d2-0", "v1-d3-1", "v1-d1-2"}));
         EXPECT_EQ(cell(row(doc, "v1-d1-2"), "device"), "Chaudor Murale | Série: SN3");
         // d2 has neither brand nor type, so its text starts with the commissioning date instead
         // of an empty part.
         EXPECT_EQ(cell(row(doc, "v1-d2-0"), "device"), "M.E.S.: 04/05/2020 | Série: SN1");
         EXPECT_EQ(cell(row(doc, "v1-d2-0"), "intervention"), "12/02/2026 - Entretien chaudière | Motif: Entretien annuel");
         EXPECT_EQ(cell(row(doc, "v2-none-3"), "intervention"), "13/02/2026 - Entretien chaudière | Absent, déjà absent : 20/01/2026");
         EXPECT_EQ(cell(row(doc, "v2-none-3"), "device"), "");
       }},
      {"residence activity: a main and two support technicians triple the time and count once; support only adds time; without hours",
       [](Interventions& s) {
         const Value doc = s.period("collective-residence-activity");
         EXPECT_EQ(cell(row(doc, "cc1-r1-it1"), "count"), "1");
         // One hour for each of the three technicians, while the visit itself counts once.
         EXPECT_EQ(cell(row(doc, "cc1-r1-it1"), "hours"), "03:00");
         const Value& acacias = row(doc, "cc1-r2-it1");
         // v2 is an absence and v3 has a support technician alone. Neither raises the count, yet
         // both add their time below.
         EXPECT_EQ(cell(acacias, "count"), "0");
         EXPECT_EQ(cell(acacias, "absences"), "1");
         EXPECT_EQ(cell(acacias, "hours"), "00:50");  // 30 minutes, then 20 by the support technician alone
         const Value bare = s.period("collective-residence-activity", R"(,"withoutHours":true)");
         EXPECT_EQ(header(bare)["title"], "Activité résidences (sans heure)");
         // The option changes the title and empties the hours cell, while the row stays.
         EXPECT_EQ(cell(row(bare, "cc1-r1-it1"), "hours"), "");
         EXPECT_EQ(header(bare)["subtitle"], "2 lignes d'activité, du 12/02/2026");
       }},
      {"priced tracking: only visits under contract, a row per piece line with the same times, \"Absent, avis 42\"",
       [](Interventions& s) {
         const Value doc = s.period("collective-priced-tracking");
         // Two piece lines of v1 plus one row for v2, which has no line. v3 is not under contract
         // and is left out, although the activity report shows it.
         EXPECT_EQ(header(doc)["subtitle"], "3 lignes, du 12/02/2026");
         // Time and travel are multiplied by the three technicians: 3 x 01:00 and 3 x 00:10. Both
         // rows of the visit repeat the same times, so adding up the column would count them
         // twice.
         EXPECT_EQ(cell(row(doc, "v1-pl1-0"), "times"), "03:00 | Trajet: 00:30");
         EXPECT_EQ(cell(row(doc, "v1-pl2-1"), "times"), "03:00 | Trajet: 00:30");
         EXPECT_EQ(cell(row(doc, "v1-pl2-1"), "amount"), "40");
         EXPECT_EQ(cell(row(doc, "v2-none-2"), "intervention"), "13/02/2026 RDV-V2 | Entretien chaudière | Absent, avis 42");
         EXPECT_EQ(cell(row(doc, "v2-none-2"), "designation"), "");
       }},
      {"contracts whose payer has no name are left out of the residence activity and the priced tracking, not of the activity report",
       [](Interventions& s) {
         // cc7 has no client at all, hence no payer name. Its visit w1 satisfies the other
         // conditions, so the missing name is what leaves it out of the first two reports.
         s.add("collectiveContract", R"([{"Id":"cc7","CollectiveContractNumber":"CC-7"}])");
         s.add("appointment", R"([{"Id":"w1","CollectiveContractId":"cc7","SiteClientId":"s4","StartDatetime":"2026-02-12T10:00:00",
                                   "Archived":true,"UnderContract":true,"TechnicianId":"t1"}])");
         EXPECT_EQ(header(s.build("collective-residence-activity", {"cc7"}))["subtitle"], "0 lignes d'activité");
         EXPECT_EQ(header(s.build("collective-priced-tracking", {"cc7"}))["subtitle"], "0 lignes");
         // The visit goes through s4, so its three devices give three rows.
         EXPECT_EQ(header(s.build("collective-activity-report", {"cc7"}))["subtitle"], "3 lignes");
       }},
  });
}

}  // namespace
}  // namespace vorlane::reports::activity

namespace vorlane::reports::activity {
namespace {

// One visit of two technicians with composite, piece, travel lines, a paying-client link and a
// service of the contract.
struct Costs : Collective {
  // All the cost reports work from the single visit z1, so a change to one of its lines moves
  // several of the totals below.
  Costs() {
    stores.declareEndpoints({"collectiveContractService", "collectiveContractArticle", "vehicle"});
    // Bruno has no hourly cost, so the labour cost can come from Alice alone.
    add("technician", R"([{"Id":"t1","Name":"Alice","HourlyCost":40},{"Id":"t2","Name":"Bruno"}])");
    add("article", R"([{"Id":"ar9","Reference":"JT-9","Label":"Joint torique","PurchaseUnitPrice":7.5}])");
    // The raw string keeps the backslash sequence, which the JSON parser turns into a line break
    // inside the name. The detail report must cut the name there.
    add("collectiveContractArticle", R"([{"Id":"ca1","ArticleReferenceFromClient":"B-7","CollectiveContractArticleName":"Joint fibre\nlot de 10"}])");
    add("collectiveContractService", R"([{"Id":"svA","CollectiveContractId":"cc1","ResidenceId":"r1","TotalAmount":1200}])");
    add("appointment", R"([{"Id":"z1","CollectiveContractId":"cc1","SiteClientId":"s1","InterventionTypeId":"it1","StartDatetime":"2026-03-01T09:00:00",
                            "Archived":true,"TechnicianId":"t1","SpentTime":"01:30","MaintenanceVisit":true,"AppointmentNumber":"RDV-Z1"}])");
    add("interventionSupportTechnician", R"([{"Id":"zs","AppointmentId":"z1","TechnicianId":"t2"}])");
    // o1 is a composite worth 0 and o2 one worth 50, each with its own lines below it. p1, p2 and
    // p3 stand alone without the invoice mark: p1 is linked to a paying client below, p2 has a
    // cost price of 0 and p3 is under guarantee.
    add("appointmentLine", R"([
      {"Id":"o1","AppointmentId":"z1","Type":"O","TotalAmount":0,"Invoice":true},
      {"Id":"o1a","AppointmentId":"z1","ParentId":"o1","Type":"P","TotalAmount":30,"Invoice":true},
      {"Id":"o2","AppointmentId":"z1","Type":"O","TotalAmount":50,"Invoice":true},
      {"Id":"o2a","AppointmentId":"z1","ParentId":"o2","Type":"P","TotalAmount":30,"Invoice":true},
      {"Id":"o2b","AppointmentId":"z1","ParentId":"o2","Type":"M","TotalAmount":20,"Invoice":true},
      {"Id":"p1","AppointmentId":"z1","Type":"P","TotalAmount":40,"Quantity":1,"CostPrice":12},
      {"Id":"p2","AppointmentId":"z1","Type":"P","TotalAmount":25,"Quantity":2,"CostPrice":0,"ArticleId":"ar9"},
      {"Id":"p3","AppointmentId":"z1","Type":"P","TotalAmount":9,"Quantity":1,"UnderGuarantee":1,"CollectiveContractArticleId":"ca1"},
      {"Id":"dd","AppointmentId":"z1","Type":"D","TotalAmount":10,"Invoice":true}])");
    add("invoicePayingClient", R"([{"Id":"ip1","AppointmentLineId":"p1"}])");
  }
};

TEST(CollectiveReports, CostsAndReplacements) {
  runCases<Costs>({
      {"analysis: a composite of 0 is ignored, a piece line counts through its paying-client link, two technicians halve the amounts",
       [](Costs& s) {
         const Value doc = s.build("collective-intervention-analysis", {"cc1"});
         EXPECT_EQ(header(doc)["title"], "Analyse des interventions collectifs par contrat");
         EXPECT_EQ(rowIds(doc), (std::vector<std::string>{"cc1--t1", "cc1--t2"}));
         // The 30 is o2a and the 40 is p1. o1a, also 30, is lost with its composite of 0; counting
         // it would give 50 instead of 35.
         EXPECT_EQ(cell(row(doc, "cc1--t1"), "breakdown"), "Pièces: 35 | M.O.: 10 | Dépl.: 5");  // (30 + 40) / 2, 20 / 2, 10 / 2
         // The amounts are shared between the technicians but the time is not: each one shows the
         // full 90 minutes.
         EXPECT_EQ(cell(row(doc, "cc1--t2"), "maintenance"), "01:30 | 0");
         EXPECT_EQ(cell(row(doc, "cc1--t2"), "groupKey"), "Bruno");
         const Value residence = s.build("collective-intervention-analysis", {"cc1"}, R"({"printMode":"residence"})");
         EXPECT_EQ(cell(row(residence, "cc1--r1"), "total"), "03:00 | 0");  // the minutes once per technician
         // By residence the amounts are whole again, 30 + 40 for the pieces, because there is one
         // group and nothing to share.
         EXPECT_EQ(cell(row(residence, "cc1--r1"), "breakdown"), "Pièces: 70 | M.O.: 20 | Dépl.: 10");
       }},
      {"contract tracking: 90 minutes at 40 an hour cost 60; supplies at cost; a contract without services prints nothing",
       [](Costs& s) {
         const Value doc = s.build("collective-contract-tracking", {"cc1", "cc2"});
         EXPECT_EQ(rowIds(doc), (std::vector<std::string>{"cc1-mu1"}));
         // 1.5 hours x 40 = 60. The time is shown once here, not once per technician as in the
         // analysis by residence.
         EXPECT_EQ(cell(row(doc, "cc1-mu1"), "labour"), "01:30 | 60");
         EXPECT_EQ(cell(row(doc, "cc1-mu1"), "annualAmount"), "1200");
         // This is the cost price of p1 alone, 1 x 12. p2 has a cost price of 0 and adds nothing;
         // the purchase price is not used in its place, unlike in the replacements below.
         EXPECT_EQ(cell(row(doc, "cc1-mu1"), "supplies"), "12");
         EXPECT_EQ(cell(row(doc, "cc1-mu1"), "management"), "Lyon Est");
       }},
      {"not invoiced: lines under guarantee or invoiced to the payer are out, a cost price of 0 takes the purchase price; not priced",
       [](Costs& s) {
         const Value doc = s.build("collective-replacements", {"cc1"}, R"({"variant":"not-invoiced"})");
         // p1 is out through its paying-client link and p3 through its guarantee. p2 alone
         // remains, grouped by contract, residence and article.
         EXPECT_EQ(rowIds(doc), (std::vector<std::string>{"cc1-r1-ar9--"}));
         // The cost price of 0 gives way to the article's purchase price: 2 x 7.5 = 15.
         EXPECT_EQ(cell(row(doc, "cc1-r1-ar9--"), "amount"), "15");
         EXPECT_EQ(cell(row(doc, "cc1-r1-ar9--"), "article"), "JT-9 | Joint torique");
         EXPECT_EQ(header(doc)["title"], "Remplacements non facturés");
         const Value bare = s.build("collective-replacements", {"cc1"}, R"({"variant":"not-priced"})");
         std::vector<std::string> keys;
         for (const auto& c : bare["items"][1]["columns"]) keys.push_back(c["key"]);
         // The variant without prices drops the amount column itself instead of leaving its cells
         // empty.
         EXPECT_EQ(keys, (std::vector<std::string>{"payer", "collective", "residence", "article", "quantity"}));
       }},
      {"detail with invoiced unticked: the piece lines not invoiceable, a contract article's designation by its first line",
       [](Costs& s) {
         const Value doc = s.build("collective-replacements-detail", {"cc1"}, R"({"invoiced":false})");
         EXPECT_EQ(header(doc)["title"], "Remplacements détaillés non facturés");
         // The guarantee does not exclude a line here, so p3 appears although the grouped report
         // leaves it out. p1 is missing because its paying-client link makes it invoiced.
         EXPECT_EQ(rowIds(doc), (std::vector<std::string>{"p3", "p2"}));  // "B-7" before "JT-9"
         EXPECT_EQ(cell(row(doc, "p3"), "article"), "B-7 | Joint fibre");
         EXPECT_EQ(cell(row(doc, "p2"), "appointment"), "RDV-Z1 | Alice");
         // By default the report takes the invoiced side: of the five piece lines, the three not
         // listed above, o1a, o2a and p1. The composite of 0 does not hide o1a here.
         EXPECT_EQ(header(s.build("collective-replacements-detail", {"cc1"}))["subtitle"], "3 remplacements facturés");
       }},
  });
}

}  // namespace
}  // namespace vorlane::reports::activity
