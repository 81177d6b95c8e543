// The rate of a VAT record: rules that price with the VAT id of a record (devices,
// contracts, tariffs) read the percentage through here.
#pragma once

#include <string_view>

#include "vorlane/engine/engine.hpp"
#include "vorlane/store/entity_store.hpp"

namespace vorlane::rules {

// The Vat1 percentage of the VAT with that id; 0 for an empty id, no VAT store or a VAT that
// is not loaded.
double vatRateOfId(const store::StoreState& vats, std::string_view vatId);
double vatRateOfId(const engine::RuleContext& context, std::string_view vatId);

}  // namespace vorlane::rules
