// Validation of store records through the validation service.
#include "store/validation_context.hpp"

#include "vorlane/entities/catalogue.hpp"
#include "vorlane/params/parameters.hpp"
#include "vorlane/validation/validation_service.hpp"

namespace vorlane::store {

// Without a parameter set, every key reads as undefined rather than failing.
Value StoreValidatorContext::param(std::string_view key) const {
  params::ParameterSet* parameters = stores_.parameters();
  return parameters ? parameters->getTypedValue(key) : undefinedValue();
}

// The first request for an endpoint creates its view; later ones get the same pointer, which stays
// valid as long as this context because entries are not removed. The view refers to the store
// itself, so the store must outlive it. A null answer is not remembered, so a later call looks the
// endpoint up again.
const entities::StoreView* StoreValidatorContext::getStore(std::string_view endpoint) const {
  auto it = views_.find(endpoint);
  if (it != views_.end()) return it->second.get();
  EntityStore* store = stores_.getStoreByName(endpoint);
  if (!store) return nullptr;
  auto view = std::make_unique<StoreValidatorView>(*store);
  const StoreValidatorView* raw = view.get();
  views_.emplace(std::string(endpoint), std::move(view));
  return raw;
}

Value validateStoreRecord(std::string_view endpoint, const Record& record, const entities::ValidatorContext& context) {
  const entities::CatalogueEntry* entry = entities::findByEndpoint(endpoint);
  // A catalogue entry without a registry name is treated like an unknown endpoint.
  if (!entry || entry->registryName.empty()) return Value::object();
  validation::ValidationResults results = validation::validateItem(entry->registryName, record, &context);
  if (results.empty()) return Value::object();
  return validation::toValue(results);
}

}  // namespace vorlane::store
