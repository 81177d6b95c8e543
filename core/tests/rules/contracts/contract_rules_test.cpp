// Tariff amounts, the contract invoicing reset, activity carried to devices and client, and
// the exclusive pairs of contract type options.
#include <gtest/gtest.h>

#include "rules/area_fixture.hpp"
#include "vorlane/params/parameters.hpp"
#include "vorlane/rules/contracts.hpp"

namespace vorlane::testing {
namespace {

// Exercises the contract rules through the stores: a test loads rows, edits one with
// updateItemLocally, then reads what the rules wrote in that row or in related ones. The rules
// have run by the time the update returns, so the reads follow at once. The fixture loads two VAT
// rates before each test, and the tariff cases refer to them by id.
void registerContracts(engine::RuleCatalogue& c) { rules::registerContractRules(c); }

struct Contracts : ::testing::Test {
  AreaFixture f{registerContracts};
  void SetUp() override { f.load("vat", R"([{"Id":"V20","Vat1":20},{"Id":"V55","Vat1":5.5}])"); }
  // The assertion leaves only this helper when an update fails; the calling test goes on and may
  // report further mismatches caused by it.
  void update(std::string_view endpoint, std::string_view id, const Record& changes) {
    ASSERT_TRUE(f.store(endpoint).updateItemLocally(id, changes).ok());
  }
};

// Each row starts from a tariff of 10 without tax and 12 with tax, at 20 %.
struct ChainCase {
  const char* edit;  // the edited field's new value, as a JSON object
  bool includingVat;
  double ht, ttc;    // what the tariff holds afterwards
};

TEST_F(Contracts, TariffAmountsFollowTheEntryMode) {
  // The entry mode decides which amount drives the other; editing the driven one changes nothing
  // else, so 50 with tax leaves 10 without. Without tax as the driver, the VAT is rounded and
  // added to the amount as typed: 10.004 gives 2.00 of VAT and 12.004. With tax as the driver, 13
  // / 1.2 is rounded to 10.83. A VAT change recomputes the amount with tax in both modes, and no
  // VAT counts as 0 %.
  const ChainCase cases[] = {
      {R"({"AmoutWithoutTax":10.004})", false, 10.004, 12.004},
      {R"({"AmountIncludingTax":50})", false, 10, 50},
      {R"({"AmoutWithoutTax":25})", true, 25, 12},
      {R"({"AmountIncludingTax":13})", true, 10.83, 13},
      {R"({"VatId":"V55"})", false, 10, 10.55},
      {R"({"VatId":"V55"})", true, 10, 10.55},
      {R"({"VatId":null})", false, 10, 10},
  };
  int n = 0;
  for (const auto& c : cases) {
    f.stores.setParameters(nullptr);
    params::ParameterSet settings;
    if (c.includingVat)
      settings.setRecords({Record{{"Name", "priceIncludingVat"}, {"Value", "true"}, {"Type", "bit"}}});
    f.stores.setParameters(&settings);
    // A new id for each row keeps one case from starting on the amounts left by another.
    const std::string id = "T" + std::to_string(n++);
    ASSERT_TRUE(f.store("tariff")
                    .loadRecords({Record{{"Id", id}, {"VatId", "V20"}, {"AmoutWithoutTax", 10}, {"AmountIncludingTax", 12}}})
                    .ok());
    update("tariff", id, json(c.edit));
    EXPECT_DOUBLE_EQ(f.record("tariff", id)["AmoutWithoutTax"].get<double>(), c.ht) << c.edit << c.includingVat;
    EXPECT_DOUBLE_EQ(f.record("tariff", id)["AmountIncludingTax"].get<double>(), c.ttc) << c.edit << c.includingVat;
    // The stores were given the address of settings, which dies at the end of this pass, so they
    // must let go of it first.
    f.stores.setParameters(nullptr);
  }
}

TEST_F(Contracts, AnyInvoicingChangeRestartsTheInvoiceNumberAndKeepsAGivenNextDate) {
  // K has no next invoice date and L has one; that is what separates the two outcomes below.
  f.load("contract", R"([{"Id":"K","Deadline":"2026-06-30","Invoicing":0,"InvoiceNumber":4,"NextInvoiceDate":null},
                         {"Id":"L","Deadline":"2026-06-30","Invoicing":12,"InvoiceNumber":2,"NextInvoiceDate":"2026-01-31"}])");
  update("contract", "K", json(R"({"Invoicing":12})"));
  // The missing date is filled from the contract's deadline.
  EXPECT_EQ(f.record("contract", "K")["NextInvoiceDate"], "2026-06-30");
  EXPECT_EQ(f.record("contract", "K")["InvoiceNumber"], 1);
  update("contract", "L", json(R"({"Invoicing":3})"));
  // A date already there is kept, though the invoice number still goes back to 1.
  EXPECT_EQ(f.record("contract", "L")["NextInvoiceDate"], "2026-01-31");
  EXPECT_EQ(f.record("contract", "L")["InvoiceNumber"], 1);
  // Emptying the invoicing also empties the next date, even one that the previous edit had kept.
  update("contract", "L", json(R"({"Invoicing":null})"));
  EXPECT_EQ(f.record("contract", "L")["NextInvoiceDate"], nullptr);
}

TEST_F(Contracts, ActivityReachesTheDevicesAndOnlyThisClientsTotal) {
  // A contract reaches its client through a siteClient row: K1 and K2 lead to C by L1 and L2, and
  // KX leads to X.
  f.load("siteClient", R"([{"Id":"L1","SiteId":"S1","ClientId":"C"},{"Id":"L2","SiteId":"S2","ClientId":"C"},
                           {"Id":"LX","SiteId":"S3","ClientId":"X"}])");
  f.load("client", R"([{"Id":"C","UnderContract":false},{"Id":"X","UnderContract":true,"ShowContractAmount":9}])");
  f.load("contract", R"([{"Id":"K1","SiteClientId":"L1","Active":false,"AmountIncludingTax":100.005},
                         {"Id":"K2","SiteClientId":"L2","Active":true,"AmountIncludingTax":50},
                         {"Id":"KX","SiteClientId":"LX","Active":true,"AmountIncludingTax":9}])");
  f.load("device", R"([{"Id":"D1","ContractId":"K1"},{"Id":"D2","ContractId":"K2","UnderActiveContract":true}])");
  update("contract", "K1", json(R"({"Active":true})"));
  EXPECT_EQ(f.record("device", "D1")["UnderActiveContract"], true);
  EXPECT_EQ(f.record("client", "C")["UnderContract"], true);
  // Both contracts of C are now active: 100.005 plus 50 is 150.005, rounded to 150.01. Before the
  // edit K1 was inactive.
  EXPECT_DOUBLE_EQ(f.record("client", "C")["ShowContractAmount"].get<double>(), 150.01);
  EXPECT_EQ(f.record("client", "X")["ShowContractAmount"], 9);
}

