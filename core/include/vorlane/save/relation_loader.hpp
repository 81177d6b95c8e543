// The relation loader: a record with its parents (one query carrying the configuration's
// expansion paths, parents embedded under role names cached in their own stores), then its
// child collections, their lookups and their own children, as a plan of queries.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "vorlane/save/save.hpp"

namespace vorlane::relations {

// relationPaths limits the children ("siteClient.contract" selects the child siteClient and,
// under it, contract); all of them without it. Outcome {ok: true} or {ok: false, message}.
// A collection fetched in full (every page) is marked loaded for the nested save's guard.
save::Task<Value> loadEntityRelations(save::StorePlan& plan, std::string endpoint, std::string id,
                                      std::optional<std::vector<std::string>> relationPaths);

}  // namespace vorlane::relations
