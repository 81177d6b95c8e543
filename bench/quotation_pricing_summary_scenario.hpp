// The calculations tab's figures of a 1,000-line quotation with three levels of composites
// (the edit scenario's quotation, its derived fields settled): the lines as the page reads
// them from the store, summed by group. Shared by the native benchmark and the WebAssembly
// timing.
#pragma once

#include <vector>

#include "quotation_scenario.hpp"
#include "vorlane/services/pricing_summary.hpp"

namespace vorlane::bench {

struct PricingSummaryScenario {
  QuotationScenario quotation;
  std::vector<Value> lines;

  PricingSummaryScenario() {
    for (const auto& entry : quotation.stores.getStoreByName("quotationLine")->data().itemsCache)
      lines.push_back(*entry.record);
  }

  // The groups of one summary (the root lines that hold others, and the lines outside any).
  std::size_t summarize() const {
    return services::buildPricingSummaryTree(lines, services::LabourPricingMode::Margin).groups.size();
  }
};

}  // namespace vorlane::bench
