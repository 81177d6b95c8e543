// The routing matrix stand-in: distances the crow flies × 1.3 to 0.1 km, a minute per km, the
// entries a test asks to be null, and other routes left to the others.
#include "geo/travel_matrix.hpp"

#include <gtest/gtest.h>

#include "vorlane/model/value.hpp"

namespace vorlane::devserver {
namespace {

HttpRequest post(const std::string& body) {
  HttpRequest r;
  r.method = "POST";
  r.target = "/api/maps/valhalla/sources_to_targets";
  r.body = body;
  return r;
}

const std::vector<std::string> kRoute{"maps", "valhalla", "sources_to_targets"};

TEST(TravelMatrix, DistancesTimesAndNullEntries) {
  // Two points 0.0899 degrees of latitude apart: 10 km.
  const std::string body = R"({"sources":[{"lat":45.0,"lon":4.8}],"targets":[{"lat":45.0899322,"lon":4.8},{"lat":45.0,"lon":4.8}],"costing":"auto"})";
  auto answer = travelMatrixRoute(post(body), kRoute, {});
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->status, 200);
  Value v = parseJson(answer->body).value();
  EXPECT_EQ(toJsonText(v["sources_to_targets"]), R"([[{"distance":13,"time":780},{"distance":0,"time":0}]])");
  TravelMatrixSwitches switches;
  switches.nullTargets = {1};
  v = parseJson(travelMatrixRoute(post(body), kRoute, switches)->body).value();
  EXPECT_EQ(toJsonText(v["sources_to_targets"][0][1]), R"({"distance":null,"time":null})");
  EXPECT_EQ(travelMatrixRoute(post("{}"), kRoute, {})->status, 400);
  EXPECT_FALSE(travelMatrixRoute(post(body), {"maps", "other"}, {}));
}

}  // namespace
}  // namespace vorlane::devserver
