// The routing matrix that the planning's distances ask for, as a deterministic stand-in for
// the routing engine: POST maps/valhalla/sources_to_targets {sources: [{lat, lon}], targets:
// [{lat, lon}...], costing} answers {sources_to_targets: [[{distance, time}...]]} with the
// distance the crow flies × 1.3, rounded to 0.1 km, and one minute per km. Tests can make some
// entries null (no route) or the answer slow; a failure status comes from the "route-outcome"
// hook like any route's.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "http/http.hpp"

namespace vorlane::devserver {

inline constexpr const char* kTravelMatrixRoute = "maps/valhalla/sources_to_targets";

struct TravelMatrixSwitches {
  std::set<std::size_t> nullTargets;  // target indexes answered without distance and time
  int delayMs = 0;                    // how long the answer waits, outside the database lock
};

// The answer for that route (segments after /api/, decoded); nullopt for any other route.
std::optional<HttpResponse> travelMatrixRoute(const HttpRequest& request, const std::vector<std::string>& segs,
                                              const TravelMatrixSwitches& switches);

}  // namespace vorlane::devserver
