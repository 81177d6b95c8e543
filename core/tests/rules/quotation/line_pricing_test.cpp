// The quotation line's price chain through the store: the entered field re-derives the rate
// upstream and pushes the prices downstream, with labour built into the sale price.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rules/quotation/quotation_fixture.hpp"

namespace vorlane::testing {
namespace {

using QuotationLinePricing = QuotationFixture;

// Built-in labour is added after the margin: cost 100 + 10 = 110, plus 20 % is 132, plus 1.5 h x
// 40 x 1.25 = 75 makes 207. With a discount of 10 the net price is 186.3, and 372.6 for two. The
// real margin deducts the bare labour cost of 60, leaving 186.3 - 110 - 60 = 16.3. Margin mode
// divides it by the costs, 16.3 / 170 = 9.6 %, and markup mode by the net price, 16.3 / 186.3 =
// 8.7 %.
TEST_F(QuotationLinePricing, EnteredFieldsMoveTheChain) {
  struct Case {
    const char* name;
    const char* parameters;
    const char* line;
    // Applied one after the other, each as its own update, so a later edit starts from the prices
    // the earlier one left.
    std::vector<const char*> edits;
    // Must be listed in the same order as the members of the expected JSON, because the two are
    // compared as text.
    std::vector<std::string> fields;
    const char* expected;
  };
  // The purchase price starts at 0 so that entering 100 is a real change that sets off the chain.
  const char* labourLine =
      R"({"Type":"P","Quantity":1,"PurchasePrice":0,"OverheadCost":10,"MarginRate":20,"LabourTime":"01:30","HourlyCost":40,"LabourMarginRate":25,"LabourMarkUpRate":20})";
  // A labour markup of 100 would divide by 1 - 1 = 0, so the labour is left out and the price is
  // 100 plus 10 %, or 110. Converting a labour margin of -100 meets the same zero, so the typed
  // rate is kept and its counterpart stays as it was. On composites the entered margin and
  // purchase price move nothing, but a discount does: 30 less 10 % is 27, and (27 - 20) / 20 gives
  // 35 %.
  const std::vector<Case> cases = {
      {"margin typed, the rounded sale price gives it back",
       "{}",
       R"({"Type":"P","Quantity":1,"CostPrice":100,"SalePrice":100,"NetPrice":100,"Amount":100})",
       {R"({"MarginRate":33.333})"},
       {"SalePrice", "MarginRate", "MarkUpRate", "NetPrice", "Amount"},
       R"({"SalePrice":133.33,"MarginRate":33.33,"MarkUpRate":25,"NetPrice":133.33,"Amount":133.33})"},
      {"labour built in, margin mode",
       R"({"estimatedTimeOnQuote":["1","bit"]})",
       labourLine,
       {R"({"PurchasePrice":100})", R"({"Discount":10})", R"({"Quantity":2})"},
       {"CostPrice", "SalePrice", "MarkUpRate", "NetPrice", "Amount", "TotalMarginRate"},
       R"({"CostPrice":110,"SalePrice":207,"MarkUpRate":16.67,"NetPrice":186.3,"Amount":372.6,"TotalMarginRate":9.6})"},
      {"labour built in, markup mode",
       R"({"estimatedTimeOnQuote":["1","bit"],"brandMargin":["Q","varchar"]})",
       R"({"Type":"P","Quantity":1,"PurchasePrice":0,"OverheadCost":10,"MarginRate":20,"LabourTime":"01:30","HourlyCost":40})",
       {R"({"PurchasePrice":100})", R"({"LabourMarkUpRate":20})", R"({"Discount":10})", R"({"Quantity":2})"},
       {"CostPrice", "SalePrice", "LabourMarginRate", "NetPrice", "Amount", "TotalMarginRate"},
       R"({"CostPrice":110,"SalePrice":207,"LabourMarginRate":25,"NetPrice":186.3,"Amount":372.6,"TotalMarginRate":8.7})"},
      {"labour not built in: the real margin still deducts it",
       "{}",
       labourLine,
       {R"({"PurchasePrice":100})"},
       {"SalePrice", "TotalMarginRate"},
       R"({"SalePrice":132,"TotalMarginRate":-22.4})"},
      {"markup mode, labour markup of 100: no labour in the price",
       R"({"estimatedTimeOnQuote":["1","bit"],"brandMargin":["Q","varchar"]})",
       R"({"Type":"P","Quantity":1,"CostPrice":100,"MarginRate":20,"LabourTime":"01:00","HourlyCost":40,"LabourMarkUpRate":100})",
       {R"({"MarginRate":10})"},
       {"SalePrice"},
       R"({"SalePrice":110})"},
      {"quantity rewrites the amount only",
       "{}",
       R"({"Type":"P","Quantity":1,"CostPrice":50,"SalePrice":100,"NetPrice":90,"Discount":10,"Amount":90,"TotalMarginRate":7})",
       {R"({"Quantity":3})"},
       {"Amount", "TotalMarginRate"},
       R"({"Amount":270,"TotalMarginRate":7})"},
      {"net typed",
       "{}",
       R"({"Type":"P","Quantity":2,"CostPrice":50,"SalePrice":100,"NetPrice":100,"Amount":200})",
       {R"({"NetPrice":80})"},
       {"Discount", "Amount"},
       R"({"Discount":20,"Amount":160})"},
      // The new discount comes back through the chain, which prices the line from its sale price.
      {"net typed on a sale price of 0",
       "{}",
       R"({"Type":"P","Quantity":1,"SalePrice":0,"Discount":5})",
       {R"({"NetPrice":80})"},
       {"Discount", "NetPrice", "Amount"},
       R"({"Discount":0,"NetPrice":0,"Amount":0})"},
      {"cost typed without purchase price",
       "{}",
       R"({"Type":"P","Quantity":1,"PurchasePrice":0,"OverheadCost":12,"MarginRate":50})",
       {R"({"CostPrice":40})"},
       {"OverheadCost", "SalePrice"},
       R"({"OverheadCost":0,"SalePrice":60})"},
      {"labour rates that cannot be converted change nothing",
       "{}",
       R"({"Type":"P","Quantity":1,"CostPrice":50,"MarginRate":100,"SalePrice":100,"LabourTime":"01:00","HourlyCost":30,"LabourMarginRate":10,"LabourMarkUpRate":9.09})",
       {R"({"LabourMarkUpRate":100})", R"({"LabourMarginRate":-100})"},
       {"SalePrice", "LabourMarginRate", "LabourMarkUpRate", "TotalMarginRate"},
       R"({"SalePrice":100,"LabourMarginRate":-100,"LabourMarkUpRate":100,"TotalMarginRate":"<absent>"})"},
      {"a line markup of 100 moves no price",
       "{}",
       R"({"Type":"P","Quantity":1,"CostPrice":50,"MarginRate":100,"SalePrice":100,"NetPrice":100})",
       {R"({"MarkUpRate":100})"},
       {"SalePrice", "MarginRate", "TotalMarginRate"},
       R"({"SalePrice":100,"MarginRate":100,"TotalMarginRate":100})"},
      {"composite: a margin or purchase price entered does nothing",
       "{}",
       R"({"Type":"O","Quantity":1,"PurchasePrice":10,"CostPrice":20,"SalePrice":30,"NetPrice":30,"MarginRate":0})",
       {R"({"MarginRate":50})", R"({"PurchasePrice":15})"},
       {"SalePrice", "CostPrice", "NetPrice", "TotalMarginRate"},
       R"({"SalePrice":30,"CostPrice":20,"NetPrice":30,"TotalMarginRate":"<absent>"})"},
      {"composite: a discount moves its net price and real margin",
       "{}",
       R"({"Type":"O","Quantity":2,"CostPrice":20,"SalePrice":30,"NetPrice":30,"Amount":60})",
       {R"({"Discount":10})"},
       {"NetPrice", "Amount", "TotalMarginRate"},
       R"({"NetPrice":27,"Amount":54,"TotalMarginRate":35})"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setParameters(c.parameters);
    // The store is not emptied between cases, so each line takes an id of its own.
    const std::string id = "L" + std::to_string(++n);
    Record line = Value::parse(c.line);
    line["Id"] = id;
    // Loading does not run the price chain: the quantity case relies on its stored real margin of
    // 7 surviving, although its prices would give 80.
    ASSERT_TRUE(store("quotationLine").loadRecords({line}).ok());
    for (const char* edit : c.edits) update("quotationLine", id, Value::parse(edit));
    EXPECT_EQ(fields("quotationLine", id, c.fields), toJsonText(Value::parse(c.expected)));
  }
}

// The pure services the recomputation command and the line editor call.
TEST_F(QuotationLinePricing, ServicesReadTheLineAndTheSettings) {
  setParameters(R"({"estimatedTimeOnQuote":["1","bit"]})");
  const Record line = json(
      R"({"Type":"P","Quantity":2,"CostPrice":110,"SalePrice":207,"Discount":10,"LabourTime":"01:30:00","HourlyCost":40,"LabourMarginRate":25})");
  // The time may carry seconds: 01:30:00 is 1.5 h, at 40 an hour 60, and with the 25 % labour
  // margin 75.
  EXPECT_DOUBLE_EQ(rules::computeLabourCost(line, &parameters), 75);
  // Without settings labour does not count as built into the price, so the sale price contains
  // none.
  EXPECT_DOUBLE_EQ(rules::computeLabourCost(line, nullptr), 0);
  // The real margin uses the labour cost before its margin, 1.5 x 40 = 60, and needs no settings
  // for it.
  EXPECT_DOUBLE_EQ(rules::totalMarginLabourCost(line), 60);
  EXPECT_EQ(rules::computeTotalMarginRate(line, 207, 110, &parameters), 9.6);
  // A sale price of 0 gives no rate at all, which differs from a rate of 0.
  EXPECT_EQ(rules::computeTotalMarginRate(line, 0, 110, &parameters), std::nullopt);
  // The discount applies first and the quantity last: 207 less 10 % is 186.3, minus 110 and 60 is
  // 16.3, times 2 is 32.6.
  EXPECT_DOUBLE_EQ(rules::computeTotalMarginAmount(line, 207, 110), 32.6);
  // With no cost the amount is 0, not the whole net price less labour.
  EXPECT_DOUBLE_EQ(rules::computeTotalMarginAmount(line, 207, 0), 0);
  // Reconciling keeps the prices: only rates, net price, amount and real margin follow.
  const Record reconciled = rules::reconcileQuotationLineRates(line, &parameters);
  EXPECT_FALSE(hasMember(reconciled, "SalePrice"));
  EXPECT_FALSE(hasMember(reconciled, "CostPrice"));
  // The rates are worked back from the sale price once labour is removed: 207 - 75 = 132, and 132
  // over 110 gives a margin of 20, while 22 / 132 gives a markup of 16.67. The order of the
  // members matters too, as this is a comparison of texts.
  EXPECT_EQ(toJsonText(reconciled),
            R"({"LabourMarkUpRate":20,"OverheadCost":0,"MarginRate":20,"MarkUpRate":16.67,"NetPrice":186.3,"Amount":372.6,"TotalMarginRate":9.6})");
}

}  // namespace
}  // namespace vorlane::testing
