// The stock and purchasing server actions, as the devserver answers them: marking reserved
// movements as prepared (chosen by id or by the list's filter tree, always within the
// reservations still to prepare), receiving a supplier order (entry movements for what was
// received, the lines and the order brought up to date) and duplicating a supplier order.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "store/entity_store.hpp"
#include "http/http.hpp"
#include "store/principal.hpp"

namespace vorlane::devserver {

// The answer of POST movement/mark-reservations-prepared, supplierOrder/<id>/receive or
// supplierOrder/<id>/duplicate; nullopt for any other route. What they write is put in
// `changes`, for the caller to publish.
std::optional<HttpResponse> stockActionRoute(EntityStore& store, const HttpRequest& request, const Principal& who,
                                             const std::vector<std::string>& segs, ChangeLog& changes);

}  // namespace vorlane::devserver
