/*
 * Checks the contract-sheet helpers on small JSON samples: current price, import form, joined
 * choices, support technicians, target campaign, refused deadlines and review articles. Where a
 * helper works on records, the test parses them into a Value and passes the row addresses gathered
 * by pointers(), so that Value has to live until the assertions are done. Tests share no state and
 * can run in any order.
 */
#include "vorlane/services/collective_contract_sheet.hpp"

#include <gtest/gtest.h>

namespace vorlane::services::collective_contract_sheet_test {
namespace {

Value parse(const char* text) { return Value::parse(text); }
// Returns the addresses of the list's own elements in list order, so the Value must outlive the
// vector. Keep the parsed list in a named variable rather than storing pointers taken from a
// temporary.
std::vector<const Record*> pointers(const Value& list) {
  std::vector<const Record*> out;
  for (const auto& r : list) out.push_back(&r);
  return out;
}

// The line is "L" and today is 2026-06-01 throughout. In the first case 2025-01-01 beats the
// undated price of 100 and 2099-01-01 is still to come, which leaves 110.
TEST(PriceListCurrentPrice, LatestPastDateThenDefaultThenFallback) {
  struct Case {
    const char* name;
    const char* prices;
    // Used only when no price row of the line qualifies: an undated price of 100 wins over a
    // fallback of 95.
    std::optional<double> fallback;
    std::optional<double> expected;
  } cases[] = {
      {"the latest price dated up to today; a future one never counts",
       R"([{"CollectiveContractArticleId":"L","Date":null,"Price":100},
           {"CollectiveContractArticleId":"L","Date":"2025-01-01","Price":110},
           {"CollectiveContractArticleId":"L","Date":"2099-01-01","Price":130}])",
       std::nullopt, 110},
      {"only a future price: the initial unit price",
       R"([{"CollectiveContractArticleId":"L","Date":"2099-01-01","Price":130}])", 95, 95},
      {"neither: nothing", R"([])", std::nullopt, std::nullopt},
      {"only the default price", R"([{"CollectiveContractArticleId":"L","Price":100}])", 95, 100},
      {"a date with a time part is read by its day",
       R"([{"CollectiveContractArticleId":"L","Date":"2026-06-01T00:00:00","Price":120},
           {"CollectiveContractArticleId":"L","Date":"2026-06-02","Price":125}])",
       std::nullopt, 120},
      {"equal dates: the first one met",
       R"([{"CollectiveContractArticleId":"L","Date":"2025-01-01","Price":1},
           {"CollectiveContractArticleId":"L","Date":"2025-01-01","Price":2}])",
       std::nullopt, 1},
      {"another line's prices are ignored",
       R"([{"CollectiveContractArticleId":"M","Date":"2025-01-01","Price":1}])", 95, 95},
      {"a chosen price without value gives nothing, not the fallback",
       R"([{"CollectiveContractArticleId":"L","Date":"2025-01-01","Price":null}])", 95, std::nullopt},
  };
  for (const Case& c : cases) {
    const Value prices = parse(c.prices);
    // Comparing optionals tells "no price" from a number, so the null-price case fails if the
    // fallback of 95 leaks through.
    EXPECT_EQ(currentPriceListLinePrice("L", pointers(prices), c.fallback, "2026-06-01"), c.expected) << c.name;
  }
}

// A file name is needed in both modes, while the type counts only when the flag is true: the same
// empty type passes with false and fails with true.
TEST(PriceListImport, NeedsAFileAndATypeWhenCreatingArticles) {
  EXPECT_FALSE(isPriceListImportPayloadValid("", false, ""));
  EXPECT_FALSE(isPriceListImportPayloadValid("", true, "P"));
  EXPECT_TRUE(isPriceListImportPayloadValid("bordereau.xlsx", false, ""));
  EXPECT_FALSE(isPriceListImportPayloadValid("bordereau.xlsx", true, ""));
  EXPECT_TRUE(isPriceListImportPayloadValid("bordereau.xlsx", true, "M"));
}

TEST(JoinedChoices, ReadAndWrite) {
  struct Case {
    // JSON text, hence the inner quotes: null and 12 are stored values that are not strings, and
    // both read as an empty list.
    const char* stored;
    std::vector<std::string> expected;
  } reads[] = {
      {R"("Janvier;Août;Decembre")", {"Janvier", "Août", "Decembre"}},
      {R"(" Mars ; ;Mai")", {"Mars", "Mai"}},
      {R"(";;")", {}},
      {R"("")", {}},
      {R"(null)", {}},
      {R"(12)", {}},
  };
  for (const Case& c : reads) EXPECT_EQ(readJoinedChoices(parse(c.stored)), c.expected) << c.stored;
  EXPECT_EQ(writeJoinedChoices({"Janvier", "Août", "Decembre"}), Value("Janvier;Août;Decembre"));
  // The given order is written as it stands, not sorted by month.
  EXPECT_EQ(writeJoinedChoices({"Decembre", "Janvier"}), Value("Decembre;Janvier"));
  EXPECT_TRUE(writeJoinedChoices({}).is_null());
  // A list holding just an empty text is stored as null, like an empty list, and not as "".
  EXPECT_TRUE(writeJoinedChoices({""}).is_null());
}

