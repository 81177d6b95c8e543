// Article rules: the rule records, the price chain, the prices including tax, the type
// defaults of a new article, the main supplier's pricing modes, the family / sub-family
// reset, and the supplier record's VAT default and exclusive pricing modes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rules/articles/article_fixture.hpp"
#include "rules/registration_table.hpp"

namespace vorlane::testing {
namespace {

using ArticleRules = ArticleFixture;

// Pins the registration table of the area. A rule that is added, renamed, or given another trigger
// or priority needs the same change here.
TEST_F(ArticleRules, AreRegisteredWithTheirEntityTriggersPriorityAndCommand) {
  // The special triggers are constants of the engine; the other triggers in the table are names of
  // fields whose change starts the rule. They are turned into strings so that both kinds fit in
  // one list.
  const std::string creation(engine::TRIGGERS::CREATION), deletion(engine::TRIGGERS::DELETION),
      command(engine::TRIGGERS::COMMAND);
  // The columns are rule name, entity, triggers, priority and command name. The last is empty
  // except for the rule started by the command trigger.
  const std::vector<RegisteredRule> cases = {
      {"UCL_ARTICLE_006_ArticleDefaults", "article", {creation}, 0, ""},
      {"UCL_ARTICLE_010_ArticleFromSupplier", "article", {"ArticleSupplierId"}, 0, ""},
      {"UCL_ARTICLE_021_ArticleFamilySubFamilyReset", "article", {"ArticleFamilyId"}, 0, ""},
      {"UCL_ARTICLE_007_ArticlePriceChain",
       "article",
       {"PublicPrice", "SupplierDiscount", "PurchaseUnitPrice", "CostPrice", "SaleUnitPrice", "OverheadCost",
        "MarginRate"},
       1,
       ""},
      {"UCL_ARTICLE_009_ArticleTypeDefaults", "article", {creation, "Type"}, 1, ""},
      {"UCL_ARTICLE_008_ArticleTTCCalculation",
       "article",
       {"SaleUnitPrice", "UnitPriceIncludingTax10", "UnitPriceIncludingTax20", "UnitPriceIncludingTax55"},
       2,
       ""},
      {"UCL_ARTICLE_020_OuvragePriceRedistribution", "article", {"SaleUnitPrice"}, 5, ""},
      {"UCL_ARTICLE_015_DuplicateArticle", "article", {command}, 0, "duplicate-article"},
      {"UCL_FOURNISSEUR_001_SupplierDefaults", "articleSupplier", {creation}, 0, ""},
      {"UCL_FOURNISSEUR_002_PriceModeExclusivity",
       "articleSupplier",
       {"UpdateArticlePurchasePriceWithPublicPrice", "UpdateArticlePurchasePriceWithNetPrice",
        "UpdateArticleSalePriceWithPublicPrice", "UpdateArticleSalePriceWithPurchasePrice",
        "UpdateArticleSalePriceWithCostPrice"},
       1,
       ""},
      {"UCL_ARTICLE_001_ComposantDefaults", "componentArticle", {creation}, 0, ""},
      {"UCL_ARTICLE_002_ComposantPriceCalculation",
       "componentArticle",
       {"PurchasePrice", "OverheadCost", "CostPrice", "MarginRate", "SalePrice", "Quantity"},
       1,
       ""},
      {"UCL_ARTICLE_003_ComposantFromArticle", "componentArticle", {"ComponentId"}, 2, ""},
      {"UCL_ARTICLE_004_ComposantTotalsToArticle",
       "componentArticle",
       {"PurchasePrice", "CostPrice", "SalePrice", "Quantity", "EstimatedTime", deletion},
       10,
       ""},
  };
  expectRegisteredExactly(registry, cases);
  // Ties the catalogue itself to the table, apart from what the registry holds after the fixture
  // copied the modules over.
  EXPECT_EQ(catalogue.size(), cases.size());
}

// A saved article edited through the store: the chain pushes from the entered field and the
// prices including tax follow the sale price (default rates 10, 20 and 5.5).
TEST_F(ArticleRules, PriceChainPushesFromTheEnteredField) {
  // Prices run from purchase to cost to sale, linked by the overhead and margin percentages. An
  // edit pushes forward through these rates: purchase 120 with 10 % overhead gives cost 132, and
  // 50 % margin gives sale 198. Backward it corrects the rate and not the price: cost 121 on a
  // purchase of 100 makes the overhead 21, then the sale price 121 × 1.5 = 181.5.
  struct Case {
    const char* article;
    const char* edit;
    // Only these fields are compared, in this order; the expected text must follow it.
    std::vector<std::string> fields;
    const char* expected;
  };
  // A sale price entered by hand moves only the margin: 200 on a cost of 110 is 81.82 %. A
  // discount works on the public price, so 25 % off 200 gives a purchase price of 150 and, with 10
  // % margin, a sale price of 165. Where the base of a rate is 0, the rate becomes 0 instead of
  // dividing by it. For the composite, cost 12 on purchase 10 gives overhead 20, and sale 10 on
  // cost 12 gives margin -16.67.
  const std::vector<Case> cases = {
      {R"({"PurchaseUnitPrice":100,"OverheadCost":10,"CostPrice":110,"MarginRate":50,"SaleUnitPrice":165})",
       R"({"PurchaseUnitPrice":120})",
       {"CostPrice", "SaleUnitPrice", "MarginRate", "OverheadCost", "UnitPriceIncludingTax10",
        "UnitPriceIncludingTax20", "UnitPriceIncludingTax55"},
       R"({"CostPrice":132,"SaleUnitPrice":198,"MarginRate":50,"OverheadCost":10,"UnitPriceIncludingTax10":217.8,"UnitPriceIncludingTax20":237.6,"UnitPriceIncludingTax55":208.89})"},
      {R"({"PurchaseUnitPrice":100,"OverheadCost":10,"CostPrice":110,"MarginRate":50,"SaleUnitPrice":165})",
       R"({"CostPrice":121})",
       {"OverheadCost", "SaleUnitPrice", "MarginRate"},
       R"({"OverheadCost":21,"SaleUnitPrice":181.5,"MarginRate":50})"},
      {R"({"PurchaseUnitPrice":100,"OverheadCost":10,"CostPrice":110,"MarginRate":50,"SaleUnitPrice":165})",
       R"({"SaleUnitPrice":200})",
       {"MarginRate", "OverheadCost", "CostPrice"},
       R"({"MarginRate":81.82,"OverheadCost":10,"CostPrice":110})"},
      // Purchase 7 on a public price of 10: the discount is 30; on a public price of 0, 0.
      {R"({"PublicPrice":10,"SupplierDiscount":0,"PurchaseUnitPrice":10,"CostPrice":10,"SaleUnitPrice":10})",
       R"({"PurchaseUnitPrice":7})",
       {"SupplierDiscount", "CostPrice", "SaleUnitPrice"},
       R"({"SupplierDiscount":30,"CostPrice":7,"SaleUnitPrice":7})"},
      {R"({"PublicPrice":0,"SupplierDiscount":12,"PurchaseUnitPrice":10,"CostPrice":10,"SaleUnitPrice":10})",
       R"({"PurchaseUnitPrice":7})",
       {"SupplierDiscount"},
       R"({"SupplierDiscount":0})"},
      {R"({"PublicPrice":200,"SupplierDiscount":0,"PurchaseUnitPrice":200,"OverheadCost":0,"CostPrice":200,"MarginRate":10,"SaleUnitPrice":220})",
       R"({"SupplierDiscount":25})",
       {"PurchaseUnitPrice", "CostPrice", "SaleUnitPrice"},
       R"({"PurchaseUnitPrice":150,"CostPrice":150,"SaleUnitPrice":165})"},
      // The rounded sale price re-enters the chain: the margin becomes the one it implies.
      {R"({"PurchaseUnitPrice":10,"OverheadCost":0,"CostPrice":10,"MarginRate":0,"SaleUnitPrice":10})",
       R"({"MarginRate":33.333})",
       {"SaleUnitPrice", "MarginRate"},
       R"({"SaleUnitPrice":13.33,"MarginRate":33.3})"},
      {R"({"CostPrice":0,"MarginRate":20,"SaleUnitPrice":0})",
       R"({"SaleUnitPrice":50})",
       {"MarginRate"},
       R"({"MarginRate":0})"},
      // Missing numbers count as 0.
      {R"({"OverheadCost":null})", R"({"PurchaseUnitPrice":40})", {"CostPrice", "SaleUnitPrice"},
       R"({"CostPrice":40,"SaleUnitPrice":40})"},
      // A composite's prices are sums: an entered price only moves the rates.
      {R"({"Type":"O","PurchaseUnitPrice":10,"OverheadCost":0,"CostPrice":10,"MarginRate":0,"SaleUnitPrice":10})",
       R"({"CostPrice":12})",
       {"OverheadCost", "MarginRate", "SaleUnitPrice"},
       R"({"OverheadCost":20,"MarginRate":-16.67,"SaleUnitPrice":10})"},
  };
  int n = 0;
  for (const Case& c : cases) {
    // A separate id for each case, since they share one store and an article left by an earlier
    // case must not be reused.
    const std::string id = "a" + std::to_string(++n);
    Record article = Value::parse(c.article);
    article["Id"] = id;
    // Only a default: the composite case brings its own type "O", which must not be overwritten.
    if (!hasMember(article, "Type")) article["Type"] = "P";
    // Loaded and not created, so the article counts as saved and the defaults for new articles
    // stay out of the results.
    ASSERT_TRUE(store("article").loadRecords({article}).ok());
    update("article", id, c.edit);
    // The edit is printed on failure, as it tells which row of the table broke.
    EXPECT_EQ(fields("article", id, c.fields), c.expected) << c.edit;
  }
}

TEST_F(ArticleRules, PricesIncludingTaxGiveTheSalePriceAndFollowIt) {
  struct Case {
    const char* parameters;
    const char* edit;
    const char* expected;
  };
  // The last case shows that the numbers in the field names do not fix the rates. With the first
  // rate set to 19.6, UnitPriceIncludingTax10 becomes 119.6, and with the third set to 7,
  // UnitPriceIncludingTax55 becomes 107. The second rate is not given and keeps its default of 20.
  const std::vector<Case> cases = {
      {"{}", R"({"SaleUnitPrice":100})",
       R"({"SaleUnitPrice":100,"UnitPriceIncludingTax10":110,"UnitPriceIncludingTax20":120,"UnitPriceIncludingTax55":105.5})"},
      {"{}", R"({"UnitPriceIncludingTax20":24})",
       R"({"SaleUnitPrice":20,"UnitPriceIncludingTax10":22,"UnitPriceIncludingTax20":24,"UnitPriceIncludingTax55":21.1})"},
      {"{}", R"({"UnitPriceIncludingTax10":11})",
       R"({"SaleUnitPrice":10,"UnitPriceIncludingTax10":11,"UnitPriceIncludingTax20":12,"UnitPriceIncludingTax55":10.55})"},
      // 1.06 at 5.5 % gives a sale price of 1.00; the field is then recomputed from it:
      // 1.00 × 1.055 is 105.5 hundredths exactly in binary, and the tie rounds up to 1.06.
      {"{}", R"({"UnitPriceIncludingTax55":1.06})",
       R"({"SaleUnitPrice":1,"UnitPriceIncludingTax10":1.1,"UnitPriceIncludingTax20":1.2,"UnitPriceIncludingTax55":1.06})"},
      {R"({"vatIncludingRate1":["19.6","decimal"],"vatIncludingRate3":["7","decimal"]})", R"({"SaleUnitPrice":100})",
       R"({"SaleUnitPrice":100,"UnitPriceIncludingTax10":119.6,"UnitPriceIncludingTax20":120,"UnitPriceIncludingTax55":107})"},
  };
  const std::vector<std::string> names = {"SaleUnitPrice", "UnitPriceIncludingTax10", "UnitPriceIncludingTax20",
                                          "UnitPriceIncludingTax55"};
  int n = 0;
  for (const Case& c : cases) {
    // Set anew for every case, so "{}" brings back the default rates whatever the case before it
    // used.
    setParameters(c.parameters);
    const std::string id = "t" + std::to_string(++n);
    // With a cost price of 0 the margin stays 0, so the sale price under test comes from the edit
    // alone.
    ASSERT_TRUE(store("article").loadRecords({Record{{"Id", id}, {"Type", "P"}, {"CostPrice", 0}}}).ok());
    update("article", id, c.edit);
    EXPECT_EQ(fields("article", id, names), c.expected) << c.edit;
  }
}

TEST_F(ArticleRules, NewArticleGetsTypeDefaultsWithoutPushingItsPrices) {
  // The two pairs of rates differ, 15 and 30 against 5 and 40, so the results show which pair a
  // type picked. The stock update flag is off while the other two are on, which shows that each
  // article flag follows its own parameter.
  setParameters(R"({"stock":["1","bit"],"stockUpdate":["0","bit"],"replenishment":["1","bit"],
    "expensesRate":["15","decimal"],"profitMarginRate":["30","decimal"],
    "managementFeesRate":["5","decimal"],"managementMarginRate":["40","decimal"]})");
  // No type is given, so the rule has to supply "P" as well as that type's flags and rates.
  const std::string id = create("article", R"({"Reference":"R1","PurchaseUnitPrice":100})");
  const std::vector<std::string> names = {"Type",           "VisibleWorkOrderHistory", "ProcessedInStock",
                                          "IsStockUpdated", "ConsideredForRestocking", "OverheadCost",
                                          "MarginRate",     "CostPrice",               "SaleUnitPrice"};
  // The overhead and margin are filled in, but cost and sale stay 0 although the purchase price is
  // 100: defaults applied at creation do not start the price chain.
  EXPECT_EQ(fields("article", id, names),
            R"({"Type":"P","VisibleWorkOrderHistory":true,"ProcessedInStock":true,"IsStockUpdated":false,"ConsideredForRestocking":true,"OverheadCost":15,"MarginRate":30,"CostPrice":0,"SaleUnitPrice":0})");

