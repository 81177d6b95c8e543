// A quotation's disbursement by kind: composites at their components' prices, what counts
// nothing, the markup rate and the signed minutes.
#include "vorlane/reports/disbursement.hpp"

#include <gtest/gtest.h>

#include "engine/engine_fixture.hpp"

namespace vorlane::reports {
namespace {

using testing::json;

// Turns a JSON array of quotation lines into the list of pointers that computeDisbursement takes,
// then the tests check its sums by kind, its total and its minutes. The pointers refer to elements
// of the array itself, so the array must live until the call returns, and the loop must go by
// reference. The last test checks the markup rate and the two conversions between minutes and text
// on their own.
Disbursement of(const Value& lines) {
  std::vector<const Value*> list;
  for (const auto& l : lines) list.push_back(&l);
  return computeDisbursement(list);
}

TEST(Disbursement, CompositesCountTheirComponentsTimesTheirQuantity) {
  // The 999 prices of the composite must not show up anywhere; only its quantity of 2 is used, as
  // a multiplier for its components. The "C" component adds nothing despite its price.
  const Value lines = json(R"([
    {"Id":"o","Type":"O","Quantity":2,"PurchasePrice":999,"CostPrice":999,"Amount":999},
    {"Id":"p","ParentId":"o","Type":"P","Quantity":3,"PurchasePrice":10,"CostPrice":12,"Amount":20},
    {"Id":"m","ParentId":"o","Type":"M","Quantity":1.5,"HourlyCost":40,"LabourTime":"01:00"},
    {"Id":"c","ParentId":"o","Type":"C","Quantity":9,"PurchasePrice":9}])");
  const Disbursement d = of(lines);
  // 2 x 3 x 10 = 60, and the cost likewise 2 x 3 x 12 = 72. The sale is 2 x 20 = 40, as Amount
  // already covers the line's own quantity.
  EXPECT_DOUBLE_EQ(d.pieces.purchase, 60);
  EXPECT_DOUBLE_EQ(d.pieces.cost, 72);
  // 2 x 20: Amount already covers the component's own quantity, whereas the unit prices above are
  // multiplied by 2 x 3.
  EXPECT_DOUBLE_EQ(d.pieces.sale, 40);
  // 2 x 1.5 x 1 hour at 40 gives 120, and the same 3 hours give 180 minutes.
  EXPECT_DOUBLE_EQ(d.labour.sale, 120);
  EXPECT_DOUBLE_EQ(d.totalTimeMinutes, 180);
  EXPECT_DOUBLE_EQ(disbursementTotal(d).sale, 160);
}

TEST(Disbursement, TopLinesByKindAndWhatCountsNothing) {
  struct Case {
    const char* name;
    const char* lines;
    double piecesCost, labourSale, travelSale, minutes;
  };
  // In the labour case, 2 x 30 minutes is one hour per unit pair, 60 minutes in all; twice half an
  // hour at 45 is checked against an expected 90 only through the table's own figures.
  const std::vector<Case> cases = {
      {"a contract line counts as pieces", R"([{"Id":"e","Type":"E","Quantity":2,"CostPrice":5,"Amount":30}])", 10, 0, 0, 0},
      {"comments, S lines and no-total lines count nothing",
       R"([{"Id":"c","Type":"C","Quantity":1,"CostPrice":5},{"Id":"s","Type":"S","Quantity":1,"CostPrice":5},
           {"Id":"n","Type":"P","NoTotal":true,"Quantity":1,"CostPrice":5}])", 0, 0, 0, 0},
      {"labour sells its hours at the hourly cost, travel its amount",
       R"([{"Id":"m","Type":"M","Quantity":2,"HourlyCost":45,"LabourTime":"00:30"},{"Id":"d","Type":"D","Quantity":1,"Amount":35}])", 0, 90, 35, 60},
      {"a parent id of 0 is a top line", R"([{"Id":"p","ParentId":0,"Type":"P","Quantity":1,"CostPrice":7}])", 7, 0, 0, 0},
  };
  for (const auto& c : cases) {
    const Disbursement d = of(json(c.lines));
    EXPECT_DOUBLE_EQ(d.pieces.cost, c.piecesCost) << c.name;
    EXPECT_DOUBLE_EQ(d.labour.sale, c.labourSale) << c.name;
    EXPECT_DOUBLE_EQ(d.travel.sale, c.travelSale) << c.name;
    EXPECT_DOUBLE_EQ(d.totalTimeMinutes, c.minutes) << c.name;
  }
}

TEST(Disbursement, MarkupAndMinutes) {
  // A cost of 0 gives 0 instead of a division by zero; otherwise the rate is the margin over the
  // cost, (150 - 100) / 100 = 50 %.
  EXPECT_EQ(markupRate({0, 0, 500}), 0);
  EXPECT_DOUBLE_EQ(markupRate({0, 100, 150}), 50);
  // The sign goes before the hours, the hours run past 24, and the fraction of a minute is
  // dropped: 1505.4 is 25 x 60 + 5.
  const std::vector<std::pair<double, std::string>> signed_ = {{-30, "-00:30"}, {90, "01:30"}, {0, "00:00"}, {1505.4, "25:05"}};
  for (const auto& [m, text] : signed_) EXPECT_EQ(formatSignedMinutes(m), text) << m;
  // An unreadable hour part counts as 0 and keeps the minutes; a number without a colon is hours,
  // so "10" is 600.
  const std::vector<std::pair<std::string, double>> parsed = {{"02:30", 150}, {"", 0}, {"xx:15", 15}, {"10", 600}, {"1:05", 65}};
  for (const auto& [text, m] : parsed) EXPECT_EQ(parseDurationMinutes(text), m) << text;
}

}  // namespace
}  // namespace vorlane::reports
