/*
 * Checks how quotation lines add up to purchase, cost and sale figures, with lines written as JSON
 * text and results worked out by hand. A line feeds the row for pieces, labour or travel, or just
 * the total, and labour is priced apart under a margin or a markup mode. The same arithmetic is
 * then followed through a tree of groups and composites, through the quotations of one site, and
 * through the margin of a list of lines against a sale price. The tests share no changing state,
 * so their order does not matter.
 */
#include "vorlane/services/pricing_summary.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace vorlane::services::pricing_summary_test {
namespace {

Value json(const char* text) { return Value::parse(text); }

// The vector owns copies of the elements, because the parsed list they come from is gone when the
// function returns.
std::vector<Value> lines(const char* text) {
  const Value list = Value::parse(text);
  return {list.begin(), list.end()};
}

// EXPECT_DOUBLE_EQ accepts values within 4 units in the last place, so the last bits of a sum do
// not matter. A failure is reported at these lines and not at the caller's, so the text in what
// has to tell which row was wrong.
void expectTriple(const PriceTriple& t, double pa, double pr, double pv, const char* what) {
  EXPECT_DOUBLE_EQ(t.pa, pa) << what;
  EXPECT_DOUBLE_EQ(t.pr, pr) << what;
  EXPECT_DOUBLE_EQ(t.pv, pv) << what;
}

// The labour here costs 1.5 h × 20 = 30, and the margin rate of 50 brings its sale price to 30 ×
// 1.5 = 45. That leaves 100 - 45 = 55 of the amount for the piece itself.
const char* kPieceWithLabour =
    R"({"Type":"P","Quantity":2,"PurchasePrice":10,"CostPrice":12,"Amount":100,
        "LabourTime":"01:30","HourlyCost":20,"LabourMarginRate":50})";

TEST(PricingSummary, PieceLineSplitsItsLabourOutOfTheSalePrice) {
  PricingSummary s;
  addLineToSummary(s, json(kPieceWithLabour), LabourPricingMode::Margin);
  expectTriple(s.pieces, 20, 24, 55, "pieces");
  // Labour is priced once for the line, whatever the quantity.
  expectTriple(s.labour, 0, 30, 45, "labour");
  expectTriple(s.travel, 0, 0, 0, "travel");
  // The cost is 2 × 12 = 24 for the pieces plus 30 for labour, so 54. The two sale parts add up to
  // the line's full amount again.
  expectTriple(s.total, 20, 54, 100, "total");
  // The time does follow the quantity, unlike the labour price: 90 minutes × 2.
  EXPECT_EQ(s.totalMinutes, 180);
}

// Type C stays out by itself, while the P line would count if it were not marked NoTotal.
TEST(PricingSummary, LinesOutsideTheTotalsChangeNothing) {
  for (const char* line : {R"({"Type":"C","Quantity":2,"PurchasePrice":10,"Amount":100})",
                           R"({"Type":"P","NoTotal":true,"Quantity":2,"PurchasePrice":10,"Amount":100})"}) {
    // summarizeLines takes a list, so the single object is put in brackets first. The temporary
    // string lives until the end of the full expression, which keeps the c_str() pointer valid
    // while it is parsed.
    const PricingSummary s = summarizeLines(lines((std::string("[") + line + "]").c_str()), LabourPricingMode::Margin);
    // Comparing the JSON text with that of an empty summary covers the whole converted summary at
    // once, without naming its fields.
    EXPECT_EQ(toJsonText(toValue(s)), toJsonText(toValue(PricingSummary{}))) << line;
  }
}

