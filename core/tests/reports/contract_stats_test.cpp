// The contract statistics over a few contracts: movements of a period, percentages, devices per
// brand, the geographical grouping, provisions and the tariffs of contract lines.
#include "activity_fixture.hpp"

namespace vorlane::reports::activity {
namespace {

// Builds the contract reports from stored rows and compares the header, the row ids and the cell
// texts with what should be printed. The constructor seeds two contract types and four contracts,
// and each case adds the rows it needs before calling build with a report name, the selected ids
// and optional JSON parameters. A later build in the same case sees what was added or changed in
// between, including the clock and the zone offset, so the order of statements matters. Row ids
// are made of labels, such as "Annuel|Chaudor", with suffixes for headers and totals.
struct Stats : ReportStores {
  Stats() {
    // "Annuel" has no ContractDuration, which the renewal check below treats as 12 months.
    add("contractType", R"([{"Id":"ty1","Label":"Annuel"},{"Id":"ty2","Label":"Bisannuel","ContractDuration":24}])");
    // k2 is inactive and cancelled, k4 has neither type nor dates, and only k1 has a site client,
    // so only k1 can reach a geographical area.
    add("contract", R"([
      {"Id":"k1","AgencyId":"ag1","ContractTypeId":"ty1","Active":true,"AmountWithoutTax":100,"SubscriptionDate":"2026-01-10","Deadline":"2027-01-10",
       "SiteClientId":"sc1","ContractNumber":"C1"},
      {"Id":"k2","ContractTypeId":"ty1","Active":false,"AmountWithoutTax":40,"CancellationDate":"2026-02-01","SubscriptionDate":"2020-01-01",
       "Deadline":"2026-03-01"},
      {"Id":"k3","ContractTypeId":"ty2","Active":true,"AmountWithoutTax":200,"SubscriptionDate":"2025-01-01","Deadline":"2026-02-15"},
      {"Id":"k4","Active":true,"AmountWithoutTax":5}])");
  }
};

TEST(ContractStatistics, Cases) {
  runCases<Stats>({
      {"one bound only: the movement columns stay 0 and only active contracts count",
       [](Stats& s) {
         const Value doc = s.build("contract-count-stats", {"k1", "k2", "k3", "k4"}, R"({"periodFrom":"2026-01-01"})");
         EXPECT_EQ(header(doc)["title"], "Contrats au 30/04/2026");
         EXPECT_EQ(header(doc)["subtitle"], "4 contrats sélectionnés");
         // k4 is active but has no type, so it gets no row here, although the subtitle still
         // counts it among the four selected.
         EXPECT_EQ(rowIds(doc), (std::vector<std::string>{"Annuel", "Bisannuel", "__grandTotals"}));
         EXPECT_EQ(cell(row(doc, "Annuel"), "count"), "1");
         // k1 was subscribed on 2026-01-10, after periodFrom, yet the column stays 0 because
         // periodTo is missing.
         EXPECT_EQ(cell(row(doc, "Annuel"), "subscribed"), "0");
         // k1 and k3 make 2: k2 is inactive and k4 has no type.
         EXPECT_EQ(cell(row(doc, "__grandTotals"), "count"), "2");
         EXPECT_EQ(cell(row(doc, "__grandTotals"), "countPct"), "");
       }},
      {"both bounds: an inactive contract cancelled in the period counts only in \"Résiliés\"; counts round down, amounts up",
       [](Stats& s) {
         const Value doc = s.build("contract-count-stats", {"k1", "k2", "k3"}, R"({"periodFrom":"2026-01-01","periodTo":"2026-03-31"})");
         const Value& annuel = row(doc, "Annuel");
         EXPECT_EQ(cell(annuel, "count"), "1");
         EXPECT_EQ(cell(annuel, "amount"), "100");
         // Only k1 was subscribed within the period; k2 dates from 2020.
         EXPECT_EQ(cell(annuel, "subscribed"), "1");
         EXPECT_EQ(cell(annuel, "cancelled"), "1");
         // The deadline of k2, 2026-03-01, falls in the period, but the contract is already
         // cancelled and is not counted a second time as expired.
         EXPECT_EQ(cell(annuel, "expired"), "0");
         EXPECT_EQ(cell(annuel, "countPct"), "50 %");
         EXPECT_EQ(cell(annuel, "amountPct"), "34 %");  // 33.33… rounded up
         const Value& bis = row(doc, "Bisannuel");
         // 200 of 300 is 66.67, rounded up to 67. With the 34 above the column adds up to 101, so
         // the percentages must not be expected to total 100.
         EXPECT_EQ(cell(bis, "amountPct"), "67 %");
         EXPECT_EQ(cell(bis, "expired"), "1");
         EXPECT_EQ(cell(bis, "renewed"), "0");  // renewed means a deadline 24 months after the period
         // Twelve months before 2027-02-01 is 2026-02-01, inside the period, so k5 counts as
         // renewed for a type without a duration.
         s.add("contract", R"([{"Id":"k5","ContractTypeId":"ty1","Active":true,"Deadline":"2027-02-01"}])");
         EXPECT_EQ(cell(row(s.build("contract-count-stats", {"k5"}, R"({"periodFrom":"2026-01-01","periodTo":"2026-03-31"})"), "Annuel"),
                        "renewed"),
                   "1");
       }},
      {"a contract subscribed tomorrow is out; two devices of one brand count 2 and twice the amount, once in the header",
       [](Stats& s) {
         s.add("deviceBrand", R"([{"Id":"b1","Label":"Chaudor"}])");
         // The day of the report is 2026-04-30, so a subscription on 2026-05-01 is one day too
         // late, and its device d3 must not raise the count of k1's brand.
         s.add("contract", R"([{"Id":"k6","ContractTypeId":"ty1","AmountWithoutTax":70,"SubscriptionDate":"2026-05-01","Deadline":"2027-05-01"}])");
         s.add("device", R"([{"Id":"d1","ContractId":"k1","DeviceBrandId":"b1"},{"Id":"d2","ContractId":"k1","DeviceBrandId":"b1"},
                             {"Id":"d3","ContractId":"k6","DeviceBrandId":"b1"},{"Id":"d4","ContractId":"k3"}])");
         const Value doc = s.build("contract-device-category-stats", {"k1", "k3", "k4", "k6"});
         // Only k1 and k3 are left: k6 starts tomorrow, and k4 has neither a type nor a device.
         EXPECT_EQ(header(doc)["subtitle"], "2 contrats");
         EXPECT_EQ(rowIds(doc), (std::vector<std::string>{"Annuel__header", "Annuel|Chaudor", "Bisannuel__header", "Bisannuel|"}));
         // The header takes the contract's 100 once, while the brand row below takes it per
         // device, 2 x 100 = 200. The space before the euro sign is a non-breaking one; an
         // ordinary space would not match.
         EXPECT_EQ(row(doc, "Annuel__header")["label"], "Annuel - 1 contrat - 100,00\u00a0€");
         EXPECT_EQ(cell(row(doc, "Annuel|Chaudor"), "count"), "2");
         EXPECT_EQ(cell(row(doc, "Annuel|Chaudor"), "amount"), "200");
         EXPECT_EQ(cell(row(doc, "Bisannuel|"), "brand"), "(sans marque)");
       }},
      {"\"type-then-geo\" heads by type and prints \"(sans zone)\"",
       [](Stats& s) {
         // The area is found by following contract, site client, site, address and area. These
         // four rows complete the chain for k1; k3 and k4 have no site client, so their area is
         // empty.
         s.add("siteClient", R"([{"Id":"sc1","SiteId":"s1"}])");
         s.add("site", R"([{"Id":"s1","AddressId":"ad1"}])");
         s.add("address", R"([{"Id":"ad1","GeographicalAreaId":"g1"}])");
         s.add("geographicalArea", R"([{"Id":"g1","Label":"Nord"}])");
         const Value doc = s.build("contract-geo-distribution", {"k1", "k3", "k4"}, R"({"grouping":"type-then-geo"})");
         // Empty keys sort first, and the row id "|" is k4, with neither type nor area. Unlike the
         // count statistics, this report keeps contracts without a type.
         EXPECT_EQ(rowIds(doc), (std::vector<std::string>{"(vide)__header", "|", "(vide)__totals", "Annuel__header", "Annuel|Nord", "Annuel__totals",
                                                          "Bisannuel__header", "Bisannuel|", "Bisannuel__totals", "__grandTotals"}));
         EXPECT_EQ(row(doc, "(vide)__header")["label"], "(sans type)");
         EXPECT_EQ(cell(row(doc, "Bisannuel|"), "label"), "(sans zone)");
         EXPECT_EQ(cell(row(doc, "__grandTotals"), "amount"), "305");
         const Value geo = s.build("contract-geo-distribution", {"k1", "k3"});
         // Without the grouping parameter the area comes first, so "(vide)" now stands for a
         // missing area, here that of k3.
         EXPECT_EQ(row(geo, "(vide)__header")["label"], "(sans zone)");
         EXPECT_EQ(cell(row(geo, "Nord|Annuel"), "count"), "1");
       }},
      {"365.00 with a deadline 73 days ahead provisions 73.00; beyond a year the full amount; subscribed after the day is out",
       [](Stats& s) {
         // From 2026-01-01 to 2026-03-15 there are 31 + 28 + 14 = 73 days, and 365 x 73 / 365 =
         // 73. p2 runs for two years and is capped at its full 50. p1 and p2 are subscribed on the
         // day itself, which still counts.
         s.add("contract", R"([{"Id":"p1","AmountWithoutTax":365,"SubscriptionDate":"2026-01-01","Deadline":"2026-03-15"},
                               {"Id":"p2","AmountWithoutTax":50,"AmountVat":10,"SubscriptionDate":"2026-01-01","Deadline":"2028-01-01"},
                               {"Id":"p3","AmountWithoutTax":50,"SubscriptionDate":"2026-02-01","Deadline":"2027-01-01"}])");
         const Value doc = s.build("contract-provisions", {"p2", "p1", "p3"}, R"({"asOfDate":"2026-01-01"})");
         EXPECT_EQ(header(doc)["subtitle"], "2 contrats en cours au 01/01/2026");
         // The rows do not follow the order of selection, which was p2, p1, p3.
         EXPECT_EQ(rowIds(doc), (std::vector<std::string>{"p1", "p2", "__grandTotals"}));
         EXPECT_EQ(cell(row(doc, "p1"), "provision"), "73");
         EXPECT_EQ(cell(row(doc, "p2"), "provision"), "50");
         EXPECT_EQ(cell(row(doc, "p2"), "vat"), "10");
         EXPECT_EQ(cell(row(doc, "__grandTotals"), "provision"), "123");
         // Without a day, today's.
         EXPECT_EQ(header(s.build("contract-provisions", {"p2"}))["subtitle"], "1 contrats en cours au 30/04/2026");
       }},
      {"provisions: a summer-time change between the two days takes an hour off; an unreadable day is the current instant",
       [](Stats& s) {
         // Paris: UTC+1, then UTC+2 from 2026-03-29T01:00:00Z.
         s.zoneOffset = [](double utcMs) { return utcMs >= 1774746000000.0 ? 120 : 60; };
         // At 365 a year, one day is worth exactly 1, so each provision reads as a number of days.
         // From 2026-03-01 to 2026-05-13 is 73 days, less the hour lost on 29 March: 72.958,
         // printed 72.96.
         s.add("contract", R"([{"Id":"p1","AmountWithoutTax":365,"SubscriptionDate":"2026-01-01","Deadline":"2026-05-13"},
                               {"Id":"p2","AmountWithoutTax":365,"SubscriptionDate":"2026-01-01","Deadline":"2026-03-20"},
                               {"Id":"p3","AmountWithoutTax":365,"SubscriptionDate":"2026-01-01","Deadline":"2026-05-30"}])");
         const Value doc = s.build("contract-provisions", {"p1", "p2"}, R"({"asOfDate":"2026-03-01"})");
         EXPECT_EQ(cell(row(doc, "p1"), "provision"), "72.96");  // 72 days and 23 hours
         EXPECT_EQ(cell(row(doc, "p2"), "provision"), "19");     // no change in between
         // Noon makes the difference visible: the unreadable day counts from this instant, 29.5
         // days before 2026-05-30, while leaving the day out counts from the start of today and
         // gives 30.
         s.now = "2026-04-30T12:00:00";
         const Value noon = s.build("contract-provisions", {"p3"}, R"({"asOfDate":"bientôt"})");
         EXPECT_EQ(cell(row(noon, "p3"), "provision"), "29.5");
         EXPECT_EQ(header(noon)["subtitle"], "1 contrats en cours au 30/04/2026");
         EXPECT_EQ(cell(row(s.build("contract-provisions", {"p3"}), "p3"), "provision"), "30");
       }},
      {"quantity 2 at 50 in the tariff stats adds 50; lines without device, or of an appointment without device, are out",
       [](Stats& s) {
         s.add("tariff", R"([{"Id":"tf1","Label":"Tarif A"}])");
         s.add("device", R"([{"Id":"d1","TariffId":"tf1"},{"Id":"d2"}])");
         s.add("appointment", R"([{"Id":"a1","DeviceId":"d1","AgencyId":"ag1"},{"Id":"a2"}])");
         // Only l1 and l2 are kept. l3 has no device, l4 is not of type "E", and l5 has a device
         // but its appointment has none.
         s.add("appointmentLine", R"([
           {"Id":"l1","AppointmentId":"a1","Type":"E","DeviceId":"d1","Quantity":2,"UnitNetPrice":50},
           {"Id":"l2","AppointmentId":"a1","Type":"E","DeviceId":"d2","UnitNetPrice":10},
           {"Id":"l3","AppointmentId":"a1","Type":"E","UnitNetPrice":99},
           {"Id":"l4","AppointmentId":"a1","Type":"P","DeviceId":"d1","UnitNetPrice":99},
           {"Id":"l5","AppointmentId":"a2","Type":"E","DeviceId":"d1","UnitNetPrice":99}])");
         const Value doc = s.build("contract-tariff-stats", {"a1", "a2"});
         EXPECT_EQ(header(doc)["subtitle"], "2 lignes d'entretien");
         EXPECT_EQ(rowIds(doc), (std::vector<std::string>{"(vide)", "Tarif A", "__grandTotals"}));
         // The unit price is added as it is, without the quantity of l1: 50, not 100. With the 10
         // of l2, whose device has no tariff, the total is 60.
         EXPECT_EQ(cell(row(doc, "Tarif A"), "amount"), "50");
         EXPECT_EQ(cell(row(doc, "(vide)"), "tariff"), "(sans tarif)");
         EXPECT_EQ(cell(row(doc, "__grandTotals"), "amount"), "60");
       }},
  });
}

}  // namespace
}  // namespace vorlane::reports::activity
