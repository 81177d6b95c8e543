// Displayed line numbers over a line store: deletion marks, scopes and the per-change cache.
#include "vorlane/lines/numbering.hpp"

#include <gtest/gtest.h>

#include "store/store_fixture.hpp"

namespace vorlane::lines {
namespace {

using testing::json;

struct LineNumberingTest : ::testing::Test, testing::StoreFixture {
  LineNumberingTest() {
    EXPECT_TRUE(store("quotation")
                    .loadRecords({json(R"({"Id":"l1","QuotationId":"q1","ParentId":null,"Position":"a0"})"),
                                  json(R"({"Id":"l2","QuotationId":"q1","ParentId":null,"Position":"a1"})"),
                                  json(R"({"Id":"l2a","QuotationId":"q1","ParentId":"l2","Position":"a0"})"),
                                  json(R"({"Id":"l3","QuotationId":"q1","ParentId":null,"Position":"a2"})"),
                                  json(R"({"Id":"m1","QuotationId":"q2","ParentId":"l9","Position":"a0"})"),
                                  json(R"({"Id":"m2","QuotationId":"q2","ParentId":"l9","Position":"a1"})")})
                    .ok());
  }
  std::string numbers(LineNumberCache& cache, const char* scope) {
    std::string out;
    for (const char* id : {"l1", "l2", "l2a", "l3", "m1", "m2"}) {
      auto number = cache.numberOf(store("quotation"), json(scope), id);
      out += std::string(id) + "=" + number.value_or("") + " ";
    }
    return out;
  }
};

TEST_F(LineNumberingTest, MarkedLinesAndTheirSubtreeShowADash) {
  LineNumberCache cache;
  const char* q1 = R"({"QuotationId":"q1"})";
  EXPECT_EQ(numbers(cache, q1), "l1=1 l2=2 l2a=2.1 l3=3 m1= m2= ");
  ASSERT_TRUE(store("quotation").markItemsForDeletion({"l2", "l2a"}).ok());
  EXPECT_EQ(numbers(cache, q1), "l1=1 l2=\xE2\x80\x94 l2a=\xE2\x80\x94 l3=2 m1= m2= ");
  ASSERT_TRUE(store("quotation").unmarkItemsForDeletion({"l2", "l2a"}).ok());
  EXPECT_EQ(numbers(cache, q1), "l1=1 l2=2 l2a=2.1 l3=3 m1= m2= ");
  // Lines whose parent lies outside the scope count within their own group, unprefixed.
  EXPECT_EQ(numbers(cache, R"({"QuotationId":"q2"})"), "l1= l2= l2a= l3= m1=1 m2=2 ");
}

TEST_F(LineNumberingTest, NumbersAreComputedOncePerChangeOfTheStore) {
  LineNumberCache cache;
  const Value scope = json(R"({"QuotationId":"q1"})");
  for (int i = 0; i < 5; ++i) (void)cache.numbers(store("quotation"), scope);
  EXPECT_EQ(cache.computations(), 1u);
  ASSERT_TRUE(store("quotation").updateItemLocally("l3", json(R"({"Label":"x"})")).ok());
  (void)cache.numbers(store("quotation"), scope);
  (void)cache.numbers(store("quotation"), scope);
  EXPECT_EQ(cache.computations(), 2u);
}

}  // namespace
}  // namespace vorlane::lines