// D goes to travel, M to labour and P to pieces, while E has no row here and shows up just in the
// total. The cost is 6 + 75 + 2 = 83 and the sale 30 + 150 + 40 = 220.
TEST(PricingSummary, EachTypeFeedsItsRowAndAllFeedTheTotal) {
  const PricingSummary s = summarizeLines(lines(R"([
      {"Type":"D","Quantity":1,"PurchasePrice":5,"CostPrice":6,"Amount":30,"Commission":10},
      {"Type":"M","Quantity":3,"PurchasePrice":0,"CostPrice":25,"Amount":150,"LabourTime":"00:20"},
      {"Type":"E","Quantity":1,"PurchasePrice":1,"CostPrice":2,"Amount":40},
      {"Type":"P","Quantity":0.5,"LabourTime":"00:01","Amount":"7"}])"),
                                          LabourPricingMode::Margin);
  expectTriple(s.travel, 5, 6, 30, "travel");
  expectTriple(s.labour, 0, 75, 150, "labour");
  expectTriple(s.pieces, 0, 0, 0, "pieces (a text amount counts 0)");
  expectTriple(s.total, 6, 83, 220, "total");
  // Comes from the type D line: 10 % of its amount of 30.
  EXPECT_DOUBLE_EQ(s.commission, 3);
  // 20 × 3 + 1 × 0.5 rounded per line.
  EXPECT_EQ(s.totalMinutes, 61);
}

// The cost is hours × HourlyCost, here 1.5 × 20 = 30. Margin mode adds the rate on top, 30 × 1.5 =
// 45, and markup mode divides by what the rate leaves, 30 / (1 - 0.5) = 60. A markup of 100 would
// divide by zero and gives 0. A missing or zero time gives 0 too, and seconds are dropped, so
// "02:00:59" at 10 is exactly 20.
TEST(LabourSalePrice, FollowsThePricingMode) {
  struct Case {
    const char* line;
    LabourPricingMode mode;
    double expected;
  } cases[] = {
      {R"({"LabourTime":"01:30","HourlyCost":20,"LabourMarginRate":50})", LabourPricingMode::Margin, 45},
      {R"({"LabourTime":"01:30","HourlyCost":20,"LabourMarkUpRate":50})", LabourPricingMode::Markup, 60},
      {R"({"LabourTime":"01:30","HourlyCost":20,"LabourMarkUpRate":100})", LabourPricingMode::Markup, 0},
      {R"({"LabourTime":"00:00","HourlyCost":20,"LabourMarginRate":50})", LabourPricingMode::Margin, 0},
      {R"({"HourlyCost":20})", LabourPricingMode::Margin, 0},
      {R"({"LabourTime":"02:00:59","HourlyCost":10})", LabourPricingMode::Margin, 20},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(computeLabourSalePrice(json(c.line), c.mode), c.expected) << c.line;
  EXPECT_EQ(labourPricingMode(Value("Q")), LabourPricingMode::Markup);
  EXPECT_EQ(labourPricingMode(Value("G")), LabourPricingMode::Margin);
  // Null falls back to margin mode.
  EXPECT_EQ(labourPricingMode(Value(nullptr)), LabourPricingMode::Margin);
}

// Each rate has its own base, and a zero base gives 0 instead of an infinity: the cost for
// marginRateOnCost, the sale for marginRateOnSale, the purchase for overheadRate. Overhead is the
// rise from purchase to cost, (110 - 100) / 100 = 10 %.
TEST(PricingRatios, ZeroBasesGiveZeroAndNothingIsRounded) {
  EXPECT_EQ(marginRateOnCost({10, 0, 50}), 0);
  EXPECT_EQ(marginRateOnSale({10, 20, 0}), 0);
  EXPECT_EQ(overheadRate({0, 20, 30}), 0);
  EXPECT_DOUBLE_EQ(overheadRate({100, 110, 0}), 10);
  // The expected value stays a quotience of doubles, because a rounded 233.33 would not match the
  // unrounded result.
  EXPECT_DOUBLE_EQ(marginRateOnCost({0, 30, 100}), 70.0 * 100 / 30);
  EXPECT_DOUBLE_EQ(marginRateOnSale({0, 30, 90}), 60.0 * 100 / 90);
  EXPECT_DOUBLE_EQ(marginAmount({0, 30.5, 90}), 59.5);
}

// The discount lowers the sale side alone. Components o1 and o2 give 80, 95 and 200, which becomes
// 80, 95 and 180, and p adds 10, 10 and 20. Line x has no parent, so it lands in the outOfGroup
// entry, which has a null label.
TEST(PricingSummaryTree, CompositesCountDiscountedInTheirParentAndAreNotListed) {
  const auto tree = buildPricingSummaryTree(lines(R"([
      {"Id":"g","Type":"C","Label":"Chaufferie","Position":"a1"},
      {"Id":"o","ParentId":"g","Type":"O","Discount":10,"Amount":999,"Position":"a0"},
      {"Id":"o1","ParentId":"o","Type":"P","Quantity":1,"PurchasePrice":50,"CostPrice":60,"Amount":120,"Position":"a0"},
      {"Id":"o2","ParentId":"o","Type":"P","Quantity":1,"PurchasePrice":30,"CostPrice":35,"Amount":80,"Position":"a1"},
      {"Id":"p","ParentId":"g","Type":"P","Quantity":1,"PurchasePrice":10,"CostPrice":10,"Amount":20,"Position":"a1"},
      {"Id":"x","Type":"P","Quantity":1,"PurchasePrice":1,"CostPrice":2,"Amount":3,"Position":"a0"}])"),
                                            LabourPricingMode::Margin);
  ASSERT_EQ(tree.groups.size(), 2u);
  EXPECT_EQ(tree.groups[0].key, "outOfGroup");
  EXPECT_TRUE(tree.groups[0].label.is_null());
  expectTriple(tree.groups[0].aggregate.total, 1, 2, 3, "out of group");
  EXPECT_EQ(tree.groups[1].key, "g");
  EXPECT_EQ(tree.groups[1].label, "Chaufferie");
  // 200 of components less 10 %, plus the piece; the composite's own amount is not counted.
  expectTriple(tree.groups[1].aggregate.total, 90, 105, 200, "group");
  expectTriple(tree.groups[1].aggregate.pieces, 90, 105, 200, "group pieces");
  expectTriple(tree.total.total, 91, 107, 203, "document");
}