  // While new, a type change applies that type's rates and pushes the prices from them.
  update("article", id, R"({"Type":"M"})");
  // Purchase 100 with 5 % overhead gives 105, and 40 % margin on that gives 147. The stock flags
  // go off even though the stock parameters are still on, because they do not apply to this type.
  EXPECT_EQ(fields("article", id, names),
            R"({"Type":"M","VisibleWorkOrderHistory":false,"ProcessedInStock":false,"IsStockUpdated":false,"ConsideredForRestocking":false,"OverheadCost":5,"MarginRate":40,"CostPrice":105,"SaleUnitPrice":147})");
  // The article is still new, so its weighted average follows the cost price just computed.
  EXPECT_EQ(fields("article", id, {"WeightedAverageCostPrice"}), R"({"WeightedAverageCostPrice":105})");

  // Missing parameters: no stock flags, rates 0 ("D" here).
  parameters.setRecords({});
  // The rates of type "M" must not linger: with both at 0, cost and sale fall back to the purchase
  // price of 100.
  update("article", id, R"({"Type":"D"})");
  EXPECT_EQ(fields("article", id, {"OverheadCost", "MarginRate", "CostPrice", "SaleUnitPrice"}),
            R"({"OverheadCost":0,"MarginRate":0,"CostPrice":100,"SaleUnitPrice":100})");
}

// Counterpart of the test above for an article that is already saved: a type change then leaves
// its flags, rates and prices alone.
TEST_F(ArticleRules, SavedArticleKeepsItsDefaultsAndWeightedAverageCost) {
  // These rates are set so that applying them by mistake would show: the overhead would turn from
  // 15 into 5 and the cost from 115 into 105.
  setParameters(R"({"managementFeesRate":["5","decimal"],"managementMarginRate":["40","decimal"]})");
  // The prices agree with their rates from the start, 100 + 15 % = 115 and 115 + 30 % = 149.5, so
  // a later difference can only come from the edit.
  load("article", R"([{"Id":"s1","Type":"P","PurchaseUnitPrice":100,"OverheadCost":15,"CostPrice":115,
    "MarginRate":30,"SaleUnitPrice":149.5,"VisibleWorkOrderHistory":true,"WeightedAverageCostPrice":50}])");
  update("article", "s1", R"({"Type":"M"})");
  EXPECT_EQ(fields("article", "s1", {"Type", "VisibleWorkOrderHistory", "OverheadCost", "CostPrice"}),
            R"({"Type":"M","VisibleWorkOrderHistory":true,"OverheadCost":15,"CostPrice":115})");
  update("article", "s1", R"({"CostPrice":120})");
  // The new cost price is taken, yet the average stays at 50: on a saved article it is not derived
  // from the cost.
  EXPECT_EQ(fields("article", "s1", {"CostPrice", "WeightedAverageCostPrice"}),
            R"({"CostPrice":120,"WeightedAverageCostPrice":50})");

  // A new article's weighted average cost follows every recomputed cost price.
  const std::string id = create("article", R"({"Type":"P","PurchaseUnitPrice":10})");
  // Besides setting the average, this turns the overhead into 20 %, since 12 is entered on a
  // purchase price of 10. The next step relies on that rate.
  update("article", id, R"({"CostPrice":12})");
  EXPECT_EQ(fields("article", id, {"WeightedAverageCostPrice"}), R"({"WeightedAverageCostPrice":12})");
  update("article", id, R"({"PurchaseUnitPrice":20})");
  // 20 with the 20 % overhead left by the previous edit gives 24, and the average follows again.
  EXPECT_EQ(fields("article", id, {"CostPrice", "WeightedAverageCostPrice"}),
            R"({"CostPrice":24,"WeightedAverageCostPrice":24})");
}

