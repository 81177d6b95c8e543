// The validator contract: a validator reads a record (and, through its context, company
// parameters and the records of other stores) and answers the issues it finds. The
// entities' validator lists are registered by name in the schema registry.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "vorlane/model/providers.hpp"
#include "vorlane/model/value.hpp"

namespace vorlane::entities {

struct ValidationIssue {
  std::string field;
  std::string code;        // "REQUIRED", "UNIQUE" or "CUSTOM"; empty means "CUSTOM"
  std::string messageKey;  // a key under "custom." of the validation messages, or empty
  std::string severity;    // "error" (also when empty) or "warning"
  Value params = Value::object();
};

// What a validator may read of an entity store.
class StoreView {
 public:
  virtual ~StoreView() = default;
  // The cached record of that id, nullptr when not loaded in this window.
  virtual const Value* getById(std::string_view id) const = 0;
  // Every cached record (the store's itemsCache).
  virtual void forEachCached(const std::function<void(const Value& record)>& visit) const = 0;
  virtual bool isDeleted(std::string_view id) const = 0;  // deletedItemIds
  virtual bool isCreated(std::string_view id) const = 0;  // createdItemIds
  // Changes with every change of the cached records or of the deleted set, and never comes
  // back to an earlier value: an index that a validator derived from the store stays good
  // while this is unchanged.
  virtual std::uint64_t version() const = 0;
};

class ValidatorContext {
 public:
  virtual ~ValidatorContext() = default;
  // The typed company parameter (boolean, number or text), undefined when missing or empty.
  virtual Value param(std::string_view key) const = 0;
  // The store of that endpoint, nullptr when there is none.
  virtual const StoreView* getStore(std::string_view endpoint) const = 0;
  // The clock that "today" is read from (a contract's expiry).
  virtual const Clock& clock() const { return systemClock(); }

  // An index derived from a store (the uniqueness checks' key counts), built on first use and
  // kept while this context lives and the store's version stays the same: revalidating a
  // whole store through one context scans its cache once, not once per record. `name` tells
  // the indexes of one store apart; `build(store)` returns the Index.
  template <typename Index, typename Build>
  const Index& storeIndex(const StoreView& store, std::string_view name, Build&& build) const {
    Memo& memo = memoFor(store, name);
    if (!memo.value || memo.version != store.version()) {
      memo.value = std::make_shared<Index>(build(store));
      memo.version = store.version();
    }
    return *static_cast<const Index*>(memo.value.get());
  }

 private:
  struct Memo {
    std::uint64_t version = 0;
    std::shared_ptr<void> value;
  };
  Memo& memoFor(const StoreView& store, std::string_view name) const;
  mutable std::map<std::pair<const StoreView*, std::string>, Memo, std::less<>> memos_;
};

// A context with no parameters and no stores.
const ValidatorContext& emptyValidatorContext();

struct Validator {
  std::vector<std::string> params;  // the parameter keys the check reads
  std::function<std::vector<ValidationIssue>(const Value& item, const ValidatorContext& ctx)> check;
};

using ValidatorList = std::vector<Validator>;

struct RequiredOptions {
  std::string param;  // the requirement holds only while this parameter is exactly true
  std::function<bool(const Value& item)> when;  // and only when this holds for the record
  bool rejectZero = false;  // the number 0 counts as missing
  std::string messageKey;
};

// A validator that reports REQUIRED on `field` when its value is absent or null (or 0
// with rejectZero). The empty text counts as present.
Validator required(std::string field, RequiredOptions options = {});

// The issues of every validator of the list, in list order; every validator runs.
std::vector<ValidationIssue> runValidators(const ValidatorList& validators, const Value& item,
                                           const ValidatorContext& ctx);

// {field, code?, messageKey?, severity?, params?} with the empty members left out.
Value toValue(const ValidationIssue& issue);

}  // namespace vorlane::entities
