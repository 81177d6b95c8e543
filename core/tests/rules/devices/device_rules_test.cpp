// Device rules: warranty end, tariff selection over the three condition stores, and the
// contract amounts, durations and client totals a device edit rewrites.
#include <gtest/gtest.h>

#include "rules/area_fixture.hpp"
#include "vorlane/rules/contracts.hpp"
#include "vorlane/rules/devices.hpp"

namespace vorlane::testing {
namespace {

// Drives the device rules by editing devices in the store, then reads what was written on the
// device, its contract and its client. The contract rules are registered too, as a device edit
// reaches contract amounts and client totals. One test calls the summing function directly, to pin
// down its rounding apart from the rules. How far an edit spreads depends on the rows loaded:
// without a link from site to client, it stops at the device's own contract.
void registerAreas(engine::RuleCatalogue& c) {
  rules::registerDeviceRules(c);
  rules::registerContractRules(c);
}

struct Devices : ::testing::Test {
  AreaFixture f{registerAreas};
  void update(std::string_view endpoint, std::string_view id, const char* changes) {
    ASSERT_TRUE(f.store(endpoint).updateItemLocally(id, json(changes)).ok());
  }
};

struct WarrantyCase {
  const char* commissioning;
  Value years;
  Value expected;  // null: left as it was
};

TEST_F(Devices, WarrantyEndIsTheCommissioningDateWholeYearsLater) {
  // Years are cut to a whole number, so 2.9 counts as 2. A 29 February falls back to the 28th
  // unless the target year is a leap year. A duration of zero or less, the year 0001 or an
  // unreadable date leaves the end date alone.
  const WarrantyCase cases[] = {
      {"2024-02-29", 1, "2025-02-28"},  {"2024-02-29", 4, "2028-02-29"}, {"2023-01-31", 2.9, "2025-01-31"},
      {"2023-01-31", 0, nullptr},       {"2023-01-31", -1, nullptr},     {"0001-05-01", 1, nullptr},
      {"abcd-05-01", 1, nullptr},       {"", 3, nullptr},
  };
  int n = 0;
  for (const auto& c : cases) {
    const std::string id = "D" + std::to_string(n++);
    // The end date starts as null, so a null afterwards means that the rule wrote nothing.
    ASSERT_TRUE(f.store("device").loadRecords({Record{{"Id", id}, {"EndGuaranteeDate", nullptr}}}).ok());
    // Both fields go in one update, so the rule sees the date and the duration together.
    Record change = Value::object();
    change["CommissioningDate"] = c.commissioning;
    change["GuaranteeDuration"] = c.years;
    ASSERT_TRUE(f.store("device").updateItemLocally(id, change).ok());
    EXPECT_EQ(f.record("device", id)["EndGuaranteeDate"], c.expected) << c.commissioning << " + " << c.years;
  }
}

struct SelectionCase {
  const char* name;
  const char* byType;
  const char* byArea;
  const char* byCategory;
  Value expected;
};

TEST_F(Devices, TheTariffIsChosenOnlyWhenExactlyOneFitsAllThreeConditions) {
  // A tariff with no row in a condition store is not restricted by it; with rows, one match is
  // enough. In the last case T1 fits through c2 despite c1, while the single row of T2 names
  // another category. Null stands for two outcomes: no tariff fits, or more than one does.
  const SelectionCase cases[] = {
      {"no rows: both fit", "[]", "[]", "[]", nullptr},
      {"T2 restricted to another type", R"([{"Id":"r","TariffId":"T2","ContractTypeId":"OTHER"}])", "[]", "[]", "T1"},
      {"T1 in another area, T2 in ours", "[]",
       R"([{"Id":"r1","TariffId":"T1","GeographicalAreaId":"GA9"},{"Id":"r2","TariffId":"T2","GeographicalAreaId":"GA1"}])",
       "[]", "T2"},
      {"both restricted elsewhere", R"([{"Id":"r","TariffId":"T2","ContractTypeId":"OTHER"}])", "[]",
       R"([{"Id":"c","TariffId":"T1","DeviceCategoryId":"CAT9"}])", nullptr},
      {"one of several rows matches", "[]", "[]",
       R"([{"Id":"c1","TariffId":"T1","DeviceCategoryId":"CAT9"},{"Id":"c2","TariffId":"T1","DeviceCategoryId":"CAT1"},
           {"Id":"c3","TariffId":"T2","DeviceCategoryId":"CAT9"}])",
       "T1"},
  };
  for (const auto& c : cases) {
    // A new fixture for each case keeps the condition rows of one from restricting the tariffs of
    // the next.
    AreaFixture g{registerAreas};
    g.load("contract", R"([{"Id":"K","ContractTypeId":"CT"}])");
    // The area isn't on the device: it is found through the site and its address, here S, then A,
    // then GA1.
    g.load("address", R"([{"Id":"A","GeographicalAreaId":"GA1"}])");
    g.load("site", R"([{"Id":"S","AddressId":"A"}])");
    g.load("tariff", R"([{"Id":"T1"},{"Id":"T2"}])");
    g.load("tariffContractType", c.byType);
    g.load("tariffGeographicalArea", c.byArea);
    g.load("tariffDeviceCategory", c.byCategory);
    g.load("device", R"([{"Id":"D","SiteId":"S","ContractId":"K","TariffId":null}])");
    // The category is both the change that starts the selection and the value compared with the
    // category rows.
    ASSERT_TRUE(g.store("device").updateItemLocally("D", json(R"({"DeviceCategoryId":"CAT1"})")).ok());
    EXPECT_EQ(g.record("device", "D")["TariffId"], c.expected) << c.name;
  }
}