// A group's figures include those of the groups inside it, so outer has its own 5 plus inner's 10.
// The document total is 15 as well and not 25, so nested amounts are not added twice. NoTotal on
// hidden also takes out its child h1, which has no such mark itself.
TEST(PricingSummaryTree, NestedGroupsComeBeforeTheirParentAndNoTotalBranchesAreLeftOut) {
  const auto tree = buildPricingSummaryTree(lines(R"([
      {"Id":"outer","Type":"C","Label":"Outer","Position":"a0"},
      {"Id":"inner","ParentId":"outer","Type":"C","Label":"Inner","Position":"a0"},
      {"Id":"i1","ParentId":"inner","Type":"P","Quantity":1,"Amount":10,"Position":"a0"},
      {"Id":"hidden","ParentId":"outer","Type":"C","NoTotal":true,"Position":"a1"},
      {"Id":"h1","ParentId":"hidden","Type":"P","Quantity":1,"Amount":1000,"Position":"a0"},
      {"Id":"o1","ParentId":"outer","Type":"P","Quantity":1,"Amount":5,"Position":"a2"}])"),
                                            LabourPricingMode::Margin);
  // The named groups start at index 1; the entry before them is counted but not looked at.
  ASSERT_EQ(tree.groups.size(), 3u);
  EXPECT_EQ(tree.groups[1].key, "inner");
  EXPECT_EQ(tree.groups[2].key, "outer");
  EXPECT_DOUBLE_EQ(tree.groups[1].aggregate.total.pv, 10);
  EXPECT_DOUBLE_EQ(tree.groups[2].aggregate.total.pv, 15);
  EXPECT_DOUBLE_EQ(tree.total.total.pv, 15);
}

