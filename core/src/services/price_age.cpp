/*
 * Derives two date-based facts about articles from loosely typed records: whether the purchase
 * price behind a line has outlived the configured validity, and whether the article is obsolete as
 * of today. Dates are compared as plain ISO text, which sorts in calendar order because year,
 * month and day are zero-padded and come in that order.
 */
#include "vorlane/services/price_age.hpp"

#include <cmath>

#include "vorlane/dates/dates.hpp"

namespace vorlane::services {
namespace {

constexpr std::string_view kFirstRealDate = "0002-01-01";

std::optional<std::string> datePart(const Value& v) {
  const auto text = textOf(v);
  if (!text || text->empty()) return std::nullopt;
  return std::string(text->substr(0, 10));
}

}  // namespace

StalePriceInfo getArticleStalePriceInfo(const Record& line, const ArticleLookup& articles,
                                        params::ParameterSet& parameters, std::string_view today) {
  StalePriceInfo out;
  const Value& articleId = member(line, "ArticleId");
  if (isMissing(articleId) || !articles) return out;
  const Record* article = articles(articleId);
  if (!article) return out;
  auto date = datePart(member(*article, "PurchasePriceDate"));
  if (!date || *date < kFirstRealDate) return out;
  out.purchasePriceDate = date;
  const double validity = numberOf(parameters.getTypedValue("articleTariffValidityDays")).value_or(0);
  // Written as a negation so that NaN ends here too, along with zero and negative values.
  if (!(validity > 0)) return out;
  // Far beyond any calendar: every real date is then within validity.
  if (validity > 1e7) return out;
  // A validity of 30.9 days counts as 30, and a price dated exactly 30 days before today is still
  // valid because the comparison below is strict.
  const auto oldestValid = dates::addDaysIso(today, -static_cast<long long>(std::trunc(validity)));
  out.isStale = oldestValid && *date < *oldestValid;
  return out;
}

bool isArticleObsolete(const Record& article, std::string_view today) {
  const auto date = datePart(member(article, "ObsolescenceDate"));
  return date && *date <= today.substr(0, 10);
}

Value toValue(const StalePriceInfo& info) {
  return Value{{"purchasePriceDate", info.purchasePriceDate ? Value(*info.purchasePriceDate) : Value(nullptr)},
               {"isStale", info.isStale}};
}

}  // namespace vorlane::services
