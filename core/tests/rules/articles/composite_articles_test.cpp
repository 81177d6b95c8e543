// Composite article rules: component line defaults and price chain, the chosen article's
// data on a line, line totals on the composite, redistribution of a typed composite price
// and the duplicate-article command.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rules/articles/article_fixture.hpp"

namespace vorlane::testing {
namespace {

using CompositeRules = ArticleFixture;

// The names are in the key order of the expected texts, because fields() is compared as JSON text
// with its keys in the order asked for. Adding or moving a name means changing the expectations
// that use this list.
const std::vector<std::string> kTotals = {"PurchaseUnitPrice", "CostPrice", "SaleUnitPrice", "LabourTime"};

// The next number is the highest Order among the lines with the same MainArticleId plus one, not
// their count plus one: m1 holds 1, 2 and 5, so its new line gets 6. The 9 under m2 plays no part.
TEST_F(CompositeRules, NewLineTakesTheNextOrderAndQuantityOne) {
  load("componentArticle", R"([{"Id":"l1","MainArticleId":"m1","Order":1},{"Id":"l2","MainArticleId":"m1","Order":2},
    {"Id":"l5","MainArticleId":"m1","Order":5},{"Id":"o9","MainArticleId":"m2","Order":9}])");
  struct Case {
    const char* line;
    const char* expected;
  };
  // An article without lines starts at 1, and so does a line with no MainArticleId. A Quantity of
  // 0 counts as not given and becomes 1, while a given Order of 3 is kept although m1 already runs
  // up to 6.
  const std::vector<Case> cases = {
      {R"({"MainArticleId":"m1"})", R"({"Order":6,"Quantity":1})"},
      {R"({"MainArticleId":"m3","Quantity":0})", R"({"Order":1,"Quantity":1})"},
      {R"({})", R"({"Order":1,"Quantity":1})"},
      {R"({"MainArticleId":"m1","Order":3,"Quantity":4})", R"({"Order":3,"Quantity":4})"},
  };
  for (const Case& c : cases) {
    // The created lines stay in the store, so a case added later for m1 without an Order would get
    // 7, not 6.
    const std::string id = create("componentArticle", c.line);
    EXPECT_EQ(fields("componentArticle", id, {"Order", "Quantity"}), c.expected) << c.line;
  }
  // A line marked for deletion still holds its number until saved.
  ASSERT_TRUE(store("componentArticle").markForDeletion("o9").ok());
  // o9 is the one line of m2 and it is marked, yet the answer is 9 + 1 = 10. If it were skipped,
  // m2 would look empty and the new line would get 1.
  const std::string id = create("componentArticle", R"({"MainArticleId":"m2"})");
  EXPECT_EQ(fields("componentArticle", id, {"Order"}), R"({"Order":10})");
}

// Going down the chain, CostPrice is PurchasePrice raised by OverheadCost percent (100 to 110),
// SalePrice is CostPrice raised by MarginRate percent (110 to 165) and SaleAmount is SalePrice
// times Quantity. A typed SalePrice works the other way: the cost stays and the margin is derived
// from the two prices.
TEST_F(CompositeRules, LinePriceChainPushesAndKeepsTheAmount) {
  load("componentArticle", R"([{"Id":"c","PurchasePrice":100,"OverheadCost":10,"CostPrice":110,"MarginRate":50,
    "SalePrice":165,"Quantity":1,"SaleAmount":165}])");
  struct Case {
    const char* edit;
    const char* expected;
  };
  // The edits pile up on one line. Quantity 3 gives 3 x 165 = 495. Purchase 120 gives cost 132,
  // sale 198 and amount 594. Sale 12.5 then gives a margin of (12.5 - 132) / 132 = -90.53 percent:
  // a sale below cost is accepted with a negative rate.
  const std::vector<Case> cases = {
      {R"({"Quantity":3})", R"({"CostPrice":110,"SalePrice":165,"MarginRate":50,"SaleAmount":495})"},
      {R"({"PurchasePrice":120})", R"({"CostPrice":132,"SalePrice":198,"MarginRate":50,"SaleAmount":594})"},
      {R"({"SalePrice":12.5})", R"({"CostPrice":132,"SalePrice":12.5,"MarginRate":-90.53,"SaleAmount":37.5})"},
  };
  for (const Case& c : cases) {
    update("componentArticle", "c", c.edit);
    EXPECT_EQ(fields("componentArticle", "c", {"CostPrice", "SalePrice", "MarginRate", "SaleAmount"}), c.expected)
        << c.edit;
  }
}

