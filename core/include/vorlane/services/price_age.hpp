// Whether an article's purchase price is too old to trust, and whether the article itself
// is obsolete: shown beside the article of a document line.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "vorlane/model/value.hpp"
#include "vorlane/params/parameters.hpp"

namespace vorlane::services {

// The article with that id, nullptr when it is not loaded.
using ArticleLookup = std::function<const Record*(const Value& articleId)>;

struct StalePriceInfo {
  std::optional<std::string> purchasePriceDate;  // "YYYY-MM-DD"; none for no usable date
  bool isStale = false;
};

// Stale when the article's PurchasePriceDate is older than `articleTariffValidityDays`
// days before today; never stale when that setting is missing or not above 0. Dates
// before 0002-01-01 are the server's way of writing "no date".
StalePriceInfo getArticleStalePriceInfo(const Record& line, const ArticleLookup& articles,
                                        params::ParameterSet& parameters, std::string_view today);

// The article's ObsolescenceDate is on or before today.
bool isArticleObsolete(const Record& article, std::string_view today);

Value toValue(const StalePriceInfo& info);

}  // namespace vorlane::services
