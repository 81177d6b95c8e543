// Telling a price written by another rule from one typed, from the transaction log.
#include "vorlane/calc/rule_origin.hpp"

#include <gtest/gtest.h>

#include "vorlane/model/providers.hpp"

namespace vorlane::calc {
namespace {

using engine::LogType;
using engine::RuleLogEntry;
using Fields = std::vector<std::string>;

// GoogleTest builds a new fixture for each test, so every log starts empty. The clock and console
// are declared before txn because it receives their addresses and must be destroyed first.
struct RuleOriginTest : ::testing::Test {
  FixedClock clock{0};
  engine::ConsoleSink console;
  engine::TransactionContext txn{"t1", &clock, &console};
  const Fields triggers{"PurchasePrice", "CostPrice", "SalePrice", "MarginRate"};
  const Fields prices{"PurchasePrice", "CostPrice", "SalePrice"};

  // Logs that a rule run for triggeredBy changed this field on the item.
  void cascade(const char* field, const char* triggeredBy, const char* item = "l1") {
    RuleLogEntry e;
    e.type = LogType::CascadeDetected;
    e.entity = "quotationLine";
    e.itemId = item;
    e.field = field;
    e.triggeredBy = triggeredBy;
    txn.log(std::move(e));
  }
  // Logs the end of a rule run on item l1, with the fields it computed as JSON.
  void ruleEnd(const char* field, const char* computed) {
    RuleLogEntry e;
    e.type = LogType::RuleEnd;
    e.entity = "quotationLine";
    e.itemId = "l1";
    e.field = field;
    e.computed = Value::parse(computed);
    txn.log(std::move(e));
  }
  // Asks about SalePrice; a null priceFields skips the check on what the writing run computed.
  bool origin(const Fields* priceFields = nullptr, const char* item = "l1") {
    return isRuleOriginatedChange(&txn, "quotationLine", item, "SalePrice", triggers, priceFields);
  }
};

TEST_F(RuleOriginTest, NoTransactionItemOrCascadeIsTyped) {
  EXPECT_FALSE(isRuleOriginatedChange(nullptr, "quotationLine", "l1", "SalePrice", triggers));
  cascade("SalePrice", "ArticleId");
  EXPECT_FALSE(origin(nullptr, ""));
  EXPECT_FALSE(origin(nullptr, "l2"));
}

// ArticleId is not among the triggers, so its cascade counts as another rule's write. CostPrice is
// one of them, so the answer turns false until a later cascade replaces it.
TEST_F(RuleOriginTest, TheLatestCascadeDecides) {
  cascade("SalePrice", "ArticleId");
  EXPECT_TRUE(origin());
  cascade("SalePrice", "CostPrice");
  EXPECT_FALSE(origin());
  cascade("SalePrice", "ArticleId");
  EXPECT_TRUE(origin());
}

// The order of log calls is the test: a run counts for a cascade just when it was logged before
// it.
TEST_F(RuleOriginTest, WithPriceFieldsTheWritingRunMustHaveWrittenAPrice) {
  ruleEnd("ArticleId", R"({"Label":"x","SalePrice":10})");
  ruleEnd("ArticleId", R"({"Label":"y"})");
  cascade("SalePrice", "ArticleId");
  EXPECT_FALSE(origin(&prices));  // the latest run before the cascade wrote no price
  ruleEnd("ArticleId", R"({"CostPrice":5})");  // after the cascade: not the run that wrote it
  EXPECT_FALSE(origin(&prices));
  cascade("SalePrice", "ArticleId");
  EXPECT_TRUE(origin(&prices));
  cascade("SalePrice", "Quantity");  // no run of that field in the log
  // With no run to inspect, the cascade decides alone, and Quantity is not a trigger.
  EXPECT_TRUE(origin(&prices));
}

}  // namespace
}  // namespace vorlane::calc