// Choosing the main supplier copies its pricing modes into the article's prices, and the usual
// chain then fills in the rest.
TEST_F(ArticleRules, MainSupplierImposesItsPricingModes) {
  // "public" derives both prices from the public price, "both" has two sale modes checked at once,
  // and "none" has no mode at all. The id "missing" used below is deliberately not loaded.
  load("articleSupplier", R"([
    {"Id":"public","UpdateArticlePurchasePriceWithPublicPrice":true,"PurchasePriceRate":30,
     "UpdateArticleSalePriceWithPublicPrice":true,"SalePriceRate":20},
    {"Id":"both","UpdateArticleSalePriceWithPublicPrice":true,"SalePriceRate":20,
     "UpdateArticleSalePriceWithPurchasePrice":true,"MarginRate":50},
    {"Id":"none"}])");
  struct Case {
    const char* article;
    const char* supplier;
    std::vector<std::string> fields;
    const char* expected;
  };
  // With "public", 30 % off a public price of 10 gives a purchase price of 7, and 20 % on top of
  // the same 10 gives a sale price of 12. The margin is then derived from cost 7: 12 / 7 is 71.43
  // % over. In the case without a purchase price, the public mode would have given 12, so the sale
  // price staying at 9 shows that it is not used as a fallback.
  const std::vector<Case> cases = {
      {R"({"PublicPrice":10,"SupplierDiscount":0,"PurchaseUnitPrice":0,"OverheadCost":0,"CostPrice":0,"MarginRate":0,"SaleUnitPrice":0})",
       "public",
       {"SupplierDiscount", "PurchaseUnitPrice", "CostPrice", "SaleUnitPrice", "MarginRate",
        "UnitPriceIncludingTax20"},
       R"({"SupplierDiscount":30,"PurchaseUnitPrice":7,"CostPrice":7,"SaleUnitPrice":12,"MarginRate":71.43,"UnitPriceIncludingTax20":14.4})"},
      // Both sale modes: purchase price plus margin wins.
      {R"({"PublicPrice":10,"PurchaseUnitPrice":8,"OverheadCost":0,"CostPrice":8,"MarginRate":0,"SaleUnitPrice":8})",
       "both",
       {"SaleUnitPrice", "MarginRate"},
       R"({"SaleUnitPrice":12,"MarginRate":50})"},
      // ... and without a purchase price no sale price is imposed at all.
      {R"({"PublicPrice":10,"PurchaseUnitPrice":0,"CostPrice":0,"MarginRate":0,"SaleUnitPrice":9})",
       "both",
       {"SaleUnitPrice", "MarginRate"},
       R"({"SaleUnitPrice":9,"MarginRate":0})"},
      {R"({"PublicPrice":10,"PurchaseUnitPrice":8,"CostPrice":8,"MarginRate":0,"SaleUnitPrice":8})",
       "none",
       {"PurchaseUnitPrice", "SaleUnitPrice"},
       R"({"PurchaseUnitPrice":8,"SaleUnitPrice":8})"},
      {R"({"PublicPrice":10,"PurchaseUnitPrice":8,"CostPrice":8,"MarginRate":0,"SaleUnitPrice":8})",
       "missing",
       {"PurchaseUnitPrice", "SaleUnitPrice", "ArticleSupplierId"},
       R"({"PurchaseUnitPrice":8,"SaleUnitPrice":8,"ArticleSupplierId":"missing"})"},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string id = "m" + std::to_string(++n);
    Record article = Value::parse(c.article);
    article["Id"] = id;
    article["Type"] = "P";
    ASSERT_TRUE(store("article").loadRecords({article}).ok());
    // The supplier is a plain id, so the update is built as a Record and not parsed from text.
    ASSERT_TRUE(store("article").updateItemLocally(id, Record{{"ArticleSupplierId", c.supplier}}).ok());
    EXPECT_EQ(fields("article", id, c.fields), c.expected) << c.supplier;
  }
}

