// Road distances from the selected appointment: the crow-flies distance, which targets a
// matrix request carries and in which batches, reading the routing service's answer, the
// cache key of a pair of points, what each card shows, and its chip's texts.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vorlane/model/result.hpp"
#include "vorlane/model/value.hpp"
#include "vorlane/planning/technicians.hpp"

namespace vorlane::planning {

inline constexpr double TRAVEL_MAX_RANGE_KM = 400;
inline constexpr std::size_t TRAVEL_TARGETS_PER_REQUEST = 50;
inline constexpr std::string_view TRAVEL_MATRIX_PATH = "maps/valhalla/sources_to_targets";

// Great-circle distance, Earth radius 6371 km.
double haversineKm(GeoPoint a, GeoPoint b);

struct TravelPlan {
  std::vector<std::vector<std::size_t>> batches;  // target indexes, 50 at most per request
  std::vector<std::size_t> tooFar;                // beyond 400 km: never requested
};
TravelPlan travelMatrixPlan(GeoPoint origin, const std::vector<GeoPoint>& targets);
// {sources: [{lat, lon}], targets: [{lat, lon}...], costing: "auto"}.
Value travelMatrixRequestBody(GeoPoint origin, const std::vector<GeoPoint>& targets);

// One target's result: {kind "travel", distanceKm, durationMinutes} or {kind "noRoute"}.
// The answer is the action client's {ok, status, data}; not ok or no first row of
// sources_to_targets fails with "Valhalla matrix request failed (<status>)".
Result<std::vector<Value>> readTravelMatrixAnswer(const Value& answer, std::size_t targetCount);

// "<lat>,<lon>><lat>,<lon>".
std::string travelPairKey(GeoPoint origin, GeoPoint target);

struct TravelTarget {
  std::string id;
  std::optional<GeoPoint> point;
};
struct TravelReportsPlan {
  Value reports = Value::object();                       // appointment id → report known now
  std::vector<std::pair<std::string, GeoPoint>> toRequest;  // appointment id, point
};
// What the cards show before any request: no origin gives "noGps" on the selected appointment
// alone; a target without point "noGps"; a cached pair its result ({kind "tooFar", rangeKm
// 400} for one out of range, nothing for "noRoute"); the others are to be requested. `cache`
// maps travelPairKey to a result ({kind "travel" | "noRoute" | "tooFar", ...}).
TravelReportsPlan travelReportsPlan(std::string_view selectedId, std::optional<GeoPoint> origin,
                                    const std::vector<TravelTarget>& targets, const Value& cache);

// "13 min" under an hour, else "1 h 05".
std::string formatTravelDuration(double minutes);
// One decimal in the language's number format, then " km".
std::string formatTravelDistance(double km, std::string_view language);
// 120 - 120 × min(minutes / 45, 1).
double travelChipHue(double minutes);

}  // namespace vorlane::planning
