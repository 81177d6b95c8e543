/*
 * Checks the text keys that order lines, then the trees and line numbers derived from them. The
 * key tests compare generated keys and refusals with a recorded table and with hand-picked bounds,
 * and append keys one after another. The line tests build small JSON lines with Id, ParentId and
 * Position, flatten them depth first and number them, including lines with unknown parents, loops
 * and mixed id kinds. Flattened results are pointers into the caller's lines, so those vectors
 * must stay alive and unchanged while results are compared.
 */
#include "vorlane/calc/positions.hpp"
#include "test_paths.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace vorlane::calc {
namespace {

// Turns a table cell into a bound, where JSON null means that side is open. The view points into
// the string held by v, so v must outlive it.
std::optional<std::string_view> bound(const Value& v) {
  if (v.is_null()) return std::nullopt;
  return std::string_view(v.get_ref<const std::string&>());
}

// Text that does not parse gives a default Value, which the is_object check in the test reports,
// so nothing is dereferenced on failure.
Value loadKeyTable() {
  std::ifstream in(test_paths::testDataDir() + "/order_keys.json");
  std::stringstream text;
  text << in.rdbuf();
  auto parsed = parseJson(text.str());
  return parsed ? *parsed : Value();
}

// The table was recorded from the page's order-key generator: every key and every
// refusal must come out the same, character for character.
TEST(OrderKeys, MatchTheRecordedGeneratorKeyForKey) {
  const Value table = loadKeyTable();
  ASSERT_TRUE(table.is_object()) << "order_keys.json missing or malformed";
  // Without a minimum size, a truncated table would let the loop below pass with hardly a
  // comparison.
  ASSERT_GT(table["between"].size(), 10000u);
  int index = 0;
  for (const Value& c : table["between"]) {
    // A row holds lower bound, upper bound, expected key and expected error message; a null
    // message marks a row that must succeed.
    auto key = positionBetween(bound(c[0]), bound(c[1]));
    if (c[3].is_null()) {
      ASSERT_TRUE(key.ok()) << index << ": " << key.error().message;
      EXPECT_EQ(*key, c[2].get<std::string>()) << index;
    } else {
      ASSERT_FALSE(key.ok()) << index;
      EXPECT_EQ(key.error().message, c[3].get<std::string>()) << index;
    }
    ++index;
  }
  for (const Value& c : table["nBetween"]) {
    // These rows carry a count before the expected keys, so the message sits at c[4]. The index
    // runs on from the first loop: a reported number minus the size of "between" is the row here.
    auto keys = positionsBetween(bound(c[0]), bound(c[1]), c[2].get<int>());
    if (c[4].is_null()) {
      ASSERT_TRUE(keys.ok()) << index << ": " << keys.error().message;
      EXPECT_EQ(Value(*keys), c[3]) << index;
    } else {
      ASSERT_FALSE(keys.ok()) << index;
      EXPECT_EQ(keys.error().message, c[4].get<std::string>()) << index;
    }
    ++index;
  }
}

TEST(OrderKeys, KeysBetweenTwoKeysAreInsideAndAscending) {
  for (int n = 1; n <= 64; ++n) {
    auto keys = positionsBetween("a1", "a2", n);
    ASSERT_TRUE(keys.ok());
    ASSERT_EQ(keys->size(), static_cast<std::size_t>(n));
    // Starting from the lower bound makes the first comparison prove that the first key lies above
    // it; the check after the loop does the same for the upper bound.
    std::string previous = "a1";
    for (const std::string& key : *keys) {
      EXPECT_LT(comparePosition(previous, key), 0) << n << ": " << previous << " " << key;
      previous = key;
    }
    EXPECT_LT(comparePosition(previous, "a2"), 0) << n;
  }
}

// A refusal arrives as a result holding a message and InvalidArgument, not as an exception. The
// message for a bad head quotes the whole UTF-8 character, two bytes in the accented case, so the
// text stays valid.
TEST(OrderKeys, RefusalsAreErrorValues) {
  struct Case {
    std::optional<std::string_view> a, b;
    const char* message;
  };
  const Case cases[] = {
      {"a1", "a1", "a1 >= a1"},
      {"a10", std::nullopt, "invalid order key: a10"},
      {std::nullopt, "a", "invalid order key: a"},
      {"!x", std::nullopt, "invalid order key head: !"},
      {"\xC3\xA9t", std::nullopt, "invalid order key head: \xC3\xA9"},
      {std::nullopt, "A00000000000000000000000000", "invalid order key: A00000000000000000000000000"},
  };
  for (const Case& c : cases) {
    auto key = positionBetween(c.a, c.b);
    ASSERT_FALSE(key.ok()) << c.message;
    EXPECT_EQ(key.error().message, c.message);
    EXPECT_EQ(key.error().code, ErrorCode::InvalidArgument);
  }
}

// The digits run 0-9, A-Z, a-z, so 62 keys fit between "a0" and "az". The append at i = 62 is the
// 63rd and moves to the longer head, "b00".
TEST(OrderKeys, AppendingOneAfterAnotherFollowsTheGroup) {
  std::vector<Value> lines;
  for (int i = 0; i < 70; ++i) {
    auto key = positionAfterLast(lines, Value(nullptr));
    ASSERT_TRUE(key.ok());
    if (i == 0) {
      EXPECT_EQ(*key, "a0");
    } else if (i == 1) {
      EXPECT_EQ(*key, "a1");
    } else if (i == 62) {
      EXPECT_EQ(*key, "b00");  // after "az"
    }
    // The new key is stored before the next round, because positionAfterLast reads the group's
    // last key from the lines.
    lines.push_back(Value{{"Id", std::to_string(i)}, {"ParentId", nullptr}, {"Position", *key}});
    // A child group of its own does not move the top-level sequence.
    lines.push_back(Value{{"Id", "c" + std::to_string(i)}, {"ParentId", "0"}, {"Position", "zz"}});
  }
  EXPECT_EQ(*lastPositionInGroup(lines, Value("0")), "zz");
}

// U+1F600 is stored in UTF-16 as a surrogate pair starting with D83D, which is below FFFD; a plain
// byte comparison of the UTF-8 text would reverse that order.
TEST(OrderKeys, ComparisonIsByUtf16CodeUnits) {
  EXPECT_EQ(comparePosition("a0", "a0V"), -1);
  EXPECT_EQ(comparePosition("Z", "a"), -1);
  EXPECT_EQ(comparePosition("b", "a"), 1);
  // U+FFFD sorts after U+1F600 in bytes, before it in code units.
  EXPECT_EQ(comparePosition("\xEF\xBF\xBD", "\xF0\x9F\x98\x80"), 1);
  EXPECT_EQ(comparePosition("\xE9\xA6\x99", "\xEF\xBF\xBD"), -1);
}

// The parent is a Value so that tests can pass null, a text id or a number id.
Value line(const char* id, const Value& parent, const char* position) {
  return Value{{"Id", id}, {"ParentId", parent}, {"Position", position}};
}

TEST(LineOrder, EqualPositionsOrderById) {
  EXPECT_EQ(byPosition(line("b", nullptr, "a1"), line("a", nullptr, "a1")), 1);
  EXPECT_EQ(byPosition(line("a", nullptr, "a1"), line("b", nullptr, "a1")), -1);
  EXPECT_EQ(byPosition(line("a", nullptr, "a1"), line("a", nullptr, "a1")), 0);
  EXPECT_EQ(byPosition(line("z", nullptr, "a0"), line("a", nullptr, "a1")), -1);
}

// Expects text ids; a numeric Id would make get<std::string> throw.
std::vector<std::string> ids(const LineRefs& lines) {
  std::vector<std::string> out;
  for (const Value* l : lines) out.push_back(member(*l, "Id").get<std::string>());
  return out;
}

// The orphan joins the top level at its own key: "a0V" lies between p1 at "a0" and p2 at "a1". No
// top-level line leads to loop1, loop2 or self, so they are added after the tree and none is lost.
TEST(LineOrder, FlattensDepthFirstWithOrphansAtTopAndLoopsLast) {
  const std::vector<Value> lines = {
      line("k2", "p1", "a1"), line("loop1", "loop2", "a0"), line("p2", nullptr, "a1"), line("k1", "p1", "a0"),
      line("loop2", "loop1", "a0"), line("p1", nullptr, "a0"), line("gk", "k1", "a0"), line("orphan", "gone", "a0V"),
      line("self", "self", "a0")};
  EXPECT_EQ(ids(flattenLineTree(lines)),
            (std::vector<std::string>{"p1", "k1", "gk", "k2", "orphan", "p2", "loop1", "loop2", "self"}));
}

// Parents are found by an id of the same kind (the text "1" is not the number 1), the first
// line holding an id is the parent, and a group stored in order, equal keys included, keeps
// its order: the index of text ids and the skipped sort must give what the sort gave.
TEST(LineOrder, ParentsByIdOfTheSameKindAndGroupsKeptInOrder) {
  struct Case {
    const char* name;
    std::vector<Value> lines;
    std::vector<std::size_t> order;  // indexes into lines
  };
  const Value one(1), text1("1");
  // In the two mixed-kind cases k belongs below the line at index 2, giving 0, 2, 1. Matching ids
  // across kinds would hang it below index 0 and give 0, 1, 2.
  const std::vector<Case> cases = {
      {"flat, stored in order", {line("a", nullptr, "a0"), line("b", nullptr, "a1"), line("c", nullptr, "a2")}, {0, 1, 2}},
      {"flat, stored out of order", {line("c", nullptr, "a2"), line("a", nullptr, "a0"), line("b", nullptr, "a1")}, {1, 2, 0}},
      {"equal keys keep their stored order", {line("a", nullptr, "a0"), line("a", nullptr, "a0"), line("b", nullptr, "a0")}, {0, 1, 2}},
      {"no positions: by id", {Value{{"Id", "b"}}, Value{{"Id", "a"}}}, {1, 0}},
      {"a number parent is not a text id",
       {Value{{"Id", text1}, {"Position", "a0"}}, Value{{"Id", "k"}, {"ParentId", one}, {"Position", "a1"}},
        Value{{"Id", one}, {"Position", "a2"}}},
       {0, 2, 1}},
      {"a text parent is not a number id",
       {Value{{"Id", one}, {"Position", "a0"}}, Value{{"Id", "k"}, {"ParentId", text1}, {"Position", "a0"}},
        Value{{"Id", text1}, {"Position", "a1"}}},
       {0, 2, 1}},
      {"the first line of an id is the parent",
       {line("p", nullptr, "a0"), line("k", "p", "a0"), line("p", nullptr, "a1")}, {0, 1, 2}},
  };
  for (const Case& c : cases) {
    LineRefs refs;
    // The references point into c.lines, and the expected list is built from the same addresses.
    // The comparison is therefore by identity, which tells apart two lines with identical content.
    for (const Value& l : c.lines) refs.push_back(&l);
    EXPECT_EQ(lineTreeOrder(refs), c.order) << c.name;
    LineRefs expected;
    for (std::size_t i : c.order) expected.push_back(&c.lines[i]);
    EXPECT_EQ(flattenLineTree(refs), expected) << c.name;
  }
}

std::vector<Value> chain(int depth) {
  std::vector<Value> lines;
  for (int i = 0; i < depth; ++i)
    lines.push_back(Value{{"Id", std::to_string(i)}, {"ParentId", i == 0 ? Value(nullptr) : Value(std::to_string(i - 1))},
                          {"Position", "a0"}});
  return lines;
}

// A long chain of parents must not recurse once per level (the WebAssembly stack is small).
TEST(LineOrder, DeepTreesNeedNoRecursion) {
  const std::vector<Value> lines = chain(200000);
  const LineRefs flat = flattenLineTree(lines);
  ASSERT_EQ(flat.size(), lines.size());
  EXPECT_EQ(flat.back(), &lines.back());
  // Numbers grow with depth ("1.1.1..."), so a shallower chain.
  const std::vector<Value> shallower = chain(5000);
  const auto numbers = computeLineNumbers(shallower);
  EXPECT_EQ(numbers.at("2"), "1.1.1");
  // 5000 levels of "1" joined by 4999 dots make 9999 characters.
  EXPECT_EQ(numbers.at("4999").size(), 9999u);
}

// An excluded line uses up no number: kn sorts between k1 and k2, yet k2 is 1.2. Exclusion passes
// down, so "under" gets the dash too. Lines below the unknown parent "gone" count from 1 in their
// own group, in key order, while a loop and whatever hangs from it get the dash.
TEST(LineNumbers, NumbersSkipExcludedLinesAndFollowGroups) {
  const std::vector<Value> lines = {
      line("p1", nullptr, "a0"), line("note", nullptr, "a1"), line("p2", nullptr, "a2"), line("k1", "p1", "a0"),
      line("k2", "p1", "a1"), line("kn", "p1", "a0V"), line("under", "note", "a0"), line("o1", "gone", "a1"),
      line("o2", "gone", "a0"), line("x", "y", "a0"), line("y", "x", "a0"), line("xz", "x", "a1")};
  const auto numbers = computeLineNumbers(lines, [](const Value& l) {
    // The dereference in the next line relies on the lines above all having a text Id.
    const auto id = textOf(member(l, "Id"));
    return *id == "note" || *id == "kn";
  });
  const std::string dash(EXCLUDED_LINE_NUMBER);
  EXPECT_EQ(numbers.at("p1"), "1");
  EXPECT_EQ(numbers.at("note"), dash);
  EXPECT_EQ(numbers.at("p2"), "2");
  EXPECT_EQ(numbers.at("k1"), "1.1");
  EXPECT_EQ(numbers.at("kn"), dash);
  EXPECT_EQ(numbers.at("k2"), "1.2");
  EXPECT_EQ(numbers.at("under"), dash);
  EXPECT_EQ(numbers.at("o2"), "1");
  EXPECT_EQ(numbers.at("o1"), "2");
  EXPECT_EQ(numbers.at("x"), dash);
  EXPECT_EQ(numbers.at("y"), dash);
  EXPECT_EQ(numbers.at("xz"), dash);
}

// Lines of unknown parents are numbered in groups of one parent id, told apart by kind: the
// text "1" and the number 1 are two groups; null and no parent id at all are one.
TEST(LineNumbers, GroupsOfUnknownParentsAreToldApartByKind) {
  Value none = line("none", nullptr, "a1");
  // The helper always writes ParentId, so the key is removed to get a line without one.
  none.erase("ParentId");
  const std::vector<Value> lines = {line("t1", "1", "a0"), line("n1", 1, "a1"), line("t2", "1", "a2"),
                                    line("n2", 1, "a0"),   line("top", nullptr, "a0"), none};
  const auto numbers = computeLineNumbers(lines);
  EXPECT_EQ(numbers.at("t1"), "1");
  EXPECT_EQ(numbers.at("t2"), "2");
  // n1 is stored first, but n2 has the lower key "a0" and takes number 1.
  EXPECT_EQ(numbers.at("n2"), "1");
  EXPECT_EQ(numbers.at("n1"), "2");
  EXPECT_EQ(numbers.at("top"), "1");
  EXPECT_EQ(numbers.at("none"), "2");
}

}  // namespace
}  // namespace vorlane::calc