// The sub-family is dropped only when its record is known and names a family other than the new
// one.
TEST_F(ArticleRules, FamilyChangeDropsASubFamilyOfAnotherFamily) {
  // "sf1" belongs to f1; "any" has no family and therefore fits them all.
  load("articleSubFamily", R"([{"Id":"sf1","ArticleFamilyId":"f1"},{"Id":"any","ArticleFamilyId":null}])");
  struct Case {
    const char* article;
    const char* edit;
    const char* expected;
  };
  // Clearing the family counts as a change to another one, so "sf1" goes. A sub-family that is not
  // in the store is kept, since its family can't be compared. In the third case the article moves
  // to the family that owns "sf1", which puts the pair right and keeps it.
  const std::vector<Case> cases = {
      {R"({"ArticleFamilyId":"f1","ArticleSubFamilyId":"sf1"})", R"({"ArticleFamilyId":"f2"})",
       R"({"ArticleSubFamilyId":null})"},
      {R"({"ArticleFamilyId":"f1","ArticleSubFamilyId":"sf1"})", R"({"ArticleFamilyId":null})",
       R"({"ArticleSubFamilyId":null})"},
      {R"({"ArticleFamilyId":"f2","ArticleSubFamilyId":"sf1"})", R"({"ArticleFamilyId":"f1"})",
       R"({"ArticleSubFamilyId":"sf1"})"},
      {R"({"ArticleFamilyId":"f1","ArticleSubFamilyId":"any"})", R"({"ArticleFamilyId":"f2"})",
       R"({"ArticleSubFamilyId":"any"})"},
      {R"({"ArticleFamilyId":"f1","ArticleSubFamilyId":"unknown"})", R"({"ArticleFamilyId":"f2"})",
       R"({"ArticleSubFamilyId":"unknown"})"},
      {R"({"ArticleFamilyId":"f1","ArticleSubFamilyId":null})", R"({"ArticleFamilyId":"f2"})",
       R"({"ArticleSubFamilyId":null})"},
  };
  int n = 0;
  for (const Case& c : cases) {
    // These are article ids. They look like the family ids in the cases but have nothing to do
    // with them.
    const std::string id = "f" + std::to_string(++n);
    Record article = Value::parse(c.article);
    article["Id"] = id;
    ASSERT_TRUE(store("article").loadRecords({article}).ok());
    update("article", id, c.edit);
    EXPECT_EQ(fields("article", id, {"ArticleSubFamilyId"}), c.expected) << c.article << " " << c.edit;
  }
}

