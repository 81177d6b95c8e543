// The quotation totals engine run by the post-cascade rule: composites from their members,
// countable lines, subtotals, the VAT breakdown, and one recomputation per quotation and
// transaction with one header write and one batched line write.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rules/quotation/quotation_fixture.hpp"

namespace vorlane::testing {
namespace {

// Checks what a recalculation writes to a quotation, its lines and its VAT rows, and how many
// writes that takes. The constructor loads two VAT rates and quotation Q with zero totals; the
// tests add lines, then call recalc() or edit a line, since an edit sets off the same
// recalculation by itself. Results are compared as JSON text, so the order of the fields counts.
// writes() and recalcRuns() both empty what they read, so a test that measures an edit first calls
// each of them once to drop what its setup left behind.
struct QuotationTotals : QuotationFixture {
  QuotationTotals() {
    load("vat", R"([{"Id":"V20","Vat1":20},{"Id":"V10","Vat1":10}])");
    load("quotation", R"([{"Id":"Q","TotalAmountExcludingTax":0,"TotalVatAmount":0,"TotalAmountIncludingTax":0}])");
  }

  // Passes the stored record of Q with the command. Tests call it after load() to bring the
  // derived fields in line with the lines before they read or edit anything.
  void recalc() {
    command("quotation", record("quotation", "Q"), rules::QUOTATION_RECALC_COMMAND);
  }

  // How many "store-sync" messages each store posted since the last call: one per write.
  std::pair<int, int> writes() {
    int lines = 0, quotations = 0;
    // Taking the messages empties the queue, which is what makes the next call start from zero.
    // Messages about other entities, such as the VAT rows, fall in neither count.
    for (const Value& message : stores.takeSyncMessages()) {
      if (member(message, "entity") == "quotationLine") ++lines;
      if (member(message, "entity") == "quotation") ++quotations;
    }
    // Line writes come first and header writes second; the pairs expected below rely on that
    // order.
    return {lines, quotations};
  }

