#include "vorlane/model/member_map.hpp"
#include "vorlane/model/value.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace vorlane {
namespace {

const void* storageOf(const Value& list) { return list.get_ref<const Value::array_t&>().data(); }

// An object built member by member moves what its members hold as it grows: the lines of a
// record are not copied each time a member is added (nor when one before them is removed).
TEST(MemberMap, ANestedListKeepsItsStorageWhileItsObjectGrows) {
  Value record = Value::object();
  setMember(record, "Id", "q1");
  setMember(record, "Lines", Value::array({1, 2, 3}));
  const void* lines = storageOf(member(record, "Lines"));
  for (int i = 2; i < 44; ++i) {
    setMember(record, "Member" + std::to_string(i), i);
    ASSERT_EQ(storageOf(member(record, "Lines")), lines) << "at " << i + 1 << " members";
  }
  EXPECT_EQ(record.size(), 44u);
  EXPECT_TRUE(removeMember(record, "Id"));
  EXPECT_EQ(storageOf(member(record, "Lines")), lines);
  EXPECT_EQ(toJsonText(member(record, "Lines")), "[1,2,3]");
  EXPECT_EQ(record.begin().key(), "Lines");
  EXPECT_EQ((++record.begin()).key(), "Member2");
  EXPECT_EQ(record, *parseJson(toJsonText(record)));
}

// A name whose copy throws once the budget of copies is spent.
int copiesLeft = 1000;
struct Name {
  std::string text;
  explicit Name(std::string t) : text(std::move(t)) {}
  Name(const Name& other) : text(other.text) {
    if (--copiesLeft < 0) throw std::runtime_error("no copy left");
  }
  Name(Name&&) noexcept = default;
  bool operator==(const Name& other) const { return text == other.text; }
};

TEST(MemberMap, AGrowthThatFailsOnANameGivesTheValuesBack) {
  members::MemberMap<Name, std::vector<int>> map;
  map.reserve(4);
  for (int i = 0; i < 4; ++i) map.emplace_back(Name("m" + std::to_string(i)), std::vector<int>{i, i});
  std::vector<const int*> storage;
  for (const auto& m : map) storage.push_back(m.second.data());

  copiesLeft = 2;  // the third name's copy throws
  EXPECT_THROW(map.reserve(16), std::runtime_error);
  copiesLeft = 1000;
  ASSERT_EQ(map.size(), 4u);
  EXPECT_EQ(map.capacity(), 4u);
  int i = 0;
  for (const auto& m : map) {
    EXPECT_EQ(m.first.text, "m" + std::to_string(i));
    EXPECT_EQ(m.second, (std::vector<int>{i, i}));
    EXPECT_EQ(m.second.data(), storage[static_cast<std::size_t>(i)]);
    ++i;
  }
  map.reserve(16);
  EXPECT_EQ(map.begin()[3].second.data(), storage[3]);
}

}  // namespace
}  // namespace vorlane
