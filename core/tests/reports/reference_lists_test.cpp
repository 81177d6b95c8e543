// The device, installer and supplier lists.
#include "followup_fixture.hpp"

namespace vorlane::reports {
namespace {

// Links devices, installers and suppliers to the records their lists read names, cities and zones
// from. GoogleTest builds a new object for each test, so this constructor runs again each time,
// after the FollowUpFixture base whose add it calls.
struct ReferenceLists : ::testing::Test, FollowUpFixture {
  ReferenceLists() {
    add("agency", R"([{"Id":"ag1","Name":"Agence Lyon"}])");
    // c1 is named by a legal entity and c2 by a physical one, so both paths are checked: "Martin
    // SA", and "Albert Jean" with the last name first.
    add("client", R"([{"Id":"c1","LegalEntityId":"le1"},{"Id":"c2","PhysicalEntityId":"pe2"}])");
    add("legalEntity", R"([{"Id":"le1","Name":"Martin SA"}])");
    add("physicalEntity", R"([{"Id":"pe2","LastName":"Albert","FirstName":"Jean"}])");
    add("siteClient", R"([{"Id":"sc1","ClientId":"c1","SiteId":"st1"},{"Id":"sc2","ClientId":"c2","SiteId":"st2"}])");
    // dv1 reaches c1 through st1 and dv3 reaches c2 through st2. dv2 has no row here, hence its
    // empty client.
    add("siteDevice", R"([{"Id":"sd1","DeviceId":"dv1","SiteId":"st1"},{"Id":"sd3","DeviceId":"dv3","SiteId":"st2"}])");
    add("geographicalArea", R"([{"Id":"ga1","Label":"Nord"}])");
    add("address", R"([{"Id":"ad1","GeographicalAreaId":"ga1"},{"Id":"adI","City":"Lyon"},{"Id":"ad9","City":"Paris"}])");
    // Both clients share ad1, but only c1 has it as contact address, so dv3 must show no zone.
    add("clientAddress", R"([{"Id":"ca1","ClientId":"c1","AddressId":"ad1","AddressType":"contact"},
                             {"Id":"ca2","ClientId":"c2","AddressId":"ad1","AddressType":"invoice"}])");
    add("deviceBrand", R"([{"Id":"b1","Label":"Chaffo"}])");
    // dv3 has no price and adds nothing to the total: 100 + 50 = 150.
    add("device", R"([{"Id":"dv1","DeviceBrandId":"b1","CommissioningDate":"2020-05-01","NetPrice":100},
                      {"Id":"dv2","NetPrice":50},{"Id":"dv3","CommissioningDate":"2021-01-01"}])");
    add("installer", R"([{"Id":"i1","Name":"Zeta","AddressId":"adI","Phone":"0102"},{"Id":"i2","Name":"Alpha"}])");
    add("site", R"([{"Id":"st9","AddressId":"ad9"}])");
    add("articleSupplier", R"([{"Id":"su1","Name":"Fournil","SiteId":"st9","ClientReferenceFromSupplier":"C-42"}])");
  }
};

TEST_F(ReferenceLists, ReportsReadAsTheTableSays) {
  // This order matches neither expected one, so both sorts are really tested. By client the keys
  // are empty, Albert Jean, Martin SA, which gives dv2, dv3, dv1.
  const std::vector<std::string> devices = {"dv1", "dv2", "dv3"};
  checkCases(*this, {
      {"a device at no site sorts first by client", "device-list", devices, "{}", "", "@rows", "dv2,dv3,dv1,__grandTotals"},
      {"with an empty client", "device-list", devices, "{}", "dv2", "client", ""},
      {"the client's zone", "device-list", devices, "{}", "dv1", "client", "Martin SA | Zone: Nord"},
      {"no contact address, no zone", "device-list", devices, "{}", "dv3", "client", "Albert Jean"},
      {"by commissioning, devices without date first", "device-list", devices, R"({"sortOrder":"commissioning"})", "", "@rows",
       "dv2,dv1,dv3,__grandTotals"},
      {"the brand", "device-list", devices, "{}", "dv1", "brand", "Chaffo"},
      {"the total", "device-list", devices, "{}", "__grandTotals", "amount", "150"},
      {"the only agency", "device-list", devices, "{}", "", "@agency", "Agence Lyon"},
      {"installers by name", "installer-list", {"i1", "i2"}, "{}", "", "@rows", "i2,i1"},
      {"the installer's city", "installer-list", {"i1", "i2"}, "{}", "i1", "city", "Lyon"},
      {"the supplier's city through its site", "supplier-list", {"su1"}, "{}", "su1", "city", "Paris"},
      {"the customer number", "supplier-list", {"su1"}, "{}", "su1", "clientReference", "C-42"},
  });
}

// The second agency joins the one from the constructor. With two, none can be picked as the only
// one, so the header name stays empty.
TEST_F(ReferenceLists, TwoCachedAgenciesLeaveTheAgencyNameEmpty) {
  add("agency", R"([{"Id":"ag2","Name":"Agence Nord"}])");
  // One id list serves the three reports, as each finds one id of its own kind in it.
  for (const char* report : {"installer-list", "supplier-list", "device-list"})
    EXPECT_EQ(readOf(build(report, {"i1", "su1", "dv1"}), "", "@agency"), "") << report;
}

}  // namespace
}  // namespace vorlane::reports
