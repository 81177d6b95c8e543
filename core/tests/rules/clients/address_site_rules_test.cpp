// Address, site, site link, residence and agency rules.
#include "clients_fixture.hpp"

namespace vorlane::testing {
namespace {

// Exercises client rules through a fixture of record stores: a test loads rows, fires a rule with
// an update, a create or a command, then reads the stored fields back. One address edit can travel
// far, from its area to the technician and analytic of its sites, or from its residence to its
// text and on to clients and contracts. Related rows must be in the stores before the edit that
// fires the rule. Loaded rows stand for saved records and created ones for new records, a
// difference some rules depend on. Each test builds its own fixture, so no records carry over.
TEST(AddressArea, TheFirstAreaOfTheZipInStoreOrderWinsOnceTheCityIsTyped) {
  ClientRulesFixture f;
  // g1 and g2 share a zip, so getting g1 later shows that load order decides between them.
  f.load("geographicalArea", R"([{"Id":"g0","Zip":"75002"},{"Id":"g1","Zip":"75001"},{"Id":"g2","Zip":"75001"}])");
  f.load("address", R"([{"Id":"ad1","GeographicalAreaId":"gx"}])");
  f.update("address", "ad1", R"({"City":"Paris"})");
  EXPECT_EQ(f.field("address", "ad1", "GeographicalAreaId"), "gx") << "a city typed before the zip changes nothing";
  f.update("address", "ad1", R"({"Zip":"75001"})");
  EXPECT_EQ(f.field("address", "ad1", "GeographicalAreaId"), "gx") << "the zip alone does not fire the rule";
  // This update carries only the city; the zip it is matched on is the 75001 stored by the step
  // before.
  f.update("address", "ad1", R"({"City":"PARIS"})");
  EXPECT_EQ(f.field("address", "ad1", "GeographicalAreaId"), "g1");
  f.update("address", "ad1", R"({"Zip":"99999","City":"Ailleurs"})");
  EXPECT_EQ(f.field("address", "ad1", "GeographicalAreaId"), "g1") << "no area of that zip keeps the area";
  // Zip 75002 would match g0, so keeping g1 shows that the null city stopped the lookup.
  f.update("address", "ad1", R"({"Zip":"75002","City":null})");
  EXPECT_EQ(f.field("address", "ad1", "GeographicalAreaId"), "g1") << "an emptied city changes nothing";
}

// Setting the area on an address reaches the sites at that address. The technician comes from the
// area's main row, else from the setting; the analytic comes from the area, else from the setting.
// Only a created site is rewritten.
TEST(AddressArea, NewSitesTakeTheAreasMainTechnicianAndAnalyticAndSavedSitesKeepTheirs) {
  struct Case {
    const char* name;
    const char* technicianAreas;
    const char* areaAnalytic;  // nullptr: the area has none
    bool analyticSetting;
    Value technician;
    // A null here means the new site's own "anx" is cleared when neither the area nor the setting
    // gives an analytic.
    Value analytic;
  };
  const std::vector<Case> cases = {
      {"main technician and area analytic", R"([{"Id":"ta1","GeographicalAreaId":"g1","TechnicianId":"t2"},
        {"Id":"ta2","GeographicalAreaId":"g1","TechnicianId":"t3","Main":true}])",
       "an-area", true, "t3", "an-area"},
      {"no main technician: the setting's; no area analytic: the setting's",
       R"([{"Id":"ta1","GeographicalAreaId":"g1","TechnicianId":"t2"}])", nullptr, true, "t-param", "an-param"},
      {"a deleted main row falls back", R"([{"Id":"ta9","GeographicalAreaId":"g1","TechnicianId":"t9","Main":true,
        "_deleted":true}])",
       nullptr, false, "t-param", nullptr},
  };
  for (const auto& c : cases) {
    ClientRulesFixture f;
    f.setting("technicianClient", "t-param", "varchar");
    // The setting holds an analytic's code, not its id: "P" is resolved to the row "an-param"
    // loaded next.
    if (c.analyticSetting) f.setting("analytical", "P", "varchar");
    f.load("analytic", R"([{"Id":"an-param","Code":"P"}])");
    Record area{{"Id", "g1"}, {"Zip", "75001"}};
    // Without an analytic the key is left out of the area record, rather than stored as null.
    if (c.areaAnalytic) area["AnalyticId"] = c.areaAnalytic;
    ASSERT_TRUE(f.store("geographicalArea").loadRecords({area}).ok());
    f.loadMarked("technicianArea", c.technicianAreas);
    f.load("address", R"([{"Id":"ad1"}])");
    f.load("site", R"([{"Id":"saved","AddressId":"ad1","TechnicianId":"t0","AnalyticId":"an0"}])");
    // The new site starts with its own values, so the checks prove that they are overwritten and
    // not merely filled when empty.
    const std::string site = f.create("site", R"({"AddressId":"ad1","TechnicianId":"tx","AnalyticId":"anx"})");
    f.update("address", "ad1", R"({"GeographicalAreaId":"g1"})");
    EXPECT_EQ(f.field("site", site, "TechnicianId"), c.technician) << c.name;
    EXPECT_EQ(f.field("site", site, "AnalyticId"), c.analytic) << c.name;
    EXPECT_EQ(f.field("site", "saved", "TechnicianId"), "t0") << c.name;
    EXPECT_EQ(f.field("site", "saved", "AnalyticId"), "an0") << c.name;
  }
}

