// The line table of the printed documents: tree order, blank comments, columns and layout,
// cell content, page breaks; the VAT breakdown and its buckets.
#include "vorlane/reports/document_lines.hpp"

#include <gtest/gtest.h>

namespace vorlane::reports {
namespace {

// Builds small line descriptors and checks what the printed line table and the VAT breakdown make
// of them. The helpers make an article, a comment or a component, and a test changes the one or
// two fields it is about before passing the lines to buildArticleLinesGroup with its options. The
// resulting group is read back through printed for row order and classes, and through cellOf for
// single cells. The last test leaves the table aside and feeds lines to vatBreakdownByRate and
// plain amounts to VatBuckets.
LineDescriptor article(std::string id, std::string position, double amount = 10) {
  LineDescriptor l;
  l.id = std::move(id);
  l.type = "P";
  l.position = std::move(position);
  l.designationHtml = "<p>" + l.id + "</p>";
  l.quantity = 1;
  l.priceBrut = amount;
  l.priceNet = amount;
  l.amount = amount;
  l.vatRate = 20;
  return l;
}

// Quantity and amounts are switched off, so such a row carries text alone; html that holds no
// visible text makes it a blank comment.
LineDescriptor comment(std::string id, std::string position, std::string html) {
  LineDescriptor l;
  l.id = std::move(id);
  l.type = "C";
  l.position = std::move(position);
  l.designationHtml = std::move(html);
  l.showQuantity = false;
  l.showAmounts = false;
  return l;
}

// An article in every respect, amount of 10 included, except for the parent link, so a sum that
// wrongly takes in components changes.
LineDescriptor child(std::string id, std::string parent, std::string position) {
  LineDescriptor l = article(std::move(id), std::move(position));
  l.parentId = std::move(parent);
  return l;
}

// Writes a row as its id, followed by a colon and its class if it has one, so one list comparison
// covers both order and nesting.
std::vector<std::string> printed(const LineTableGroup& g) {
  std::vector<std::string> out;
  for (const auto& r : g.rows) out.push_back(r.rowClass.empty() ? r.id : r.id + ":" + r.rowClass);
  return out;
}

// Null means that the row has no cell for this column. The pointer refers into the row, so the
// group must be kept in a variable while it is used.
const Cell* cellOf(const LineTableRow& row, std::string_view key) {
  for (const auto& [k, c] : row.cells)
    if (k == key) return &c;
  return nullptr;
}

// The lines go in unsorted where order is the subject; rows is the expected result in the form
// that printed writes.
struct OrderCase {
  const char* name;
  std::vector<LineDescriptor> lines;
  bool detail;
  std::vector<std::string> rows;
};

TEST(DocumentLineTable, OrdersTheTreeAndCollapsesBlankComments) {
  // A run of blank comments keeps the id of its first one, c1. Positions are compared as text, so
  // "10" comes before "9", and x stays ahead of z because their positions are equal. The orphan
  // "lost" is sorted among the roots by its own position. d4 is four levels deep but gets the
  // class of level 3.
  const std::vector<OrderCase> cases = {
      {"two blank comments between articles print one blank row",
       {article("a", "1"), comment("c1", "2", "<p>&nbsp;</p>"), comment("c2", "3", " <br/> "), article("b", "4")},
       false,
       {"a", "c1:comment spacer", "b"}},
      {"a blank comment first or last prints nothing",
       {comment("c0", "0", ""), article("a", "1"), comment("c9", "9", "<p></p>")},
       false,
       {"a"}},
      {"a comment with text stays",
       {comment("c0", "0", "<p>Note</p>"), article("a", "1")},
       false,
       {"c0:comment", "a"}},
      {"a composite of three components is one row without detail",
       {article("o", "1"), child("k3", "o", "3"), child("k1", "o", "1"), child("k2", "o", "2")},
       false,
       {"o"}},
      {"with detail, components follow their parent in position order",
       {article("o", "1"), child("k3", "o", "3"), child("k1", "o", "1"), child("k2", "o", "2")},
       true,
       {"o", "k1:component component-1", "k2:component component-1", "k3:component component-1"}},
      {"a component whose parent is absent is a root",
       {article("a", "2"), child("lost", "gone", "1")},
       false,
       {"lost", "a"}},
      {"positions compare as text, ties keep their order",
       {article("x", "10"), article("y", "9"), article("z", "10")},
       false,
       {"x", "z", "y"}},
      {"depth is written at most 3",
       {article("r", "1"), child("d1", "r", "1"), child("d2", "d1", "1"), child("d3", "d2", "1"), child("d4", "d3", "1")},
       true,
       {"r", "d1:component component-1", "d2:component component-2", "d3:component component-3",
        "d4:component component-3"}},
  };
  for (const auto& c : cases) {
    LineTableOptions o;
    o.detailComponents = c.detail;
    EXPECT_EQ(printed(buildArticleLinesGroup(c.lines, o)), c.rows) << c.name;
  }
}

struct LayoutCase {
  const char* name;
  LineTableOptions options;
  std::vector<std::string> columns;
  bool dense;
};

TEST(DocumentLineTable, ShowsColumnsAndGoesDenseUnder70Millimetres) {
  // The four flags are bare booleans at the calls, so their order matters: reference, gross price,
  // VAT, prices.
  const auto opts = [](bool ref, bool gross, bool vat, bool prices) {
    LineTableOptions o;
    o.showReference = ref;
    o.showGross = gross;
    o.showVat = vat;
    o.showPrices = prices;
    return o;
  };
  // Only the first case is dense: dropping any one of the three optional columns gives the
  // designation enough room again. Without prices the VAT and gross flags have no effect.
  const std::vector<LayoutCase> cases = {
      {"reference, gross price and VAT with prices", opts(true, true, true, true),
       {"Reference", "Designation", "Quantity", "PriceBrut", "PriceNet", "Amount", "Vat"}, true},
      {"without the reference", opts(false, true, true, true),
       {"Designation", "Quantity", "PriceBrut", "PriceNet", "Amount", "Vat"}, false},
      {"without the gross price", opts(true, false, true, true),
       {"Reference", "Designation", "Quantity", "PriceNet", "Amount", "Vat"}, false},
      {"without the VAT", opts(true, true, false, true),
       {"Reference", "Designation", "Quantity", "PriceBrut", "PriceNet", "Amount"}, false},
      {"unpriced: no money column whatever is asked", opts(true, true, true, false),
       {"Reference", "Designation", "Quantity"}, false},
  };
  for (const auto& c : cases) {
    const auto g = buildArticleLinesGroup({article("a", "1")}, c.options);
    EXPECT_EQ(g.visibleColumns, c.columns) << c.name;
    EXPECT_EQ(g.dense, c.dense) << c.name;
    const Cell* amount = cellOf(g.rows[0], "Amount");
    if (c.options.showPrices) {
      // Stops the test here on a missing cell, since the next check dereferences the pointer.
      ASSERT_NE(amount, nullptr) << c.name;
      // Dense money prints two decimals without the euro sign, the normal layout with it.
      EXPECT_EQ(amount->kind, c.dense ? CellKind::Quantity : CellKind::Money) << c.name;
    }
  }
  // The layout depends on the options and not on the lines, so an empty list will do. 67 is under
  // the limit of 70, which is why the first case above is dense.
  EXPECT_DOUBLE_EQ(buildArticleLinesGroup({}, opts(true, true, true, true)).designationWidthMm, 67);
}

TEST(DocumentLineTable, FillsTheCellsOfEachKindOfRow) {
  LineDescriptor grams = article("g", "1");
  grams.quantity = 10;
  grams.unit = "g";
  grams.ecoAmount = 0.5;
  LineDescriptor subtotal = article("s", "2", 150);
  subtotal.subTotal = true;
  // Keeps its price and an eco-participation of 0.5, so the checks below show that the flag hides
  // them, not that they are missing.
  LineDescriptor unpriced = article("u", "3");
  unpriced.showAmounts = false;
  unpriced.ecoAmount = 0.5;
  LineDescriptor noRate = article("n", "4");
  noRate.vatRate.reset();
  noRate.reference = "REF-1";

  // The unit is the only thing that changes between the two passes; the quantity stays the number
  // 10, as the unit is held apart from it in the row.
  for (const bool withUnit : {true, false}) {
    LineTableOptions o;
    o.showPrices = true;
    o.showVat = true;
    o.showUnit = withUnit;
    const auto g = buildArticleLinesGroup({grams, subtotal, unpriced, noRate}, o);
    // The checks below index the rows directly, so a wrong count has to end the test.
    ASSERT_EQ(g.rows.size(), 4u);
    EXPECT_EQ(g.rows[0].quantityUnit, withUnit ? "g" : "");
    EXPECT_EQ(cellOf(g.rows[0], "Quantity")->number, 10);
    EXPECT_EQ(g.rows[0].ecoAmount, std::optional<double>(0.5));
    // A subtotal prints its amount only.
    EXPECT_EQ(g.rows[1].rowClass, "subtotal");
    EXPECT_EQ(cellOf(g.rows[1], "Quantity"), nullptr);
    EXPECT_EQ(cellOf(g.rows[1], "PriceNet"), nullptr);
    EXPECT_EQ(cellOf(g.rows[1], "Vat"), nullptr);
    EXPECT_EQ(cellOf(g.rows[1], "Amount")->number, 150);
    // A line whose amounts are not shown prints its quantity, no eco-participation.
    EXPECT_NE(cellOf(g.rows[2], "Quantity"), nullptr);
    EXPECT_EQ(cellOf(g.rows[2], "Amount"), nullptr);
    EXPECT_FALSE(g.rows[2].ecoAmount.has_value());
    // A rate missing from the VAT cache prints an empty VAT cell.
    EXPECT_EQ(cellOf(g.rows[3], "Vat"), nullptr);
    // showReference is not set in this test, so the column is shown by default.
    EXPECT_EQ(cellOf(g.rows[3], "Reference")->text, "REF-1");
  }
}

TEST(DocumentLineTable, MarksPageBreaksSpacersAndCuttableRows) {
  LineDescriptor broken = article("b", "2");
  broken.pageBreakBefore = true;
  // The blank comment stands between two articles, since as first or last line it would be dropped
  // and leave three rows.
  const auto g = buildArticleLinesGroup({article("a", "1"), broken, comment("sp", "3", "&nbsp;"), article("c", "4")}, {});
  ASSERT_EQ(g.rows.size(), 4u);
  EXPECT_FALSE(g.rows[0].forcePageBreak);
  EXPECT_TRUE(g.rows[1].forcePageBreak);
  // A spacer may vanish at a page break and cannot be cut in pieces, whereas an article's row can.
  EXPECT_TRUE(g.rows[2].trimAtBreak);
  EXPECT_FALSE(g.rows[2].chunkable);
  EXPECT_TRUE(g.rows[3].chunkable);
  EXPECT_EQ(g.id, "lines");
  const Value j = linesGroupJson(g);
  EXPECT_EQ(j["kind"], "lines");
  EXPECT_EQ(j["rows"][1]["forcePageBreak"], true);
  EXPECT_EQ(j["rows"][2]["trimAtBreak"], true);
  // A false flag is left out of the JSON altogether, so readers must take an absent key as false.
  EXPECT_FALSE(j["rows"][0].contains("forcePageBreak"));
}

TEST(DocumentVat, BreaksDownByRateAndSumsTheBuckets) {
  // a and b share the rate of 20: 100 + 50 = 150, with 30 of VAT. c alone is at 5.5, and 10 x 5.5
  // % = 0.55.
  LineDescriptor a = article("a", "1", 100), b = article("b", "2", 50), c = article("c", "3", 10);
  c.vatRate = 5.5;
  // Left out of the breakdown: a component, a comment, an "S" line, a no-total line, a subtotal.
  LineDescriptor k = child("k", "a", "1");
  LineDescriptor s = article("s", "4", 999);
  s.type = "S";
  LineDescriptor nt = article("nt", "5", 999);
  nt.noTotal = true;
  LineDescriptor st = article("st", "6", 150);
  st.subTotal = true;
  LineDescriptor cm = comment("cm", "7", "x");
  cm.amount = 5;
  const auto shares = vatBreakdownByRate({a, b, c, k, s, nt, st, cm});
  ASSERT_EQ(shares.size(), 2u);
  // The shares are ordered by rising rate, whatever the order of the lines.
  EXPECT_EQ(shares.begin()->first, 5.5);
  EXPECT_DOUBLE_EQ(shares.at(5.5).ht, 10);
  EXPECT_DOUBLE_EQ(shares.at(5.5).vat, 0.55);
  EXPECT_DOUBLE_EQ(shares.at(20).ht, 150);
  EXPECT_DOUBLE_EQ(shares.at(20).vat, 30);

  VatBuckets buckets;
  buckets.add(20, 100);
  buckets.add(20, 50);
  buckets.add(5.5, 10);
  // An amount of 0 or none leaves no trace of its rate, so 10 is absent from getRates below.
  buckets.add(10, 0);
  buckets.add(10, std::nullopt);
  const auto sums = buckets.getSums();
  EXPECT_DOUBLE_EQ(sums.ht, 160);
  EXPECT_DOUBLE_EQ(sums.vat, 30.55);
  EXPECT_DOUBLE_EQ(sums.ttc, 190.55);
  // Two rates hold amounts, so there is no single one to report.
  EXPECT_FALSE(sums.singleTauxRate.has_value());
  EXPECT_EQ(buckets.getRates(), (std::vector<double>{5.5, 20}));

  VatBuckets single;
  single.add(20, 100);
  single.add(20, 50);
  // A missing rate with nothing to add must not count as a second rate, or the single rate of 20
  // would be lost.
  single.add(std::nullopt, 0);
  EXPECT_EQ(single.getSums().singleTauxRate, std::optional<double>(20));
  // A missing rate counts as 0 %.
  VatBuckets none;
  none.add(std::nullopt, 10);
  EXPECT_EQ(none.getSums().singleTauxRate, std::optional<double>(0));
  EXPECT_DOUBLE_EQ(none.getSums().ttc, 10);
}

}  // namespace
}  // namespace vorlane::reports
