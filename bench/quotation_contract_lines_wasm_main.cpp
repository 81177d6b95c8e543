// "Ajouter le contrat" on a quotation of 500 lines: a contract of 100 active devices added
// with its devices in detail, then the quotation's totals, as the line tool runs them; timed
// in a plain loop natively and in WebAssembly under Node
// (bench/wasm_bench.sh quotation_contract_lines). Each run starts from a fresh quotation.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "loop_clock.hpp"
#include "rule_stores.hpp"
#include "vorlane/rules/line_filling.hpp"
#include "vorlane/rules/quotation.hpp"

namespace {

using namespace vorlane;

// Builds a complete, already totalled quotation in its constructor, so that addContract can be
// timed alone. addContract changes the stores, which is why an instance serves for one run: a
// second call would start from a quotation that already holds the contract's lines. totals is read
// afterwards, to show what the run left in the store.
struct ContractLinesScenario : bench::RuleStores {
  static constexpr int kLines = 500;
  static constexpr int kDevices = 100;

  // The order matters: endpoints are declared before stores are looked up by name, both sets of
  // rules are registered before the catalogue is, and the records are loaded before the closing
  // recalculation that reads them.
  ContractLinesScenario() : RuleStores(1765965600000.0) {
    declareCatalogueEndpoints();
    createAsCatalogue();
    rules::registerQuotationRules(catalogue);
    rules::registerLineFillingRules(catalogue);
    registerCatalogue();
    (void)stores.getStoreByName("vat")->loadRecords({Value{{"Id", "V20"}, {"Vat1", 20}}, Value{{"Id", "V10"}, {"Vat1", 10}}});
    (void)stores.getStoreByName("client")->loadRecords({Value{{"Id", "C"}, {"GroupByIntervention", false}}});
    (void)stores.getStoreByName("siteClient")->loadRecords({Value{{"Id", "SC"}, {"ClientId", "C"}, {"SiteId", "S"}}});
    (void)stores.getStoreByName("contractType")->loadRecords({Value{{"Id", "T"}, {"Label", "Entretien"}, {"Comment", "Visite annuelle"}}});
    (void)stores.getStoreByName("contract")->loadRecords({Value{{"Id", "K"}, {"ContractNumber", "CT-1"}, {"SiteClientId", "SC"},
                                                                 {"ContractTypeId", "T"}, {"Active", true}, {"AmountWithoutTax", 1500},
                                                                 {"VatId", "V20"}}});
    // All the devices share contract K and site S, are under an active contract and are not
    // obsolete, so none differs from the others in a way that would set it apart when the contract
    // is added.
    std::vector<Record> devices;
    for (int i = 0; i < kDevices; ++i)
      devices.push_back(Value{{"Id", "D" + std::to_string(i)}, {"ContractId", "K"}, {"SiteId", "S"}, {"UnderActiveContract", true},
                              {"Obsolete", false}, {"NetPrice", 15}, {"GrossPrice", 15}, {"VatId", "V20"},
                              {"SerialNumber", "SN" + std::to_string(i)}});
    (void)stores.getStoreByName("device")->loadRecords(devices);
    (void)stores.getStoreByName("quotation")->loadRecords({Value{{"Id", "Q"}, {"SiteClientId", "SC"}}});
    std::vector<Record> lines;
    for (int i = 0; i < kLines; ++i) {
      // "c%03d" gives four characters and the terminator for 0 to 499, within the eight. The zero
      // padding makes text order follow line order: "c099" sorts before "c100".
      char key[8];
      std::snprintf(key, sizeof key, "c%03d", i);
      // The derived fields already agree: 2 x 15 with no discount is 30, or 15,000 over the 500
      // lines. Every third line, from the first, takes the 10 % rate: 167 lines against 333 at 20
      // %.
      lines.push_back(Value{{"Id", "L" + std::to_string(i)}, {"QuotationId", "Q"}, {"ParentId", nullptr}, {"Type", "P"},
                            {"Position", key}, {"Level", 0}, {"Quantity", 2}, {"CostPrice", 10}, {"SalePrice", 15},
                            {"Discount", 0}, {"NetPrice", 15}, {"Amount", 30}, {"VatId", i % 3 ? "V20" : "V10"}});
    }
    (void)stores.getStoreByName("quotationLine")->loadRecords(lines);
    (void)engine.executeCommandRule("quotation", *stores.getStoreByName("quotation")->getById("Q"), rules::QUOTATION_RECALC_COMMAND);
  }

  // The line tool's run: the command, then the totals when it made lines; the count made.
  int addContract() {
    // A copy, not a reference, so the command works from a record that its own writes to the store
    // cannot alter.
    const Record quotation = *stores.getStoreByName("quotation")->getById("Q");
    auto result = engine.executeCommandRule("quotation", quotation, "quotation-add-contract-lines",
                                            Value{{"contractId", "K"}, {"withDevices", true}});
    // A missing or non-numeric count reads as 0, which skips the recalculation and makes main
    // report a failure.
    const Value& made = member(result.updates, "_createdCount");
    const int count = made.is_number() ? made.get<int>() : 0;
    // The quotation is fetched again for the totals, because the copy above dates from before the
    // lines were added.
    if (count > 0)
      (void)engine.executeCommandRule("quotation", *stores.getStoreByName("quotation")->getById("Q"), rules::QUOTATION_RECALC_COMMAND);
    return count;
  }

  // Reads the stored header without recalculating it, so it shows the new lines only once
  // addContract has run its recalculation.
  std::string totals() {
    const Record& q = *stores.getStoreByName("quotation")->getById("Q");
    return toJsonText(Value{{"TotalAmountExcludingTax", member(q, "TotalAmountExcludingTax")}, {"TotalVatAmount", member(q, "TotalVatAmount")}});
  }
};

}  // namespace

int main() {
  constexpr int kRuns = 3;
  for (int r = 0; r < kRuns; ++r) {
    // Construction, with its loads and first recalculation, stays outside the timed call. The
    // scenario lives on the heap and is released at the end of each run, before the next one is
    // built.
    auto scenario = std::make_unique<ContractLinesScenario>();
    int made = 0;
    const auto t = bench::timed([&] { made = scenario->addContract(); });
    // The contract must give at least one line beyond its devices: 100 lines made is a failure,
    // 101 passes. This keeps a run that added too little from being reported as a fast one.
    if (made <= ContractLinesScenario::kDevices) {
      std::printf("contract lines: %d lines made, expected more than %d\n", made, ContractLinesScenario::kDevices);
      return 1;
    }
    // Each run is printed by itself instead of keeping the best, so differing counts or totals
    // between runs would show.
    std::printf("Ajouter le contrat, 100 devices on 500 lines, run %d: %.1f ms wall, %.1f ms CPU; %d lines, totals %s\n", r + 1, t.wall,
                t.cpu, made, scenario->totals().c_str());
  }
  return 0;
}