// Shared rows for the residence tests: r1 has an area, a VAT and a map, while r2 has a null VAT
// and an empty map. Of the addresses to be linked, ad1 is empty and ad2 already has a city, which
// decides whether text is copied.
struct ResidenceFixture : ClientRulesFixture {
  ResidenceFixture() {
    load("residence", R"([{"Id":"r1","GeographicalAreaId":"g1","VatId":"v55","Map":"B4"},
                          {"Id":"r2","VatId":null,"Map":""}])");
    load("geographicalArea", R"([{"Id":"g1","Zip":"69001"},{"Id":"g2","Zip":"69002"}])");
    // The sibling to be deleted comes first, so a copy that overlooked the deletion would show
    // "Ailleurs".
    load("address", R"([{"Id":"sib-deleted","ResidenceId":"r1","Address1":"Ailleurs"},
                        {"Id":"sibling","ResidenceId":"r1","Address1":"3 rue Neuve","AdditionalAddress":"Bât A",
                         "Zip":"69002","City":"Lyon"},
                        {"Id":"ad1"},{"Id":"ad2","City":"Lyon"}])");
    // EXPECT is needed here because the ASSERT macros return from the function, which a
    // constructor does not allow.
    EXPECT_TRUE(store("address").markForDeletion("sib-deleted").ok());
    load("client", R"([{"Id":"c1","VatId":"v20","Map":"old"},{"Id":"c2","VatId":"v20"},{"Id":"c3","VatId":"v20"}])");
  }
};

// Two rules set the area in turn: r1 first gives g1, then the copied zip 69002 selects g2. The
// later one must win.
TEST(ResidenceFill, AnEmptyAddressCopiesASiblingsTextAndTheAreaFollowsTheCopiedZip) {
  ResidenceFixture f;
  f.update("address", "ad1", R"({"ResidenceId":"r1"})");
  Value address = f.record("address", "ad1");
  EXPECT_EQ(address["Address1"], "3 rue Neuve");
  EXPECT_EQ(address["AdditionalAddress"], "Bât A");
  EXPECT_EQ(address["Zip"], "69002");
  EXPECT_EQ(address["City"], "Lyon");
  EXPECT_EQ(address["GeographicalAreaId"], "g2") << "the copied city runs the zip's area after the residence's";
  // No text is copied here, so no zip lookup follows and the residence's own g1 stays.
  f.update("address", "ad2", R"({"ResidenceId":"r1"})");
  EXPECT_EQ(f.field("address", "ad2", "GeographicalAreaId"), "g1");
  EXPECT_TRUE(isMissing(f.field("address", "ad2", "Address1"))) << "an address with a city keeps its text";
}

