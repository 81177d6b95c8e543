// What the collective contract screens decide over their records: the current price of a
// price list line, the import dialog's check, the joined text of a campaign's months, weeks
// and days, the support technicians kept by the campaign planning dialog and its target
// campaign, the warning listing invoiced deadlines that were not deleted, and the article
// choices of a price review.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vorlane/model/value.hpp"

namespace vorlane::services {

// The separator of a campaign's stored choices.
inline constexpr std::string_view CHOICE_SEPARATOR = ";";
// Support technicians a campaign planning may take besides its main technician.
inline constexpr std::size_t MAX_SUPPORT_TECHNICIANS = 5;

// The price of the line at `atDate` ("YYYY-MM-DD"): among the line's prices dated on or before
// it, the latest (the first met on equal dates); else the first undated (default) price; else
// the fallback. A chosen price without a value gives nothing. Prices of other lines are ignored.
std::optional<double> currentPriceListLinePrice(std::string_view lineId, const std::vector<const Record*>& prices,
                                                std::optional<double> fallback, std::string_view atDate);

// A file is named, and a type is chosen when missing articles are to be created.
bool isPriceListImportPayloadValid(std::string_view fileName, bool createMissingArticles,
                                   std::string_view articleType);

// The choices of a stored text: split on ";", each trimmed, empty pieces dropped. Anything but
// a text reads as no choice.
std::vector<std::string> readJoinedChoices(const Value& stored);
// The choices joined by ";" as given; null when there is none.
Value writeJoinedChoices(const std::vector<std::string>& chosen);

// The chosen technicians other than the main one, in order, the first five; ids repeated or
// empty are dropped.
std::vector<std::string> keepSupportTechnicians(const std::vector<std::string>& chosen, std::string_view mainId);

// The first campaign of that intervention type and, when a contract is given, of that contract;
// null when none.
const Record* findTargetCampaign(const std::vector<const Record*>& campaigns, std::string_view interventionTypeId,
                                 std::string_view contractId);

// The reason, then one line per deadline: its Deadline as stored (or "?"), two blanks, its
// ReviewedPrice (or nothing).
std::string refusedDeadlinesWarning(std::string_view reasonText, const std::vector<const Record*>& deadlines);

struct ArticleOption {
  std::string value;
  std::string label;
};
// One choice per article of the services, in their order, each article once: "<Reference>
// <Label>" trimmed, or the id when the article is not among `articles` (or has neither).
std::vector<ArticleOption> reviewArticleOptions(const std::vector<const Record*>& services,
                                                const std::vector<const Record*>& articles);

}  // namespace vorlane::services
