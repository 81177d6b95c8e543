// Filter trees: the exact text the server receives, and reading encoded values back.
#include "vorlane/filters/filter.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorlane::filters {
namespace {

TEST(FilterTree, BankDepositFilterSerialisesAsTheServerExpects) {
  const std::string agency = "0190a1b2-0000-7000-8000-000000000001";
  const std::string depositDate = "2024-05-31";
  const RuleOptions onOrBefore{.comparison = Comparison::LessOrEqual};
  FilterGroup filter = flatAnd({
      rule("BankDepositId", Value(nullptr)),
      rule("AgencyId", Value(agency)),
      rule("Type", Value("C")),
      rule("Date", Value(depositDate), onOrBefore),
      or_({rule("DepositDate", Value(depositDate), onOrBefore), rule("DepositDate", Value("null"))}),
  });
  EXPECT_EQ(toJsonText(filter),
            R"({"Operator":"AND","Conditions":[{"Rule":{"BankDepositId":"null"}},{"Rule":{"AgencyId":")" + agency +
                R"("}},{"Rule":{"Type":"C"}},{"Rule":{"Date":"<=2024-05-31"}},{"Group":{"Operator":"OR","Conditions":[{"Rule":{"DepositDate":"<=2024-05-31"}},{"Rule":{"DepositDate":"null"}}]}}]})");
}

TEST(FilterTree, EncodesValues) {
  struct Case {
    Value value;
    RuleOptions options;
    std::string encoded;
  };
  const std::vector<Case> cases = {
      {Value(true), {}, "true"},
      {Value(12.5), {}, "12.5"},
      {Value(100), {}, "100"},
      {Value("DUP"), {.isExact = false}, "%DUP"},
      {Value("null"), {.isNegated = true}, "!null"},
      {Value("2024-05-31"), {.isNegated = true, .comparison = Comparison::LessOrEqual}, "!<=2024-05-31"},
      // A comparison takes the place of the non-exact mark.
      {Value("5"), {.isExact = false, .comparison = Comparison::Greater}, ">5"},
  };
  for (const auto& c : cases) {
    FilterNode node = rule("F", c.value, c.options);
    EXPECT_EQ(toJsonText(node), R"({"Rule":{"F":")" + c.encoded + R"("}})") << toJsonText(c.value);
  }
}

TEST(FilterTree, RuleInGivesNothingForAnEmptyList) {
  EXPECT_FALSE(ruleIn("Type", {}).has_value());
  auto node = ruleIn("Type", {Value("P"), Value("M")});
  ASSERT_TRUE(node.has_value());
  EXPECT_EQ(toJsonText(*node), R"({"Rule":{"Type":"P,M"}})");
}

TEST(FilterTree, NodesAreRulesOrGroups) {
  EXPECT_TRUE(isRuleNode(rule("A", Value("1"))));
  EXPECT_FALSE(isGroupNode(rule("A", Value("1"))));
  EXPECT_TRUE(isGroupNode(and_({})));
  EXPECT_FALSE(isRuleNode(flatAnd({})));  // a bare group is not a node
  EXPECT_EQ(toJsonText(emptyFilterGroup()), R"({"Operator":"AND","Conditions":[]})");
}

// What the builders write, the decoder reads back with the same meaning. (A value that itself
// starts with "!", "%", "<" or ">" cannot be told from the marks: the format has no escape.)
TEST(EncodedValue, DecodesWhatTheBuildersWrite) {
  struct Case {
    RuleOptions options;
    MatchKind kind;
  };
  const std::vector<Case> cases = {
      {{}, MatchKind::Equal},
      {{.isExact = false}, MatchKind::Like},
      {{.comparison = Comparison::Less}, MatchKind::Less},
      {{.comparison = Comparison::LessOrEqual}, MatchKind::LessOrEqual},
      {{.comparison = Comparison::Greater}, MatchKind::Greater},
      {{.comparison = Comparison::GreaterOrEqual}, MatchKind::GreaterOrEqual},
  };
  for (bool negated : {false, true}) {
    for (auto c : cases) {
      c.options.isNegated = negated;
      for (const char* text : {"DUP", "2024-05-31", "a=b", "x!%<", ""}) {
        DecodedValue d = parseEncodedValue(encodeValue(Value(text), c.options));
        EXPECT_EQ(d.negated, negated) << text;
        EXPECT_EQ(d.kind, c.kind) << text;
        EXPECT_EQ(d.operand, text);
      }
    }
  }
  DecodedValue notNull = parseEncodedValue(encodeValue(Value(nullptr), {.isNegated = true}));
  EXPECT_TRUE(notNull.negated);
  EXPECT_EQ(notNull.kind, MatchKind::IsNull);
  DecodedValue in = parseEncodedValue(ruleIn("T", {Value("P"), Value("M")})->at("Rule").at("T").get<std::string>());
  EXPECT_EQ(in.kind, MatchKind::In);
  EXPECT_EQ(in.values, (std::vector<std::string>{"P", "M"}));
}

// The "not equal" comparison ("!=" then the value) reads as a negated equality.
TEST(EncodedValue, NotEqualIsANegatedEquality) {
  for (const char* text : {"!=100", "!=2025-03-01", "!="}) {
    DecodedValue d = parseEncodedValue(text);
    EXPECT_TRUE(d.negated) << text;
    EXPECT_EQ(d.kind, MatchKind::Equal) << text;
    EXPECT_EQ(d.operand, std::string(text).substr(2)) << text;
  }
}

// Every text of up to four characters over the encoding's own marks decodes, and the result
// is coherent: negation is the leading "!", an IN list has at least two values.
TEST(EncodedValue, EveryTextDecodes) {
  const std::string alphabet = "!%<>=,nul\0\xff";
  std::vector<std::string> texts{""};
  for (int length = 0; length < 4; ++length) {
    std::vector<std::string> longer;
    for (const auto& t : texts)
      if (t.size() == static_cast<std::size_t>(length))
        for (char c : alphabet) longer.push_back(t + c);
    texts.insert(texts.end(), longer.begin(), longer.end());
  }
  for (const auto& text : texts) {
    DecodedValue d = parseEncodedValue(text);
    EXPECT_EQ(d.negated, !text.empty() && text[0] == '!') << text;
    if (d.kind == MatchKind::In) {
      EXPECT_GE(d.values.size(), 2u) << text;
    } else if (d.kind == MatchKind::IsNull) {
      EXPECT_TRUE(d.operand.empty()) << text;
    } else {
      EXPECT_NE(text.find(d.operand), std::string::npos) << text;
    }
  }
}

}  // namespace
}  // namespace vorlane::filters
