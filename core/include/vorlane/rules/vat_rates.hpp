// The rate of a VAT record: rules that price with the VAT id of a record (devices,
// contracts, tariffs) read the percentage through here.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "vorlane/engine/engine.hpp"
#include "vorlane/store/entity_store.hpp"

namespace vorlane::rules {

// The Vat1 percentage of the VAT with that id; 0 for an empty id, no VAT store or a VAT that
// is not loaded.
double vatRateOfId(const store::StoreState& vats, std::string_view vatId);
double vatRateOfId(const engine::RuleContext& context, std::string_view vatId);

// The rates of the VAT ids met in one walk over a document's lines or a contract's devices,
// each looked up in the VAT store once: they name a handful of rates, and a store lookup
// hashes the id each time. An id is compared where it stands with the few ids met.
class VatRatesSeen {
 public:
  explicit VatRatesSeen(store::StoreState vats) : vats_(std::move(vats)) {}
  double operator()(std::string_view vatId);

 private:
  store::StoreState vats_;
  std::vector<std::pair<std::string, double>> known_;
};

}  // namespace vorlane::rules
