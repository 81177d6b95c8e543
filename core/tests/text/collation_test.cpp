// The collation shared by the lists and the reports, plain and natural.
#include "vorlane/text/collation.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "entities/internal/text.hpp"

namespace vorlane::text {
namespace {

std::vector<std::string> sorted(std::vector<std::string> texts, bool natural) {
  std::stable_sort(texts.begin(), texts.end(), [natural](const std::string& a, const std::string& b) {
    return (natural ? naturalCompare(a, b) : compareText(a, b)) < 0;
  });
  return texts;
}

const std::vector<std::string> FIXTURE = {"École", "F10", "ecole", "de la Tour", "A10", "Ecole", "Delatour", "F9", "école",
                                          "A2",    "",    "cote",  "côté",       "coté", "x-y",   "xy",      "Œuvre", "oeuvre",
                                          "a",     "A",   "10",    "9",          " x",   "zèbre", "zebre"};

// The orders were taken from Intl.Collator('fr') and Intl.Collator('fr', {numeric: true}).
TEST(Collation, PlainOrderIsTheFrenchCollation) {
  EXPECT_EQ(sorted(FIXTURE, false),
            (std::vector<std::string>{"", " x", "10", "9", "a", "A", "A10", "A2", "cote", "coté", "côté", "de la Tour",
                                      "Delatour", "ecole", "Ecole", "école", "École", "F10", "F9", "oeuvre", "Œuvre", "x-y",
                                      "xy", "zebre", "zèbre"}));
}

TEST(Collation, NaturalOrderComparesDigitRunsByValue) {
  EXPECT_EQ(sorted(FIXTURE, true),
            (std::vector<std::string>{"", " x", "9", "10", "a", "A", "A2", "A10", "cote", "coté", "côté", "de la Tour",
                                      "Delatour", "ecole", "Ecole", "école", "École", "F9", "F10", "oeuvre", "Œuvre", "x-y",
                                      "xy", "zebre", "zèbre"}));
  EXPECT_EQ(naturalCompare("A02", "A2"), 0);
  EXPECT_LT(naturalCompare("F9", "F10"), 0);
  EXPECT_GT(compareText("F9", "F10"), 0);
}

TEST(Collation, AccentsBeforeCaseAndAcuteBeforeGrave) {
  EXPECT_LT(compareText("é", "è"), 0);
  EXPECT_LT(compareText("è", "ê"), 0);
  EXPECT_LT(compareText("Ecole", "école"), 0);
  EXPECT_LT(compareText("ecole", "Ecole"), 0);
  EXPECT_EQ(compareText("same", "same"), 0);
  EXPECT_LT(compareText("a b", "a_b"), 0);
  EXPECT_LT(compareText("a_b", "a-b"), 0);
}

// An ASCII text takes a path of its own; the same text followed by "é" takes the general one,
// which must give the same weights for the ASCII letters ("é" adds a letter "e", its plain and
// acute weights, and a lower-case weight).
TEST(Collation, AsciiKeysAreTheGeneralPathsKeys) {
  for (const std::string text : {"", "Dupont 12", "a b_c-d,e;f:g!h?i.j'k\"l(m)n[o]p{q}r@s*t/u\\v&w#x%y`z^+<=>|~$",
                                 "\x01Tab\tand\x7F control", "MiXeD CaSe 007", "~~~"}) {
    const TextKey ascii = textKey(text);
    const TextKey general = textKey(text + "\xC3\xA9");
    EXPECT_EQ(general.primary, ascii.primary + "e") << text;
    EXPECT_EQ(general.secondary, ascii.secondary + std::string("\x01\x03")) << text;
    EXPECT_EQ(general.tertiary, ascii.tertiary + std::string("\x01")) << text;
  }
  EXPECT_EQ(textKey("Ab1!").primary, std::string("ab1\x07"));
  EXPECT_EQ(textKey("Ab1!").secondary, std::string("\x01\x01\x01"));
  EXPECT_EQ(textKey("Ab1!").tertiary, std::string("\x02\x01\x01"));
}

// Keys kept side by side in one buffer compare as the keys made one by one: every pair of
// the fixture and of texts whose levels differ in length (punctuation, control characters,
// marks, expansions), added in an order that puts short and long keys next to each other.
TEST(Collation, KeysInOneBufferCompareAsTheirTextKeys) {
  std::vector<std::string> texts = FIXTURE;
  for (const std::string text : {"\x01Tab\tand\x7F control", "a\x01", "a", "Dupont 12345678", "~~~", "de\xCC\x81ja",
                                 "stra\xC3\x9F" "e", "STRASSE", "\xC5\x92uvre vieille", "x", ""})
    texts.push_back(text);
  TextKeys keys;
  for (const auto& text : texts) keys.add(text);
  for (std::size_t i = 0; i < texts.size(); ++i)
    for (std::size_t j = 0; j < texts.size(); ++j)
      EXPECT_EQ(keys.compare(i, j), compareTextKeys(textKey(texts[i]), textKey(texts[j]))) << texts[i] << " / " << texts[j];
}

// The lists' text filter: a search in the lowered text, with or without the lowered copy.
TEST(Collation, ContainsLoweredIsASearchInTheLoweredText) {
  struct Case {
    std::string text, needle;
    bool found;
  };
  const Case cases[] = {
      {"Dupont 12", "du", true},      {"ADUPRE", "du", true},      {"Martin", "du", false},
      {"Durand", "", true},           {"", "du", false},           {"D", "du", false},
      {"xxdU", "du", true},           {"dxu", "du", false},        {"Émile DUBOIS", "du", true},
      {"École", "éc", true},          {"ÉCOLE", "école", true},    {"Ecole", "éc", false},
      {"aBcAbC", "abcabc", true},     {"ab", "abc", false},        {"[Ab]", "[ab]", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(entities::internal::containsLowered(c.text, c.needle), c.found) << c.text << " / " << c.needle;
    EXPECT_EQ(c.found, entities::internal::jsLowerCase(c.text).find(c.needle) != std::string::npos) << c.text;
  }
  EXPECT_EQ(entities::internal::jsLowerCase("AbC ÉCOLE Дом x"), "abc école дом x");
}

}  // namespace
}  // namespace vorlane::text
