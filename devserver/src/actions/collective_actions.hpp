// The collective contract's server actions, as the devserver answers them: renewal of a set
// of contracts, duplication with the children asked for, application of the price increase
// campaigns, a device added to the park of the contract's clients, and the price list import,
// which this server does not read (501). Each acts only on contracts that exist (404).
#pragma once

#include <optional>
#include <vector>

#include "store/entity_store.hpp"
#include "http/http.hpp"
#include "store/principal.hpp"

namespace vorlane::devserver {

// The answer of POST collectiveContract/renew or collectiveContract/<id>/{duplicate,
// apply-price-updates, add-parc-device, import-price-list}; nullopt for any other route. What
// they write is put in `changes`, for the caller to publish.
std::optional<HttpResponse> collectiveContractActionRoute(EntityStore& store, const HttpRequest& request,
                                                          const Principal& who, const std::vector<std::string>& segs,
                                                          ChangeLog& changes);

}  // namespace vorlane::devserver