  // The recomputations of quotation Q in the transactions since the last call.
  int recalcRuns() {
    int runs = 0;
    // Every occurrence of the key is counted, so a second run inside one transaction raises the
    // result just as a run in another transaction does. The key ends with the quotation's id, so
    // runs for other quotations are left out.
    for (const auto& txn : engine.recentTransactions())
      for (const auto& key : txn->processedInOrder())
        if (*key == "__post-cascade-recalc__:Q") ++runs;
    // Without this, runs already reported would be counted again by the next call.
    engine.clearRecentTransactions();
    return runs;
  }
};

// In the first case the members give 2 × 10 + 1 × 5 = 25, as N's price of 100 is left out. The
// discount of 10 % brings that to 22.5, the composite's quantity of 2 to 45, and VAT at 20 % adds
// 9.
TEST_F(QuotationTotals, LinesCountOnceWhereverTheyHang) {
  struct Case {
    const char* name;
    const char* lines;
    const char* header;  // expected TotalAmountExcludingTax, TotalVatAmount, TotalAmountIncludingTax, AmountToInvoice
  };
  // In the second case the composite's rate applies, not the member's: 20 % of 10 is 2, where V10
  // would give 1. In the fourth, 20 + 6.666 = 26.666 is written as 26.67. In the fifth, one of two
  // units is already invoiced, which leaves 1 × 5 to invoice, and a line without a rate bears no
  // VAT.
  const std::vector<Case> cases = {
      {"composite with a NoTotal member: its labour time counts, not its price",
       R"([{"Id":"O","Type":"O","Position":"a0","Quantity":2,"Discount":10,"VatId":"V20"},
           {"Id":"P","ParentId":"O","Type":"P","Position":"a0","Quantity":2,"PurchasePrice":5,"CostPrice":6,"SalePrice":10},
           {"Id":"M","ParentId":"O","Type":"M","Position":"a1","Quantity":1,"CostPrice":3,"SalePrice":5,"LabourTime":"00:30"},
           {"Id":"N","ParentId":"O","Type":"P","Position":"a2","NoTotal":true,"Quantity":1,"SalePrice":100,"LabourTime":"01:00"}])",
       R"({"TotalAmountExcludingTax":45,"TotalVatAmount":9,"TotalAmountIncludingTax":54,"AmountToInvoice":45})"},
      {"a piece under a comment inside a composite is a member, not counted by itself",
       R"([{"Id":"O","Type":"O","Position":"a0","Quantity":1,"VatId":"V20"},
           {"Id":"C","ParentId":"O","Type":"C","Position":"a0"},
           {"Id":"P","ParentId":"C","Type":"P","Position":"a0","Quantity":1,"SalePrice":10,"NetPrice":10,"Amount":10,"VatId":"V10"}])",
       R"({"TotalAmountExcludingTax":10,"TotalVatAmount":2,"TotalAmountIncludingTax":12,"AmountToInvoice":10})"},
      {"a piece under a plain comment at the root counts",
       R"([{"Id":"C","Type":"C","Position":"a0"},
           {"Id":"P","ParentId":"C","Type":"P","Position":"a0","Quantity":1,"NetPrice":10,"Amount":10,"VatId":"V10"}])",
       R"({"TotalAmountExcludingTax":10,"TotalVatAmount":1,"TotalAmountIncludingTax":11,"AmountToInvoice":10})"},
      {"lines at 20 % of 100.00 and 33.33: the VAT is summed unrounded",
       R"([{"Id":"A","Type":"P","Position":"a0","Quantity":1,"NetPrice":100,"Amount":100,"VatId":"V20"},
           {"Id":"B","Type":"P","Position":"a1","Quantity":1,"NetPrice":33.33,"Amount":33.33,"VatId":"V20"}])",
       R"({"TotalAmountExcludingTax":133.33,"TotalVatAmount":26.67,"TotalAmountIncludingTax":160,"AmountToInvoice":133.33})"},
      {"a line whose parent is missing still counts",
       R"([{"Id":"P","ParentId":"gone","Type":"P","Quantity":2,"NetPrice":5,"Amount":10,"InvoicedQuantity":1}])",
       R"({"TotalAmountExcludingTax":10,"TotalVatAmount":0,"TotalAmountIncludingTax":10,"AmountToInvoice":5})"},
      // The walk up from Y stops at X, a composite: Y is its member; X's own walk stops
      // when it meets itself again, so X counts.
      {"parents in a loop are cut",
       R"([{"Id":"X","ParentId":"Y","Type":"O","Quantity":1},{"Id":"Y","ParentId":"X","Type":"P","Quantity":1,"SalePrice":4,"NetPrice":4,"Amount":4}])",
       R"({"TotalAmountExcludingTax":4,"TotalVatAmount":0,"TotalAmountIncludingTax":4,"AmountToInvoice":4})"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case on a quotation of its own.
    const std::string q = "Q" + std::to_string(++n);
    ASSERT_TRUE(store("quotation").loadRecords({Record{{"Id", q}}}).ok());
    std::vector<Record> lines;
    for (Record line : Value::parse(c.lines)) {
      line["QuotationId"] = q;
      // The cases share one line store and reuse ids such as O and P, so the quotation's id is put
      // in front to keep them apart.
      line["Id"] = q + toText(line["Id"]);
      // The parent takes the same prefix or the tree would fall apart, and a root line must not
      // gain a parent. The missing parent "gone" becomes "Q5gone", which still matches no line.
      // VatId stays as it is because the rates are loaded once for all cases.
      if (hasMember(line, "ParentId")) line["ParentId"] = q + toText(line["ParentId"]);
      lines.push_back(line);
    }
    ASSERT_TRUE(store("quotationLine").loadRecords(lines).ok());
    command("quotation", record("quotation", q), rules::QUOTATION_RECALC_COMMAND);
    // The expected text is parsed and written out again, so spacing and number format are the same
    // on both sides.
    EXPECT_EQ(fields("quotation", q,
                     {"TotalAmountExcludingTax", "TotalVatAmount", "TotalAmountIncludingTax", "AmountToInvoice"}),
              toJsonText(Value::parse(c.header)));
  }
}

