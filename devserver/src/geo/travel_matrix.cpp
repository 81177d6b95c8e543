// The routing matrix stand-in of the planning's distances.
#include "geo/travel_matrix.hpp"

#include <cmath>

#include "app/app.hpp"
#include "vorlane/model/value.hpp"

namespace vorlane::devserver {

namespace {

// Haversine formula on a sphere of radius 6371 km, with the angles given in degrees. Two equal
// points make h 0 and the distance 0.
double crowFliesKm(double lat1, double lon1, double lat2, double lon2) {
  constexpr double toRadians = 3.14159265358979323846 / 180;
  const double dLat = (lat2 - lat1) * toRadians;
  const double dLon = (lon2 - lon1) * toRadians;
  const double h = std::sin(dLat / 2) * std::sin(dLat / 2) +
                   std::cos(lat1 * toRadians) * std::cos(lat2 * toRadians) * std::sin(dLon / 2) * std::sin(dLon / 2);
  return 2 * 6371 * std::atan2(std::sqrt(h), std::sqrt(1 - h));
}

// Both coordinates must be numbers; a point with one of them missing is refused as a whole.
std::optional<std::pair<double, double>> pointOf(const Value& v) {
  auto lat = numberOf(member(v, "lat"));
  auto lon = numberOf(member(v, "lon"));
  if (!lat || !lon) return std::nullopt;
  return std::make_pair(*lat, *lon);
}

}  // namespace

std::optional<HttpResponse> travelMatrixRoute(const HttpRequest& request, const std::vector<std::string>& segs,
                                              const TravelMatrixSwitches& switches) {
  // nullopt means "not this route", so the caller can try others; errors of this route come back
  // as responses.
  if (segs.size() != 3 || segs[0] != "maps" || segs[1] != "valhalla" || segs[2] != "sources_to_targets")
    return std::nullopt;
  if (request.method != "POST") return errorResponse(405, "Méthode non autorisée", "MethodNotAllowed");
  auto body = parseJson(request.body);
  if (!body || !body->is_object()) return errorResponse(400, "JSON invalide", "JsonException");
  const Value& sources = member(*body, "sources");
  const Value& targets = member(*body, "targets");
  if (!sources.is_array() || !targets.is_array()) return errorResponse(400, "sources et targets sont requis", "BadRequestException");
  Value rows = Value::array();
  // One row per source and one entry per target, in the order of the request, since the entries
  // carry no index. A single invalid point refuses the whole request.
  for (const Value& source : sources) {
    auto from = pointOf(source);
    if (!from) return errorResponse(400, "Point invalide", "BadRequestException");
    Value row = Value::array();
    for (std::size_t i = 0; i < targets.size(); ++i) {
      auto to = pointOf(targets[i]);
      if (!to) return errorResponse(400, "Point invalide", "BadRequestException");
      // The index is that of the target, so its entry is null in each row. The point is checked
      // first, and a bad one still gives 400.
      if (switches.nullTargets.count(i)) {
        row.push_back(Value{{"distance", nullptr}, {"time", nullptr}});
        continue;
      }
      // 7.77 km in a straight line gives 10.101, rounded to 10.1 km. The time is in seconds and
      // taken from the rounded distance: 10.1 * 60 = 606.
      const double km = std::round(crowFliesKm(from->first, from->second, to->first, to->second) * 1.3 * 10) / 10;
      row.push_back(Value{{"distance", km}, {"time", std::round(km * 60)}});
    }
    rows.push_back(std::move(row));
  }
  return jsonResponse(200, toJsonText(Value{{"sources_to_targets", std::move(rows)}, {"units", "kilometers"}}));
}

}  // namespace vorlane::devserver
