// A quotation of 1,000 lines with composites three levels deep (50 composites, each holding
// four pieces and a composite that holds four pieces and a composite of four pieces; 250
// plain lines beside them), on stores wired as the window's are with the quotation rules
// registered. One edit is a sale price typed on a plain line: its price chain, then the
// quotation recomputed once. Shared by the native benchmark and the WebAssembly timing.
#pragma once

#include <string>
#include <vector>

#include "rule_stores.hpp"
#include "vorlane/engine/engine.hpp"
#include "vorlane/rules/quotation.hpp"
#include "vorlane/store/entity_store.hpp"

namespace vorlane::bench {

struct QuotationScenario : RuleStores {
  int edits = 0;

  QuotationScenario() : RuleStores(1709251200000.0) {
    declareCatalogueEndpoints();
    createAsCatalogue();
    rules::registerQuotationRules(catalogue);
    registerCatalogue();
    (void)stores.getStoreByName("vat")->loadRecords({Value{{"Id", "V20"}, {"Vat1", 20}}, Value{{"Id", "V10"}, {"Vat1", 10}}});
    (void)stores.getStoreByName("quotation")->loadRecords({Value{{"Id", "Q"}}});
    std::vector<Record> lines;
    int n = 0;
    auto key = [](int i) {
      std::string k = "a" + std::to_string(i / 100) + std::to_string(i / 10 % 10) + std::to_string(i % 10);
      return std::string("c") + k.substr(1);  // "c000".."c999": three-character integer parts
    };
    auto piece = [&](const std::string& parent, int position) {
      const std::string id = "P" + std::to_string(n++);
      lines.push_back(Value{{"Id", id},         {"QuotationId", "Q"},   {"ParentId", parent.empty() ? Value(nullptr) : Value(parent)},
                            {"Type", "P"},      {"Position", key(position)}, {"Quantity", 2},
                            {"PurchasePrice", 8}, {"OverheadCost", 25},  {"CostPrice", 10},
                            {"MarginRate", 50}, {"SalePrice", 15},      {"Discount", 0},
                            {"NetPrice", 15},   {"Amount", 30},         {"VatId", n % 3 ? "V20" : "V10"},
                            {"LabourTime", "00:15"}, {"HourlyCost", 40}});
    };
    auto composite = [&](const std::string& id, const std::string& parent, int position) {
      lines.push_back(Value{{"Id", id}, {"QuotationId", "Q"}, {"ParentId", parent.empty() ? Value(nullptr) : Value(parent)},
                            {"Type", "O"}, {"Position", key(position)}, {"Quantity", 1}, {"Discount", 5}, {"VatId", "V20"}});
    };
    for (int g = 0; g < 50; ++g) {
      const std::string outer = "O" + std::to_string(g), middle = outer + "m", inner = outer + "i";
      composite(outer, "", g);
      for (int p = 0; p < 4; ++p) piece(outer, p);
      composite(middle, outer, 4);
      for (int p = 0; p < 4; ++p) piece(middle, p);
      composite(inner, middle, 4);
      for (int p = 0; p < 4; ++p) piece(inner, p);
    }
    for (int i = 0; i < 250; ++i) piece("", 50 + i);
    (void)stores.getStoreByName("quotationLine")->loadRecords(lines);
    // Settle the derived fields once, as a loaded quotation would be.
    (void)engine.executeCommandRule("quotation", *stores.getStoreByName("quotation")->getById("Q"),
                                    rules::QUOTATION_RECALC_COMMAND);
  }

  std::size_t lineCount() { return stores.getStoreByName("quotationLine")->data().itemsCache.size(); }

  // A sale price typed on a plain line (alternating, so that every edit changes it).
  bool editSalePrice() {
    const double price = ++edits % 2 ? 16 : 15;
    return stores.getStoreByName("quotationLine")->updateItemLocally("P700", Value{{"SalePrice", price}}).ok();
  }
};

}  // namespace vorlane::bench
