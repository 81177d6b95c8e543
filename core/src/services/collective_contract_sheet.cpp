/*
 * Answers the questions a collective contract's sheet raises: which price applies to a line, which
 * choices and technicians to keep, which campaign to target, and what a warning or an article list
 * should say. Each function works on its arguments alone and changes none of them. Lists of record
 * pointers may hold nulls, which are skipped, and the caller keeps ownership. Reading and writing
 * joined choices are two halves of one format, tied by CHOICE_SEPARATOR.
 */
#include "vorlane/services/collective_contract_sheet.hpp"

#include <unordered_set>

#include "record_texts.hpp"

namespace vorlane::services {
namespace {

using record_texts::textMember;
using record_texts::trimmed;

// A stored date's calendar day: its first ten characters; empty when not a text.
std::string_view dayOf(const Record& price) {
  // The view points into the record's own text, so it holds only while that record is unchanged.
  // "2024-03-01T08:00:00" gives "2024-03-01".
  auto t = textOf(member(price, "Date"));
  return t ? t->substr(0, 10) : std::string_view();
}

std::optional<double> priceOf(const Record& price) { return numberOf(member(price, "Price")); }

}  // namespace

// Prefers the latest dated price not after atDate, then the first undated one, then the fallback.
// With prices of 2024-01-01 and 2024-06-01, the day 2024-03-15 takes January's. A chosen record
// without a numeric price gives no value; the fallback is not used for it.
std::optional<double> currentPriceListLinePrice(std::string_view lineId, const std::vector<const Record*>& prices,
                                                std::optional<double> fallback, std::string_view atDate) {
  const Record* latest = nullptr;
  std::string_view latestDay;
  const Record* undated = nullptr;
  for (const Record* p : prices) {
    if (!p || !p->is_object()) continue;
    // Read in place: the price column calls this for every line over the whole price store.
    auto owner = textOf(member(*p, "CollectiveContractArticleId"));
    if (!owner || *owner != lineId) continue;
    const std::string_view day = dayOf(*p);
    if (day.empty()) {
      if (!undated) undated = p;
      continue;
    }
    // Calendar dates as "YYYY-MM-DD" compare as texts; a later one never counts.
    if (day > atDate) continue;
    // The strict comparison keeps the first of two prices dated the same day.
    if (!latest || day > latestDay) {
      latest = p;
      latestDay = day;
    }
  }
  if (latest) return priceOf(*latest);
  if (undated) return priceOf(*undated);
  return fallback;
}

// The article type matters only when missing articles are to be created.
bool isPriceListImportPayloadValid(std::string_view fileName, bool createMissingArticles,
                                   std::string_view articleType) {
  if (fileName.empty()) return false;
  return !createMissingArticles || !articleType.empty();
}

// Trims each piece and drops blank ones, but keeps repeats and order. A value that is not a text
// gives an empty list.
std::vector<std::string> readJoinedChoices(const Value& stored) {
  std::vector<std::string> out;
  auto text = textOf(stored);
  if (!text) return out;
  std::string_view rest = *text;
  while (true) {
    const auto at = rest.find(CHOICE_SEPARATOR);
    // For the last piece no separator is found, and substr then takes all that remains.
    std::string piece = trimmed(rest.substr(0, at));
    if (!piece.empty()) out.push_back(std::move(piece));
    if (at == std::string_view::npos) break;
    rest.remove_prefix(at + CHOICE_SEPARATOR.size());
  }
  return out;
}

Value writeJoinedChoices(const std::vector<std::string>& chosen) {
  std::string joined;
  for (const auto& c : chosen) {
    if (c.empty()) continue;
    if (!joined.empty()) joined += CHOICE_SEPARATOR;
    joined += c;
  }
  // With nothing chosen the stored value is null, not an empty text.
  return joined.empty() ? Value(nullptr) : Value(joined);
}

// Keeps the first distinct ids in order, up to the maximum, leaving out the main technician. With
// main "A", the choices A, B, B, C give B, C.
std::vector<std::string> keepSupportTechnicians(const std::vector<std::string>& chosen, std::string_view mainId) {
  std::vector<std::string> out;
  std::unordered_set<std::string> seen;
  for (const auto& id : chosen) {
    if (out.size() == MAX_SUPPORT_TECHNICIANS) break;
    if (id.empty() || id == mainId || !seen.insert(id).second) continue;
    out.push_back(id);
  }
  return out;
}

// The first campaign in the given order wins. An empty contractId accepts any contract, but an
// empty intervention type finds nothing.
const Record* findTargetCampaign(const std::vector<const Record*>& campaigns, std::string_view interventionTypeId,
                                 std::string_view contractId) {
  if (interventionTypeId.empty()) return nullptr;
  for (const Record* c : campaigns) {
    if (!c || !c->is_object() || textMember(*c, "InterventionTypeId") != interventionTypeId) continue;
    if (!contractId.empty() && textMember(*c, "CollectiveContractId") != contractId) continue;
    return c;
  }
  return nullptr;
}

std::string refusedDeadlinesWarning(std::string_view reasonText, const std::vector<const Record*>& deadlines) {
  std::string out(reasonText);
  for (const Record* d : deadlines) {
    if (!d) continue;
    const std::string due = textMember(*d, "Deadline");
    out += '\n';
    // A deadline without a date still gets its line, with "?" in place of the date.
    out += due.empty() ? "?" : due;
    out += "  ";
    out += textMember(*d, "ReviewedPrice");
  }
  return out;
}

// Gives one option per article, in the order the services first mention them.
std::vector<ArticleOption> reviewArticleOptions(const std::vector<const Record*>& services,
                                                const std::vector<const Record*>& articles) {
  std::vector<ArticleOption> out;
  std::unordered_set<std::string> seen;
  for (const Record* s : services) {
    if (!s) continue;
    const std::string id = textMember(*s, "ArticleId");
    if (id.empty() || !seen.insert(id).second) continue;
    std::string label;
    for (const Record* a : articles)
      if (a && textMember(*a, "Id") == id) {
        label = trimmed(textMember(*a, "Reference") + " " + textMember(*a, "Label"));
        break;
      }
    // The id serves as label when the article isn't found or has neither reference nor label.
    out.push_back({id, label.empty() ? id : label});
  }
  return out;
}

}  // namespace vorlane::services