// The values travel from the address through its sites and their siteClient rows to the clients.
// The clientAddress rows are used only when that path finds no occupant.
TEST(ResidenceFill, VatAndMapGoToTheCurrentOccupantsElseToTheContactClients) {
  ResidenceFixture f;
  f.load("site", R"([{"Id":"s1","AddressId":"ad1"}])");
  f.load("siteClient", R"([{"Id":"sc1","SiteId":"s1","ClientId":"c1"},
                           {"Id":"sc2","SiteId":"s1","ClientId":"c2","ExitDate":"2023-01-01"}])");
  // c3 is a contact of both addresses, so the same client shows the path being skipped for ad1 and
  // taken for ad2.
  f.load("clientAddress",
         R"([{"Id":"ca1","AddressId":"ad1","ClientId":"c3"},{"Id":"ca2","AddressId":"ad2","ClientId":"c3"}])");
  f.update("address", "ad1", R"({"ResidenceId":"r1"})");
  EXPECT_EQ(f.field("client", "c1", "VatId"), "v55");
  EXPECT_EQ(f.field("client", "c1", "Map"), "B4");
  EXPECT_EQ(f.field("client", "c2", "VatId"), "v20") << "a client who left the site";
  EXPECT_EQ(f.field("client", "c3", "VatId"), "v20") << "occupants exist: contacts are not reached";
  // No site at ad2: the clients whose contact address it is. The residence's empty VAT is
  // written as it stands and its empty map leaves the client's.
  f.update("client", "c3", R"({"Map":"keep"})");
  f.update("address", "ad2", R"({"ResidenceId":"r2"})");
  EXPECT_TRUE(f.field("client", "c3", "VatId").is_null());
  EXPECT_EQ(f.field("client", "c3", "Map"), "keep");
}

// The null VAT passes through two steps from a single address edit: r2 to client c1, then to
// contract k1, which hangs on c1's site link sc1.
TEST(ResidenceFill, EmptyVatCascadesToTheOccupantsContracts) {
  ResidenceFixture f;
  f.load("site", R"([{"Id":"s1","AddressId":"ad1"}])");
  f.load("siteClient", R"([{"Id":"sc1","SiteId":"s1","ClientId":"c1"}])");
  f.load("contract", R"([{"Id":"k1","SiteClientId":"sc1","VatId":"v20"}])");
  f.update("address", "ad1", R"({"ResidenceId":"r2"})");
  EXPECT_TRUE(f.field("client", "c1", "VatId").is_null());
  EXPECT_TRUE(f.field("contract", "k1", "VatId").is_null());
}

// r9 is not among the loaded residences, and "lonely" has neither an area nor another address to
// copy from. Both updates run before the checks, so neither may leave anything behind.
TEST(ResidenceFill, NoResidenceOrNoSiblingLeavesTheAddressEmpty) {
  ResidenceFixture f;
  f.load("residence", R"([{"Id":"lonely"}])");
  f.update("address", "ad1", R"({"ResidenceId":"r9"})");
  f.update("address", "ad1", R"({"ResidenceId":"lonely"})");
  Value address = f.record("address", "ad1");
  EXPECT_TRUE(isMissing(address["Address1"]));
  EXPECT_TRUE(isMissing(address["GeographicalAreaId"]));
}

// A name of two spaces counts as empty, like a missing one. A real name is kept, and a site at
// another address is not touched.
TEST(SiteName, EmptyOrBlankSiteNamesFollowTheStreet) {
  ClientRulesFixture f;
  f.load("address", R"([{"Id":"ad1"}])");
  f.load("site", R"([{"Id":"s1","AddressId":"ad1","Name":"  "},{"Id":"s2","AddressId":"ad1","Name":"Chaufferie"},
                     {"Id":"s3","AddressId":"ad1"},{"Id":"s4","AddressId":"other"}])");
  f.update("address", "ad1", R"({"Address1":"12 rue des Lilas"})");
  EXPECT_EQ(f.field("site", "s1", "Name"), "12 rue des Lilas");
  EXPECT_EQ(f.field("site", "s2", "Name"), "Chaufferie");
  EXPECT_EQ(f.field("site", "s3", "Name"), "12 rue des Lilas");
  EXPECT_TRUE(isMissing(f.field("site", "s4", "Name")));
}

