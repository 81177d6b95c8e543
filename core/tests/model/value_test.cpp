#include "vorlane/model/value.hpp"
#include "vorlane/model/providers.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace vorlane {
namespace {

std::string keysOf(const Value& record) {
  std::string out;
  for (const auto& entry : record.items()) out += entry.key() + ",";
  return out;
}

TEST(Record, OverwritingKeepsThePlaceAndRemovingIsNotNull) {
  Value record = *parseJson(R"({"Id":"q1","Quantity":1,"Label":"x"})");
  setMember(record, "Quantity", 2.5);
  setMember(record, "Extra", true);
  EXPECT_EQ(keysOf(record), "Id,Quantity,Label,Extra,");
  EXPECT_EQ(toJsonText(record), R"({"Id":"q1","Quantity":2.5,"Label":"x","Extra":true})");

  setMember(record, "Label", nullptr);
  EXPECT_TRUE(hasMember(record, "Label"));
  EXPECT_TRUE(member(record, "Label").is_null());
  setMember(record, "Quantity", undefinedValue());
  EXPECT_FALSE(hasMember(record, "Quantity"));
  EXPECT_TRUE(isUndefined(member(record, "Quantity")));
  EXPECT_TRUE(removeMember(record, "Id"));
  EXPECT_FALSE(removeMember(record, "Id"));
  setMember(record, "Id", "q2");
  EXPECT_EQ(toJsonText(record), R"({"Label":null,"Extra":true,"Id":"q2"})");
}

TEST(Record, UndefinedAndNullSurviveAJsonRoundTripAsThePageSeesThem) {
  Value record = Value::object();
  record["Kept"] = nullptr;
  record["Dropped"] = undefinedValue();  // written behind setMember's back, as C++ code may
  record["List"] = Value::array({1, undefinedValue(), nullptr});
  const std::string text = toJsonText(record);
  EXPECT_EQ(text, R"({"Kept":null,"List":[1,null,null]})");
  const Value back = *parseJson(text);
  EXPECT_TRUE(hasMember(back, "Kept"));
  EXPECT_FALSE(hasMember(back, "Dropped"));
  EXPECT_EQ(toJsonText(undefinedValue()), "undefined");
}

TEST(Record, OverlayWritesInPlaceAndAppends) {
  Value record = *parseJson(R"({"A":1,"B":2,"C":3})");
  overlay(record, *parseJson(R"({"C":30,"D":4,"A":10})"));
  EXPECT_EQ(toJsonText(record), R"({"A":10,"B":2,"C":30,"D":4})");
  Value empty;  // null becomes a record
  overlay(empty, *parseJson(R"({"X":1})"));
  EXPECT_EQ(toJsonText(empty), R"({"X":1})");
}

// Lookups remember where a name was found in the last record: records of other layouts, a
// record without the name, a name of the same length and last character, and another name in
// the same buffer must still find their own member.
TEST(Record, LookupsFindTheirMemberWhateverTheRecordBeforeHeld) {
  const Value wide = *parseJson(R"({"A":0,"B":1,"C":2,"D":3,"E":4,"F":5,"G":6,"Label":"wide","Id":"w"})");
  const Value shifted = *parseJson(R"({"Id":"s","Label":"shifted","A":0,"B":1,"C":2,"D":3,"E":4,"F":5,"G":6})");
  const Value without = *parseJson(R"({"A":0,"B":1,"C":2,"D":3,"E":4,"F":5,"G":6,"Lxbel":"x","Id":"n"})");
  const Value small = *parseJson(R"({"Label":"small"})");
  struct Case {
    const Value* record;
    const char* expected;  // nullptr: absent
  };
  for (int round = 0; round < 2; ++round)
    for (const Case& c : {Case{&wide, "wide"}, Case{&shifted, "shifted"}, Case{&without, nullptr}, Case{&small, "small"},
                          Case{&wide, "wide"}}) {
      const Value* found = findMember(*c.record, "Label");
      if (!c.expected) {
        EXPECT_EQ(found, nullptr);
        continue;
      }
      ASSERT_NE(found, nullptr);
      EXPECT_EQ(found->get<std::string>(), c.expected);
    }
  // One buffer holding one name, then another of the same length.
  std::string name = "Label";
  EXPECT_EQ(member(wide, name), "wide");
  name = "Lxbel";
  EXPECT_EQ(member(without, name), "x");
  EXPECT_TRUE(isUndefined(member(wide, name)));
  Value edited = wide;
  setMember(edited, "Label", "edited");
  EXPECT_EQ(member(edited, "Label"), "edited");
  EXPECT_EQ(toJsonText(edited), R"({"A":0,"B":1,"C":2,"D":3,"E":4,"F":5,"G":6,"Label":"edited","Id":"w"})");
}

// Once a name has been found, lookups of it tell members apart by the kept copy their names
// point at. Names too long to be kept (each owns its text), the empty name, a name remembered
// as absent that a record gains later, a member moved by an erase, and one buffer reused for
// another name must all still give the member of that text, whichever record came before.
TEST(Record, LookupsByKeptNameAnswerAsTheCharactersDo) {
  const std::string longName(60, 'L');
  const std::string longOther = std::string(59, 'L') + "M";
  Value first = Value::object();
  for (const char* key : {"A", "B", "C", "D", "E"}) setMember(first, key, key);
  setMember(first, longName, "long");
  setMember(first, "", "empty");
  Value second = Value::object();
  setMember(second, "", "empty2");
  setMember(second, longOther, "other");
  for (const char* key : {"E", "D", "C", "B", "A"}) setMember(second, key, std::string(key) + "2");
  struct Case {
    const Value* record;
    std::string_view name;
    const char* expected;  // nullptr: absent
  };
  const std::vector<Case> cases = {
      {&first, "E", "E"},          {&second, "E", "E2"},          {&first, "A", "A"},
      {&second, "A", "A2"},        {&first, longName, "long"},    {&second, longName, nullptr},
      {&second, longOther, "other"}, {&first, longOther, nullptr}, {&first, "", "empty"},
      {&second, "", "empty2"},     {&first, std::string_view(), "empty"}, {&second, "Z", nullptr},
      {&first, "Z", nullptr},
  };
  for (int round = 0; round < 3; ++round)
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name.substr(0, 8)) + " round " + std::to_string(round));
      const Value* found = findMember(*c.record, c.name);
      if (!c.expected) {
        EXPECT_EQ(found, nullptr);
        EXPECT_TRUE(isUndefined(member(*c.record, c.name)));
        continue;
      }
      ASSERT_NE(found, nullptr);
      EXPECT_EQ(found->get<std::string>(), c.expected);
    }

  // Absent, then there.
  Value grown = first;
  EXPECT_EQ(findMember(grown, "Late"), nullptr);
  Value other = Value::object();
  setMember(other, "Late", 0);  // the name now has a kept copy
  EXPECT_EQ(findMember(grown, "Late"), nullptr);
  EXPECT_EQ(findMember(grown, "Late"), nullptr);
  setMember(grown, "Late", "late");
  ASSERT_NE(findMember(grown, "Late"), nullptr);
  EXPECT_EQ(member(grown, "Late"), "late");
  // Moved down by an erase, then gone.
  EXPECT_EQ(member(grown, "C"), "C");
  EXPECT_TRUE(removeMember(grown, "B"));
  EXPECT_EQ(member(grown, "C"), "C");
  EXPECT_EQ(member(grown, "Late"), "late");
  EXPECT_TRUE(removeMember(grown, "C"));
  EXPECT_EQ(findMember(grown, "C"), nullptr);
  EXPECT_EQ(member(grown, "D"), "D");

  // One buffer: found as "A", then changed in place to "B" and "Z" (same place, same length).
  std::string buffer = "A";
  EXPECT_EQ(member(first, buffer), "A");
  EXPECT_EQ(member(second, buffer), "A2");
  buffer[0] = 'B';
  EXPECT_EQ(member(first, buffer), "B");
  EXPECT_EQ(member(second, buffer), "B2");
  buffer[0] = 'Z';
  EXPECT_EQ(findMember(first, buffer), nullptr);
  buffer[0] = 'A';
  EXPECT_EQ(member(second, buffer), "A2");
}

