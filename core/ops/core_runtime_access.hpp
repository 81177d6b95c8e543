// The session's rule engine and stores for the operations that drive them, and the shared
// argument readers of those operations.
#pragma once

#include <cmath>
#include <memory>
#include <string>

#include "vorlane/api/ops.hpp"
#include "vorlane/store/runtime.hpp"

namespace vorlane::api {

// Made on first use; every call brings the session's clock and parameters along.
inline store::CoreRuntime& coreRuntime(Session& s) {
  if (!s.core) s.core = std::make_shared<store::CoreRuntime>();
  s.core->clock.set(s.nowMs);
  s.core->clock.setUtcOffsetMinutes(s.utcOffsetMinutes);
  s.core->stores().setParameters(&s.parameters);
  return *s.core;
}

// The store named by argument `index` (an endpoint of the entity catalogue).
inline store::EntityStore& storeArg(Session& s, const Json& args, std::size_t index) {
  const std::string endpoint = stringArg(args, index);
  store::EntityStore* found = coreRuntime(s).stores().getStoreByName(endpoint);
  if (!found) throw ArgumentError{"no store named " + endpoint};
  return *found;
}

inline store::LocalOptions optionsArg(const Json& args, std::size_t index) {
  const Json& options = optionalArg(args, index);
  store::LocalOptions out;
  if (options.is_null()) return out;
  if (!options.is_object()) throw ArgumentError{"argument " + std::to_string(index + 1) + " must be an options object"};
  if (const Value* skip = findMember(options, "skipRules")) out.skipRules = skip->is_boolean() && skip->get<bool>();
  return out;
}

}  // namespace vorlane::api