// The default is found by rate: the parameter gives the normal rate and the first VAT record with
// that Vat1 is taken.
TEST_F(ArticleRules, NewSupplierTakesTheFirstVatOfTheNormalRate) {
  // The 5.5 record stands first to show that the rate decides and not the position; two records
  // share 20 to show that the earlier one wins.
  load("vat", R"([{"Id":"v55","Vat1":5.5},{"Id":"v20","Vat1":20},{"Id":"v20b","Vat1":20}])");
  // No rate parameter: nothing.
  std::string id = create("articleSupplier", R"({"Name":"A"})");
  EXPECT_EQ(fields("articleSupplier", id, {"VatId"}), R"({"VatId":null})");

  // Affects only suppliers created from here on, because the rule runs at creation.
  setParameters(R"({"vatRateN":["20","decimal"]})");
  id = create("articleSupplier", R"({"Name":"B"})");
  EXPECT_EQ(fields("articleSupplier", id, {"VatId"}), R"({"VatId":"v20"})");
  id = create("articleSupplier", R"({"Name":"C","VatId":"v55"})");
  // A VAT given at creation wins over the default, although the parameter would have led to v20.
  EXPECT_EQ(fields("articleSupplier", id, {"VatId"}), R"({"VatId":"v55"})");

  setParameters(R"({"vatRateN":["19.6","decimal"]})");
  id = create("articleSupplier", R"({"Name":"D"})");
  // No record has a rate of 19.6, so the field stays null instead of taking the nearest rate.
  EXPECT_EQ(fields("articleSupplier", id, {"VatId"}), R"({"VatId":null})");
}