// Each default is checked twice, once on a bare record and once with a value given at creation,
// which must win over the default.
TEST(SiteDefaults, NewSitesLinksAndResidencesGetTheirDefaults) {
  ClientRulesFixture f;
  f.setting("technicianClient", "t1", "varchar");
  // The setting is a rate, not an id: the text "10" has to find the row whose Vat1 is the number
  // 10. Loading v20 first shows that the match is by rate and not by position.
  f.setting("vatRate", "10", "decimal");
  f.load("vat", R"([{"Id":"v20","Vat1":20},{"Id":"v10","Vat1":10}])");
  EXPECT_EQ(f.field("site", f.create("site"), "TechnicianId"), "t1");
  EXPECT_EQ(f.field("site", f.create("site", R"({"TechnicianId":"t7"})"), "TechnicianId"), "t7");
  // The expected day is a constant, so the fixture's current day must not follow the real clock.
  EXPECT_EQ(f.field("siteClient", f.create("siteClient"), "EntryDate"), "2024-05-14");
  EXPECT_EQ(f.field("siteClient", f.create("siteClient", R"({"EntryDate":"2024-01-02"})"), "EntryDate"), "2024-01-02");
  EXPECT_EQ(f.field("residence", f.create("residence"), "VatId"), "v10");
  EXPECT_EQ(f.field("residence", f.create("residence", R"({"VatId":"v20"})"), "VatId"), "v20");
}

// The command goes from the site through its siteDevice rows to the devices, and changes a device
// only if its VAT equals oldVatId.
TEST(SiteVat, OnlyTheSitesDevicesOfTheOldVatMoveToTheNewOne) {
  ClientRulesFixture f;
  f.load("site", R"([{"Id":"s1"}])");
  // The rows cover a past link, a device with another VAT, a null device, another site, and a
  // device id, d9, that has no record.
  f.load("siteDevice", R"([{"Id":"sd1","SiteId":"s1","DeviceId":"d1","ExitDate":"2020-01-01"},
    {"Id":"sd2","SiteId":"s1","DeviceId":"d2"},{"Id":"sd3","SiteId":"s1","DeviceId":null},
    {"Id":"sd4","SiteId":"s2","DeviceId":"d4"},{"Id":"sd5","SiteId":"s1","DeviceId":"d9"}])");
  f.load("device", R"([{"Id":"d1","VatId":"A"},{"Id":"d2","VatId":"C"},{"Id":"d4","VatId":"A"}])");
  // Equal VATs, and then a missing new VAT, must leave d1 as it is; the second call would
  // otherwise empty it.
  EXPECT_TRUE(f.command("site", "s1", "propagate-vat-to-devices", R"({"oldVatId":"A","newVatId":"A"})").empty());
  EXPECT_TRUE(f.command("site", "s1", "propagate-vat-to-devices", R"({"oldVatId":"A"})").empty());
  EXPECT_EQ(f.field("device", "d1", "VatId"), "A");
  // The result is empty here as well, when the command does its work, so success can only be read
  // from the devices.
  EXPECT_TRUE(f.command("site", "s1", "propagate-vat-to-devices", R"({"oldVatId":"A","newVatId":"B"})").empty());
  EXPECT_EQ(f.field("device", "d1", "VatId"), "B") << "past rows count too";
  EXPECT_EQ(f.field("device", "d2", "VatId"), "C");
  EXPECT_EQ(f.field("device", "d4", "VatId"), "A");
}