// A total is the sum of Quantity times the line's value: purchase 2 x 10 + 10 = 30, cost 2 x 12 +
// 12 = 36, time 2 x 1:30 + 0:45 = 3:45. Line x belongs to m2, so its 1000 must not show up.
TEST_F(CompositeRules, LineTotalsReachTheCompositeRoundedOnce) {
  load("article", R"([{"Id":"m1","Type":"O","PurchaseUnitPrice":0,"CostPrice":0,"SaleUnitPrice":0}])");
  load("componentArticle", R"([
    {"Id":"c1","MainArticleId":"m1","Quantity":2,"PurchasePrice":10,"CostPrice":12,"SalePrice":16.8,"EstimatedTime":"01:30:00"},
    {"Id":"c2","MainArticleId":"m1","Quantity":1,"PurchasePrice":10,"CostPrice":12,"SalePrice":0,"EstimatedTime":"00:45:00"},
    {"Id":"x","MainArticleId":"m2","Quantity":1,"SalePrice":1000}])");
  // Loading records does not run the sums; an edit to a line does. c2 is loaded with SalePrice 0
  // so that setting 16.8 is a real change.
  update("componentArticle", "c2", R"({"SalePrice":16.8})");
  // 33.6 + 16.8 is 50.400000000000006 when each step is rounded off; once at the end, 50.4.
  EXPECT_EQ(fields("article", "m1", kTotals),
            R"({"PurchaseUnitPrice":30,"CostPrice":36,"SaleUnitPrice":50.4,"LabourTime":"03:45:00"})");
  // The composite's rates and prices including tax follow its new sums.
  EXPECT_EQ(fields("article", "m1", {"MarginRate", "UnitPriceIncludingTax20"}),
            R"({"MarginRate":40,"UnitPriceIncludingTax20":60.48})");
  // Lines priced exactly: nothing redistributed back onto them.
  EXPECT_EQ(fields("componentArticle", "c1", {"SalePrice"}), R"({"SalePrice":16.8})");

  // Marking a line for deletion takes it out of the sums at once.
  ASSERT_TRUE(store("componentArticle").markForDeletion("c1").ok());
  // c2 alone is left with Quantity 1, so the totals equal its own values.
  EXPECT_EQ(fields("article", "m1", kTotals),
            R"({"PurchaseUnitPrice":10,"CostPrice":12,"SaleUnitPrice":16.8,"LabourTime":"00:45:00"})");
}

