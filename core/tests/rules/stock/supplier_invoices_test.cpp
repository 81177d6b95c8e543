// Supplier invoices: defaults, totals from the attached movements, attaching, detaching,
// adding a purchase movement and the analytic code of several movements.
#include <gtest/gtest.h>

#include "stock_fixture.hpp"

namespace vorlane::testing {
namespace {

// Runs the supplier invoice rules on real stores: three invoices and five movements are loaded, a
// command or an update is applied, and the stored records are read back. Movements point to their
// invoice through SupplierInvoiceId, and the invoice's two amounts follow the movements attached
// to it. The loaded rows cover the states the commands tell apart: an invoice ready for attaching,
// one without a number, one already transferred, and movements that are free, of another supplier
// or taken. SetUp calls the base version first, so the agencies and the signed-in user are there
// too.
struct SupplierInvoices : StockTest {
  void SetUp() override {
    StockTest::SetUp();
    f.load("supplierInvoice", R"([
      {"Id": "FI1", "InvoiceNumber": "F-100", "ArticleSupplierId": "SUP1", "Vat": 20, "AgencyId": "AG1",
       "AmountWithoutTax": 0, "AmountIncludingTax": 0, "TransferredToAccounting": false},
      {"Id": "FI2", "InvoiceNumber": "", "ArticleSupplierId": "SUP1", "Vat": 20},
      {"Id": "FI3", "InvoiceNumber": "F-300", "ArticleSupplierId": "SUP1", "Vat": 20,
       "TransferredToAccounting": true}])");
    // M1 and M2 are free and of the invoices' supplier, M3 belongs to another supplier, M4 is held
    // by FI9 and M5 by the transferred FI3.
    f.load("movement", R"([
      {"Id": "M1", "ArticleSupplierId": "SUP1", "Amount": 100.10, "SupplierInvoiceId": null},
      {"Id": "M2", "ArticleSupplierId": "SUP1", "Amount": 50.05, "SupplierInvoiceId": null},
      {"Id": "M3", "ArticleSupplierId": "SUP2", "Amount": 7, "SupplierInvoiceId": null},
      {"Id": "M4", "ArticleSupplierId": "SUP1", "Amount": 9, "SupplierInvoiceId": "FI9"},
      {"Id": "M5", "ArticleSupplierId": "SUP1", "Amount": 3, "SupplierInvoiceId": "FI3"}])");
  }
  // Reads the stored invoice again and keeps just the two amounts, so that a test can compare them
  // in one go.
  Value totals(const char* id) {
    Value i = get("supplierInvoice", id);
    return Value{{"AmountWithoutTax", i["AmountWithoutTax"]}, {"AmountIncludingTax", i["AmountIncludingTax"]}};
  }
};

// Both dates take the fixture's current day, and the agency comes from the signed-in user's link
// to AG2.
TEST_F(SupplierInvoices, ANewInvoiceGetsTodayAndTheDefaultAgency) {
  const std::string id = create("supplierInvoice", "{}");
  EXPECT_EQ(field("supplierInvoice", id, "Date"), "2024-03-01");
  EXPECT_EQ(field("supplierInvoice", id, "Deadline"), "2024-03-01");
  EXPECT_EQ(field("supplierInvoice", id, "AgencyId"), "AG2");
}

// Of the four ids in the first call M1 alone qualifies: M3 has another supplier, M4 already has an
// invoice, and NONE matches no movement. Unfit ids are skipped without failing the rest, and a
// taken movement is never moved over.
TEST_F(SupplierInvoices, AttachingKeepsTheTotalsAndSkipsOtherSuppliersAndInvoicedMovements) {
  EXPECT_EQ(command("supplierInvoice", "FI1", "attach-bl-movements",
                    R"({"movementIds": ["M1", "M3", "M4", "NONE"]})")["_attachedCount"], 1);
  EXPECT_EQ(field("movement", "M1", "SupplierInvoiceId"), "FI1");
  EXPECT_EQ(field("movement", "M3", "SupplierInvoiceId"), nullptr);
  EXPECT_EQ(field("movement", "M4", "SupplierInvoiceId"), "FI9");
  EXPECT_EQ(command("supplierInvoice", "FI1", "attach-bl-movements", R"({"movementIds": ["M2"]})")["_attachedCount"],
            1);
  // The totals cover the movements of both calls: 100.10 + 50.05 = 150.15, and with 20 % VAT
  // 180.18.
  EXPECT_EQ(totals("FI1"), json(R"({"AmountWithoutTax": 150.15, "AmountIncludingTax": 180.18})"));
  // Changing the rate alone recomputes the amount with tax from the same movements.
  update("supplierInvoice", "FI1", R"({"Vat": 0})");
  EXPECT_EQ(totals("FI1"), json(R"({"AmountWithoutTax": 150.15, "AmountIncludingTax": 150.15})"));
}

// The update goes to the movement, yet the invoice changes: 10 without tax and 10 × 1.2 = 12 with
// it. M2 has no invoice, so its new amount reaches no total.
TEST_F(SupplierInvoices, AnAttachedMovementsAmountMovesTheTotalsAnUnattachedOneNothing) {
  command("supplierInvoice", "FI1", "attach-bl-movements", R"({"movementIds": ["M1"]})");
  update("movement", "M1", R"({"Amount": 10})");
  EXPECT_EQ(totals("FI1"), json(R"({"AmountWithoutTax": 10, "AmountIncludingTax": 12})"));
  update("movement", "M2", R"({"Amount": 1})");
  EXPECT_EQ(totals("FI1"), json(R"({"AmountWithoutTax": 10, "AmountIncludingTax": 12})"));
}

