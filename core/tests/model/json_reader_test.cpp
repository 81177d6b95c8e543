// The JSON reader against nlohmann's own parser: the same documents accepted and refused, and
// the same values built (number kinds, key order, repeated keys, escapes and UTF-8).
#include "vorlane/model/json_reader.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace vorlane {
namespace {

// The value's shape with every number's kind, so that 1 and 1.0 and 1u read apart.
std::string shapeOf(const Value& v) {
  switch (v.type()) {
    case Value::value_t::object: {
      std::string out = "{";
      for (const auto& [key, item] : v.items()) out += Value(key).dump() + ":" + shapeOf(item) + ",";
      return out + "}";
    }
    case Value::value_t::array: {
      std::string out = "[";
      for (const auto& item : v) out += shapeOf(item) + ",";
      return out + "]";
    }
    case Value::value_t::number_unsigned: return "u" + v.dump();
    case Value::value_t::number_integer: return "i" + v.dump();
    case Value::value_t::number_float: return "f" + v.dump();
    default: return v.dump();
  }
}

// An object of `count` members k0..k{count-1}; with `repeat` >= 0 the last member repeats k{repeat}.
std::string manyMembers(int count, int repeat) {
  std::string out = "{";
  for (int i = 0; i < count; ++i) {
    const int key = i == count - 1 && repeat >= 0 ? repeat : i;
    out += (i ? ",\"k" : "\"k") + std::to_string(key) + "\":" + std::to_string(i);
  }
  return out + "}";
}

void expectSameAsNlohmann(const std::string& text) {
  const Value expected = Value::parse(text, nullptr, /*allow_exceptions=*/false);
  Value read;
  const bool ok = internal::readJson(text, read);
  ASSERT_EQ(ok, !expected.is_discarded()) << "text: " << text;
  if (ok) { EXPECT_EQ(shapeOf(read), shapeOf(expected)) << "text: " << text; }
}

TEST(JsonReader, ReadsAndRefusesAsNlohmannDoes) {
  const std::vector<std::string> cases = {
      // values and whitespace
      "null", "true", "false", " \t\r\n{} \n", "[]", "[1,2,3]", "{\"a\":{\"b\":[{}]}}", "\"\"",
      "[null,true,false,\"x\"]", "  [ 1 , { \"k\" : \"v\" } ]  ",
      // numbers: kinds, limits, overflow
      "0", "-0", "-0.0", "1", "-1", "18446744073709551615", "18446744073709551616", "9223372036854775807",
      "-9223372036854775808", "-9223372036854775809", "1.5", "-1.5e3", "1E+2", "1e-2", "2.5E-3", "1e308", "1e309",
      "-1e400", "0.1", "123456789012345678901234567890",
      // numbers at the edges of the exact decimal reading (15 digits, powers of ten up to 22)
      "123.456", "-0.000001", "999999999999999", "9999999999999999", "123456789012345.6", "0.1234567890123456",
      "1e22", "1e23", "4.35e-22", "1e-23", "9007199254740993", "12345678901234567890", "99999999999999999999",
      "1.7976931348623157e308", "4.9e-324", "2.2250738585072014e-308", "1e-00000000000000000001", "0.30000000000000004",
      // malformed numbers
      "01", "-", "1.", ".5", "1e", "1e+", "+1", "0x10", "NaN", "Infinity", "1..2", "--1",
      // strings: escapes, surrogates, UTF-8
      "\"a\\\"b\\\\c\\/d\\b\\f\\n\\r\\t\"", "\"\\u00e9\\u20AC\"", "\"\\ud83d\\ude00\"", "\"\\ud83d\"", "\"\\ude00\"",
      "\"\\ud83d\\u0041\"", "\"\\u12\"", "\"\\x41\"", "\"Éléonore « 1 » €\"", "\"\xF0\x9F\x98\x80\"", "\"\xC3\"",
      "\"\xC0\xAF\"", "\"\xE0\x80\xAF\"", "\"\xED\xA0\x80\"", "\"\xF4\x90\x80\x80\"", "\"\xFF\"", "\"a\tb\"",
      "\"a\nb\"", "\"unterminated", "\"\\",
      // objects: order, repeated keys, malformed
      "{\"b\":1,\"a\":2}", "{\"a\":1,\"b\":2,\"a\":3}", "{\"a\":1,\"a\":{\"x\":1},\"c\":0,\"a\":[2]}", "{\"a\" 1}", "{\"a\":}",
      "{a:1}", "{\"a\":1,}", "[1,]", "[,1]", "{,}", "{\"a\":1", "[1", "",
      // repeated keys in objects of more members than are compared pairwise, and than fit the stack table
      manyMembers(12, 3), manyMembers(12, -1), manyMembers(300, 250), manyMembers(300, -1),
      // rows after a row of distinct names: the same names, a repeat among as many names, the
      // same names in another order, fewer and more members; a repeat that overwrites an
      // object whose names were recorded, then a row at that depth again
      "[{\"a\":1,\"b\":2},{\"a\":3,\"b\":4},{\"a\":5,\"a\":6},{\"b\":7,\"a\":8},{\"a\":9},{\"a\":1,\"b\":2,\"a\":3}]",
      "[{\"x\":{\"p\":1,\"q\":2},\"x\":5},{\"y\":{\"p\":3,\"q\":4}},{\"y\":{\"p\":5,\"p\":6}}]",
      "{\"r\":[" + manyMembers(12, -1) + "," + manyMembers(12, 3) + "," + manyMembers(12, -1) + "]}",
      // objects of several kinds side by side at one depth, each under its own name, with a
      // repeat in one kind and the names of another in a new order; the same under names too
      // long to be kept, which share one place; a repeat that overwrites an object holding a
      // recorded deeper object, then that deeper place again
      "[{\"a\":{\"p\":1,\"q\":2},\"b\":{\"x\":1,\"y\":2}},{\"a\":{\"p\":3,\"q\":4},\"b\":{\"x\":5,\"x\":6}},"
      "{\"a\":{\"q\":7,\"p\":8},\"b\":{\"x\":9,\"y\":0}},{\"b\":{\"x\":1,\"y\":2},\"a\":{\"p\":3,\"q\":4,\"p\":5}}]",
      "[{\"" + std::string(60, 'a') + "\":{\"p\":1,\"q\":2},\"" + std::string(60, 'b') + "\":{\"q\":1,\"p\":2}},{\"" +
          std::string(60, 'a') + "\":{\"p\":3,\"q\":4},\"" + std::string(60, 'b') + "\":{\"q\":5,\"q\":6}}]",
      "[{\"a\":{\"c\":{\"p\":1,\"q\":2}},\"a\":{\"c\":{\"p\":3,\"q\":4}}},{\"a\":{\"c\":{\"p\":5,\"q\":6}}},"
      "{\"a\":{\"c\":{\"p\":7,\"p\":8}}}]",
      // literals and trailing text
      "nul", "tru", "falsey", "true false", "{} {}", "[] x", "null\x01",
  };
  for (const auto& text : cases) expectSameAsNlohmann(text);
}

TEST(JsonReader, RefusesNestingBeyondItsLimitInsteadOfExhaustingTheStack) {
  Value read;
  EXPECT_TRUE(internal::readJson(std::string(500, '[') + std::string(500, ']'), read));
  EXPECT_FALSE(internal::readJson(std::string(200000, '['), read));
  EXPECT_FALSE(internal::readJson(std::string(5000, '[') + std::string(5000, ']'), read));
}

// Random documents, then the same documents cut short and with a byte changed.
std::string randomDocument(std::mt19937& random, int depth) {
  const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  static const std::vector<std::string> atoms = {"0", "-0", "7", "-12", "3.25", "-1e-7", "18446744073709551615", "1e300",
                                                 "true", "false", "null", "\"\"", "\"é\"", "\"\\u00e9\\n\"",
                                                 "\"\\ud83d\\ude00 ok\"", "\"a\\\"b\""};
  if (depth <= 0 || pick(3) == 0) return atoms[pick(static_cast<int>(atoms.size()))];
  std::string out;
  if (pick(2) == 0) {
    out = "[";
    const int n = pick(5);
    for (int i = 0; i < n; ++i) out += (i ? "," : "") + std::string(pick(2) ? " " : "") + randomDocument(random, depth - 1);
    return out + "]";
  }
  out = "{";
  const int n = pick(5);
  for (int i = 0; i < n; ++i) out += (i ? "," : "") + std::string("\"k") + std::to_string(pick(4)) + "\":" + randomDocument(random, depth - 1);
  return out + "}";
}

TEST(JsonReader, AgreesWithNlohmannOnRandomAndDamagedDocuments) {
  std::mt19937 random(20261216);
  for (int i = 0; i < 3000; ++i) {
    const std::string text = randomDocument(random, 4);
    expectSameAsNlohmann(text);
    if (text.size() > 1) {
      expectSameAsNlohmann(text.substr(0, random() % text.size()));
      std::string changed = text;
      changed[random() % changed.size()] = "{}[],:\"\\ 0-eE.u\x80"[random() % 16];
      expectSameAsNlohmann(changed);
    }
  }
}

}  // namespace
}  // namespace vorlane