TEST_F(QuotationTotals, CompositeTakesItsMembersPricesAndGivesThemItsDiscount) {
  load("quotationLine", R"([{"Id":"O","QuotationId":"Q","Type":"O","Position":"a0","Quantity":2,"Discount":10},
      {"Id":"I","QuotationId":"Q","ParentId":"O","Type":"O","Position":"a0","Quantity":3,"Discount":25},
      {"Id":"I1","QuotationId":"Q","ParentId":"I","Type":"P","Position":"a0","Quantity":1,"CostPrice":2,"SalePrice":4,"LabourTime":"00:10"},
      {"Id":"P","QuotationId":"Q","ParentId":"O","Type":"P","Position":"a1","Quantity":2,"CostPrice":1,"SalePrice":5,"Discount":3}])");
  recalc();
  // The inner composite is aggregated first; the outer one sums its fresh aggregate, and
  // its own discount is copied onto every member, whatever they had.
  EXPECT_EQ(fields("quotationLine", "I", {"SalePrice", "CostPrice", "LabourTime"}),
            R"({"SalePrice":4,"CostPrice":2,"LabourTime":"00:10:00"})");
  // 5 less 10 % is 4.5, and two units make 9.
  EXPECT_EQ(fields("quotationLine", "P", {"Discount", "NetPrice", "Amount"}),
            R"({"Discount":10,"NetPrice":4.5,"Amount":9})");
  EXPECT_EQ(fields("quotationLine", "O", {"SalePrice", "CostPrice", "NetPrice", "Amount", "LabourTime"}),
            R"({"SalePrice":22,"CostPrice":8,"NetPrice":19.8,"Amount":39.6,"LabourTime":"00:30:00"})");
}

TEST_F(QuotationTotals, SubtotalsCoverTheLinesSinceThePreviousOne) {
  load("quotationLine", R"([{"Id":"A","QuotationId":"Q","Type":"P","Position":"a0","Quantity":1,"NetPrice":100,"Amount":100,"VatId":"V20"},
      {"Id":"B","QuotationId":"Q","Type":"P","Position":"a1","Quantity":1,"NetPrice":50,"Amount":50,"VatId":"V20"},
      {"Id":"S1","QuotationId":"Q","Type":"C","Position":"a2","NoTotal":true,"SubTotal":true,"TotalMarginRate":5},
      {"Id":"D","QuotationId":"Q","Type":"P","Position":"a3","Quantity":1,"NetPrice":30,"Amount":30,"VatId":"V10"},
      {"Id":"S2","QuotationId":"Q","Type":"C","Position":"a4","NoTotal":true,"SubTotal":true,"SubTotalWithTax":true}])");
  recalc();
  // 100 + 50 = 150 without tax. The margin rate already on the subtotal line must survive the
  // recalculation.
  EXPECT_EQ(fields("quotationLine", "S1", {"Amount", "TotalMarginRate"}), R"({"Amount":150,"TotalMarginRate":5})");
  // S1 closes the first group, so only D is left for S2: 30 plus 10 % is 33.
  EXPECT_EQ(fields("quotationLine", "S2", {"Amount"}), R"({"Amount":33})");
  // No recalc() here: changing the flag is enough to bring the subtotal up to date, and 150 plus
  // 20 % is 180.
  update("quotationLine", "S1", json(R"({"SubTotalWithTax":true})"));
  EXPECT_EQ(fields("quotationLine", "S1", {"Amount"}), R"({"Amount":180})");
}

TEST_F(QuotationTotals, BreakdownRowsFollowTheRates) {
  load("quotationLine", R"([{"Id":"A","QuotationId":"Q","Type":"P","Position":"a0","Quantity":1,"NetPrice":100,"Amount":100,"VatId":"V10"},
      {"Id":"B","QuotationId":"Q","Type":"P","Position":"a1","Quantity":1,"NetPrice":50,"Amount":50}])");
  // This row already agrees with line A, so it stands for a breakdown saved earlier that the next
  // edit makes obsolete.
  load("rateAmount", R"([{"Id":"R10","QuotationId":"Q","VatId":"V10","TotalAmountExcludingTax":100,"TotalAmountIncludingTax":110}])");
  recalc();
  update("quotationLine", "A", json(R"({"VatId":"V20"})"));
  // No line uses V10 any more, so its row is deleted rather than left with a zero or old amount.
  EXPECT_TRUE(store("rateAmount").isItemDeleted("R10"));
  std::vector<std::string> rows;
  for (const Value& row : live("rateAmount"))
    rows.push_back(toJsonText(Value{{"VatId", member(row, "VatId")},
                                    {"HT", member(row, "TotalAmountExcludingTax")},
                                    {"TTC", member(row, "TotalAmountIncludingTax")}}));
  // Line B has no rate and still gets a row, under a null VatId and with equal amounts.
  EXPECT_EQ(rows, (std::vector<std::string>{R"({"VatId":null,"HT":50,"TTC":50})", R"({"VatId":"V20","HT":100,"TTC":120})"}));
}

