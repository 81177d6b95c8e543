// A table page of quotation lines: 50 rows (composites, their components, grouping lines,
// comments and subtotals) and 20 visible columns, resolved in one batch as the list table
// does on each render. Shared by the native benchmark and the WebAssembly timing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "rule_stores.hpp"
#include "vorlane/engine/engine.hpp"
#include "vorlane/locks/resolve.hpp"
#include "vorlane/store/entity_store.hpp"

namespace vorlane::bench {

struct LocksScenario : RuleStores {
  std::vector<Record> lines;
  std::vector<locks::AccessRow> rows;
  std::vector<std::string_view> columns{
      "Type",          "Position",   "Label",         "ArticleId",      "Quantity",       "PurchasePrice", "CostPrice",
      "MarginRate",    "SalePrice",  "Discount",      "NetPrice",       "Amount",         "VatId",         "EcoParticipationAmount",
      "SubTotal",      "LabourTime", "TotalMarginRate", "SalespersonId", "TechnicianId", "DeviceId"};
  locks::MaeContext ctx;

  LocksScenario() : RuleStores(1700000000000.0) {
    stores.declareEndpoints({"quotationLine", "quotation"});
    for (int i = 0; i < 50; ++i) {
      Record line = Record::object();
      line["Id"] = "l" + std::to_string(i);
      line["QuotationId"] = "q1";
      switch (i % 5) {
        case 0: line["Type"] = "O"; break;                                       // a composite
        case 1: line["Type"] = "P"; line["ParentId"] = "l" + std::to_string(i - 1); break;  // its component
        case 2: line["Type"] = "M"; line["ParentId"] = "l" + std::to_string(i - 1); break;  // two levels down
        case 3: line["Type"] = "C"; line["SubTotal"] = true; break;             // a subtotal
        default: line["Type"] = "D"; break;
      }
      lines.push_back(line);
    }
    (void)stores.getStoreByName("quotationLine")->loadRecords(lines);
    for (const Record& line : lines) rows.push_back({&line, false});
    ctx = locks::storeContext(stores);
  }

  std::vector<locks::AccessResult> resolvePage() const {
    return locks::resolveTableCells(locks::maeRegistry(), "quotationLine", rows, columns, ctx);
  }
};

}  // namespace vorlane::bench