// The main technician is removed before the limit of five applies. With "m" second of seven, a to
// e all stay; cutting to five first would leave only four.
TEST(SupportTechnicians, FiveAtMostNeverTheMainOne) {
  EXPECT_EQ(keepSupportTechnicians({"a", "b", "c", "d", "e", "f"}, ""), (std::vector<std::string>{"a", "b", "c", "d", "e"}));
  EXPECT_EQ(keepSupportTechnicians({"a", "m", "b", "c", "d", "e", "f"}, "m"),
            (std::vector<std::string>{"a", "b", "c", "d", "e"}));
  // Empty and repeated ids are dropped without using up a place, and the rest keep their order.
  EXPECT_EQ(keepSupportTechnicians({"a", "a", "", "b"}, "m"), (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(keepSupportTechnicians({"m"}, "m").empty());
}

TEST(TargetCampaign, FirstOfTheTypeAndContract) {
  const Value campaigns = parse(R"([
    {"Id":"1","InterventionTypeId":"T1","CollectiveContractId":"C1"},
    {"Id":"2","InterventionTypeId":"T2","CollectiveContractId":"C1"},
    {"Id":"3","InterventionTypeId":"T2","CollectiveContractId":"C2"}])");
  const auto list = pointers(campaigns);
  // An empty contract accepts any contract, so T2 alone gives "2", the first in list order, and
  // adding C2 moves on to "3". An empty type finds nothing, even with a contract given.
  struct Case {
    const char* type;
    const char* contract;
    const char* expected;
  } cases[] = {{"T2", "", "2"}, {"T2", "C2", "3"}, {"T1", "C2", nullptr}, {"", "C1", nullptr}, {"T9", "", nullptr}};
  for (const Case& c : cases) {
    const Record* found = findTargetCampaign(list, c.type, c.contract);
    // A null result becomes "none", so a miss is compared as text and never dereferenced.
    const std::string got = found ? (*found)["Id"].get<std::string>() : "none";
    EXPECT_EQ(got, c.expected ? c.expected : "none") << c.type << "/" << c.contract;
  }
}

TEST(RefusedDeadlines, OneLinePerDeadline) {
  const Value deadlines = parse(R"([{"Deadline":"2025-03-01","ReviewedPrice":120.5},{"Deadline":null},{"Deadline":"2025-04-01","ReviewedPrice":"80"}])");
  // Each deadline line is the date, two spaces, then the price. A null date shows "?" and a
  // missing price leaves the two spaces at the end; the number 120.5 and the text "80" both print
  // without quotes.
  EXPECT_EQ(refusedDeadlinesWarning("Échéance facturée : elle n'est plus modifiable", pointers(deadlines)),
            "Échéance facturée : elle n'est plus modifiable\n2025-03-01  120.5\n?  \n2025-04-01  80");
  // With no deadlines the reason stands alone, without a trailing newline.
  EXPECT_EQ(refusedDeadlinesWarning("R", {}), "R");
}

// The services decide the order, so A2 comes before A1. The null id and the second A2 are skipped,
// and A9, which has no article record, stays with its id as label: three options from five
// services.
TEST(ReviewArticles, ServicesInOrderEachArticleOnce) {
  const Value services = parse(R"([{"ArticleId":"A2"},{"ArticleId":null},{"ArticleId":"A1"},{"ArticleId":"A2"},{"ArticleId":"A9"}])");
  const Value articles = parse(R"([{"Id":"A1","Reference":"ENT-01","Label":"Entretien chaudière"},{"Id":"A2","Reference":"REV","Label":null}])");
  const auto options = reviewArticleOptions(pointers(services), pointers(articles));
  // ASSERT stops the test here, since the indexes below would read past the end of a shorter list.
  ASSERT_EQ(options.size(), 3u);
  EXPECT_EQ(options[0].value, "A2");
  EXPECT_EQ(options[0].label, "REV");
  EXPECT_EQ(options[1].label, "ENT-01 Entretien chaudière");
  EXPECT_EQ(options[2].value, "A9");
  EXPECT_EQ(options[2].label, "A9");
}

}  // namespace
}  // namespace vorlane::services::collective_contract_sheet_test
