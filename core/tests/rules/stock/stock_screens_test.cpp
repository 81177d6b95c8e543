// What the stock and purchasing screens compute: the reservations-to-prepare scope, the
// stock preview of a new movement, the reception rows and received amount, the delivery
// address mode of a supplier order and the VAT of a supplier invoice.
#include <gtest/gtest.h>

#include "vorlane/model/value.hpp"
#include "vorlane/rules/stock.hpp"

namespace vorlane::testing {
namespace {

// Checks the values the stock and purchasing screens show by calling the rule functions directly,
// with no store or fixture. Inputs and expected results are mostly written as JSON text, turned
// into values by parse and compared whole, so a missing or extra key fails a case as well as a
// wrong value. The tests share no changing state and can run in any order.
Value parse(const char* text) { return Value::parse(text); }

// The conditions of the quick filter, as a comma-joined fragment without the enclosing brackets.
// It is not valid JSON by itself: the cases wrap it to get the filter alone, or append one more
// group before closing the array.
constexpr const char* kFive =
    R"({"Rule":{"Reserved":"true"}},{"Group":{"Operator":"OR","Conditions":[{"Rule":{"movementType.Direction":"A"}},)"
    R"({"Rule":{"movementType.Direction":"E"}}]}},{"Rule":{"PreparedReservation":"false"}})";

// A null tree, a group without conditions and a value that is no tree all leave the quick filter
// alone. A real tree is added whole as one last group, keeping its own operator. That matters for
// the OR tree: spread into the outer AND its meaning would change, and an outer OR would let
// through movements that fail the quick filter.
TEST(ReservationsToPrepareScope, IsTheQuickFilterAloneOrJoinsTheListTreeAsOneGroup) {
  const std::string alone = std::string(R"({"Operator":"AND","Conditions":[)") + kFive + "]}";
  // The expected text is a std::string because it is assembled around kFive at run time.
  struct Case {
    const char* tree;
    std::string expected;
  } cases[] = {
      {"null", alone},
      {R"({"Operator":"AND","Conditions":[]})", alone},
      {R"("not a tree")", alone},
      {R"({"Operator":"AND","Conditions":[{"Rule":{"Date":">=2025-01-01"}},{"Rule":{"DepotId":"D1"}}]})",
       std::string(R"({"Operator":"AND","Conditions":[)") + kFive +
           R"(,{"Group":{"Operator":"AND","Conditions":[{"Rule":{"Date":">=2025-01-01"}},{"Rule":{"DepotId":"D1"}}]}}]})"},
      {R"({"Operator":"OR","Conditions":[{"Rule":{"Id":"M1,M2"}}]})",
       std::string(R"({"Operator":"AND","Conditions":[)") + kFive +
           R"(,{"Group":{"Operator":"OR","Conditions":[{"Rule":{"Id":"M1,M2"}}]}}]})"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(rules::reservationsToPrepareScope(parse(c.tree)), parse(c.expected.c_str())) << c.tree;
}

// The preview is active for a new movement with an article, a direction and a quantity other than
// zero; missing one of these gives the inactive plan, whose texts are empty rather than absent.
// The source is then chosen in order: the depot for a reserved movement, else the vehicle, else
// the depot, else the article itself. V1 with D1 therefore reads the vehicle, until reserved is
// true.
TEST(MovementStockPreview, ReadsTheVehicleTheDepotOrTheArticle) {
  struct Case {
    const char* input;
    const char* expected;
  } cases[] = {
      {R"({"isNew":true,"articleId":"A1","direction":"S","quantity":3,"depotId":"D1"})",
       R"({"active":true,"source":"depot","field":"Available","caption":"availableStock"})"},
      {R"({"isNew":true,"articleId":"A1","direction":"S","quantity":3,"depotId":"D1","reserved":true})",
       R"({"active":true,"source":"depot","field":"Reserved","caption":"reservedStock"})"},
      {R"({"isNew":true,"articleId":"A1","direction":"E","quantity":2,"vehicleId":"V1","depotId":"D1"})",
       R"({"active":true,"source":"vehicle","field":"Available","caption":"vehicleStock"})"},
      // Reserved stock is kept at a depot: a reserved movement with a vehicle reads the depot.
      {R"({"isNew":true,"articleId":"A1","direction":"E","quantity":2,"vehicleId":"V1","depotId":"D1","reserved":true})",
       R"({"active":true,"source":"depot","field":"Reserved","caption":"reservedStock"})"},
      {R"({"isNew":true,"articleId":"A1","direction":"A","quantity":1})",
       R"({"active":true,"source":"article","field":"Available","caption":"availableStock"})"},
      {R"({"isNew":false,"articleId":"A1","direction":"S","quantity":3,"depotId":"D1"})",
       R"({"active":false,"source":"","field":"","caption":""})"},
      {R"({"isNew":true,"articleId":"A1","direction":"","quantity":3})", R"({"active":false,"source":"","field":"","caption":""})"},
      {R"({"isNew":true,"articleId":"A1","direction":"S","quantity":0})", R"({"active":false,"source":"","field":"","caption":""})"},
      {R"({"isNew":true,"articleId":null,"direction":"S","quantity":3})", R"({"active":false,"source":"","field":"","caption":""})"},
  };
  for (const Case& c : cases) EXPECT_EQ(rules::planMovementStockPreview(parse(c.input)), parse(c.expected)) << c.input;
}

TEST(MovementStockPreview, AnExitTakesTheQuantityOffAndTheRestAddIt) {
  EXPECT_EQ(rules::movementStockAfter(10, 3, "S"), 7);
  EXPECT_EQ(rules::movementStockAfter(10, 3, "E"), 13);
  EXPECT_EQ(rules::movementStockAfter(0, 4, "A"), 4);
  EXPECT_EQ(rules::movementStockAfter(1, 2.5, "S"), -1.5);
}

// The typed value comes as JSON because it may be null or text, and both count as 0 received. A
// negative is raised to 0, so -4 on 5 remaining leaves a rest of 5. In these rows canClear is
// false just where the rest is exactly 0; an excess of 7 on 5 can still be cleared.
TEST(Reception, ARowClampsItsReceivedQuantityAndSaysWhetherItCanBeCleared) {
  struct Case {
    // The quantity still to receive before this entry; rest is this less the received quantity.
    double remaining;
    const char* typed;
    const char* expected;
  } cases[] = {
      {5, "5", R"({"received":5,"rest":0,"canClear":false})"},
      {5, "2", R"({"received":2,"rest":3,"canClear":true})"},
      {5, "-4", R"({"received":0,"rest":5,"canClear":true})"},
      // No upper bound: more than ordered leaves a negative rest.
      {5, "7", R"({"received":7,"rest":-2,"canClear":true})"},
      {5, "null", R"({"received":0,"rest":5,"canClear":true})"},
      {5, R"("abc")", R"({"received":0,"rest":5,"canClear":true})"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(rules::receptionRow(c.remaining, parse(c.typed)), parse(c.expected)) << c.remaining << " " << c.typed;
}

// The amount of a row is its received quantity times its price: 2 × 12.5 + 1 × 7.25 = 32.25.
TEST(Reception, TheReceivedAmountSumsRoundedRowAmountsOfRowsReceived) {
  EXPECT_DOUBLE_EQ(rules::receptionReceivedTotal(parse(R"([{"received":2,"price":12.5},{"received":1,"price":7.25}])")), 32.25);
  // Each row is rounded before the sum: 3 × 0.335 = 1.005 → 1.01, twice → 2.02 (not 2.01).
  EXPECT_DOUBLE_EQ(rules::receptionReceivedTotal(parse(R"([{"received":3,"price":0.335},{"received":3,"price":0.335}])")), 2.02);
  // A negative quantity must be left out, not summed: -1 × 5 would otherwise pull the total down
  // to -5.
  EXPECT_DOUBLE_EQ(rules::receptionReceivedTotal(parse(R"([{"received":0,"price":99},{"received":-1,"price":5}])")), 0);
  EXPECT_DOUBLE_EQ(rules::receptionReceivedTotal(parse("[]")), 0);
}

// The order's site is compared with the client's site, then the supplier's, then those of the
// agencies, and an agency match carries the agency's Id after the colon. A site that matches none
// of them gives "none".
TEST(DeliveryAddressMode, FollowsTheSiteOfTheOrder) {
  // AG2 has a null site on purpose: an order without a site must give "none" and not match this
  // agency.
  const Value agencies = parse(R"([{"Id":"AG1","AgencyDeliverySiteId":"S-AG1"},{"Id":"AG2","AgencyDeliverySiteId":null}])");
  struct Case {
    const char* siteId;
    const char* clientSite;
    const char* supplierSite;
    const char* expected;
  } cases[] = {
      {"null", R"("S-C")", R"("S-F")", "none"},
      {R"("S-C")", R"("S-C")", R"("S-F")", "client"},
      {R"("S-F")", R"("S-C")", R"("S-F")", "supplier"},
      {R"("S-AG1")", "null", "null", "agency:AG1"},
      {R"("S-NEW")", R"("S-C")", R"("S-F")", "none"},
      // The client's site comes first when the supplier delivers to the same site.
      {R"("S-C")", R"("S-C")", R"("S-C")", "client"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(rules::deliveryAddressMode(parse(c.siteId), parse(c.clientSite), parse(c.supplierSite), agencies), c.expected)
        << c.siteId;
}

// The VAT is taken from the two amounts, without any rate: 120 - 100 = 20.
TEST(SupplierInvoiceVat, IsTheDifferenceOfTheTwoAmounts) {
  EXPECT_DOUBLE_EQ(rules::supplierInvoiceVatAmount(parse(R"({"AmountWithoutTax":100,"AmountIncludingTax":120})")), 20);
  EXPECT_DOUBLE_EQ(rules::supplierInvoiceVatAmount(parse(R"({"AmountWithoutTax":60,"AmountIncludingTax":72})")), 12);
  // A null amount and an absent one both count as 0, so an unfinished invoice shows 0.
  EXPECT_DOUBLE_EQ(rules::supplierInvoiceVatAmount(parse(R"({"AmountWithoutTax":null})")), 0);
}

}  // namespace
}  // namespace vorlane::testing