// A large quotation stays responsive: one price edit recomputes once, writes the header
// once and the derived line fields in one batch; so does a batch edit of five lines.
TEST_F(QuotationTotals, OneEditRecomputesOnceWithOneHeaderWriteAndOneLineBatch) {
  // Each record is already consistent: a cost of 10 at a margin rate of 100 gives 20. The
  // recalculation thus has no line field to correct, and the header starts at 20 × 20 = 400.
  std::vector<Record> lines;
  for (int i = 0; i < 20; ++i)
    lines.push_back(Record{{"Id", "L" + std::to_string(i)}, {"QuotationId", "Q"}, {"Type", "P"},
                           {"Position", "a" + std::to_string(i)}, {"Quantity", 1}, {"CostPrice", 10},
                           {"MarginRate", 100}, {"SalePrice", 20}, {"NetPrice", 20}, {"Amount", 20}});
  ASSERT_TRUE(store("quotationLine").loadRecords(lines).ok());
  recalc();
  (void)writes();
  (void)recalcRuns();

  // A plain line: its own rules already wrote what the engine derives for it.
  update("quotationLine", "L3", json(R"({"SalePrice":30})"));
  EXPECT_EQ(recalcRuns(), 1);
  EXPECT_EQ(writes(), std::make_pair(1, 1));  // the edit itself; the header
  // One line goes from 20 to 30, so 400 becomes 410.
  EXPECT_EQ(fields("quotation", "Q", {"TotalAmountExcludingTax"}), R"({"TotalAmountExcludingTax":410})");

  // A member of a composite: the composite's new prices go in the engine's one batch.
  load("quotationLine", R"([{"Id":"O","QuotationId":"Q","Type":"O","Position":"b0","Quantity":1},
      {"Id":"M1","QuotationId":"Q","ParentId":"O","Type":"P","Position":"a0","Quantity":1,"CostPrice":1,"SalePrice":2},
      {"Id":"M2","QuotationId":"Q","ParentId":"O","Type":"P","Position":"a1","Quantity":1,"CostPrice":1,"SalePrice":2}])");
  // O is loaded without prices and gets 2 + 2 = 4 here. This has to happen before the counters are
  // emptied, or that first write would be counted with the edit.
  recalc();
  (void)writes();
  (void)recalcRuns();
  update("quotationLine", "M1", json(R"({"SalePrice":3})"));
  EXPECT_EQ(recalcRuns(), 1);
  EXPECT_EQ(writes(), std::make_pair(2, 1));  // the edit and the engine's batch; the header
  EXPECT_EQ(fields("quotationLine", "O", {"SalePrice"}), R"({"SalePrice":5})");
  // 410 from the plain lines plus 5 from the composite; its members add nothing by themselves.
  EXPECT_EQ(fields("quotation", "Q", {"TotalAmountExcludingTax"}), R"({"TotalAmountExcludingTax":415})");

  // Five lines at 20 each gain one unit, which takes 415 to 515. Only the header writes are
  // checked for this batch, not the number of line writes.
  std::vector<store::ItemUpdate> batch;
  for (int i = 10; i < 15; ++i) batch.push_back({"L" + std::to_string(i), json(R"({"Quantity":2})")});
  ASSERT_TRUE(store("quotationLine").updateItemsLocally(batch).ok());
  EXPECT_EQ(recalcRuns(), 1);
  EXPECT_EQ(writes().second, 1);
  EXPECT_EQ(fields("quotation", "Q", {"TotalAmountExcludingTax"}), R"({"TotalAmountExcludingTax":515})");
}

// The line's own rule still works without its quotation, 3 × 10 = 30, while the totals part does
// nothing: a record without an id gives an empty result and no VAT row appears.
TEST_F(QuotationTotals, MissingQuotationOrStoresChangeNothing) {
  load("quotationLine", R"([{"Id":"A","QuotationId":"elsewhere","Type":"P","Quantity":1,"NetPrice":10,"Amount":10}])");
  update("quotationLine", "A", json(R"({"Quantity":3})"));
  EXPECT_EQ(fields("quotationLine", "A", {"Amount"}), R"({"Amount":30})");
  EXPECT_EQ(command("quotation", json(R"({"Name":"no id"})"), rules::QUOTATION_RECALC_COMMAND), Value::object());
  EXPECT_TRUE(live("rateAmount").empty());
}

}  // namespace
}  // namespace vorlane::testing