// FI2 has a supplier but an empty number, which is enough to refuse. Attaching then reports a
// count of 0, while adding a movement returns an empty object, so a caller can't expect the same
// keys from both.
TEST_F(SupplierInvoices, WithoutNumberOrSupplierNothingIsAttachedOrAdded) {
  EXPECT_EQ(command("supplierInvoice", "FI2", "attach-bl-movements", R"({"movementIds": ["M1"]})")["_attachedCount"],
            0);
  EXPECT_EQ(field("movement", "M1", "SupplierInvoiceId"), nullptr);
  EXPECT_EQ(command("supplierInvoice", "FI2", "add-movement-from-invoice"), Value::object());
  // FI1 itself would accept M1; the count is 0 because movementIds is a single string and not an
  // array.
  EXPECT_EQ(command("supplierInvoice", "FI1", "attach-bl-movements", R"({"movementIds": "M1"})")["_attachedCount"],
            0);
  EXPECT_FALSE(rules::canAttachMovements(json(R"({"InvoiceNumber": "F", "ArticleSupplierId": ""})")));
  EXPECT_TRUE(rules::canAttachMovements(json(R"({"InvoiceNumber": "F", "ArticleSupplierId": "S"})")));
}

// M5 is in the list but belongs to FI3, so detaching from FI1 leaves it where it is. With M1 gone
// nothing is attached any more and the returned amounts are 0.
TEST_F(SupplierInvoices, DetachingReturnsTheTotalsLeftAndIsRefusedOnceTransferred) {
  command("supplierInvoice", "FI1", "attach-bl-movements", R"({"movementIds": ["M1"]})");
  EXPECT_EQ(command("supplierInvoice", "FI1", "detach-bl-movements", R"({"movementIds": ["M1", "M5"]})"),
            json(R"({"AmountWithoutTax": 0, "AmountIncludingTax": 0})"));
  EXPECT_EQ(field("movement", "M1", "SupplierInvoiceId"), nullptr);
  EXPECT_EQ(field("movement", "M5", "SupplierInvoiceId"), "FI3");
  // The refusal is an empty object, without the amounts a successful detach returns.
  EXPECT_EQ(command("supplierInvoice", "FI3", "detach-bl-movements", R"({"movementIds": ["M5"]})"), Value::object());
  EXPECT_EQ(field("movement", "M5", "SupplierInvoiceId"), "FI3");
}

// The purchase type is found by its label, even though another type comes first in the list.
// Supplier and agency are the invoice's: AG1 here, not the user's default AG2. The movement stays
// unattached, so it has to be attached by a separate step.
TEST_F(SupplierInvoices, AnAddedMovementIsAPurchaseOfTheSupplierNotYetAttached) {
  f.load("movementType", R"([{"Id": "T-IN", "Label": "Entrée"}, {"Id": "T-BUY", "Label": "Achat"}])");
  Value out = command("supplierInvoice", "FI1", "add-movement-from-invoice");
  EXPECT_EQ(out["_createdEntity"], "movement");
  Value m = get("movement", out["_createdId"].get<std::string>());
  EXPECT_EQ(m["MovementTypeId"], "T-BUY");
  EXPECT_EQ(m["ArticleSupplierId"], "SUP1");
  EXPECT_EQ(m["AgencyId"], "AG1");
  EXPECT_EQ(m["Quantity"], 1);
  EXPECT_TRUE(m["SupplierInvoiceId"].is_null());
}

// The label must match in case as well: "achat" is not "Achat". The movement is still created,
// with a null type.
TEST_F(SupplierInvoices, WithoutAPurchaseTypeTheMovementHasNoType) {
  f.load("movementType", R"([{"Id": "T-IN", "Label": "achat"}])");
  Value out = command("supplierInvoice", "FI1", "add-movement-from-invoice");
  EXPECT_TRUE(field("movement", out["_createdId"].get<std::string>(), "MovementTypeId").is_null());
}

// As the sheet uses it: the analytic code is set whatever the invoice's state.
TEST_F(SupplierInvoices, TheAnalyticCodeOfSeveralMovements) {
  // FI3 is transferred and M1 isn't attached to it, yet both existing movements are updated; NONE
  // isn't counted.
  EXPECT_EQ(command("supplierInvoice", "FI3", "apply-analytic-to-bl-movements",
                    R"({"movementIds": ["M1", "M5", "NONE"], "analyticId": "AN7"})")["_updatedCount"], 2);
  EXPECT_EQ(field("movement", "M5", "AnalyticId"), "AN7");
  // Without an analyticId the code is set to null, and the movement still counts as updated.
  EXPECT_EQ(command("supplierInvoice", "FI1", "apply-analytic-to-bl-movements", R"({"movementIds": ["M1"]})")
                ["_updatedCount"], 1);
  EXPECT_TRUE(field("movement", "M1", "AnalyticId").is_null());
  EXPECT_EQ(command("supplierInvoice", "FI1", "apply-analytic-to-bl-movements", "{}")["_updatedCount"], 0);
}

}  // namespace
}  // namespace vorlane::testing
