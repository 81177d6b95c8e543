// A quotation's final-invoicing and purchase dialogs: which lines may be invoiced and what
// they propose, the clamps of an edit, the amounts, the situation flag and the bodies; the
// lines offered for purchase and the complement of purchase and reservation.
#include <gtest/gtest.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "vorlane/calc/positions.hpp"
#include "vorlane/rules/quotation_invoicing.hpp"

namespace vorlane::testing {
namespace {

Value parsed(const char* text) { return Value::parse(text); }

// The result points into the vector passed in, so that vector must outlive the pointers and must
// not grow while they are in use. Callers here hand over a named local.
std::vector<const Value*> refs(const std::vector<Value>& lines) {
  std::vector<const Value*> out;
  for (const Value& l : lines) out.push_back(&l);
  return out;
}

// Builds the row through the real builder, without article references. A line that may not be
// invoiced still gets a row, only disabled, which is why index 0 is there for every single line
// passed in.
Value rowOf(const char* lineJson) {
  const std::vector<Value> lines{parsed(lineJson)};
  return rules::buildFinalInvoiceRows(refs(lines), {})[0];
}

// The proposed quantity is Quantity less InvoicedQuantity: 10 - 4 = 6, and -1 - (-1) = 0 for the
// discount. A piece is enabled when that remainder is not 0, rather than when it is above 0, or a
// discount of -1 could not be invoiced. A comment needs no remainder. NoTotal disables either
// kind, yet the quantity of 3 is still proposed.
TEST(FinalInvoiceRows, WhatEachLineProposesAndWhetherItMayBeInvoiced) {
  struct Case {
    const char* name;
    const char* line;
    double invoiceQty;
    bool enabled;
  };
  const Case cases[] = {
      {"ordered 10, invoiced 4", R"({"Id":"a","Type":"P","Quantity":10,"InvoicedQuantity":4})", 6, true},
      {"ordered 10, invoiced 10", R"({"Id":"a","Type":"P","Quantity":10,"InvoicedQuantity":10})", 0, false},
      {"a discount line of -1", R"({"Id":"a","Type":"P","Quantity":-1})", -1, true},
      {"a discount line fully invoiced", R"({"Id":"a","Type":"P","Quantity":-1,"InvoicedQuantity":-1})", 0, false},
      {"zero quantity", R"({"Id":"a","Type":"P","Quantity":0})", 0, false},
      {"a comment", R"({"Id":"a","Type":"C"})", 0, true},
      {"a line out of the totals", R"({"Id":"a","Type":"P","Quantity":3,"NoTotal":true})", 3, false},
      {"a comment out of the totals", R"({"Id":"a","Type":"C","NoTotal":true})", 0, false},
      {"nulls read as 0", R"({"Id":"a","Type":"P","Quantity":2.5,"InvoicedQuantity":null})", 2.5, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Value row = rowOf(c.line);
    EXPECT_EQ(row["InvoiceQty"].get<double>(), c.invoiceQty);
    EXPECT_EQ(row["Enabled"].get<bool>(), c.enabled);
    EXPECT_EQ(row["Selected"].get<bool>(), c.enabled);
    EXPECT_EQ(row["Pct"].get<double>(), 0);
  }
}

// A line is disabled when any ancestor is a composite, not just its parent: K reaches O1 through
// the comment S. A parent that is not in the list, as for M, simply ends the climb. Z meets itself
// again through W, but a composite is not its own ancestor, so Z stays enabled while W, directly
// under Z, does not.
TEST(FinalInvoiceRows, LinesBelowACompositeNeverTheCompositeYesAndLoopsEnd) {
  const std::vector<Value> lines{
      parsed(R"({"Id":"O1","Type":"O","Quantity":1})"),
      parsed(R"({"Id":"S","Type":"C","ParentId":"O1"})"),
      parsed(R"({"Id":"K","Type":"P","Quantity":2,"ParentId":"S"})"),
      parsed(R"({"Id":"X","Type":"P","Quantity":1,"ParentId":"Y"})"),
      parsed(R"({"Id":"Y","Type":"P","Quantity":1,"ParentId":"X"})"),
      parsed(R"({"Id":"M","Type":"P","Quantity":1,"ParentId":"gone"})"),
      // A loop through a composite: the piece is under it, the composite under nothing else.
      parsed(R"({"Id":"Z","Type":"O","Quantity":1,"ParentId":"W"})"),
      parsed(R"({"Id":"W","Type":"P","Quantity":1,"ParentId":"Z"})"),
  };
  std::vector<Value> all = lines;
  // A loop of 40 pieces, deeper than any sound tree, and a piece hanging below it.
  for (int i = 0; i < 40; ++i)
    all.push_back(Value::parse(R"({"Id":"L)" + std::to_string(i) + R"(","Type":"P","Quantity":1,"ParentId":"L)" + std::to_string((i + 1) % 40) + R"("})"));
  // This piece enters the loop from outside, so climbing from it never comes back to its own id. A
  // check that only looked for the starting line would not end here.
  all.push_back(parsed(R"({"Id":"below","Type":"P","Quantity":1,"ParentId":"L0"})"));
  const auto rows = rules::buildFinalInvoiceRows(refs(all), {{"", "unused"}});
  std::vector<bool> enabled;
  // Rows come back in the order of the lines given, so the index alone pairs a row with its line.
  for (std::size_t i = 0; i < lines.size(); ++i) enabled.push_back(rows[i]["Enabled"].get<bool>());
  EXPECT_EQ(enabled, (std::vector<bool>{true, false, false, true, true, true, true, false}));
  // None of these 41 lines has a composite above it, so ending a loop must leave them enabled
  // rather than count as a composite found.
  for (std::size_t i = lines.size(); i < rows.size(); ++i) EXPECT_TRUE(rows[i]["Enabled"].get<bool>()) << i;
}

// The optional third argument carries the rows of an earlier build. Only the row of a is passed
// back, so it keeps the typed 3 instead of returning to 10, while b is proposed afresh with 5. A
// line without an article gets an empty reference, not a missing member.
TEST(FinalInvoiceRows, ARowAlreadyBuiltKeepsItsEditsAndTheReferenceComesFromTheArticle) {
  const std::vector<Value> lines{parsed(R"({"Id":"a","Type":"P","Quantity":10,"ArticleId":"A1","Label":"Vanne"})"),
                                 parsed(R"({"Id":"b","Type":"P","Quantity":5})")};
  auto first = rules::buildFinalInvoiceRows(refs(lines), {{"A1", "VAN-3"}});
  EXPECT_EQ(first[0]["Reference"], "VAN-3");
  EXPECT_EQ(first[1]["Reference"], "");
  // An edit returns a new row and leaves its argument as it was, so the result has to be stored
  // back.
  first[0] = rules::editFinalInvoiceRow(first[0], parsed(R"({"InvoiceQty":3})"));
  const auto again = rules::buildFinalInvoiceRows(refs(lines), {{"A1", "VAN-3"}}, {first[0]});
  EXPECT_EQ(again[0]["InvoiceQty"].get<double>(), 3);
  EXPECT_EQ(again[1]["InvoiceQty"].get<double>(), 5);
}

// With 80 percent already invoiced, 100 - 80 = 20 is the most that can be entered: 150 becomes 20,
// -5 becomes 0 and 12.5 stays. A quantity that is null or emptied reads as 0. Each case starts
// again from the same unedited row, so no edit builds on the one before.
TEST(FinalInvoiceRows, EditsAreClampedAndADisabledRowTakesNone) {
  const Value at80 = rowOf(R"({"Id":"a","Type":"P","Quantity":1,"InvoicedPercentage":80})");
  struct Case {
    const char* changes;
    const char* field;
    double expected;
  };
  const Case cases[] = {
      {R"({"Pct":150})", "Pct", 20}, {R"({"Pct":-5})", "Pct", 0},          {R"({"Pct":12.5})", "Pct", 12.5},
      {R"({"InvoiceQty":null})", "InvoiceQty", 0}, {R"({"InvoiceQty":""})", "InvoiceQty", 0}, {R"({"InvoiceQty":0.5})", "InvoiceQty", 0.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.changes);
    EXPECT_EQ(rules::editFinalInvoiceRow(at80, parsed(c.changes))[c.field].get<double>(), c.expected);
  }
  const Value done = rowOf(R"({"Id":"a","Type":"P","Quantity":1,"InvoicedQuantity":1})");
  // The whole row is compared, so neither the tick nor the quantity may get through once the line
  // is fully invoiced.
  EXPECT_EQ(rules::editFinalInvoiceRow(done, parsed(R"({"Selected":true,"InvoiceQty":4})")), done);
}

// The 30 asked for is cut per row: a has only 20 left and gets 20, b gets 30, and the unticked c
// keeps 0.
TEST(FinalInvoiceRows, ApplyGivesEveryTickedRowThePercentageWithinItsRemainder) {
  std::vector<Value> rows{rowOf(R"({"Id":"a","Type":"P","Quantity":1,"InvoicedPercentage":80})"),
                          rowOf(R"({"Id":"b","Type":"P","Quantity":1})"),
                          rowOf(R"({"Id":"c","Type":"P","Quantity":1})")};
  rows[2] = rules::editFinalInvoiceRow(rows[2], parsed(R"({"Selected":false})"));
  const auto applied = rules::applyFinalInvoicePct(rows, 30);
  EXPECT_EQ(applied[0]["Pct"].get<double>(), 20);
  EXPECT_EQ(applied[1]["Pct"].get<double>(), 30);
  EXPECT_EQ(applied[2]["Pct"].get<double>(), 0);
  // Spaces around the number are ignored and a comma serves as the decimal sign. The text must be
  // a number to its end: 3x gives no value instead of 3, and an empty text gives no value instead
  // of 0, so the caller can tell it from a typed 0.
  for (auto [text, expected] : std::vector<std::pair<const char*, std::optional<double>>>{
           {"30", 30}, {" 12,5 ", 12.5}, {"", std::nullopt}, {"abc", std::nullopt}, {"3x", std::nullopt}}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(rules::parsePercentText(text), expected);
  }
}

// The rows' text names each member once for all rows: rows whose names differ, move, are left
// undefined or need escaping must still print as the list of them prints.
TEST(DialogRowsText, IsTheTextOfTheRowsWhateverTheirNames) {
  // The first row sets the usual names. Those after it keep them, reorder them, drop some, or add
  // one that holds a quote; the last two are an array and an empty object, which share no names at
  // all.
  std::vector<Value> rows{parsed(R"({"Id":"a","Selected":true,"Amount":12.5})"),
                          parsed(R"({"Id":"b","Selected":false,"Amount":0})"),
                          parsed(R"({"Selected":true,"Id":"c","Label":"é \"x\"\n"})"),
                          parsed(R"({"Id":"d"})"),
                          parsed(R"({"Id":"e","Selected":null,"Amount":-1e-7,"a\"b":1})"),
                          parsed(R"([1,2])"),
                          parsed(R"({})")};
  // The name matches the first row's but its value is undefined, so a writer that reuses names
  // must still look at each value.
  rows[1]["Selected"] = Value(Value::value_t::discarded);
  // The expected text comes from the general writer, not from a literal, so a change in how that
  // prints must be followed by the rows' own writer.
  EXPECT_EQ(rules::dialogRowsText(rows), toJsonText(Value(rows)));
  EXPECT_EQ(rules::dialogRowsText({}), "[]");
}

// By quantity, a gives 6 x 12.5 = 75. By percentage it gives 33.333 % of 75 = 24.99975, rounded to
// 25.00. The comment has a price and an amount of its own and still adds nothing, and the unticked
// d is left out of both sums.
TEST(FinalInvoiceAmounts, QuantityTimesNetPriceOrPercentOfTheAmountCommentsWorthNothing) {
  std::vector<Value> rows{rowOf(R"({"Id":"a","Type":"P","Quantity":6,"NetPrice":12.5,"Amount":75})"),
                          rowOf(R"({"Id":"c","Type":"C","Quantity":3,"NetPrice":100,"Amount":300})"),
                          rowOf(R"({"Id":"d","Type":"P","Quantity":1,"NetPrice":1000,"Amount":1000})")};
  rows[2] = rules::editFinalInvoiceRow(rows[2], parsed(R"({"Selected":false})"));
  EXPECT_EQ(rules::finalInvoiceAmount(rows, false), 75.00);
  rows[0] = rules::editFinalInvoiceRow(rows[0], parsed(R"({"Pct":33.333})"));
  EXPECT_EQ(rules::finalInvoiceAmount(rows, true), 25.00);
}

// Only the 400 counts for Q; adding the advance and the credit note would give 550. The situation
// flag follows the same exclusions: both of those carry a Situation, as does the invoice of R, and
// none makes it true. A plain invoice of Q with a Situation does.
TEST(FinalInvoiceAmounts, AlreadyInvoicedLeavesOutCreditNotesAdvanceInvoicesAndOtherQuotations) {
  const std::vector<Value> invoices{
      parsed(R"({"QuotationId":"Q","TotalAmountWithoutTax":400})"),
      parsed(R"({"QuotationId":"Q","TotalAmountWithoutTax":250,"AdvanceInvoice":true,"Situation":1})"),
      parsed(R"({"QuotationId":"Q","TotalAmountWithoutTax":-100,"CreditNote":true,"Situation":2})"),
      parsed(R"({"QuotationId":"R","TotalAmountWithoutTax":999,"Situation":1})"),
  };
  EXPECT_EQ(rules::quotationAlreadyInvoiced(invoices, "Q"), 400);
  EXPECT_FALSE(rules::quotationHasSituationInvoice(invoices, "Q"));
  EXPECT_TRUE(rules::quotationHasSituationInvoice(
      {parsed(R"({"QuotationId":"Q","TotalAmountWithoutTax":10,"Situation":1})")}, "Q"));
}

TEST(FinalInvoiceBody, TickedEnabledRowsInOrderTheNumberTrimmedOrLeftOut) {
  std::vector<Value> rows{rowOf(R"({"Id":"a","Type":"P","Quantity":6})"),
                          rowOf(R"({"Id":"done","Type":"P","Quantity":1,"InvoicedQuantity":1})"),
                          rowOf(R"({"Id":"c","Type":"C"})")};
  // Setting the percentage leaves the quantity at 6, so the same rows can serve both bodies below.
  rows[0] = rules::editFinalInvoiceRow(rows[0], parsed(R"({"Pct":10})"));
  // The situation flag picks the member each line carries: quantity when false, percentage when
  // true. The fully invoiced row is dropped because it is disabled, whereas the comment is sent
  // with 0. A number made only of spaces leaves the member out altogether instead of sending an
  // empty text.
  EXPECT_EQ(rules::finalInvoiceBody(rows, {"2026-05-04", " F-9 ", false, true}),
            parsed(R"({"date":"2026-05-04","invoiceNumber":"F-9","lines":[{"lineId":"a","quantity":6},{"lineId":"c","quantity":0}],
                       "situationInvoicing":false,"updateStock":true})"));
  EXPECT_EQ(rules::finalInvoiceBody(rows, {"2026-05-04", "  ", true, false}),
            parsed(R"({"date":"2026-05-04","lines":[{"lineId":"a","percentage":10},{"lineId":"c","percentage":0}],
                       "situationInvoicing":true,"updateStock":false})"));
}

// Each line but K fails one condition: O1 is a composite, N is not to order, F has no article.
// Being below a composite does not exclude K, unlike in the invoicing dialog.
TEST(PurchaseRows, OfferedLinesAreToOrderWithAnArticleAndNotComposites) {
  const std::vector<Value> lines{
      parsed(R"({"Id":"O1","Type":"O","ToOrder":true,"ArticleId":"AO","Quantity":1})"),
      parsed(R"({"Id":"K","Type":"P","ToOrder":true,"ArticleId":"A1","ParentId":"O1","Quantity":5,"PurchasePrice":8})"),
      parsed(R"({"Id":"N","Type":"P","ToOrder":false,"ArticleId":"A1","Quantity":5})"),
      parsed(R"({"Id":"F","Type":"P","ToOrder":true,"Quantity":5})"),
  };
  const auto rows = rules::buildPurchaseRows(refs(lines), {{"A1", {"R-1", 4, 1}}});
  // Stops the test here if the count is wrong, since the next check reads the first row.
  ASSERT_EQ(rows.size(), 1u);
  // The full quantity of 5 is proposed although 4 are in stock: stock is shown, not deducted.
  // Label and Amount, which the line lacks, become an empty text and 0.
  EXPECT_EQ(rows[0], parsed(R"({"Id":"K","Selected":true,"Reference":"R-1","Label":"","Quantity":5,"Stock":4,"Vehicle":1,
                                "PurchasePrice":8,"Amount":0,"OrderQty":5,"Reservation":0})"));
}

// Whichever side is edited, the other becomes what is left of the 5: reserving 2 leaves 3 to
// order. A reservation is held between 0 and 5, so 9 becomes 5. An order is held at 0 from below
// only: 7 is accepted and the reservation stops at 0 instead of -2. Unticking the row changes
// neither.
TEST(PurchaseRows, PurchaseAndReservationStayComplementary) {
  const std::vector<Value> lines{parsed(R"({"Id":"K","Type":"P","ToOrder":true,"ArticleId":"A1","Quantity":5})")};
  const Value row = rules::buildPurchaseRows(refs(lines), {})[0];
  struct Case {
    const char* changes;
    double order;
    double reservation;
  };
  const Case cases[] = {
      {R"({"Reservation":2})", 3, 2}, {R"({"OrderQty":7})", 7, 0},     {R"({"OrderQty":-1})", 0, 5},
      {R"({"Reservation":9})", 0, 5}, {R"({"Reservation":-3})", 5, 0}, {R"({"OrderQty":""})", 0, 5},
      {R"({"Selected":false})", 5, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.changes);
    const Value edited = rules::editPurchaseRow(row, parsed(c.changes));
    EXPECT_EQ(edited["OrderQty"].get<double>(), c.order);
    EXPECT_EQ(edited["Reservation"].get<double>(), c.reservation);
  }
}

TEST(PurchaseRows, ASupplierOrBestPriceIsNeededOnlyForARealPurchase) {
  const std::vector<Value> lines{parsed(R"({"Id":"K","Type":"P","ToOrder":true,"ArticleId":"A1","Quantity":5})")};
  std::vector<Value> rows = rules::buildPurchaseRows(refs(lines), {});
  EXPECT_TRUE(rules::purchasesNeedSupplier(rows, "", false));
  EXPECT_FALSE(rules::purchasesNeedSupplier(rows, "S1", false));
  EXPECT_FALSE(rules::purchasesNeedSupplier(rows, "", true));
  // Reserving all 5 brings the order to 0, so nothing is left to buy and no supplier is asked for.
  rows[0] = rules::editPurchaseRow(rows[0], parsed(R"({"Reservation":5})"));
  EXPECT_FALSE(rules::purchasesNeedSupplier(rows, "", false));
  // A chosen supplier overrides the best-price option, so the flag goes out as false although true
  // was passed. The empty technician is sent as null, and a line with nothing to order stays in
  // the body.
  EXPECT_EQ(rules::purchasesBody(rows, {"2026-05-04", "S1", true, "", "AP1", true}),
            parsed(R"({"date":"2026-05-04","lines":[{"lineId":"K","orderQuantity":0}],"supplierId":"S1","isBestPrice":false,
                       "senderTechnicianId":null,"appointmentId":"AP1","generatePurchaseOrder":true})"));
  EXPECT_EQ(rules::purchasesBody(rows, {"2026-05-04", "", true, "T1", "", false})["isBestPrice"], true);
}

}  // namespace
}  // namespace vorlane::testing