// There are two groups, two modes for the purchase price and three for the sale price, and the
// exclusion works within a group only.
TEST_F(ArticleRules, CheckingAPricingModeClearsTheOthersOfItsGroup) {
  // Starts with one mode checked in each group, so a clearing that spills into the other group
  // would show.
  load("articleSupplier", R"([{"Id":"s","UpdateArticlePurchasePriceWithPublicPrice":true,
    "UpdateArticlePurchasePriceWithNetPrice":false,"UpdateArticleSalePriceWithPublicPrice":true,
    "UpdateArticleSalePriceWithPurchasePrice":false,"UpdateArticleSalePriceWithCostPrice":false}])");
  const std::vector<std::string> modes = {"UpdateArticlePurchasePriceWithPublicPrice",
                                          "UpdateArticlePurchasePriceWithNetPrice",
                                          "UpdateArticleSalePriceWithPublicPrice",
                                          "UpdateArticleSalePriceWithPurchasePrice",
                                          "UpdateArticleSalePriceWithCostPrice"};
  update("articleSupplier", "s", R"({"UpdateArticleSalePriceWithPurchasePrice":true})");
  // The public sale mode gives way, while the public purchase mode, in the other group, stays
  // checked.
  EXPECT_EQ(fields("articleSupplier", "s", modes),
            R"({"UpdateArticlePurchasePriceWithPublicPrice":true,"UpdateArticlePurchasePriceWithNetPrice":false,"UpdateArticleSalePriceWithPublicPrice":false,"UpdateArticleSalePriceWithPurchasePrice":true,"UpdateArticleSalePriceWithCostPrice":false})");
  update("articleSupplier", "s", R"({"UpdateArticlePurchasePriceWithNetPrice":true})");
  // Now the purchase group switches, and the sale mode chosen in the previous step must survive.
  EXPECT_EQ(fields("articleSupplier", "s", modes),
            R"({"UpdateArticlePurchasePriceWithPublicPrice":false,"UpdateArticlePurchasePriceWithNetPrice":true,"UpdateArticleSalePriceWithPublicPrice":false,"UpdateArticleSalePriceWithPurchasePrice":true,"UpdateArticleSalePriceWithCostPrice":false})");
  // Clearing a mode changes nothing else.
  update("articleSupplier", "s", R"({"UpdateArticleSalePriceWithPurchasePrice":false})");
  // A group may end up with no mode at all: unchecking the last one does not bring back the mode
  // it had replaced.
  EXPECT_EQ(fields("articleSupplier", "s", modes),
            R"({"UpdateArticlePurchasePriceWithPublicPrice":false,"UpdateArticlePurchasePriceWithNetPrice":true,"UpdateArticleSalePriceWithPublicPrice":false,"UpdateArticleSalePriceWithPurchasePrice":false,"UpdateArticleSalePriceWithCostPrice":false})");
}

}  // namespace
}  // namespace vorlane::testing
