// The collation shared by the lists and the reports, plain and natural.
#include "vorlane/text/collation.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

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

}  // namespace
}  // namespace vorlane::text