TEST_F(CompositeRules, ChosenArticleIsCopiedOntoTheLine) {
  // p1's figures agree with each other: 10 plus 10 percent is 11, and 11 plus 50 percent is 16.5.
  // Copying them and running the line's price chain therefore give the same numbers.
  load("article", R"([
    {"Id":"m1","Type":"O","PurchaseUnitPrice":0,"CostPrice":0,"SaleUnitPrice":0},
    {"Id":"p1","Type":"P","Label":"Vanne","LabourTime":"00:30:00","PurchaseUnitPrice":10,"OverheadCost":10,
     "CostPrice":11,"MarginRate":50,"SaleUnitPrice":16.5,"UnityId":"u1"}])");
  // The line starts with other values than p1, so a field that was not copied would show. Quantity
  // is the line's own and stays 3.
  load("componentArticle", R"([{"Id":"c1","MainArticleId":"m1","Quantity":3,"Label":"old","PurchasePrice":1,
    "CostPrice":1,"SalePrice":1,"SaleAmount":3}])");
  update("componentArticle", "c1", R"({"ComponentId":"p1"})");
  // Three names change on the way from the article to the line: LabourTime becomes EstimatedTime,
  // PurchaseUnitPrice becomes PurchasePrice and SaleUnitPrice becomes SalePrice. SaleAmount is not
  // copied but worked out as 3 x 16.5 = 49.5.
  EXPECT_EQ(fields("componentArticle", "c1",
                   {"Label", "EstimatedTime", "PurchasePrice", "OverheadCost", "CostPrice", "MarginRate", "SalePrice",
                    "SaleAmount", "Type", "UnityId"}),
            R"({"Label":"Vanne","EstimatedTime":"00:30:00","PurchasePrice":10,"OverheadCost":10,"CostPrice":11,"MarginRate":50,"SalePrice":16.5,"SaleAmount":49.5,"Type":"P","UnityId":"u1"})");
  // The same edit goes on to the composite: 3 x 10, 3 x 11, 3 x 16.5 and 3 x 0:30.
  EXPECT_EQ(fields("article", "m1", kTotals),
            R"({"PurchaseUnitPrice":30,"CostPrice":33,"SaleUnitPrice":49.5,"LabourTime":"01:30:00"})");

  // A component that is not in the store leaves the line as it was.
  update("componentArticle", "c1", R"({"ComponentId":"missing"})");
  EXPECT_EQ(fields("componentArticle", "c1", {"Label", "SalePrice", "SaleAmount"}),
            R"({"Label":"Vanne","SalePrice":16.5,"SaleAmount":49.5})");
}

// The typed total is shared in proportion to the present sum of the lines. For m1 that is 300 /
// 175 = 1.714286, so 100, 50 and 25 become 171.43, 85.71 and 42.86. These add up to exactly 300,
// so no cent is left to place.
TEST_F(CompositeRules, TypedCompositePriceIsSpreadOverTheLines) {
  load("article", R"([{"Id":"m1","Type":"O","PurchaseUnitPrice":0,"CostPrice":140,"SaleUnitPrice":175},
    {"Id":"z","Type":"O","CostPrice":0,"SaleUnitPrice":0},{"Id":"p","Type":"P","CostPrice":0,"SaleUnitPrice":175}])");
  load("componentArticle", R"([
    {"Id":"r1","MainArticleId":"m1","Quantity":1,"CostPrice":80,"SalePrice":100},
    {"Id":"r2","MainArticleId":"m1","Quantity":1,"CostPrice":40,"SalePrice":50},
    {"Id":"r3","MainArticleId":"m1","Quantity":1,"CostPrice":20,"SalePrice":25},
    {"Id":"z1","MainArticleId":"z","Quantity":2,"SalePrice":0},
    {"Id":"z2","MainArticleId":"z","Quantity":1,"SalePrice":null},
    {"Id":"p1","MainArticleId":"p","Quantity":1,"SalePrice":100}])");
  update("article", "m1", R"({"SaleUnitPrice":300})");
  // A spread price runs through the line's own chain like a typed one: the cost stays 80 and
  // 171.43 / 80 gives the margin of 114.29 percent.
  EXPECT_EQ(fields("componentArticle", "r1", {"SalePrice", "MarginRate", "SaleAmount"}),
            R"({"SalePrice":171.43,"MarginRate":114.29,"SaleAmount":171.43})");
  EXPECT_EQ(fields("componentArticle", "r2", {"SalePrice"}), R"({"SalePrice":85.71})");
  EXPECT_EQ(fields("componentArticle", "r3", {"SalePrice"}), R"({"SalePrice":42.86})");
  EXPECT_EQ(fields("article", "m1", {"SaleUnitPrice", "MarginRate"}), R"({"SaleUnitPrice":300,"MarginRate":114.29})");

  // Lines that all price at 0, or an article that is not composite: nothing is spread.
  update("article", "z", R"({"SaleUnitPrice":90})");
  // The lines of z sum to 0, so there is no ratio to scale them by; 90 / 0 must never be reached.
  EXPECT_EQ(fields("componentArticle", "z1", {"SalePrice"}), R"({"SalePrice":0})");
  // A null price counts as 0 in that sum but is not overwritten with 0.
  EXPECT_EQ(fields("componentArticle", "z2", {"SalePrice"}), R"({"SalePrice":null})");
  update("article", "p", R"({"SaleUnitPrice":300})");
  EXPECT_EQ(fields("componentArticle", "p1", {"SalePrice"}), R"({"SalePrice":100})");
}

