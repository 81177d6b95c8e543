// The client account over a large book: clients with their site clients, invoices, receipts
// and dispatched receipt details in the stores, for the native and WebAssembly benchmarks.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "vorlane/params/parameters.hpp"
#include "vorlane/reports/reports.hpp"
#include "vorlane/store/runtime.hpp"

namespace vorlane::bench {

// Fills the stores once with a generated book of accounts, then has build run the client account
// over it for every client. Ids made from the client and invoice counters tie the records
// together, and clientIds keeps the selection that build passes on. The data is the same on each
// construction with the same sizes, so repeated timings are comparable.
struct ClientAccountScenario {
  store::CoreRuntime core;
  params::ParameterSet company;
  std::vector<std::string> clientIds;

  // Counts in months of 28 days, so every date is valid: 30 gives "2025-02-03". After 336 steps it
  // starts again at 2025-01-01, so a larger i can give an earlier date.
  static std::string day(int i) {
    char text[16];
    std::snprintf(text, sizeof text, "2025-%02d-%02d", 1 + (i / 28) % 12, 1 + i % 28);
    return text;
  }

  // `clients` clients, each with `perClient` invoices and as many receipt details.
  ClientAccountScenario(int clients, int perClient) {
    core.stores().setParameters(&company);
    auto& s = core.stores();
    std::vector<Record> cl, sc, inv, rec, det;
    for (int c = 0; c < clients; ++c) {
      const std::string id = "c" + std::to_string(c);
      clientIds.push_back(id);
      cl.push_back(Value{{"Id", id}, {"Reference", "CL" + std::to_string(c)}});
      sc.push_back(Value{{"Id", "sc" + std::to_string(c)}, {"ClientId", id}});
      for (int k = 0; k < perClient; ++k) {
        // Shared by the invoice, its receipt and the detail joining them. For c = 2, k = 10 it is
        // "2-10": a credit note of 110 on 2025-02-05 and a detail of 60 on 2025-02-06.
        const std::string n = std::to_string(c) + "-" + std::to_string(k);
        inv.push_back(Value{{"Id", "i" + n}, {"SiteClientId", "sc" + std::to_string(c)}, {"Date", day(k * 3 + c)},
                            {"InvoiceNumber", "F" + n}, {"TotalAmountIncludingTax", 100.0 + k}, {"CreditNote", k % 10 == 0}});
        rec.push_back(Value{{"Id", "r" + n}, {"ClientId", id}, {"Date", day(k * 3 + c + 1)}, {"Type", "C"}});
        det.push_back(Value{{"Id", "d" + n}, {"PaymentReceiptId", "r" + n}, {"DispatchingDate", day(k * 3 + c + 1)},
                            {"Amount", 50.0 + k}, {"InvoiceId", "i" + n}});
      }
    }
    (void)s.getStoreByName("client")->addItemsToCache(std::move(cl));
    (void)s.getStoreByName("siteClient")->addItemsToCache(std::move(sc));
    (void)s.getStoreByName("invoice")->addItemsToCache(std::move(inv));
    (void)s.getStoreByName("paymentReceipt")->addItemsToCache(std::move(rec));
    (void)s.getStoreByName("paymentReceiptDetail")->addItemsToCache(std::move(det));
  }

  std::size_t build() {
    // The latest generated date is 2025-12-28, so this stop date leaves no entry out.
    reports::ReportInput input{clientIds, Value{{"stopDate", "2025-12-31"}}, "2026-01-01", "fr", core.stores()};
    const auto document = reports::buildClientAccount(input);
    return document.items.back().table.rows.size();
  }
};

}  // namespace vorlane::bench
