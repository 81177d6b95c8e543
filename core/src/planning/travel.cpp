// Road distances from the selected appointment: batches, answers, cache keys and chip texts.
#include "vorlane/planning/travel.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vorlane::planning {

// Great-circle distance in kilometres between points given in degrees. One degree of latitude
// comes to about 111.2 km (6371 × π / 180).
double haversineKm(GeoPoint a, GeoPoint b) {
  constexpr double radius = 6371;
  constexpr double toRadians = 3.14159265358979323846 / 180;
  const double dLat = (b.latitude - a.latitude) * toRadians;
  const double dLon = (b.longitude - a.longitude) * toRadians;
  const double h = std::sin(dLat / 2) * std::sin(dLat / 2) +
                   std::cos(a.latitude * toRadians) * std::cos(b.latitude * toRadians) * std::sin(dLon / 2) *
                       std::sin(dLon / 2);
  return 2 * radius * std::atan2(std::sqrt(h), std::sqrt(1 - h));
}

// Sorts the targets into those too far to ask for and batches for the matrix service. Both hold
// indices into targets, so the caller must keep that vector in the same order to match the
// answers.
TravelPlan travelMatrixPlan(GeoPoint origin, const std::vector<GeoPoint>& targets) {
  TravelPlan plan;
  for (std::size_t i = 0; i < targets.size(); ++i) {
    // The straight line is used as a lower bound for the road, so these targets are settled
    // without a request. A target exactly at the limit is still asked for.
    if (haversineKm(origin, targets[i]) > TRAVEL_MAX_RANGE_KM) {
      plan.tooFar.push_back(i);
      continue;
    }
    // A batch is opened only when a target is about to go in, so no batch is ever empty.
    if (plan.batches.empty() || plan.batches.back().size() == TRAVEL_TARGETS_PER_REQUEST) plan.batches.emplace_back();
    plan.batches.back().push_back(i);
  }
  return plan;
}

// There is one source, which is why readTravelMatrixAnswer reads only the first row of the answer.
Value travelMatrixRequestBody(GeoPoint origin, const std::vector<GeoPoint>& targets) {
  Value list = Value::array();
  for (const GeoPoint& t : targets) list.push_back(Value{{"lat", t.latitude}, {"lon", t.longitude}});
  return Value{{"sources", Value::array({Value{{"lat", origin.latitude}, {"lon", origin.longitude}}})},
               {"targets", std::move(list)},
               {"costing", "auto"}};
}

// On success the result has exactly targetCount entries in target order, each either a travel or a
// noRoute.
Result<std::vector<Value>> readTravelMatrixAnswer(const Value& answer, std::size_t targetCount) {
  const Value& ok = member(answer, "ok");
  const Value& rows = member(member(answer, "data"), "sources_to_targets");
  // The order of the tests matters: rows[0] may be read only once rows is known to be an array
  // with something in it.
  if (!(ok.is_boolean() && ok.get<bool>()) || !rows.is_array() || rows.empty() || !rows[0].is_array()) {
    const Value& status = member(answer, "status");
    return internalError("Valhalla matrix request failed (" + (isMissing(status) ? std::string("undefined") : toText(status)) + ")");
  }
  std::vector<Value> out;
  const Value& row = rows[0];
  for (std::size_t i = 0; i < targetCount; ++i) {
    // A row shorter than targetCount is filled up with null, so later targets keep their
    // positions.
    const Value& entry = i < row.size() ? row[i] : Value(nullptr);
    auto distance = numberOf(member(entry, "distance"));
    auto time = numberOf(member(entry, "time"));
    if (distance && time)
      out.push_back(Value{{"kind", "travel"}, {"distanceKm", *distance}, {"durationMinutes", std::round(*time / 60)}});
    else
      out.push_back(Value{{"kind", "noRoute"}});
  }
  return out;
}