TEST_F(Devices, ContractSumsRoundEachVatThenEachTotalOnceAndIncludeMarkedDevices) {
  f.load("vat", R"([{"Id":"V20","Vat1":20},{"Id":"V55","Vat1":5.5}])");
  f.load("device", R"([
    {"Id":"A","ContractId":"K","NetPrice":0.05,"VatId":"V55"},
    {"Id":"B","ContractId":"K","NetPrice":0.05,"VatId":"V55"},
    {"Id":"C","ContractId":"K","NetPrice":100,"VatId":"V20"},
    {"Id":"D","ContractId":"OTHER","NetPrice":999,"VatId":"V20"},
    {"Id":"E","ContractId":"K","NetPrice":10,"VatId":"MISSING"}])");
  // A device marked for deletion stays in the store and still brings its 10 to the sums.
  ASSERT_TRUE(f.store("device").markForDeletion("E").ok());
  store::StoreState devices(&f.store("device"));
  store::StoreState vats(&f.store("vat"));
  const rules::ContractAmounts a = rules::sumContractDeviceAmounts("K", devices, vats);
  // 0.05 at 5.5 % is 0.05 (0.05275 rounds down) twice; 100 at 20 % is 120; E counts at 0 %.
  EXPECT_DOUBLE_EQ(a.withoutTax, 110.1);
  // Rounding each device matters here: A and B each lose their 0.00275 of VAT. Taken together, 5.5
  // % of 0.10 is 0.0055, which would round to 0.01 and give 20.01.
  EXPECT_DOUBLE_EQ(a.vat, 20);
  EXPECT_DOUBLE_EQ(a.includingTax, 130.1);
}

TEST_F(Devices, WithoutAClientOnlyTheDevicesOwnContractIsRecomputed) {
  f.load("contract", R"([{"Id":"K1","Active":true},{"Id":"K2","Active":true,"AmountWithoutTax":7,"MaintenanceDeviceDuration":"05:00:00"}])");
  f.load("client", R"([{"Id":"C","ShowContractAmount":42}])");
  // The device has no site, so no client can be found from it, and its contract is the only one
  // the rules can reach.
  f.load("device", R"([{"Id":"D","NetPrice":100,"MaintenanceDuration":"01:00:00"}])");
  update("device", "D", R"({"ContractId":"K1"})");
  EXPECT_EQ(f.record("contract", "K1")["AmountWithoutTax"], 100);
  EXPECT_EQ(f.record("contract", "K1")["MaintenanceDeviceDuration"], "01:00:00");
  // K2 would drop to 0 if it were summed again, as it has no device.
  EXPECT_EQ(f.record("contract", "K2")["AmountWithoutTax"], 7);
  EXPECT_EQ(f.record("contract", "K2")["MaintenanceDeviceDuration"], "05:00:00");
  EXPECT_EQ(f.record("client", "C")["ShowContractAmount"], 42);
  // The device takes over the active state of the contract it has just joined.
  EXPECT_EQ(f.record("device", "D")["UnderActiveContract"], true);
}

TEST_F(Devices, AHandTypedContractKeepsItsAmountsButCountsInTheClientTotal) {
  // SetContractAmount on the contract type is what keeps the device sums out of the contract.
  f.load("contractType", R"([{"Id":"HAND","SetContractAmount":true}])");
  f.load("siteClient", R"([{"Id":"L","SiteId":"S","ClientId":"C"}])");
  f.load("client", R"([{"Id":"C"}])");
  f.load("contract", R"([{"Id":"K","SiteClientId":"L","ContractTypeId":"HAND","Active":true,
                          "AmountWithoutTax":500,"AmountIncludingTax":600},
                         {"Id":"K2","SiteClientId":"L","Active":true}])");
  f.load("device", R"([{"Id":"D","SiteId":"S","ContractId":"K","NetPrice":1},{"Id":"E","SiteId":"S","NetPrice":20}])");
  // Summed from its devices, K would fall from 500 to the price of D alone.
  update("device", "D", R"({"GrossPrice":50})");
  EXPECT_EQ(f.record("contract", "K")["AmountWithoutTax"], 500);
  // Moving E brings 20 to K2, with no VAT id and so no tax. The client total then has to be formed
  // again.
  update("device", "E", R"({"ContractId":"K2"})");
  EXPECT_EQ(f.record("contract", "K")["AmountIncludingTax"], 600);
  EXPECT_EQ(f.record("contract", "K2")["AmountIncludingTax"], 20);
  // 600 typed on K plus 20 summed on K2.
  EXPECT_EQ(f.record("client", "C")["ShowContractAmount"], 620);
}

TEST_F(Devices, DeletingADeviceRewritesNoContract) {
  f.load("contract", R"([{"Id":"K","Active":true,"AmountWithoutTax":100}])");
  f.load("device", R"([{"Id":"D","ContractId":"K","NetPrice":100}])");
  // The mark alone leaves the contract's 100 in place, in line with the sums, which still count a
  // marked device.
  ASSERT_TRUE(f.store("device").markForDeletion("D").ok());
  EXPECT_EQ(f.record("contract", "K")["AmountWithoutTax"], 100);
}

}  // namespace
}  // namespace vorlane::testing
