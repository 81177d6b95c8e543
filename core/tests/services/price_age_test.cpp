/*
 * Checks when an article's purchase price counts as stale and when the article itself is obsolete.
 * The price check takes a line, finds its article through a lookup callback, reads the number of
 * valid days from a parameter set and compares with a given day, so results do not depend on the
 * real clock.
 */
#include "vorlane/services/price_age.hpp"

#include <gtest/gtest.h>

namespace vorlane::services {
namespace {

// A null argument leaves the set empty, which stands for a missing setting and differs from a
// stored "0".
params::ParameterSet validity(const char* days) {
  params::ParameterSet p;
  std::vector<Record> records;
  if (days) records.push_back(Record{{"Name", "articleTariffValidityDays"}, {"Value", days}, {"Type", "int"}});
  p.setRecords(records);
  return p;
}

// A price is stale only after more than the given days: from 2025-06-01 to 2026-06-01 is exactly
// 365 and passes, one day earlier is 366 and does not. With 0 or no setting nothing is stale, yet
// the date is still returned. The year 0001 counts as no date.
TEST(ArticlePriceAge, StaleOnlyPastTheValidityDays) {
  struct Case {
    const char* priceDate;  // nullptr: the article has none
    const char* days;       // nullptr: the setting is missing
    const char* today;
    const char* expectedDate;
    bool stale;
  } cases[] = {
      {"2025-01-01T00:00:00", "365", "2026-06-01", "2025-01-01", true},
      {"2025-06-01", "365", "2026-06-01", "2025-06-01", false},  // exactly at the limit
      {"2025-05-31", "365", "2026-06-01", "2025-05-31", true},
      {"2020-01-01", "0", "2026-06-01", "2020-01-01", false},
      {"2020-01-01", nullptr, "2026-06-01", "2020-01-01", false},
      {"0001-01-01T00:00:00", "365", "2026-06-01", nullptr, false},
      {"", "365", "2026-06-01", nullptr, false},
      {nullptr, "365", "2026-06-01", nullptr, false},
  };
  for (const auto& c : cases) {
    Record article{{"Id", "a1"}};
    if (c.priceDate) article["PurchasePriceDate"] = c.priceDate;
    auto parameters = validity(c.days);
    // The callback returns a pointer to this iteration's article, so it must not be used beyond
    // the loop body.
    const ArticleLookup lookup = [&](const Value& id) { return id == "a1" ? &article : nullptr; };
    const auto info = getArticleStalePriceInfo(Record{{"ArticleId", "a1"}}, lookup, parameters, c.today);
    const std::string label = c.priceDate ? c.priceDate : "(none)";
    EXPECT_EQ(info.isStale, c.stale) << label;
    if (c.expectedDate)
      EXPECT_EQ(info.purchasePriceDate, std::optional<std::string>(c.expectedDate)) << label;
    else
      EXPECT_FALSE(info.purchasePriceDate) << label;
  }
}

TEST(ArticlePriceAge, NoArticleNoDate) {
  auto parameters = validity("365");
  const ArticleLookup none = [](const Value&) -> const Record* { return nullptr; };
  // Three ways to have no article: no id, a null id, and an id the lookup does not find.
  for (const Record& line : {Record::object(), Record{{"ArticleId", nullptr}}, Record{{"ArticleId", "gone"}}}) {
    const auto info = getArticleStalePriceInfo(line, none, parameters, "2026-06-01");
    EXPECT_FALSE(info.purchasePriceDate);
    EXPECT_FALSE(info.isStale);
  }
}

// The day itself already counts as obsolete, with or without a time part, while a null, empty or
// missing date never does.
TEST(ArticleObsolescence, FromTheDateOnwards) {
  struct Case {
    Value date;
    bool obsolete;
  } cases[] = {
      {"2026-06-01T00:00:00", true}, {"2026-05-31", true}, {"2026-06-02", false},
      {nullptr, false},              {"", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(isArticleObsolete(Record{{"ObsolescenceDate", c.date}}, "2026-06-01"), c.obsolete) << c.date.dump();
  EXPECT_FALSE(isArticleObsolete(Record::object(), "2026-06-01"));
}

}  // namespace
}  // namespace vorlane::services
