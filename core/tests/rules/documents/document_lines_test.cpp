// The document-line services every sales and intervention document shares: labels, the
// client's discount, commissions, the analytic of a line and the document-line price rule.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rules/area_fixture.hpp"
#include "vorlane/rules/documents.hpp"

namespace vorlane::testing {
namespace {

// Calls the shared document-line functions directly and checks the records or values they return,
// without going through an area's rules. The fixture registers no rule: load only fills the stores
// that some of the functions read through ctx, while the others work on a record passed to them.
// The price rule also depends on the transaction's log, so its cost cases log how the cost changed
// before calling it. Records are compared as JSON text, so an expected literal compared directly
// also fixes the order of the fields.
void noRules(engine::RuleCatalogue&) {}

// Test is the base TEST_F needs, and AreaFixture brings the engine and the stores. Bases are
// constructed before members, so the engine exists when ctx is built from it. Each test gets its
// own instance, so records loaded by one are not seen by another.
struct DocumentLines : ::testing::Test, AreaFixture {
  DocumentLines() : AreaFixture(&noRules) {}
  engine::RuleContext ctx{engine};
};

// The rich label becomes paragraphs only when there is a comment to add; otherwise it is the
// escaped label alone.
TEST_F(DocumentLines, ArticleLabelsAreEscapedForRichTextOnly) {
  struct Case {
    const char* article;
    const char* expected;
  };
  // Outer spaces are trimmed and a comment made of spaces counts as none. An article without a
  // label gives two empty strings, not an empty update.
  const std::vector<Case> cases = {
      {R"({"Label":" Joint & bague "})", R"({"RtfLabel":"Joint &amp; bague","Label":"Joint & bague"})"},
      {R"({"Label":"Vanne <DN15>","Comment":"  "})", R"({"RtfLabel":"Vanne &lt;DN15&gt;","Label":"Vanne <DN15>"})"},
      {R"({"Label":"Joint","Comment":"Ø 15 & fibre"})",
       R"({"RtfLabel":"<p>Joint</p><p>Ø 15 &amp; fibre</p>","Label":"Joint Ø 15 & fibre"})"},
      {R"({})", R"({"RtfLabel":"","Label":""})"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(toJsonText(rules::articleLabelUpdates(json(c.article))), toJsonText(json(c.expected))) << c.article;
}

// The flag tells which label was edited and so which one is rewritten: true derives the plain
// label from the rich one, false does the reverse. An empty object means that nothing is to be
// written.
TEST_F(DocumentLines, LabelsFollowEachOther) {
  struct Case {
    const char* line;
    bool richChanged;
    const char* expected;
  };
  // A label that already matches the text of the rich one causes no update, so the paragraphs
  // survive; a non-breaking space counts as a space in that comparison. An empty rich label leaves
  // the plain "x" in place, whereas a null plain label empties the rich one.
  const std::vector<Case> cases = {
      {R"({"Label":"x","RtfLabel":"<p>Joint</p><p>Ø 15</p>"})", true, R"({"Label":"Joint Ø 15"})"},
      {R"({"Label":"x","RtfLabel":""})", true, "{}"},
      {R"({"Label":"Joint Ø 15","RtfLabel":"<p>Joint</p><p>Ø&nbsp;15</p>"})", true, "{}"},
      {R"({"Label":"Joint Ø 15","RtfLabel":"<p>Joint</p><p>Ø 15</p>"})", false, "{}"},
      {R"({"Label":"Joint","RtfLabel":"<p>Joint</p><p>Ø 15</p>"})", false, R"({"RtfLabel":"Joint"})"},
      {R"({"Label":null,"RtfLabel":"<p>a</p>"})", false, R"({"RtfLabel":null})"},
      {R"({"RtfLabel":null})", false, "{}"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(toJsonText(rules::labelRtfSyncCompute(json(c.line), c.richChanged)), toJsonText(json(c.expected)))
        << c.line;
}

// The rich text is used first, then Text for both labels, then the template's Label for the plain
// one alone. In the last case, and when there is no text at all, the rich label is set to null.
TEST_F(DocumentLines, CommentTemplatesGiveBothLabels) {
  load("comment", R"([{"Id":"rich","RtfText":" <p>Bonjour</p> ","Text":"ignored","Label":"L"},
      {"Id":"plain","RtfText":null,"Text":"Note","Label":"L"},{"Id":"empty","RtfText":"","Label":"Titre"},
      {"Id":"nothing","RtfText":null,"Text":null}])");
  struct Case {
    // A Value rather than a string, so that a number can be passed as an id; like an unknown or
    // empty id, it gives no update.
    Value id;
    const char* expected;  // "none" for no update
  };
  const std::vector<Case> cases = {
      {"rich", R"({"RtfLabel":"<p>Bonjour</p>","Label":"Bonjour"})"},
      {"plain", R"({"RtfLabel":"Note","Label":"Note"})"},
      {"empty", R"({"RtfLabel":null,"Label":"Titre"})"},
      {"nothing", R"({"RtfLabel":null,"Label":""})"},
      {"unknown", "none"},
      {"", "none"},
      {12, "none"},
  };
  for (const Case& c : cases) {
    auto texts = rules::commentTemplateTexts(ctx, c.id);
    EXPECT_EQ(texts ? toJsonText(*texts) : std::string("none"),
              std::string(c.expected) == "none" ? "none" : toJsonText(json(c.expected)))
        << toJsonText(c.id);
  }
}

TEST_F(DocumentLines, ClientDiscountCommissionAndInheritedSalesperson) {
  // Client c1 has two discounts and the first, 5, is expected rather than 7. The record of c2 has
  // no Discount, which reads as 0.
  load("clientDiscount", R"([{"Id":"d0","ClientId":"other","Discount":9},{"Id":"d1","ClientId":"c1","Discount":5},
      {"Id":"d2","ClientId":"c1","Discount":7},{"Id":"d3","ClientId":"c2"}])");
  EXPECT_EQ(rules::lookupClientDiscount(ctx, "c1", "P"), 5);
  EXPECT_EQ(rules::lookupClientDiscount(ctx, "c2", "P"), 0);
  EXPECT_EQ(rules::lookupClientDiscount(ctx, "c1", ""), 0);
  EXPECT_EQ(rules::lookupClientDiscount(ctx, "", "P"), 0);

  // Five different rates, so a line type reading the wrong commission field shows up. Type C, an
  // empty type and a null salesperson give 0.
  const Record salesperson = json(
      R"({"Id":"s1","ContractCommission":1,"PieceCommission":2,"LabourCommission":3,"TravelCommission":4,"WorksCommission":5})");
  const std::vector<std::pair<const char*, double>> byType = {{"E", 1}, {"P", 2}, {"M", 3}, {"D", 4}, {"O", 5}, {"C", 0}, {"", 0}};
  for (const auto& [type, rate] : byType) EXPECT_EQ(rules::commissionForLineType(type, &salesperson), rate) << type;
  EXPECT_EQ(rules::commissionForLineType("P", nullptr), 0);

  load("salesperson", R"([{"Id":"s1","PieceCommission":3}])");
  // A line at the top level takes the salesperson with the commission for its type, here 3. A line
  // with a parent takes the salesperson only, and one that already has a salesperson is left
  // alone.
  EXPECT_EQ(toJsonText(rules::inheritedSalespersonDefaults(json(R"({"ParentId":null})"), "P", "s1", ctx)),
            R"({"SalespersonId":"s1","Commission":3})");
  EXPECT_EQ(toJsonText(rules::inheritedSalespersonDefaults(json(R"({"ParentId":"p"})"), "P", "s1", ctx)),
            R"({"SalespersonId":"s1"})");
  EXPECT_EQ(toJsonText(rules::inheritedSalespersonDefaults(json(R"({"SalespersonId":"s2"})"), "P", "s1", ctx)), "{}");
  EXPECT_EQ(toJsonText(rules::inheritedSalespersonDefaults(json("{}"), "P", "", ctx)), "{}");
}

TEST_F(DocumentLines, DocumentClientAndLineAnalytic) {
  load("siteClient", R"([{"Id":"sc","ClientId":"c1"},{"Id":"sc-none","ClientId":null}])");
  load("analytic", R"([{"Id":"an-p","Code":"PIE"}])");
  load("saleType", R"([{"Id":"st","PieceAnalytic":"PIE","LabourAnalytic":"NONE","AnalyticId":"an-st"},{"Id":"st-empty"}])");
  // The paying client comes first, then the client of the site's client. An unknown site client,
  // or one without a client, gives no value.
  auto client = [&](const char* doc) { return rules::resolveInvoiceEffectiveClientId(json(doc), ctx).value_or("none"); };
  EXPECT_EQ(client(R"({"PayingClientId":"payer","SiteClientId":"sc"})"), "payer");
  EXPECT_EQ(client(R"({"SiteClientId":"sc"})"), "c1");
  EXPECT_EQ(client(R"({"SiteClientId":"sc-none"})"), "none");
  EXPECT_EQ(client(R"({"SiteClientId":"unknown"})"), "none");

  struct Case {
    const char* document;
    const char* type;
    const char* expected;
  };
  // The line type's analytic code is looked up first, then the sale type's own analytic, then the
  // document's. Types E and empty give none even though the document has one.
  const std::vector<Case> cases = {
      {R"({"SaleTypeId":"st","AnalyticId":"own"})", "P", "an-p"},
      {R"({"SaleTypeId":"st","AnalyticId":"own"})", "M", "an-st"},  // a code no analytic has
      {R"({"SaleTypeId":"st","AnalyticId":"own"})", "C", "an-st"},
      {R"({"SaleTypeId":"st","AnalyticId":"own"})", "E", "none"},
      {R"({"SaleTypeId":"st","AnalyticId":"own"})", "", "none"},
      {R"({"SaleTypeId":"st-empty","AnalyticId":"own"})", "P", "own"},
      {R"({"SaleTypeId":"unknown","AnalyticId":"own"})", "P", "own"},
      {R"({"SaleTypeId":null})", "P", "none"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(rules::resolveSalesLineAnalyticId(ctx, json(c.document), c.type).value_or("none"), c.expected)
        << c.document << " " << c.type;
}

// A new cost keeps the margin the line had before the user's edit; prices another rule wrote
// are kept and only the net price and amount follow.
TEST_F(DocumentLines, PriceRuleKeepsTheMarginOfTheEditAndThePricesOfOtherRules) {
  const std::vector<std::string> triggers = {"CostPrice", "UnitSalePrice", "Discount", "UnitNetPrice", "Quantity"};
  // The line as it stands after the edit: the cost is already 60, so the previous cost can come
  // only from the log.
  const Record line = json(R"({"Id":"l","CostPrice":60,"UnitSalePrice":100,"Discount":10,"Quantity":2})");
  {
    // The logged cost of 50 against a sale price of 100 is a margin of 100 %: 60 becomes 120, less
    // 10 % is 108, times 2 is 216.
    auto txn = engine.createTransactionContext();
    engine::RuleLogEntry edit;
    edit.type = engine::LogType::Update;
    edit.entity = "invoiceLine";
    edit.itemId = "l";
    edit.field = "CostPrice";
    edit.oldValue = 50;
    txn->log(edit);
    EXPECT_EQ(toJsonText(rules::documentLinePriceRule(line, "CostPrice", *txn, "invoiceLine", triggers)),
              R"({"UnitSalePrice":120,"UnitNetPrice":108,"TotalAmount":216})");
  }
  {
    // A new transaction, so the user edit logged above for the same line is not found. The cost
    // now comes from a cascade, so the sale price stays 100, the net price is 90 and the amount
    // 180.
    auto txn = engine.createTransactionContext();
    engine::RuleLogEntry cascade;
    cascade.type = engine::LogType::CascadeDetected;
    cascade.entity = "invoiceLine";
    cascade.itemId = "l";
    cascade.field = "CostPrice";
    cascade.triggeredBy = "ArticleId";
    txn->log(cascade);
    EXPECT_EQ(toJsonText(rules::documentLinePriceRule(line, "CostPrice", *txn, "invoiceLine", triggers)),
              R"({"UnitNetPrice":90,"TotalAmount":180})");
  }
  // The last two rule calls share this transaction. Its one entry concerns line z, and the second
  // call is triggered by the net price instead of the cost.
  auto txn = engine.createTransactionContext();
  // A previous cost of 0 gives a margin of 0: the sale price becomes the new cost.
  engine::RuleLogEntry fromZero;
  fromZero.type = engine::LogType::Update;
  fromZero.entity = "invoiceLine";
  fromZero.itemId = "z";
  fromZero.field = "CostPrice";
  fromZero.oldValue = 0;
  txn->log(fromZero);
  const Record zeroCost = json(R"({"Id":"z","CostPrice":40,"UnitSalePrice":100,"Discount":10,"Quantity":2})");
  EXPECT_EQ(toJsonText(rules::documentLinePriceRule(zeroCost, "CostPrice", *txn, "invoiceLine", triggers)),
            R"({"UnitSalePrice":40,"UnitNetPrice":36,"TotalAmount":72})");
  // With a sale price of 0 no discount can be worked out from a net price of 75, so it becomes 0
  // and the amount is 2 × 75.
  EXPECT_EQ(toJsonText(rules::documentLinePriceRule(json(R"({"UnitSalePrice":0,"UnitNetPrice":75,"Quantity":2})"),
                                                    "UnitNetPrice", *txn, "invoiceLine", triggers)),
            R"({"Discount":0,"TotalAmount":150})");
  // 40 of margin on a cost of 60, rounded to two decimals. A line without a cost gives 0 instead
  // of dividing by it.
  EXPECT_EQ(rules::computeDocumentLineMarginRate(line), 66.67);
  EXPECT_EQ(rules::computeDocumentLineMarginRate(json(R"({"UnitSalePrice":10})")), 0);
  // The margin amount is for one unit: 100 − 60, although the quantity is 2.
  EXPECT_EQ(rules::computeDocumentLineMarginAmount(line), 40);
  EXPECT_EQ(rules::lineCostWithRate(line, 25), 75);
}

}  // namespace
}  // namespace vorlane::testing
