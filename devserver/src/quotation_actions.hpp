// The quotation's server actions, as the devserver answers them: sending by e-mail (stamped,
// no mail sent), the construction site, the delivery note, the final or situation invoice and
// the purchases. Each re-checks what the page checked and refuses with an error code.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "entity_store.hpp"
#include "http.hpp"
#include "principal.hpp"

namespace vorlane::devserver {

// The answer of POST quotation/<id>/<action> for the five actions (segments after /api/,
// decoded); nullopt for any other route. What they write is put in `changes`.
std::optional<HttpResponse> quotationActionRoute(EntityStore& store, const HttpRequest& request, const Principal& who,
                                                 const std::vector<std::string>& segs, ChangeLog& changes);

}  // namespace vorlane::devserver