// The key has a direction: origin to target and target to origin are cached apart, as the road may
// differ each way.
std::string travelPairKey(GeoPoint origin, GeoPoint target) {
  return numberToText(origin.latitude) + "," + numberToText(origin.longitude) + ">" + numberToText(target.latitude) +
         "," + numberToText(target.longitude);
}

// Answers what it can from the cache and puts the other targets in toRequest. The selected
// appointment gets no distance to itself.
TravelReportsPlan travelReportsPlan(std::string_view selectedId, std::optional<GeoPoint> origin,
                                    const std::vector<TravelTarget>& targets, const Value& cache) {
  TravelReportsPlan plan;
  if (!origin) {
    // Without a position for the selected appointment nothing can be measured, so it alone gets a
    // report and no request is planned.
    if (!selectedId.empty()) plan.reports[std::string(selectedId)] = Value{{"kind", "noGps"}};
    return plan;
  }
  for (const TravelTarget& target : targets) {
    if (target.id == selectedId) continue;
    if (!target.point) {
      plan.reports[target.id] = Value{{"kind", "noGps"}};
      continue;
    }
    const Value* known = cache.is_object() ? findMember(cache, travelPairKey(*origin, *target.point)) : nullptr;
    if (!known) {
      plan.toRequest.emplace_back(target.id, *target.point);
      continue;
    }
    // A cached noRoute falls through both tests: the target gets no report and is not asked for
    // again.
    auto kind = textOf(member(*known, "kind"));
    if (kind && *kind == "travel")
      plan.reports[target.id] = *known;
    else if (kind && *kind == "tooFar")
      plan.reports[target.id] = Value{{"kind", "tooFar"}, {"rangeKm", TRAVEL_MAX_RANGE_KM}};
  }
  return plan;
}

std::string formatTravelDuration(double minutes) {
  // Rounding comes before the split into hours, so 59.6 becomes 60 and reads "1 h 00", never "60
  // min". Negative values become 0, and 125 reads "2 h 05".
  const long long m = static_cast<long long>(std::llround(std::max(0.0, minutes)));
  if (m < 60) return std::to_string(m) + " min";
  char out[32];
  std::snprintf(out, sizeof out, "%lld h %02lld", m / 60, m % 60);
  return out;
}

std::string formatTravelDistance(double km, std::string_view language) {
  char out[48];
  std::snprintf(out, sizeof out, "%.1f", std::round(km * 10) / 10);
  std::string text = out;
  if (language != "en") std::replace(text.begin(), text.end(), '.', ',');
  // Thousands are grouped as the language groups them (the range stops at 400 km, so only
  // long routes reach four digits).
  const auto sep = text.find_first_of(".,");
  const std::string whole = text.substr(0, sep);
  const bool negative = !whole.empty() && whole[0] == '-';
  const std::string digits = negative ? whole.substr(1) : whole;
  // Spanish leaves four digits ungrouped: 1234.5 reads "1234,5", while 12345.6 reads "12.345,6".
  // The other languages group from four digits on.
  const bool grouped = language == "es" ? digits.size() > 4 : digits.size() > 3;
  if (grouped) {
    std::string g;
    const std::string separator = language == "en" ? "," : language == "es" ? "." : "\u202f";
    for (std::size_t i = 0; i < digits.size(); ++i) {
      // A separator goes in wherever the digits left are a multiple of three: for 12345 that is at
      // i = 2, giving 12 and 345.
      if (i > 0 && (digits.size() - i) % 3 == 0) g += separator;
      g += digits[i];
    }
    text = (negative ? "-" : "") + g + text.substr(sep);
  }
  return text + " km";
}

// The hue runs from 120 (green) at 0 minutes to 0 (red) at 45 and beyond; 22.5 minutes gives 60,
// yellow.
double travelChipHue(double minutes) { return 120 - 120 * std::min(std::max(minutes, 0.0) / 45, 1.0); }

}  // namespace vorlane::planning
