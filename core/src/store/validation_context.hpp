// What the entity validators read while a store validates a record: the company parameters
// and the live stores of this window. One context serves every validation, so the indexes a
// validator derives from a store are kept while that store does not change.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "vorlane/entities/validator.hpp"
#include "vorlane/store/entity_store.hpp"

namespace vorlane::store {

// The members below deliberately carry no `override` marker: the validator interface gains
// members over time, and these definitions serve whichever of them it declares.
class StoreValidatorView final : public entities::StoreView {
 public:
  explicit StoreValidatorView(const EntityStore& store) : store_(store) {}
  const Value* getById(std::string_view id) const { return store_.data().itemsCache.get(id); }
  void forEachCached(const std::function<void(const Value& record)>& visit) const {
    for (const auto& entry : store_.data().itemsCache) visit(*entry.record);
  }
  bool isDeleted(std::string_view id) const { return store_.isItemDeleted(id); }
  bool isCreated(std::string_view id) const { return store_.isItemCreated(id); }
  std::uint64_t version() const { return store_.version(); }

 private:
  const EntityStore& store_;
};

class StoreValidatorContext final : public entities::ValidatorContext {
 public:
  StoreValidatorContext(StoreRegistry& stores, const Clock& clock) : stores_(stores), clock_(clock) {}
  Value param(std::string_view key) const;
  const entities::StoreView* getStore(std::string_view endpoint) const;
  const Clock& clock() const { return clock_; }

 private:
  StoreRegistry& stores_;
  const Clock& clock_;
  mutable std::map<std::string, std::unique_ptr<StoreValidatorView>, std::less<>> views_;
};

// The validation entry ({field: {isValid, errors}}) of a record of the endpoint; an empty
// object when it is valid or the endpoint has no schema.
Value validateStoreRecord(std::string_view endpoint, const Record& record, const entities::ValidatorContext& context);

}  // namespace vorlane::store
