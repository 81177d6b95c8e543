/*
 * Connects lock conditions to the live stores and parameters, and provides the blank-trimming
 * helper that conditions use.
 */
#include "vorlane/locks/machine.hpp"

#include "vorlane/params/parameters.hpp"
#include "vorlane/store/entity_store.hpp"

namespace vorlane::locks {

// The lambdas hold the registry by reference, so the context must not outlive it. Stores and
// parameters are looked up at each call, but userId is read once, here: build a new context after
// a change of user.
MaeContext storeContext(store::StoreRegistry& stores) {
  MaeContext ctx;
  ctx.getStore = [&stores](std::string_view endpoint) -> const store::EntityStore* {
    return stores.getStoreByName(endpoint);
  };
  ctx.param = [&stores](std::string_view key) -> Value {
    // Without a parameter set, each key reads as undefined.
    params::ParameterSet* parameters = stores.parameters();
    return parameters ? parameters->getTypedValue(key) : undefinedValue();
  };
  ctx.userId = stores.auth().userId;
  return ctx;
}

// Returns a view into the caller's characters, so these must stay alive. Text made only of blanks
// gives an empty view.
std::string_view trimmed(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace vorlane::locks
