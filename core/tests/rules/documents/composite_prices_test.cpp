// A composite line's prices are its components' sums: writing them back after an edit must
// leave the aggregated sale price exactly as summed, on invoices, delivery notes and
// quotations alike; a cost typed on a plain line still carries its margin.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rules/area_fixture.hpp"
#include "vorlane/rules/delivery_note.hpp"
#include "vorlane/rules/invoice.hpp"
#include "vorlane/rules/quotation.hpp"

namespace vorlane::testing {
namespace {

// Each case loads a header and its lines into a new AreaFixture, edits one field of one line
// through updateItemLocally, then reads that line back to see which prices the registered rules
// rewrote. The figures come from tables, so a new situation is a new row rather than a new test.
// Invoices and delivery notes name their price fields alike and go through the same loops.
// Quotation lines use SalePrice, NetPrice and Amount, so they have a test of their own that reuses
// the composite table.
struct SalesDocument {
  const char* name;
  void (*registerArea)(engine::RuleCatalogue&);
  const char* header;     // endpoint of the document
  const char* lines;      // endpoint of its lines
  const char* parent;     // the lines' document field
};

// Built on the first call and kept until the program ends, so the returned reference stays valid.
// A document can join this list only if its lines use UnitSalePrice, UnitNetPrice and TotalAmount,
// the names the tests below write and read.
const std::vector<SalesDocument>& salesDocuments() {
  static const std::vector<SalesDocument> documents = {
      {"invoice", &rules::registerInvoiceRules, "invoice", "invoiceLine", "InvoiceId"},
      {"delivery note", &rules::registerDeliveryNoteRules, "deliveryNote", "deliveryNoteLine", "DeliveryNoteId"},
  };
  return documents;
}

// The expected figures weigh each component by its quantity: cost is costA + 2 × costB, sale is
// saleA + 2 × saleB, and net is the sale less the discount. Rows are filled by position, so a
// field added or moved here shifts the numbers in each row.
struct CompositeCase {
  const char* name;
  double compositeCost, compositeSale;          // as loaded, before the edit
  double costA, saleA, costB, saleB;            // components: 1 × A and 2 × B
  double discount;                              // typed on the composite
  double cost, sale, net;                       // the composite afterwards
};

// A sale price re-derived from the rounded margin 66.67 % on 180 gave 300.01; with no
// component cost the margin counted as 0 and the sale price fell to the cost, 0.
const std::vector<CompositeCase>& compositeCases() {
  // First row: 100 + 2 × 40 = 180, 200 + 2 × 50 = 300, and 10 % off leaves 270. Without component
  // costs the sale price is still 15 + 2 × 5 = 25, net 22.5. The stale row loads 150 and 250 on
  // the composite and must end at the same 180 and 300 as the first.
  static const std::vector<CompositeCase> cases = {
      {"cost 180 and sale 300 already aggregated", 180, 300, 100, 200, 40, 50, 10, 180, 300, 270},
      {"components without a cost price", 50, 80, 0, 15, 0, 5, 10, 0, 25, 22.5},
      {"stale prices replaced by the sums", 150, 250, 100, 200, 40, 50, 10, 180, 300, 270},
      {"cost 7 and sale 10 (margin 42.86 %)", 0, 0, 3, 4, 2, 3, 20, 7, 10, 8},
  };
  return cases;
}

// Only the discount is typed, so a cost or sale price that ends up different from the loaded one
// was written by the rules.
TEST(CompositeLinePrices, TheAggregatedSalePriceStaysAsSummedAfterADiscountEdit) {
  for (const SalesDocument& document : salesDocuments()) {
    for (const CompositeCase& c : compositeCases()) {
      SCOPED_TRACE(std::string(document.name) + ": " + c.name);
      // A new fixture for each case, because the ids D, O, A and B are used again every time.
      AreaFixture f(document.registerArea);
      const std::string parent = document.parent;
      Record header{{"Id", "D"}};
      ASSERT_TRUE(f.store(document.header).loadRecords({header}).ok());
      // The components point to the composite through ParentId. They carry no discount, so their
      // net price equals their sale price, and B's amount counts its quantity of 2.
      std::vector<Record> lines = {
          Record{{"Id", "O"}, {parent, "D"}, {"Type", "O"}, {"Position", "a0"}, {"Quantity", 1},
                 {"CostPrice", c.compositeCost}, {"UnitSalePrice", c.compositeSale}, {"Discount", 0},
                 {"UnitNetPrice", c.compositeSale}, {"TotalAmount", c.compositeSale}},
          Record{{"Id", "A"}, {parent, "D"}, {"ParentId", "O"}, {"Type", "P"}, {"Position", "a0"}, {"Level", 1},
                 {"Quantity", 1}, {"CostPrice", c.costA}, {"UnitSalePrice", c.saleA}, {"UnitNetPrice", c.saleA},
                 {"TotalAmount", c.saleA}},
          Record{{"Id", "B"}, {parent, "D"}, {"ParentId", "O"}, {"Type", "P"}, {"Position", "a1"}, {"Level", 1},
                 {"Quantity", 2}, {"CostPrice", c.costB}, {"UnitSalePrice", c.saleB}, {"UnitNetPrice", c.saleB},
                 {"TotalAmount", 2 * c.saleB}}};
      ASSERT_TRUE(f.store(document.lines).loadRecords(lines).ok());
      ASSERT_TRUE(f.store(document.lines).updateItemLocally("O", Record{{"Discount", c.discount}}).ok());
      const Value composite = f.record(document.lines, "O");
      // These comparisons have no tolerance: a sale price of 300.01 instead of 300 fails.
      EXPECT_EQ(composite["CostPrice"], c.cost);
      EXPECT_EQ(composite["UnitSalePrice"], c.sale);
      EXPECT_EQ(composite["Discount"], c.discount);
      EXPECT_EQ(composite["UnitNetPrice"], c.net);
      // The composite's quantity is 1, so its amount equals its net price.
      EXPECT_EQ(composite["TotalAmount"], c.net);
    }
  }
}

// The expected sale price is the typed cost raised by the old margin: 50 to 100 is 100 %, so a
// cost of 60 gives 120; 180 to 300 is 66.67 %, so 90 gives 150. A cost of 0 has no margin to
// carry.
struct CostCase {
  const char* name;
  double cost, sale;  // before the edit
  double typedCost;
  double expectedSale;
};

TEST(CompositeLinePrices, ACostTypedOnAPlainLineCarriesTheMarginItHad) {
  const std::vector<CostCase> cases = {
      {"margin 100 %", 50, 100, 60, 120},
      {"margin 66.67 % on a new cost", 180, 300, 90, 150},
      {"a previous cost of 0 gives the new cost as sale price", 0, 40, 25, 25},
  };
  for (const SalesDocument& document : salesDocuments()) {
    for (const CostCase& c : cases) {
      SCOPED_TRACE(std::string(document.name) + ": " + c.name);
      AreaFixture f(document.registerArea);
      Record header{{"Id", "D"}};
      ASSERT_TRUE(f.store(document.header).loadRecords({header}).ok());
      // With no discount the net price equals the sale price, and the quantity of 2 makes the
      // amount twice that.
      Record line{{"Id", "L"},           {document.parent, "D"}, {"Type", "P"},           {"Position", "a0"},
                  {"Quantity", 2},       {"CostPrice", c.cost},  {"UnitSalePrice", c.sale}, {"Discount", 0},
                  {"UnitNetPrice", c.sale}, {"TotalAmount", 2 * c.sale}};
      ASSERT_TRUE(f.store(document.lines).loadRecords({line}).ok());
      ASSERT_TRUE(f.store(document.lines).updateItemLocally("L", Record{{"CostPrice", c.typedCost}}).ok());
      const Value after = f.record(document.lines, "L");
      EXPECT_EQ(after["CostPrice"], c.typedCost);
      EXPECT_EQ(after["UnitSalePrice"], c.expectedSale);
      // Shows that the new sale price reaches the amount as well: a typed cost of 60 gives 120 a
      // unit and 240 for the line.
      EXPECT_EQ(after["TotalAmount"], 2 * c.expectedSale);
    }
  }
}

// The quotation's composite keeps its members' sums: its chain never pushes a sale price
// from a cost written on a composite.
TEST(CompositeLinePrices, TheQuotationCompositeKeepsItsSummedSalePriceToo) {
  // Same figures as for invoices and delivery notes, written under the quotation's field names.
  for (const CompositeCase& c : compositeCases()) {
    SCOPED_TRACE(c.name);
    AreaFixture f(&rules::registerQuotationRules);
    ASSERT_TRUE(f.store("quotation").loadRecords({Record{{"Id", "Q"}}}).ok());
    std::vector<Record> lines = {
        Record{{"Id", "O"}, {"QuotationId", "Q"}, {"Type", "O"}, {"Position", "a0"}, {"Quantity", 1},
               {"CostPrice", c.compositeCost}, {"SalePrice", c.compositeSale}, {"Discount", 0},
               {"NetPrice", c.compositeSale}, {"Amount", c.compositeSale}},
        Record{{"Id", "A"}, {"QuotationId", "Q"}, {"ParentId", "O"}, {"Type", "P"}, {"Position", "a0"}, {"Level", 1},
               {"Quantity", 1}, {"CostPrice", c.costA}, {"SalePrice", c.saleA}, {"NetPrice", c.saleA},
               {"Amount", c.saleA}},
        Record{{"Id", "B"}, {"QuotationId", "Q"}, {"ParentId", "O"}, {"Type", "P"}, {"Position", "a1"}, {"Level", 1},
               {"Quantity", 2}, {"CostPrice", c.costB}, {"SalePrice", c.saleB}, {"NetPrice", c.saleB},
               {"Amount", 2 * c.saleB}}};
    ASSERT_TRUE(f.store("quotationLine").loadRecords(lines).ok());
    ASSERT_TRUE(f.store("quotationLine").updateItemLocally("O", Record{{"Discount", c.discount}}).ok());
    const Value composite = f.record("quotationLine", "O");
    EXPECT_EQ(composite["CostPrice"], c.cost);
    EXPECT_EQ(composite["SalePrice"], c.sale);
    EXPECT_EQ(composite["NetPrice"], c.net);
  }
}

}  // namespace
}  // namespace vorlane::testing