TEST_F(CompositeRules, RedistributionPutsTheRemainderOnTheLastLine) {
  load("article", R"([{"Id":"m1","Type":"O","CostPrice":0,"SaleUnitPrice":30}])");
  load("componentArticle", R"([
    {"Id":"r1","MainArticleId":"m1","Quantity":1,"SalePrice":10},
    {"Id":"r2","MainArticleId":"m1","Quantity":1,"SalePrice":10},
    {"Id":"r3","MainArticleId":"m1","Quantity":1,"SalePrice":10}])");
  // 100 / 3 = 33.33 each, 0.01 short: the last line takes it.
  update("article", "m1", R"({"SaleUnitPrice":100})");
  EXPECT_EQ(fields("componentArticle", "r1", {"SalePrice"}), R"({"SalePrice":33.33})");
  EXPECT_EQ(fields("componentArticle", "r3", {"SalePrice"}), R"({"SalePrice":33.34})");
  // Summing the lines again gives 33.33 + 33.33 + 33.34 = 100, so the typed price survives its own
  // redistribution. Without the remainder it would fall back to 99.99.
  EXPECT_EQ(fields("article", "m1", {"SaleUnitPrice"}), R"({"SaleUnitPrice":100})");
}

// A line of Quantity 0 adds nothing to the total, so a cent placed on r4 would be lost and the
// composite would end at 99.99. The remainder goes to r3, the last line that counts.
TEST_F(CompositeRules, RemainderSkipsTrailingLinesOfQuantityZero) {
  load("article", R"([{"Id":"m1","Type":"O","CostPrice":0,"SaleUnitPrice":30}])");
  load("componentArticle", R"([
    {"Id":"r1","MainArticleId":"m1","Quantity":1,"SalePrice":10},
    {"Id":"r2","MainArticleId":"m1","Quantity":1,"SalePrice":10},
    {"Id":"r3","MainArticleId":"m1","Quantity":1,"SalePrice":10},
    {"Id":"r4","MainArticleId":"m1","Quantity":0,"SalePrice":10}])");
  update("article", "m1", R"({"SaleUnitPrice":100})");
  EXPECT_EQ(fields("componentArticle", "r3", {"SalePrice"}), R"({"SalePrice":33.34})");
  // r4 is still scaled by 100 / 30 like the others; it just does not get the extra cent.
  EXPECT_EQ(fields("componentArticle", "r4", {"SalePrice"}), R"({"SalePrice":33.33})");
  EXPECT_EQ(fields("article", "m1", {"SaleUnitPrice"}), R"({"SaleUnitPrice":100})");
}