// The second record has the same id as its parent, so following ids from a leads back to a. The
// walk has to stop there and still count the amount of 4 once.
TEST(PricingSummaryTree, ALoopOfDuplicateIdsEnds) {
  const auto tree = buildPricingSummaryTree(lines(R"([
      {"Id":"a","Type":"C"},
      {"Id":"a","ParentId":"a","Type":"P","Quantity":1,"Amount":4}])"),
                                            LabourPricingMode::Margin);
  EXPECT_DOUBLE_EQ(tree.total.total.pv, 4);
}

// The path goes from the site to its quotations and from those to their lines, so s1 reaches q1's
// 100 but not q2's 7. The type O line's 500 is left out.
TEST(LinesPricingSummary, ReadsTheSiteQuotationsWithoutComposites) {
  const auto quotations = lines(R"([{"Id":"q1","ConstructionSiteId":"s1"},{"Id":"q2","ConstructionSiteId":"s2"}])");
  const auto quotationLines = lines(R"([
      {"QuotationId":"q1","Type":"P","Quantity":1,"Amount":100,"LabourTime":"01:15"},
      {"QuotationId":"q1","Type":"O","Quantity":1,"Amount":500},
      {"QuotationId":"q2","Type":"P","Quantity":1,"Amount":7}])");
  const auto s = computeLinesPricingSummary(Value("s1"), quotations, quotationLines);
  EXPECT_DOUBLE_EQ(s.summary.total.pv, 100);
  EXPECT_EQ(s.labourTime, "01:15:00");
  const auto none = computeLinesPricingSummary(Value("s3"), quotations, quotationLines);
  // With no quotation for the site, the time is an empty text and not "00:00:00".
  EXPECT_EQ(none.labourTime, "");
  EXPECT_EQ(none.summary.total.pv, 0);
  // A quotation without a site is no site's.
  const auto noSite = computeLinesPricingSummary(Value(nullptr), lines(R"([{"Id":"q0"}])"),
                                                 lines(R"([{"QuotationId":"q0","Type":"P","Quantity":1,"Amount":5}])"));
  EXPECT_EQ(noSite.summary.total.pv, 0);
}

TEST(MarginFromPrices, OnCostOrOnSaleWithOrWithoutLabour) {
  // Each line's cost is rounded to cents before the sum: 3.333 × 3 counts 10.
  const auto invoiceLines = lines(R"([
      {"CostPrice":3.333,"Quantity":3,"LabourCostPrice":5},
      {"CostPrice":20,"Quantity":1,"LabourCostPrice":2.5}])");
  // The first flag adds labour to the cost, and the second takes the percentage on the sale price
  // instead of the cost. Without labour the cost is 10 + 20 = 30, so the margin of 70 is 233.33 %
  // of the cost or 70 % of the sale. Labour is multiplied by the quantity, 5 × 3 + 2.5 = 17.5, so
  // the cost becomes 47.5 and the margin 52.5. A sale of 0 keeps its negative margin but gives 0
  // %.
  struct Case {
    MarginOptions options;
    double sale;
    double margin;
    double percent;
  } cases[] = {
      {{false, false}, 100, 70, 233.33},
      {{false, true}, 100, 70, 70},
      {{true, false}, 100, 52.5, 110.53},
      {{false, true}, 0, -30, 0},
  };
  for (const auto& c : cases) {
    const auto m = marginFromPrices(invoiceLines, c.sale, c.options);
    EXPECT_DOUBLE_EQ(m.margin, c.margin) << c.sale;
    EXPECT_DOUBLE_EQ(m.marginPercent, c.percent) << c.sale;
  }
  // No lines means no cost to divide by, and the percentage is 0.
  EXPECT_EQ(marginFromPrices({}, 10, {}).marginPercent, 0);
}

}  // namespace
}  // namespace vorlane::services::pricing_summary_test