// Values destroy their children in place down to a bounded depth, then as nlohmann does:
// nestings far deeper than the stack holds (arrays, objects, and both alternating, read
// from text or built) are destroyed without overflowing it, and a copy outlives its source.
TEST(Record, DeepNestingsAreDestroyedWithoutExhaustingTheStack) {
  constexpr int kDepth = 200000;
  struct Case {
    const char* name;
    Value (*make)();
  } cases[] = {
      {"arrays", [] {
         Value root = Value::array();
         Value* at = &root;
         for (int i = 0; i < kDepth; ++i) at = &at->emplace_back(Value::array());
         return root;
       }},
      {"objects", [] {
         Value root = Value::object();
         Value* at = &root;
         for (int i = 0; i < kDepth; ++i) at = &((*at)["k"] = Value::object());
         return root;
       }},
      {"alternating, with siblings", [] {
         Value root = Value::object();
         Value* at = &root;
         for (int i = 0; i < kDepth; ++i) {
           Value& next = (*at)["next"] = (i % 2) ? Value::object() : Value::array();
           (*at)["text"] = "a text long enough to be allocated " + std::to_string(i);
           at = next.is_array() ? &next.emplace_back(Value::object()) : &next;
         }
         return root;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Value deep = c.make();
    EXPECT_FALSE(deep.empty());
  }
  // Read from text and dropped at once; a shallow record copied, then its source destroyed.
  std::string text(kDepth, '[');
  text.append(kDepth, ']');
  { auto parsed = parseJson(text); }
  Value copy;
  {
    Value source = *parseJson(R"({"Id":"r1","Lines":[{"Label":"a text long enough to be allocated","Tags":["x",{"y":null}]}],"Note":"n"})");
    copy = source;
  }
  EXPECT_EQ(toJsonText(copy), R"({"Id":"r1","Lines":[{"Label":"a text long enough to be allocated","Tags":["x",{"y":null}]}],"Note":"n"})");
}

TEST(Record, ReadsAcrossNumberKinds) {
  const Value record = *parseJson(R"({"I":3,"U":18446744073709551615,"F":0.5,"S":"3"})");
  EXPECT_EQ(numberOf(member(record, "I")), 3.0);
  EXPECT_EQ(numberOf(member(record, "U")), 18446744073709551615.0);
  EXPECT_EQ(numberOf(member(record, "F")), 0.5);
  EXPECT_FALSE(numberOf(member(record, "S")).has_value());
  EXPECT_FALSE(numberOf(member(record, "Missing")).has_value());
  EXPECT_EQ(textOf(member(record, "S")), "3");
  EXPECT_FALSE(hasMember(Value("not a record"), "S"));
}

TEST(Text, NumbersAsThePagePrintsThem) {
  struct Case {
    double x;
    const char* text;
  };
  const Case cases[] = {
      {1, "1"}, {-0.0, "0"}, {1e21, "1e+21"}, {1e-7, "1e-7"}, {0.1 + 0.2, "0.30000000000000004"},
      {123456789012345680000.0, "123456789012345680000"}, {1.5e-7, "1.5e-7"}, {0.000001, "0.000001"},
      {5e-324, "5e-324"}, {1.7976931348623157e308, "1.7976931348623157e+308"}, {-1234.5, "-1234.5"},
      {std::numeric_limits<double>::infinity(), "Infinity"}, {std::nan(""), "NaN"},
      {10, "10"}, {-7, "-7"}, {1000000, "1000000"}, {9007199254740991.0, "9007199254740991"}, {9007199254740992.0, "9007199254740992"}};
  for (const Case& c : cases) EXPECT_EQ(numberToText(c.x), c.text) << c.text;
  EXPECT_EQ(toJsonText(Value(std::nan(""))), "null");
  EXPECT_EQ(toJsonText(Value(-std::numeric_limits<double>::infinity())), "null");
}

TEST(Text, StringsEscapedAsJsonStringify) {
  EXPECT_EQ(toJsonText(Value("a\"b\\c/\b\f\n\r\t\x01\x1f\x7f")), R"("a\"b\\c/\b\f\n\r\t\u0001\u001f)" "\x7f\"");
  EXPECT_EQ(toJsonText(Value("d\xC3\xA9j\xC3\xA0 \xE2\x80\xA8 \xF0\x9F\x98\x80")), "\"d\xC3\xA9j\xC3\xA0 \xE2\x80\xA8 \xF0\x9F\x98\x80\"");
  // Bytes that are not UTF-8 show as U+FFFD, never as broken output.
  EXPECT_EQ(toJsonText(Value("a\xFF" "b\xC3")), "\"a\xEF\xBF\xBD" "b\xEF\xBF\xBD\"");
  EXPECT_EQ(toJsonText(Value("\xED\xA0\x80")), "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\"");
  // Member names are escaped as values are, between their commas and colons.
  EXPECT_EQ(toJsonText(Value{{"a", 1}, {"b\"\n", "c\\"}, {"\xFF", "d"}, {"", 2}}),
            R"({"a":1,"b\"\n":"c\\",")" "\xEF\xBF\xBD" R"(":"d","":2})");
}

// Texts of every length around the writer's block, and one far beyond it: each comes out
// whole, in order, after what the string already held.
TEST(Text, LongTextsComeOutWholeAndInOrder) {
  const std::string unit = "ab\"\xC3\xA9\n", escapedUnit = "ab\\\"\xC3\xA9\\n";  // 6 bytes in, 8 out
  for (const std::size_t units : {1u, 255u, 256u, 257u, 511u, 512u, 513u, 1000u}) {
    std::string text, expected = "\"";
    for (std::size_t i = 0; i < units; ++i) {
      text += unit;
      expected += escapedUnit;
    }
    expected += '"';
    std::string out = "[";
    appendJsonText(out, Value(text));
    EXPECT_EQ(out, "[" + expected) << units;
  }
  const std::string plain(5000, 'p');
  EXPECT_EQ(toJsonText(Value::array({"a", plain, "b"})), "[\"a\",\"" + plain + "\",\"b\"]");
  // An object of many members, numbers between texts.
  Value record = Value::object();
  std::string expected = "{";
  for (int i = 0; i < 400; ++i) {
    const std::string name = "Member" + std::to_string(i);
    record[name] = i % 2 ? Value(i + 0.25) : Value(std::string(i % 7 * 10, 'x'));
    expected += (i ? ",\"" : "\"") + name + "\":" + (i % 2 ? numberToText(i + 0.25) : '"' + std::string(i % 7 * 10, 'x') + '"');
  }
  expected += "}";
  EXPECT_EQ(toJsonText(record), expected);
  EXPECT_EQ(*parseJson(expected), record);
}

// Texts appended one after another to a string reserved for all of them (a page's changes)
// keep to that reservation, however long each one is.
TEST(Text, TextsAppendedToAReservedStringStayWithinIt) {
  Value record = Value::object();
  for (int i = 0; i < 300; ++i) record["Member" + std::to_string(i)] = std::string(20, 'x');
  const std::string one = toJsonText(record);  // some 9 KB
  std::string out = "[";
  out.reserve(1 + 20 * one.size());
  const std::size_t capacity = out.capacity();
  std::string expected = "[";
  for (int i = 0; i < 20; ++i) {
    appendJsonText(out, record);
    expected += one;
    EXPECT_EQ(out.capacity(), capacity) << i;
  }
  EXPECT_EQ(out, expected);
}

TEST(Text, StringOfValues) {
  EXPECT_EQ(toText(undefinedValue()), "undefined");
  EXPECT_EQ(toText(Value(nullptr)), "null");
  EXPECT_EQ(toText(Value(false)), "false");
  EXPECT_EQ(toText(Value(12.5)), "12.5");
  EXPECT_EQ(toText(Value("x")), "x");
  EXPECT_EQ(toText(*parseJson(R"([1,[2,[3,null]],"a",{}])")), "1,2,3,,a,[object Object]");
}

TEST(Text, MalformedJsonIsAnErrorValue) {
  auto parsed = parseJson("{\"A\":");
  ASSERT_FALSE(parsed.ok());
  EXPECT_EQ(parsed.error().code, ErrorCode::InvalidArgument);
}

// A value that counts the copies made of it.
struct Counted {
  int* copies;
  explicit Counted(int* count) : copies(count) {}
  Counted(const Counted& other) : copies(other.copies) { ++*copies; }
  Counted(Counted&&) noexcept = default;
  Counted& operator=(const Counted& other) {
    copies = other.copies;
    ++*copies;
    return *this;
  }
  Counted& operator=(Counted&&) noexcept = default;
};

TEST(Result, ATemporarysValueIsMovedOutAndANamedOnesCopied) {
  int copies = 0;
  const auto make = [&] { return Result<Counted>(Counted(&copies)); };
  Counted taken = *make();
  taken = *make();
  EXPECT_EQ(copies, 0);
  Result<Counted> named = make();
  [[maybe_unused]] Counted copy = *named;
  EXPECT_EQ(copies, 1);
  [[maybe_unused]] Counted moved = *std::move(named);
  EXPECT_EQ(copies, 1);
  // A parsed answer taken from its temporary is whole.
  const Value page = *parseJson(R"({"Data":[{"Id":"a","Lines":[1,2]}],"Total":1})");
  EXPECT_EQ(toJsonText(page), R"({"Data":[{"Id":"a","Lines":[1,2]}],"Total":1})");
}

TEST(Equality, StrictIdentityAndSameText) {
  const Value a = *parseJson(R"({"A":[1,2]})");
  const Value b = *parseJson(R"({"A":[1.0,2.0]})");
  EXPECT_TRUE(strictEquals(a, a));
  EXPECT_FALSE(strictEquals(a, b));
  EXPECT_TRUE(sameJsonText(a, b));
  EXPECT_TRUE(strictEquals(Value(1), Value(1.0)));
  EXPECT_TRUE(strictEquals(Value(0.0), Value(-0.0)));
  EXPECT_FALSE(strictEquals(Value(std::nan("")), Value(std::nan(""))));
  EXPECT_FALSE(strictEquals(Value("1"), Value(1)));
  EXPECT_FALSE(strictEquals(Value(nullptr), undefinedValue()));
  EXPECT_TRUE(strictEquals(undefinedValue(), undefinedValue()));
  EXPECT_FALSE(sameJsonText(*parseJson(R"({"A":1,"B":2})"), *parseJson(R"({"B":2,"A":1})")));
  // An undefined member is no member at all in the text.
  Value withUndefined = *parseJson(R"({"A":1})");
  withUndefined["B"] = undefinedValue();
  EXPECT_TRUE(sameJsonText(withUndefined, *parseJson(R"({"A":1})")));
  // Scalars side by side, as a scope or a "no change" test meets them: the answer is whether
  // their texts are the same, invalid UTF-8 being written as U+FFFD.
  struct Pair {
    Value a, b;
    bool same;
  };
  const Pair pairs[] = {
      {Value("q1"), Value("q1"), true},
      {Value("q1"), Value("q2"), false},
      {Value("a\"b"), Value("a\\b"), false},
      {Value("é"), Value("é"), true},
      {Value("é"), Value("e"), false},
      {Value("\xff"), Value("\xfe"), true},
      {Value("x\xff"), Value("x\xEF\xBF\xBD"), true},
      {Value("1"), Value(1), false},
      {Value("null"), Value(nullptr), false},
      {Value("true"), Value(true), false},
      {Value(1), Value(1.0), true},
      {Value(nullptr), Value(nullptr), true},
  };
  for (const Pair& p : pairs) {
    EXPECT_EQ(sameJsonText(p.a, p.b), p.same) << toJsonText(p.a) << " " << toJsonText(p.b);
    EXPECT_EQ(sameJsonText(p.b, p.a), p.same) << toJsonText(p.b) << " " << toJsonText(p.a);
    EXPECT_EQ(sameJsonText(p.a, p.b), toJsonText(p.a) == toJsonText(p.b)) << toJsonText(p.a);
  }
}

TEST(Providers, FixedOnesAreReproducible) {
  FixedClock clock(1735689600000.0, 60);
  EXPECT_EQ(clock.nowUtcMs(), 1735689600000.0);
  EXPECT_EQ(clock.utcOffsetMinutesAt(0), 60);
  clock.advance(1000);
  EXPECT_EQ(clock.nowUtcMs(), 1735689601000.0);

  SeededRandom first(42), second(42);
  for (int i = 0; i < 100; ++i) {
    const double x = first.nextUnit();
    EXPECT_EQ(x, second.nextUnit());
    EXPECT_GE(x, 0.0);
    EXPECT_LT(x, 1.0);
  }
  std::uint8_t bytesA[13], bytesB[13];
  SeededRandom(7).fillBytes(bytesA, sizeof bytesA);
  SeededRandom(7).fillBytes(bytesB, sizeof bytesB);
  EXPECT_EQ(std::memcmp(bytesA, bytesB, sizeof bytesA), 0);
  EXPECT_NE(SeededRandom(7).next64(), SeededRandom(8).next64());
}

TEST(Providers, SystemOnesAnswer) {
  EXPECT_GT(systemClock().nowUtcMs(), 1.6e12);
  const int offset = systemClock().utcOffsetMinutesAt(systemClock().nowUtcMs());
  EXPECT_GE(offset, -14 * 60);
  EXPECT_LE(offset, 14 * 60);
  const double x = systemRandom().nextUnit();
  EXPECT_GE(x, 0.0);
  EXPECT_LT(x, 1.0);
}

}  // namespace
}  // namespace vorlane
