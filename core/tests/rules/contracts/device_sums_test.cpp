// A contract's amounts from its devices, summed again after each kind of change of the device
// store: what the walk remembers of a device must never outlive the record it read.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "rules/area_fixture.hpp"
#include "vorlane/calc/money.hpp"
#include "vorlane/rules/contracts.hpp"

namespace vorlane::testing {
namespace {

// Compares the contract sums of the rules with a plain recomputation over the device store, after
// each step of a list of changes. The catalogue is left empty so that no rule edits a record
// between a step and its check. The steps share one store and build on each other, so their order
// matters: d6 must be created before its creation can be undone. Each sum is taken twice and by
// two functions, so that remembered values are tested as well as fresh ones.
void noDeviceRules(engine::RuleCatalogue&) {}

// Ids may arrive as text or as a number, and 7 must match "7". Anything else becomes an empty
// text, which equals none of the contract ids tested.
std::string textOrNumber(const Value& v) {
  if (const std::string* t = v.get_ptr<const std::string*>()) return *t;
  return v.is_number() ? toText(v) : std::string();
}

// Every device of the store read as it stands (`current` in its own slot, or after them).
rules::ContractAmounts expectedSums(AreaFixture& area, const std::string& contractId, const Record* current) {
  const std::string currentId = current ? textOrNumber(member(*current, "Id")) : std::string();
  double net = 0, vat = 0, gross = 0;
  auto add = [&](const Record& device) {
    if (textOrNumber(member(device, "ContractId")) != contractId) return;
    const double n = numberOf(member(device, "NetPrice")).value_or(0);
    // A missing, null or unknown VAT id finds no rate, and the device then counts at 0 %.
    const Record* rate = area.store("vat").data().itemsCache.get(textOrNumber(member(device, "VatId")));
    const double g = calc::applyRateMarkup(n, rate ? numberOf(member(*rate, "Vat1")).value_or(0) : 0);
    net += n;
    // The VAT of a device is the difference between its two amounts, so the three totals agree
    // before their own rounding.
    vat += g - n;
    gross += g;
  };
  bool seen = false;
  for (const auto& entry : area.store("device").data().itemsCache) {
    // The edited record takes the place of its stored copy; adding both would count the device
    // twice, perhaps under two contracts.
    const bool isCurrent = current && entry.id == currentId;
    seen = seen || isCurrent;
    add(isCurrent ? *current : *entry.record);
  }
  // A device being created has no slot in the store yet, so it is added after the others.
  if (current && !seen) add(*current);
  // The totals are rounded once, after the last device.
  return {calc::roundMoney(net), calc::roundMoney(vat), calc::roundMoney(gross)};
}

TEST(DeviceSums, AreTheSumsOfEveryDeviceAfterEachChange) {
  AreaFixture area(&noDeviceRules);
  // The rate with id "7" is there for the step that writes a VAT id as the number 7.
  area.load("vat", R"([{"Id":"V20","Vat1":20},{"Id":"V55","Vat1":5.5},{"Id":"7","Vat1":10}])");
  area.load("device", R"([
      {"Id":"d1","ContractId":"K1","NetPrice":100,"VatId":"V20"},
      {"Id":"d2","ContractId":"K2","NetPrice":33.33,"VatId":"V55"},
      {"Id":"d3","ContractId":"K1","NetPrice":0.1,"VatId":"V55"},
      {"Id":"d4","ContractId":"K2","NetPrice":12,"VatId":null},
      {"Id":"d5","ContractId":"K1","NetPrice":7}])");
  store::EntityStore& devices = area.store("device");
  auto update = [&](const char* id, const char* fields) { ASSERT_TRUE(devices.updateItemLocally(id, json(fields)).ok()); };
  // These two records are passed beside the store and never written to it. The steps keep their
  // addresses, so both must outlive the list.
  Record edited = json(R"({"Id":"d2","ContractId":"K1","NetPrice":50,"VatId":"V20"})");
  Record created = json(R"({"Id":"d9","ContractId":"K2","NetPrice":5,"VatId":"V20"})");
  struct Step {
    const char* name;
    std::function<void()> change;
    const Record* current;
  };
  // Traced for K1 as loaded: d1 gives 100 and 120, d3 gives 0.1 and 0.11, d5 has no VAT and gives
  // 7 and 7. That makes 107.1 without tax, 20.01 of VAT and 127.11 with tax.
  const std::vector<Step> steps = {
      {"loaded", [] {}, nullptr},
      {"a price changed", [&] { update("d1", R"({"NetPrice":120})"); }, nullptr},
      {"a VAT changed", [&] { update("d3", R"({"VatId":"V20"})"); }, nullptr},
      {"a device moved", [&] { update("d5", R"({"ContractId":"K2"})"); }, nullptr},
      {"a contract id as a number", [&] { update("d4", R"({"ContractId":7})"); }, nullptr},
      {"a VAT id as a number", [&] { update("d1", R"({"VatId":7})"); }, nullptr},
      {"the device being edited stands for its copy", [] {}, &edited},
      {"a device being created", [] {}, &created},
      {"a device created in the store", [&] { ASSERT_TRUE(devices.createItemLocally(json(R"({"Id":"d6","ContractId":"K1","NetPrice":1,"VatId":"V55"})")).ok()); }, nullptr},
      {"marked for deletion (still summed)", [&] { ASSERT_TRUE(devices.markForDeletion("d3").ok()); }, nullptr},
      {"a creation undone", [&] { ASSERT_TRUE(devices.revertCreate("d6").ok()); }, nullptr},
      {"reloaded from the server", [&] { ASSERT_TRUE(devices.loadRecords({json(R"({"Id":"d1","ContractId":"K2","NetPrice":3,"VatId":"V55"})")}).ok()); }, nullptr},
  };
  engine::RuleContext ctx{area.engine};
  for (const Step& step : steps) {
    step.change();
    for (int pass = 0; pass < 2; ++pass) {  // the second walk reads what the first remembered
      // Contract 7 has no device until d4 moves there, yet it needs an entry of zeros from the
      // first step, since its sums are read by id below.
      const auto sums = rules::sumDeviceAmountsByContract({"K1", "K2", "7"}, ctx.getStore("device"), ctx.getStore("vat"), step.current);
      for (const std::string id : {"K1", "K2", "7"}) {
        const rules::ContractAmounts expected = expectedSums(area, id, step.current);
        const rules::ContractAmounts one = rules::sumContractDeviceAmounts(id, ctx.getStore("device"), ctx.getStore("vat"), step.current);
        // The walk over several contracts and the one for a single contract must give the same
        // amounts.
        for (const rules::ContractAmounts& got : {sums.at(id), one}) {
          EXPECT_EQ(got.withoutTax, expected.withoutTax) << step.name << ", " << id;
          EXPECT_EQ(got.vat, expected.vat) << step.name << ", " << id;
          EXPECT_EQ(got.includingTax, expected.includingTax) << step.name << ", " << id;
        }
      }
    }
  }
}

}  // namespace
}  // namespace vorlane::testing
