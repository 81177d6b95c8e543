// The store's insertion-ordered containers through long runs of erases: erased members
// leave their holes behind until they are packed away, which iteration, size and lookups
// never show.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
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

// A copy shares its slots with the original until one of them writes: each edit below, made
// on a copy of 1,000 records (four chunks of slots), leaves the original as it was, and the
// records the edit did not reach stay the very entries of the original (one chunk copied,
// not the map) unless the edit is one that packs the slots or clears them.
TEST(OrderedIdsTest, ACopySharesItsSlotsUntilOneOfThemWrites) {
  constexpr int kCount = 1000;
  auto recordOf = [](int i, int round) { return std::make_shared<const Record>(Record{{"Id", idOf(i)}, {"Round", round}}); };
  struct Edit {
    const char* name;
    void (*apply)(RecordMap&, IdSet&);
    Ids ids;        // of the copy afterwards, when not every id
    bool shares;    // the copy's record 600 (second chunk, untouched) is the original's own entry
  };
  Ids all;
  for (int i = 0; i < kCount; ++i) all.push_back(idOf(i));
  auto without = [&](std::initializer_list<int> gone) {
    Ids out;
    for (int i = 0; i < kCount; ++i)
      if (std::find(gone.begin(), gone.end(), i) == gone.end()) out.push_back(idOf(i));
    return out;
  };
  Ids withNew = all;
  withNew.push_back("new");
  Ids firstHalfGone;
  for (int i = 500; i < kCount; ++i) firstHalfGone.push_back(idOf(i));
  const Edit edits[] = {
      {"replace one", [](RecordMap& m, IdSet&) { m.set(idOf(3), std::make_shared<const Record>(Record{{"Id", idOf(3)}, {"Round", 1}})); }, all, true},
      {"add one", [](RecordMap& m, IdSet& s) { m.set("new", std::make_shared<const Record>(Record{{"Id", "new"}, {"Round", 1}})); s.insert("new"); }, withNew, true},
      {"erase one", [](RecordMap& m, IdSet& s) { m.erase(idOf(7)); s.erase(idOf(7)); }, without({7}), true},
      {"erase half (packs)", [](RecordMap& m, IdSet& s) { for (int i = 0; i < 500; ++i) { m.erase(idOf(i)); s.erase(idOf(i)); } }, firstHalfGone, false},
      {"clear", [](RecordMap& m, IdSet& s) { m.clear(); s.clear(); }, {}, false},
  };
  for (const Edit& edit : edits) {
    SCOPED_TRACE(edit.name);
    RecordMap original;
    IdSet set;
    for (int i = 0; i < kCount; ++i) {
      original.set(idOf(i), recordOf(i, 0));
      set.insert(idOf(i));
    }
    RecordMap copy = original;
    IdSet setCopy = set;
    edit.apply(copy, setCopy);
    EXPECT_EQ(mapIds(original), all);
    EXPECT_EQ(set.ids(), all);
    EXPECT_EQ(original.size(), static_cast<std::size_t>(kCount));
    for (int i = 0; i < kCount; ++i) ASSERT_EQ(member(*original.get(idOf(i)), "Round"), 0) << i;
    EXPECT_EQ(mapIds(copy), edit.ids);
    EXPECT_EQ(setCopy.ids(), edit.ids);
    EXPECT_EQ(copy.size(), edit.ids.size());
    for (const auto& id : edit.ids) {
      ASSERT_TRUE(copy.contains(id)) << id;
      ASSERT_TRUE(setCopy.contains(id)) << id;
    }
    if (edit.ids.size() > 3 && edit.ids == all) {
      EXPECT_EQ(member(*copy.get(idOf(3)), "Round"), 1);
    }
    EXPECT_EQ(copy.entry(idOf(600)) == original.entry(idOf(600)), edit.shares);
    // The original writes in turn, and the copy does not see it.
    original.set(idOf(999), recordOf(999, 2));
    if (copy.contains(idOf(999))) {
      EXPECT_EQ(member(*copy.get(idOf(999)), "Round"), 0);
    }
    EXPECT_EQ(member(*original.get(idOf(999)), "Round"), 2);
  }
}

}  // namespace
}  // namespace vorlane::store
