// What the document totals read of their lines: the reads remembered between calls must be,
// after every kind of change of the line store, what reading every line again gives.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "rules/area_fixture.hpp"
#include "vorlane/rules/documents.hpp"

namespace vorlane::testing {
namespace {

// Puts one invoiceLine store through a chain of changes and, after each, compares the remembered
// reads of several documents with a fresh read and with the separately listed lines. The steps run
// in order on the same store, so each starts from what the earlier ones left. Asking for the
// documents in turn and then for the first again checks that reads remembered for one are not
// given for another. A second store with the same ids closes the test, followed by a return to the
// first.
void noLineRules(engine::RuleCatalogue&) {}

// A missing type, or one that is not a string, gives an empty view. The view points into the
// record, so it must not outlive it.
std::string_view typeOf(const Record& line) {
  const std::string* type = member(line, "Type").get_ptr<const std::string*>();
  return type ? std::string_view(*type) : std::string_view();
}

// The area is a parameter of the check instead of a base of the fixture, because the test compares
// two of them.
struct LineReads : ::testing::Test {
  // Reads `documentId`'s lines as the totals do (remembering) and checks them against a read
  // of every line, and against documentLinesOf, which lists the lines on its own.
  static void expectFreshReads(AreaFixture& area, std::string_view documentId, const std::string& step) {
    engine::RuleContext ctx{area.engine};
    auto opened = area.engine.openTransaction();
    const rules::DocumentLineReads remembered =
        rules::documentLineReadsAfterComposites(ctx, *opened.get(), "invoiceLine", "InvoiceId", documentId);
    // Taken after the remembering call, because the line addresses it returned are compared with
    // those of this state.
    const store::StoreState lines = ctx.getStore("invoiceLine");
    const rules::DocumentLineReads fresh = rules::documentLineReadsOf(lines, "InvoiceId", documentId);
    const rules::DocumentLineSet listed = rules::documentLinesOf(lines, "InvoiceId", documentId);
    const std::string where = step + ", document " + std::string(documentId);
    // The sizes must agree before the loop indexes all three lists with the same i. A failure here
    // leaves this function only, and the remaining steps still run.
    ASSERT_EQ(remembered.lines.size(), listed.lines.size()) << where;
    ASSERT_EQ(fresh.lines.size(), listed.lines.size()) << where;
    EXPECT_EQ(remembered.composites, listed.composites) << where;
    EXPECT_EQ(fresh.composites, listed.composites) << where;
    const Value idValue = Value(std::string(documentId));
    for (std::size_t i = 0; i < listed.lines.size(); ++i) {
      const Record& line = *listed.lines[i];
      for (const rules::DocumentLineRead* read : {&remembered.lines[i], &fresh.lines[i]}) {
        // Addresses are compared, not contents: a remembered read still pointing at an earlier
        // copy of the record fails even if its values are the same.
        EXPECT_EQ(read->line, &line) << where << ", line " << i;
        EXPECT_EQ(read->amount, &member(line, "TotalAmount")) << where << ", line " << i;
        EXPECT_EQ(read->vatId, &member(line, "VatId")) << where << ", line " << i;
        EXPECT_EQ(read->type, typeOf(line)) << where << ", line " << i;
        // The document id is compared as a string, while some lines hold the number 7 as their
        // InvoiceId; the strict comparison tells the two apart.
        EXPECT_EQ(read->ownLine, strictEquals(member(line, "InvoiceId"), idValue)) << where << ", line " << i;
      }
    }
  }
};

TEST_F(LineReads, RememberedReadsAreTheReadsOfEveryLineAfterEachChange) {
  AreaFixture area(&noLineRules);
  // Line b has no amount, d has a number as its document id and e has no document at all, so
  // missing and odd fields are read from the first step on.
  area.load("invoiceLine", R"([
      {"Id":"a","InvoiceId":"F","Type":"P","TotalAmount":10,"VatId":"V20"},
      {"Id":"b","InvoiceId":"F","Type":"C"},
      {"Id":"c","InvoiceId":"G","Type":"P","TotalAmount":4,"VatId":"V55"},
      {"Id":"d","InvoiceId":7,"Type":"P","TotalAmount":2},
      {"Id":"e","Type":"P","TotalAmount":1}])");
  store::EntityStore& lines = area.store("invoiceLine");
  auto update = [&](const char* id, const char* fields) { ASSERT_TRUE(lines.updateItemLocally(id, json(fields)).ok()); };
  struct Step {
    const char* name;
    std::function<void()> change;
  };
  // The order matters: f must be created before its type and document change, and a must be marked
  // before it can be unmarked.
  const std::vector<Step> steps = {
      {"loaded", [] {}},
      {"a line created", [&] { ASSERT_TRUE(lines.createItemLocally(json(R"({"Id":"f","InvoiceId":"F","TotalAmount":3})")).ok()); }},
      {"an amount changed", [&] { update("a", R"({"TotalAmount":12.5})"); }},
      {"a VAT id changed", [&] { update("a", R"({"VatId":"V55"})"); }},
      {"a type changed", [&] { update("f", R"({"Type":"E"})"); }},
      {"a line moved to another document", [&] { update("b", R"({"InvoiceId":"G"})"); }},
      {"a document id given as a number", [&] { update("c", R"({"InvoiceId":7})"); }},
      {"marked for deletion", [&] { ASSERT_TRUE(lines.markForDeletion("a").ok()); }},
      {"unmarked", [&] { ASSERT_TRUE(lines.unmarkForDeletion("a").ok()); }},
      {"a line's document id removed", [&] { update("f", R"({"InvoiceId":null})"); }},
      {"a creation undone in the middle", [&] {
         // Reverting g, created before h, removes a line that has another after it, so reads
         // remembered by position would no longer match.
         ASSERT_TRUE(lines.createItemLocally(json(R"({"Id":"g","InvoiceId":"F","TotalAmount":5})")).ok());
         ASSERT_TRUE(lines.createItemLocally(json(R"({"Id":"h","InvoiceId":"F","TotalAmount":6})")).ok());
         ASSERT_TRUE(lines.revertCreate("g").ok());
       }},
      {"a composite line and its component", [&] {
         // Line e, without a document until now, joins F as a composite, and k becomes its
         // component.
         update("e", R"({"InvoiceId":"F","Type":"O","Quantity":1})");
         ASSERT_TRUE(lines.createItemLocally(json(R"({"Id":"k","InvoiceId":"F","ParentId":"e","UnitSalePrice":8,"Quantity":2})")).ok());
       }},
      {"records reloaded from the server", [&] {
         // Reloading replaces a known line, d, which moves from 7 to F, and adds a new one, m, in
         // the same call.
         std::vector<Record> reloaded = {json(R"({"Id":"d","InvoiceId":"F","Type":"P","TotalAmount":2})"),
                                         json(R"({"Id":"m","InvoiceId":"G","TotalAmount":9})")};
         ASSERT_TRUE(lines.loadRecords(reloaded).ok());
       }},
  };
  for (const Step& step : steps) {
    step.change();
    // The documents in turn, each of them asked for again after another one.
    for (const char* document : {"F", "G", "7", "F"}) expectFreshReads(area, document, step.name);
  }

  // Another store holding a document of the same id: nothing read of the first one is taken.
  AreaFixture other(&noLineRules);
  // Line a and document F exist in both stores with different contents, so reads kept by id alone
  // would be wrong here.
  other.load("invoiceLine", R"([{"Id":"a","InvoiceId":"F","Type":"C","TotalAmount":1},{"Id":"z","InvoiceId":"F"}])");
  expectFreshReads(other, "F", "another store");
  expectFreshReads(area, "F", "the first store again");
}

}  // namespace
}  // namespace vorlane::testing
