// The client sheet's server actions, as the devserver answers them: a client's turnover year
// by year, the coordinates of its primary site's address, its IBAN copied onto its receipts,
// the billing of a contract, and a device added to the park of a residence's clients. Each acts
// only on a record that exists (404 otherwise).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "store/entity_store.hpp"
#include "http/http.hpp"
#include "store/principal.hpp"

namespace vorlane::devserver {

// The answer of POST client/<id>/annual-turnover, client/geolocate, client/<id>/propagate-iban,
// contract/<id>/bill or residence/<id>/add-device (segments after /api/, decoded); nullopt for
// any other route. What they write is put in `changes`, for the caller to publish.
std::optional<HttpResponse> clientActionRoute(EntityStore& store, const HttpRequest& request, const Principal& who,
                                              const std::vector<std::string>& segs, ChangeLog& changes);

// The coordinates of a demo town by its name (case aside), nullopt for a town not known.
struct Coordinates {
  double latitude;
  double longitude;
};
std::optional<Coordinates> demoTownCoordinates(const std::string& city);

}  // namespace vorlane::devserver