struct ExclusiveCase {
  const char* edit;
  const char* cleared;  // the option unticked, empty for none
};

TEST_F(Contracts, TickingOneOptionOfAPairUnticksTheOther) {
  const ExclusiveCase cases[] = {
      {R"({"NextFixedMaintenance":true})", "NextMaintenanceAtDeadline"},
      {R"({"NextMaintenanceAtDeadline":true})", "NextFixedMaintenance"},
      {R"({"TotalGuarantee":true})", "SmallPieceGuarantee"},
      {R"({"SmallPieceGuarantee":true})", "TotalGuarantee"},
      {R"({"SmallPieceGuarantee":false})", ""},
  };
  int n = 0;
  for (const auto& c : cases) {
    const std::string id = "CT" + std::to_string(n++);
    const Value edit = json(c.edit);
    // Every option on but the edited one, which starts from the other value.
    Record type0{{"Id", id}};
    // The edited option starts from the opposite value so that the update is a real change and the
    // rule has something to react to.
    for (const char* field : {"NextFixedMaintenance", "NextMaintenanceAtDeadline", "TotalGuarantee", "SmallPieceGuarantee"})
      type0[field] = edit.contains(field) ? !edit[field].get<bool>() : true;
    ASSERT_TRUE(f.store("contractType").loadRecords({type0}).ok());
    update("contractType", id, edit);
    const Value type = f.record("contractType", id);
    // All four options are checked, which also shows that ticking one in a pair leaves the other
    // pair alone.
    for (const char* field : {"NextFixedMaintenance", "NextMaintenanceAtDeadline", "TotalGuarantee", "SmallPieceGuarantee"}) {
      // An empty cleared name equals no field, so the row that unticks an option expects the other
      // three to stay on.
      const bool expected = std::string_view(field) == c.cleared ? false
                            : edit.contains(field)               ? edit[field].get<bool>()
                                                                 : true;
      EXPECT_EQ(type[field], expected) << c.edit << " " << field;
    }
  }
}

}  // namespace
}  // namespace vorlane::testing