TEST_F(CompositeRules, DuplicateCopiesSixFieldsAndTheLinesThenSumsThem) {
  // The source's SaleUnitPrice of 999 does not match its lines, so a copied price could be told
  // from a summed one.
  load("article", R"([{"Id":"m1","Type":"O","Reference":"OUV-1","Label":"Ouvrage","AdditionalInformation":"note",
    "ArticleFamilyId":"f1","ArticleSubFamilyId":"sf1","ArticleSupplierId":"s1","PurchaseUnitPrice":1,
    "CostPrice":1,"SaleUnitPrice":999,"Comment":"not copied"}])");
  // The copy's totals come from these lines: purchase 10 + 10 + 6 = 26, cost 12 + 12 + 9 = 33,
  // sale 20 + 20 + 15 = 55. Only d1 has a time, taken twice for 2:00.
  load("componentArticle", R"([
    {"Id":"d1","MainArticleId":"m1","ComponentId":"p1","Order":1,"Quantity":2,"PurchasePrice":5,"CostPrice":6,"SalePrice":10,"EstimatedTime":"01:00:00"},
    {"Id":"d2","MainArticleId":"m1","ComponentId":"p2","Order":2,"Quantity":1,"PurchasePrice":10,"CostPrice":12,"SalePrice":20},
    {"Id":"d3","MainArticleId":"m1","ComponentId":"p3","Order":3,"Quantity":3,"PurchasePrice":2,"CostPrice":3,"SalePrice":5},
    {"Id":"other","MainArticleId":"m2","ComponentId":"p9","Quantity":1,"SalePrice":7}])");
  const Value result = command("article", *store("article").getById("m1"), "duplicate-article");
  // The article takes id-1 and the lines id-2 to id-4, so the article is created first; the lines
  // need its id for their MainArticleId.
  EXPECT_EQ(toJsonText(result), R"({"_createdEntity":"article","_createdId":"id-1"})");
  EXPECT_TRUE(store("article").isItemCreated("id-1"));
  EXPECT_EQ(fields("article", "id-1",
                   {"Type", "Reference", "Label", "AdditionalInformation", "ArticleFamilyId", "ArticleSubFamilyId",
                    "ArticleSupplierId", "Comment"}),
            R"({"Type":"O","Reference":"OUV-1","Label":"Ouvrage","AdditionalInformation":"note","ArticleFamilyId":"f1","ArticleSubFamilyId":"sf1","ArticleSupplierId":null,"Comment":null})");
  EXPECT_EQ(fields("article", "id-1", kTotals),
            R"({"PurchaseUnitPrice":26,"CostPrice":33,"SaleUnitPrice":55,"LabourTime":"02:00:00"})");

  std::vector<std::string> copies;
  // The copies are found by the new article's id and kept in cache order, which the expectation
  // below relies on.
  for (const auto& entry : store("componentArticle").data().itemsCache)
    if (member(*entry.record, "MainArticleId") == "id-1")
      copies.push_back(toJsonText(Value{{"Id", member(*entry.record, "Id")},
                                        {"ComponentId", member(*entry.record, "ComponentId")},
                                        {"Order", member(*entry.record, "Order")},
                                        {"Quantity", member(*entry.record, "Quantity")},
                                        {"SalePrice", member(*entry.record, "SalePrice")}}));
  EXPECT_EQ(copies, (std::vector<std::string>{
                        R"({"Id":"id-2","ComponentId":"p1","Order":1,"Quantity":2,"SalePrice":10})",
                        R"({"Id":"id-3","ComponentId":"p2","Order":2,"Quantity":1,"SalePrice":20})",
                        R"({"Id":"id-4","ComponentId":"p3","Order":3,"Quantity":3,"SalePrice":5})"}));
  // The source is untouched.
  EXPECT_EQ(fields("article", "m1", {"SaleUnitPrice"}), R"({"SaleUnitPrice":999})");
  // Four loaded lines plus three copies; the line of m2 was not duplicated.
  EXPECT_EQ(store("componentArticle").data().itemsCache.size(), 7u);
}

TEST_F(CompositeRules, DuplicateNeedsAnId) {
  EXPECT_FALSE(rules::canDuplicateArticle(json(R"({"Reference":"R"})")));
  EXPECT_FALSE(rules::canDuplicateArticle(json(R"({"Id":""})")));
  EXPECT_TRUE(rules::canDuplicateArticle(json(R"({"Id":"a"})")));
  // The command makes the same check itself: without an Id it answers an empty object and creates
  // nothing.
  EXPECT_EQ(toJsonText(command("article", json(R"({"Reference":"R"})"), "duplicate-article")), "{}");
  EXPECT_EQ(store("article").data().itemsCache.size(), 0u);
}

// The source has no prices and its one line has Quantity 0, so the sums are 0. The copy must hold
// 0 there, not null.
TEST_F(CompositeRules, DuplicateWithoutQuantityKeepsZeroTotals) {
  load("article", R"([{"Id":"m1","Type":"O","Reference":"R"}])");
  load("componentArticle", R"([{"Id":"d1","MainArticleId":"m1","Quantity":0,"SalePrice":10}])");
  const Value result = command("article", *store("article").getById("m1"), "duplicate-article");
  const std::string id = result["_createdId"].get<std::string>();
  EXPECT_EQ(fields("article", id, {"SaleUnitPrice", "CostPrice"}), R"({"SaleUnitPrice":0,"CostPrice":0})");
}

}  // namespace
}  // namespace vorlane::testing
