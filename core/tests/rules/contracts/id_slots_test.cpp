// The ids a walk over a store's records looks up: found by their length and last characters,
// told apart by the whole id.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rules/shared/id_slots.hpp"

namespace vorlane::testing {
namespace {

TEST(IdSlots, FindsEachIdGivenAndNoOther) {
  const std::vector<std::string> ids = {
      "0190a1b2-c3d4-7000-8000-100000000007", "0190a1b2-c3d4-7000-8000-100000000008",
      "0190a1b2-c3d4-7000-8000-200000000007",  // the same last eight characters as the first
      "short", "", "7", "0190a1b2-c3d4-7000-8000-100000000007",  // given again: its first value stays
  };
  std::vector<std::string> many;
  for (int i = 0; i < 100; ++i) many.push_back("id-" + std::to_string(i * 1000));
  rules::shared::IdSlots<int> slots(ids, 0);
  for (std::size_t i = 0; i < ids.size(); ++i)
    if (int* value = slots.find(ids[i]); value && *value == 0) *value = static_cast<int>(i) + 1;
  const std::vector<std::pair<std::string, int>> cases = {
      {"0190a1b2-c3d4-7000-8000-100000000007", 1}, {"0190a1b2-c3d4-7000-8000-100000000008", 2},
      {"0190a1b2-c3d4-7000-8000-200000000007", 3}, {"short", 4}, {"", 5}, {"7", 6},
      {"0190a1b2-c3d4-7000-8000-300000000007", 0}, {"0190a1b2-c3d4-7000-8000-10000000007", 0},
      {"shor", 0}, {"Short", 0}, {"77", 0}, {"x7", 0},
  };
  for (const auto& [id, expected] : cases) {
    const int* found = slots.find(id);
    EXPECT_EQ(found ? *found : 0, expected) << '"' << id << '"';
  }
  // More ids than the smallest table holds, none missed.
  rules::shared::IdSlots<int> large(many, 1);
  for (const std::string& id : many) EXPECT_NE(large.find(id), nullptr) << id;
  EXPECT_EQ(large.find("id-1"), nullptr);
  EXPECT_EQ(rules::shared::IdSlots<int>({}, 0).find(""), nullptr);
}

}  // namespace
}  // namespace vorlane::testing
