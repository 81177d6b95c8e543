// The store's insertion-ordered containers through long runs of erases: erased members
// leave their holes behind until they are packed away, which iteration, size and lookups
// never show.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vorlane/store/entity_store.hpp"

namespace vorlane::store {
namespace {

using Ids = std::vector<std::string>;

std::string idOf(int i) { return "id-" + std::to_string(i); }

Ids mapIds(const RecordMap& map) {
  Ids out;
  for (const auto& entry : map) {
    EXPECT_EQ(member(*entry.record, "Id"), entry.id);
    out.push_back(entry.id);
  }
  return out;
}

TEST(OrderedIdsTest, ErasingKeepsTheOrderOfTheOthersThroughEveryPacking) {
  constexpr int kCount = 1000;
  IdSet set;
  RecordMap map;
  Ids expected;
  for (int i = 0; i < kCount; ++i) {
    ASSERT_TRUE(set.insert(idOf(i)));
    map.set(idOf(i), std::make_shared<const Record>(Record{{"Id", idOf(i)}}));
  }
  EXPECT_FALSE(set.insert(idOf(3)));
  // Every other one from the front, then all but the last few from the back, so that the
  // holes are packed several times and the front of the slots is empty for a while.
  for (int i = 0; i < kCount; i += 2) {
    ASSERT_TRUE(set.erase(idOf(i)));
    ASSERT_TRUE(map.erase(idOf(i)));
  }
  EXPECT_FALSE(set.erase(idOf(0)));
  EXPECT_FALSE(map.erase(idOf(0)));
  for (int i = kCount - 1; i >= 20; i -= 2) {
    ASSERT_TRUE(set.erase(idOf(i)));
    ASSERT_TRUE(map.erase(idOf(i)));
  }
  for (int i = 1; i < 20; i += 2) expected.push_back(idOf(i));
  EXPECT_EQ(set.ids(), expected);
  EXPECT_EQ(Ids(set.begin(), set.end()), expected);
  EXPECT_EQ(mapIds(map), expected);
  EXPECT_EQ(set.size(), expected.size());
  EXPECT_EQ(map.size(), expected.size());
  for (int i = 0; i < kCount; ++i) {
    const bool kept = i < 20 && i % 2 == 1;
    EXPECT_EQ(set.contains(idOf(i)), kept) << i;
    EXPECT_EQ(map.contains(idOf(i)), kept) << i;
    EXPECT_EQ(map.get(idOf(i)) != nullptr, kept) << i;
    EXPECT_EQ(map.positionOf(idOf(i)) != std::string::npos, kept) << i;
  }
  for (std::size_t i = 1; i < expected.size(); ++i)
    EXPECT_LT(map.positionOf(expected[i - 1]), map.positionOf(expected[i]));

  // An erased id comes back at the end; replacing a record keeps its place.
  ASSERT_TRUE(set.insert(idOf(0)));
  map.set(idOf(0), std::make_shared<const Record>(Record{{"Id", idOf(0)}}));
  map.set(idOf(1), std::make_shared<const Record>(Record{{"Id", idOf(1)}, {"Again", true}}));
  expected.push_back(idOf(0));
  EXPECT_EQ(set.ids(), expected);
  EXPECT_EQ(mapIds(map), expected);
  EXPECT_EQ(member(*map.get(idOf(1)), "Again"), true);
  EXPECT_EQ(map.entry(idOf(1))->id, idOf(1));

  // Erasing the rest leaves them empty, and a copy taken midway is left as it was.
  const IdSet copy = set;
  for (const auto& id : expected) {
    ASSERT_TRUE(set.erase(id));
    ASSERT_TRUE(map.erase(id));
  }
  EXPECT_TRUE(set.empty());
  EXPECT_TRUE(map.empty());
  EXPECT_EQ(set.begin(), set.end());
  EXPECT_EQ(map.begin(), map.end());
  EXPECT_EQ(copy.ids(), expected);
}

}  // namespace
}  // namespace vorlane::store
