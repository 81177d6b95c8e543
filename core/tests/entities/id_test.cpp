// Ids of new records: version 7 UUIDs on the injected clock and randomness.
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "vorlane/entities/check.hpp"
#include "vorlane/entities/id.hpp"

namespace {

using vorlane::entities::newId;

TEST(NewId, CanonicalVersion7) {
  vorlane::SeededRandom random(7);
  const std::regex shape("^[0-9a-f]{8}-[0-9a-f]{4}-7[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$");
  std::set<std::string> seen;
  for (int i = 0; i < 200; ++i) {
    const std::string id = newId(1718000000000.0 + i, random);
    ASSERT_EQ(id.size(), 36u);
    EXPECT_TRUE(std::regex_match(id, shape)) << id;
    seen.insert(id);
  }
  EXPECT_EQ(seen.size(), 200u);
  // The id of a new record passes its own schema's Id kind.
  const std::string id = newId();
  vorlane::Value record = {{"Id", id}};
  for (const auto& issue : vorlane::entities::checkSchema("client", record)) EXPECT_NE(issue.field, "Id");
}

TEST(NewId, CarriesTheMillisecondsAndSortsByTime) {
  vorlane::FixedClock clock(1718000000123.0);
  vorlane::SeededRandom random(1);
  const std::string first = newId(clock, random);
  // 1718000000123 = 0x019000c79c7b
  EXPECT_EQ(first.substr(0, 13), "019000c7-9c7b");
  clock.advance(2);
  for (int i = 0; i < 50; ++i) {
    vorlane::SeededRandom other(static_cast<std::uint64_t>(i));
    EXPECT_LT(first, newId(clock, other));
  }
  // A clock before the epoch gives time 0, not garbage.
  EXPECT_EQ(newId(-5, random).substr(0, 13), "00000000-0000");
}

}  // namespace
