// Displayed line numbers over a line store: deletion marks, scopes and the per-change cache.
#include "vorlane/lines/numbering.hpp"

#include <gtest/gtest.h>

#include "store/store_fixture.hpp"

namespace vorlane::lines {
namespace {

using testing::json;

// Loads two documents into one store. In q1, l2 has the child l2a between the roots l2 and l3; in
// q2 both lines name the parent l9, which is not loaded.
struct LineNumberingTest : ::testing::Test, testing::StoreFixture {
  LineNumberingTest() {
    // EXPECT and not ASSERT, because ASSERT returns from the function and does not compile in a
    // constructor.
    EXPECT_TRUE(store("quotation")
                    .loadRecords({json(R"({"Id":"l1","QuotationId":"q1","ParentId":null,"Position":"a0"})"),
                                  json(R"({"Id":"l2","QuotationId":"q1","ParentId":null,"Position":"a1"})"),
                                  json(R"({"Id":"l2a","QuotationId":"q1","ParentId":"l2","Position":"a0"})"),
                                  json(R"({"Id":"l3","QuotationId":"q1","ParentId":null,"Position":"a2"})"),
                                  json(R"({"Id":"m1","QuotationId":"q2","ParentId":"l9","Position":"a0"})"),
                                  json(R"({"Id":"m2","QuotationId":"q2","ParentId":"l9","Position":"a1"})")})
                    .ok());
  }
  // Asks for all six lines whatever the scope, so a line that wrongly gets a number shows up too.
  // Nothing after "=" means the cache has no number for that line.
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
  // The escaped bytes are the UTF-8 form of the dash. Marked lines use up no number, so l3 moves
  // from 3 to 2. The same cache answers without being cleared, so a mark must count as a change of
  // the store.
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
  // A label has no effect on numbering, yet the update still costs one new computation: the cache
  // follows changes of the store, not of particular fields.
  ASSERT_TRUE(store("quotation").updateItemLocally("l3", json(R"({"Label":"x"})")).ok());
  (void)cache.numbers(store("quotation"), scope);
  (void)cache.numbers(store("quotation"), scope);
  EXPECT_EQ(cache.computations(), 2u);
}

// Badges of two tables asked for in turn: each store and each scope (a scope is its JSON text:
// another order of its members, or a number for a text, is another scope) keeps its own
// numbers, computed once until its store changes.
TEST_F(LineNumberingTest, StoresAndScopesAskedInTurnEachKeepTheirNumbers) {
  // Has the same ids as the quotation store but the opposite order, so l2 is 1 here and 2 there;
  // numbers mixed up between stores would show at once.
  ASSERT_TRUE(store("component")
                  .loadRecords({json(R"({"Id":"l1","QuotationId":"q1","ParentId":null,"Position":"a1"})"),
                                json(R"({"Id":"l2","QuotationId":"q1","ParentId":null,"Position":"a0"})")})
                  .ok());
  LineNumberCache cache;
  const Value q1 = json(R"({"QuotationId":"q1"})"), q2 = json(R"({"QuotationId":"q2"})");
  const Value q1Top = json(R"({"QuotationId":"q1","ParentId":null})"), topQ1 = json(R"({"ParentId":null,"QuotationId":"q1"})");
  // No line has a Level, so both scopes answer "none" and only the count of computations tells
  // them apart.
  const Value text = json(R"({"Level":"1"})"), number = json(R"({"Level":1})");
  const auto number2 = [&](const char* endpoint, const Value& scope, const char* id) {
    return cache.numberOf(store(endpoint), scope, id).value_or("none");
  };
  // The second round must be answered wholly from the cache, or the count below would exceed
  // seven.
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(number2("quotation", q1, "l2"), "2");
    EXPECT_EQ(number2("component", q1, "l2"), "1");
    EXPECT_EQ(number2("quotation", q1, "l2"), "2");
    EXPECT_EQ(number2("quotation", q2, "m2"), "2");
    EXPECT_EQ(number2("quotation", q2, "l2"), "none");
    EXPECT_EQ(number2("quotation", q1Top, "l2a"), "none");
    EXPECT_EQ(number2("quotation", topQ1, "l3"), "3");
    EXPECT_EQ(number2("quotation", text, "l1"), "none");
    EXPECT_EQ(number2("quotation", number, "l1"), "none");
  }
  EXPECT_EQ(cache.computations(), 7u);  // quotation q1, q2, q1Top, topQ1, text, number; component q1
  // Key "a3" puts l1 behind l3, which has "a2", so it becomes third. Only the quotation numbers
  // are computed again, from 7 to 8; the component numbers survive.
  ASSERT_TRUE(store("quotation").updateItemLocally("l1", json(R"({"Position":"a3"})")).ok());
  EXPECT_EQ(number2("component", q1, "l1"), "2");
  EXPECT_EQ(number2("quotation", q1, "l1"), "3");
  EXPECT_EQ(cache.computations(), 8u);
  // Clearing drops numbers that are still valid, so the same answer costs a ninth computation.
  cache.clear();
  EXPECT_EQ(number2("quotation", q1, "l1"), "3");
  EXPECT_EQ(cache.computations(), 9u);
}

}  // namespace
}  // namespace vorlane::lines
