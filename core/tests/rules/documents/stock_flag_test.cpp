// Typing a quantity or a net price on an invoice or delivery-note line clears the line's
// "update the stock" flag, each under the spelling its server uses (UpdateStocK on invoice
// lines, UpdateStock on delivery-note lines); a typed cost price leaves it set.
#include <gtest/gtest.h>

#include "../area_fixture.hpp"
#include "vorlane/rules/delivery_note.hpp"
#include "vorlane/rules/invoice.hpp"

namespace vorlane::testing {
namespace {

// Loads one document and one line whose stock flag is set, types a single field, and checks
// whether the flag was cleared. Each row names the area to register, its stores and fields, the
// edit and the expected outcome, so one test body serves both kinds of document. The opposite
// spelling of the flag is checked too, since writing it would add a second field and leave the
// real one unchanged.
struct StockFlagCase {
  const char* name;
  void (*registerArea)(engine::RuleCatalogue&);
  const char* documentStore;
  const char* lineStore;
  const char* documentField;
  const char* flag;
  const char* otherSpelling;
  const char* edited;
  double value;
  bool cleared;
};

class StockFlag : public ::testing::TestWithParam<StockFlagCase> {};

TEST_P(StockFlag, FollowsTheTypedPrice) {
  const StockFlagCase& c = GetParam();
  AreaFixture f(c.registerArea);
  f.load(c.documentStore, R"([{"Id": "D1"}])");
  // The flag starts as true and the prices agree with each other (2 × 100 = 200), so what changes
  // afterwards comes from the typed field.
  const Record line{{"Id", "L1"},       {c.documentField, "D1"}, {"Type", "P"},        {"Quantity", 2},
                    {"CostPrice", 50},  {"UnitSalePrice", 100},  {"Discount", 0},      {"UnitNetPrice", 100},
                    {"TotalAmount", 200}, {c.flag, true}};
  ASSERT_TRUE(f.store(c.lineStore).loadRecords({line}).ok());
  ASSERT_TRUE(f.store(c.lineStore).updateItemLocally("L1", Record{{c.edited, c.value}}).ok());
  const Value after = f.record(c.lineStore, "L1");
  // Cleared means stored as false.
  EXPECT_EQ(after[c.flag], !c.cleared);
  EXPECT_FALSE(hasMember(after, c.otherSpelling));
}

// Three edits for each of the two documents. A typed cost of 60 also moves the sale and net prices
// through the margin, yet the flag must stay, since the net price was not typed. The row names
// become test names, which GoogleTest limits to letters, digits and underscores and requires to be
// unique.
INSTANTIATE_TEST_SUITE_P(
    InvoiceAndDeliveryNoteLines, StockFlag,
    ::testing::Values(
        StockFlagCase{"InvoiceQuantity", &rules::registerInvoiceRules, "invoice", "invoiceLine", "InvoiceId",
                      "UpdateStocK", "UpdateStock", "Quantity", 3, true},
        StockFlagCase{"InvoiceNetPrice", &rules::registerInvoiceRules, "invoice", "invoiceLine", "InvoiceId",
                      "UpdateStocK", "UpdateStock", "UnitNetPrice", 90, true},
        StockFlagCase{"InvoiceCostPrice", &rules::registerInvoiceRules, "invoice", "invoiceLine", "InvoiceId",
                      "UpdateStocK", "UpdateStock", "CostPrice", 60, false},
        StockFlagCase{"DeliveryNoteQuantity", &rules::registerDeliveryNoteRules, "deliveryNote", "deliveryNoteLine",
                      "DeliveryNoteId", "UpdateStock", "UpdateStocK", "Quantity", 3, true},
        StockFlagCase{"DeliveryNoteNetPrice", &rules::registerDeliveryNoteRules, "deliveryNote", "deliveryNoteLine",
                      "DeliveryNoteId", "UpdateStock", "UpdateStocK", "UnitNetPrice", 90, true},
        StockFlagCase{"DeliveryNoteCostPrice", &rules::registerDeliveryNoteRules, "deliveryNote", "deliveryNoteLine",
                      "DeliveryNoteId", "UpdateStock", "UpdateStocK", "CostPrice", 60, false}),
    [](const ::testing::TestParamInfo<StockFlagCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vorlane::testing
