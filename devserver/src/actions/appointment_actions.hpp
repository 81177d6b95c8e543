// The appointment screens' server actions, as the devserver answers them: validating and
// unvalidating appointments (stamped with the token's user) and duplicating one appointment
// on a list of dates. Ids must be UUIDs and dates "YYYY-MM-DD"; every value is bound.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "store/entity_store.hpp"
#include "http/http.hpp"
#include "store/principal.hpp"

namespace vorlane::devserver {

// The answer of POST appointment/validate, appointment/unvalidate or appointment/<Id>/duplicate
// (segments after /api/, decoded); nullopt for any other route. What they write is put in
// `changes`, for the caller to publish.
std::optional<HttpResponse> appointmentActionRoute(EntityStore& store, const HttpRequest& request, const Principal& who,
                                                   const std::vector<std::string>& segs, ChangeLog& changes);

}  // namespace vorlane::devserver