// The prefix with its blank takes 9 characters, which leaves 21 for the agency's name. Trimming
// works on the joined text, so blanks in front of the name survive, and it comes before the cut,
// so a cut can leave a blank at the end. A name that is not text counts as empty.
TEST(AgencyCopy, NameIsCopieDeAndTheNameTrimmedThenCutAtThirtyCharacters) {
  struct Case {
    const char* agency;
    const char* name;
  } cases[] = {
      {R"({"Name":"Lyon"})", "Copie de Lyon"},
      {R"({"Name":"  Lyon  "})", "Copie de   Lyon"},
      {R"({})", "Copie de"},
      {R"({"Name":12})", "Copie de"},
      // 40 characters whose 21st is not a blank: the copy takes the first 21.
      {R"({"Name":"Agence Rhone Alpes NordEst Villeurbannes"})", "Copie de Agence Rhone Alpes No"},
      // The 21st character is a blank: the cut keeps it, and the command trims it later.
      {R"({"Name":"Agence Rhone Alpes N ordEst Villeurbannn"})", "Copie de Agence Rhone Alpes N "},
      {R"({"Name":"Agence Rhône-Alpes Écully Sud et Ouest!!"})", "Copie de Agence Rhône-Alpes Éc"},
  };
  // The accented case shows that the limit counts characters, not bytes: its 30 characters take 32
  // bytes in UTF-8.
  for (const auto& c : cases) EXPECT_EQ(rules::agencyCopyName(Value::parse(c.agency)), c.name) << c.agency;
  ClientRulesFixture f;
  f.load("agency", R"([{"Id":"a1","Name":"Agence Rhone Alpes N ordEst Villeurbannn"}])");
  const std::string name = rules::agencyCopyName(f.record("agency", "a1"));
  // The name is pasted into the JSON unescaped, which works because this one has no quotes or
  // backslashes.
  const std::string params = R"({"name":")" + name + R"("})";
  Value result = f.command("agency", "a1", "create-agency-from-source", params.c_str());
  // The proposed name had 30 characters with a blank at the end; the command stores 29.
  EXPECT_EQ(f.record("agency", result["_createdId"].get<std::string>())["Name"], "Copie de Agence Rhone Alpes N");
}

// The copy takes the source's fields, except for the name given in the command, and gets its own
// set of header rows. The header hx of agency a2 must not be copied.
TEST(AgencyCopy, CopiesTheAgencyAndItsHeadersWithoutCreationRules) {
  ClientRulesFixture f;
  f.load("agency", R"([{"Id":"a1","Code":"LY","Name":"Lyon","InvoicePrefix":"FL"}])");
  f.load("agencyHeader", R"([{"Id":"h1","AgencyId":"a1","HeaderNumber":1,"HeaderText":"Ligne 1"},
    {"Id":"h2","AgencyId":"a1","HeaderNumber":2},{"Id":"hx","AgencyId":"a2"},{"Id":"h3","AgencyId":"a1","HeaderNumber":3}])");
  EXPECT_TRUE(rules::canCreateAgencyFromSource(f.record("agency", "a1")));
  Value result = f.command("agency", "a1", "create-agency-from-source", R"({"name":"  Lyon Sud "})");
  ASSERT_EQ(result["_createdEntity"], "agency");
  const std::string id = result["_createdId"].get<std::string>();
  Value agency = f.record("agency", id);
  EXPECT_EQ(agency["Name"], "Lyon Sud");
  EXPECT_EQ(agency["Code"], "LY");
  EXPECT_EQ(agency["InvoicePrefix"], "FL");
  // The loaded a1 does not count as created, so the copy is the only entry.
  EXPECT_EQ(f.store("agency").data().createdItemIds.size(), 1u);
  std::vector<double> numbers;
  for (const auto& entry : f.store("agencyHeader").data().itemsCache)
    if (member(*entry.record, "AgencyId") == id) {
      // The copied headers must be marked as new records, as the copied agency is.
      EXPECT_TRUE(f.store("agencyHeader").isItemCreated(entry.id));
      numbers.push_back(member(*entry.record, "HeaderNumber").get<double>());
    }
  // Vectors compare in order, so the copies must also stand in the store in the order of their
  // sources.
  EXPECT_EQ(numbers, (std::vector<double>{1, 2, 3}));
  // The loop sees only headers of the new agency; this count would also reveal a copy made under
  // another one.
  EXPECT_EQ(f.store("agencyHeader").data().createdItemIds.size(), 3u);
}

// The name is required and has no fallback: the command neither builds the "Copie de" name itself
// nor turns the number 12 into text.
TEST(AgencyCopy, ABlankOrMissingNameCreatesNothing) {
  ClientRulesFixture f;
  f.load("agency", R"([{"Id":"a1","Name":"Lyon"}])");
  for (const char* params : {R"({"name":"   "})", R"({})", R"({"name":12})"})
    EXPECT_TRUE(f.command("agency", "a1", "create-agency-from-source", params).empty()) << params;
  // Checked after all three calls, so a single agency left means that none of them added one.
  EXPECT_EQ(f.store("agency").data().itemsCache.size(), 1u);
}

}  // namespace
}  // namespace vorlane::testing
