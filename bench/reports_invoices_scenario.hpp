// A turnover analysis over a large book: invoices of several sale types, each with pieces,
// labour, travel, a composite and a contract line, in the stores; for the native and
// WebAssembly benchmarks beside SQLite's GROUP BY over the same rows.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "vorlane/params/parameters.hpp"
#include "vorlane/reports/reports.hpp"
#include "vorlane/store/runtime.hpp"

namespace vorlane::bench {

struct TurnoverScenario {
  static constexpr int SALE_TYPES = 12;
  static constexpr const char* TYPES[5] = {"P", "M", "D", "O", "E"};
  store::CoreRuntime core;
  params::ParameterSet company;
  std::vector<std::string> invoiceIds;

  static std::string day(int i) {
    char text[16];
    std::snprintf(text, sizeof text, "2026-%02d-%02d", 1 + (i / 28) % 12, 1 + i % 28);
    return text;
  }
  static double amount(int invoice, int line) { return 10.0 + (invoice * 7 + line * 13) % 500 + 0.25 * line; }
  static double cost(int invoice, int line) { return (invoice + line) % 3 == 0 ? 0.0 : 2.5 + (invoice % 40); }

  // `invoices` invoices of five lines each.
  explicit TurnoverScenario(int invoices) {
    core.stores().setParameters(&company);
    auto& s = core.stores();
    std::vector<Record> types, inv, lines;
    for (int t = 0; t < SALE_TYPES; ++t) types.push_back(Value{{"Id", "st" + std::to_string(t)}, {"Label", "Type " + std::to_string(t)}});
    for (int i = 0; i < invoices; ++i) {
      const std::string id = "i" + std::to_string(i);
      invoiceIds.push_back(id);
      inv.push_back(Value{{"Id", id}, {"Date", day(i) + "T10:00:00"}, {"SaleTypeId", "st" + std::to_string(i % SALE_TYPES)},
                          {"InvoiceNumber", "F" + std::to_string(i)}});
      for (int l = 0; l < 5; ++l)
        lines.push_back(Value{{"Id", id + "-" + std::to_string(l)}, {"InvoiceId", id}, {"Type", TYPES[l]},
                              {"TotalAmount", amount(i, l)}, {"CostPrice", cost(i, l)}, {"Quantity", 1.0 + l}});
    }
    (void)s.getStoreByName("saleType")->addItemsToCache(std::move(types));
    (void)s.getStoreByName("invoice")->addItemsToCache(std::move(inv));
    (void)s.getStoreByName("invoiceLine")->addItemsToCache(std::move(lines));
  }

  std::size_t build() {
    reports::ReportInput input{invoiceIds, Value{{"periodFrom", "2026-01-01"}, {"periodTo", "2026-12-31"}}, "2026-12-31", "fr", core.stores()};
    const auto document = reports::buildReport("invoice-ca-sale-types", input);
    return document ? document->items.back().table.rows.size() : 0;
  }

  // The queries the page sends for the first two steps of the plan: ids 200 at a time, lines
  // 100 parents at a time.
  std::pair<std::size_t, std::size_t> loadQueries(std::size_t selected) {
    const auto* report = reports::findReport("invoice-ca-sale-types");
    std::vector<std::string> ids(invoiceIds.begin(), invoiceIds.begin() + static_cast<long>(selected));
    const auto first = reports::loadStep(*report, core.stores(), ids, 0);
    const auto second = reports::loadStep(*report, core.stores(), ids, 1);
    const auto chunks = [](const Value& step, std::size_t size) {
      const std::size_t n = step["loads"][0]["values"].size();
      return (n + size - 1) / size;
    };
    return {chunks(*first, reports::IDS_CHUNK), chunks(*second, reports::PARENTS_CHUNK)};
  }
};

}  // namespace vorlane::bench
