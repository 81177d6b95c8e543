// The stock and purchasing server actions: marking reservations as prepared, by ids or by a
// filter tree, always within the reservations still to prepare and through the checked query;
// receiving a finished supplier order (only its own purchases, quantities of at least 0);
// duplicating an order with its lines, nothing received.
#include <gtest/gtest.h>

#include "server_fixture.hpp"

namespace vorlane::devserver::testing {
namespace {

class StockActions : public SignedInServerTest {
 protected:
  StockActions() {
    ok("POST", "/api/movementtype",
       R"([{"Id":"T-RES","Label":"Réservation","Direction":"E","Reserved":true},{"Id":"T-OUT","Label":"Sortie","Direction":"S"},)"
       R"({"Id":"T-BUY","Label":"Achat","Direction":"A"}])");
    ok("POST", "/api/movement",
       R"([{"Id":"m1","MovementTypeId":"T-RES","Reserved":true,"PreparedReservation":false,"Label":"lot"},)"
       R"({"Id":"m2","MovementTypeId":"T-RES","Reserved":true,"PreparedReservation":false,"Label":"lot"},)"
       R"({"Id":"m3","MovementTypeId":"T-RES","Reserved":true,"PreparedReservation":true,"Label":"lot"},)"
       R"({"Id":"m4","MovementTypeId":"T-OUT","Reserved":true,"PreparedReservation":false,"Label":"lot"},)"
       R"({"Id":"m5","MovementTypeId":"T-RES","Reserved":true,"PreparedReservation":false,"Label":"autre"}])");
    ok("POST", "/api/supplierorder",
       R"([{"Id":"so1","SupplierOrderNumber":"CF1","Finished":true,"DepotId":"D1","ArticleSupplierId":"S1"},)"
       R"({"Id":"so2","SupplierOrderNumber":"CF2","Finished":false}])");
    ok("POST", "/api/purchase",
       R"([{"Id":"p1","SupplierOrderId":"so1","ArticleId":"A1","Designation":"Chaudière","Amount":2,"Price":12.5,"Delivered":0,"RemainingArticles":2},)"
       R"({"Id":"p2","SupplierOrderId":"so1","ArticleId":"A2","Amount":3,"Price":7.25,"Delivered":0,"RemainingArticles":3},)"
       R"({"Id":"p9","SupplierOrderId":"so2","ArticleId":"A3","Amount":1,"Price":1,"Delivered":0,"RemainingArticles":1}])");
  }
};

TEST_F(StockActions, MarkingTouchesOnlyReservationsStillToPrepare) {
  struct Case {
    const char* body;
    int marked;
  } cases[] = {
      // m3 is prepared already, m4 is an exit: only m1 is marked.
      {R"({"movementIds":["m1","m3","m4"]})", 1},
      {R"({"movementIds":[]})", 0},
      // The list's tree is scoped: m2 is the only one of "lot" left to prepare.
      {R"({"filterTree":{"Operator":"AND","Conditions":[{"Rule":{"Label":"lot"}}]}})", 1},
      {R"({"filterTree":{"Operator":"AND","Conditions":[{"Rule":{"Label":"lot"}}]}})", 0},
  };
  for (const Case& c : cases) {
    HttpResponse r = post("/api/movement/mark-reservations-prepared", c.body);
    ASSERT_EQ(r.status, 200) << c.body << ": " << r.body;
    EXPECT_EQ(json(r)["markedCount"], c.marked) << c.body;
  }
  EXPECT_EQ(record("movement", "m4")["PreparedReservation"], false);
  EXPECT_EQ(record("movement", "m5")["PreparedReservation"], false);
}

TEST_F(StockActions, AFilterTreeNamingWhatTheSchemaLacksIsRefusedAndNothingIsMarked) {
  for (const char* body : {R"({"filterTree":{"Operator":"AND","Conditions":[{"Rule":{"Label; DROP TABLE movement":"x"}}]}})",
                           R"({"filterTree":"Label = 'lot'"})", R"({"movementIds":"m1"})", R"({"movementIds":["m1,m2"]})", "{}"})
    EXPECT_EQ(post("/api/movement/mark-reservations-prepared", body).status, 400) << body;
  EXPECT_EQ(record("movement", "m1")["PreparedReservation"], false);
  EXPECT_EQ(rows("movement", "Label", "lot").size(), 4u);
}

TEST_F(StockActions, AReceptionRecordsWhatCameInAndBringsTheOrderUpToDate) {
  HttpResponse r = post("/api/supplierOrder/so1/receive",
                        R"({"deliveryNoteNumber":"BL-1","deliveryDate":"2026-03-02","lines":[)"
                        R"({"purchaseId":"p1","receivedQuantity":2,"clear":false},{"purchaseId":"p2","receivedQuantity":1,"clear":false}]})");
  ASSERT_EQ(r.status, 200) << r.body;
  EXPECT_EQ(json(r)["movementCount"], 2);
  Value movements = rows("movement", "SupplierOrderId", "so1");
  ASSERT_EQ(movements.size(), 2u);
  EXPECT_EQ(movements[0]["SupplierDeliveryNoteReference"], "BL-1");
  EXPECT_EQ(movements[0]["MovementTypeId"], "T-BUY");
  EXPECT_EQ(movements[0]["DepotId"], "D1");
  // The line's designation goes with what came in, for the supplier invoice's reconciliation.
  EXPECT_EQ(movements[0]["Designation"], "Chaudière");
  Value p1 = record("purchase", "p1"), p2 = record("purchase", "p2"), order = record("supplierorder", "so1");
  EXPECT_EQ(p1["Cleared"], true);
  EXPECT_EQ(p1["RemainingArticles"], 0);
  EXPECT_EQ(p2["Delivered"], 1);
  EXPECT_EQ(p2["RemainingArticles"], 2);
  EXPECT_EQ(p2["Cleared"], false);
  EXPECT_EQ(order["Partial"], true);
  EXPECT_EQ(order["Closed"], false);

  // The rest, settled: the order is closed.
  ASSERT_EQ(post("/api/supplierOrder/so1/receive",
                 R"({"deliveryNoteNumber":"BL-2","deliveryDate":"2026-03-03","lines":[{"purchaseId":"p2","receivedQuantity":1,"clear":true}]})").status, 200);
  order = record("supplierorder", "so1");
  EXPECT_EQ(order["Closed"], true);
  EXPECT_EQ(order["Partial"], false);
}

TEST_F(StockActions, AReceptionTakesOnlyTheOrdersOwnLinesAndQuantitiesOfAtLeastZero) {
  struct Case {
    const char* target;
    const char* body;
    int status;
  } cases[] = {
      {"/api/supplierOrder/so1/receive", R"({"deliveryNoteNumber":"BL","deliveryDate":"2026-03-02","lines":[{"purchaseId":"p9","receivedQuantity":1}]})", 400},
      {"/api/supplierOrder/so1/receive", R"({"deliveryNoteNumber":"BL","deliveryDate":"2026-03-02","lines":[{"purchaseId":"p1","receivedQuantity":-1}]})", 400},
      {"/api/supplierOrder/so1/receive", R"({"deliveryNoteNumber":"BL","deliveryDate":"2026-03-02","lines":[{"purchaseId":"p1","receivedQuantity":"2"}]})", 400},
      {"/api/supplierOrder/so1/receive", R"({"deliveryNoteNumber":"","deliveryDate":"2026-03-02","lines":[]})", 400},
      {"/api/supplierOrder/so2/receive", R"({"deliveryNoteNumber":"BL","deliveryDate":"2026-03-02","lines":[]})", 409},
      {"/api/supplierOrder/nobody/receive", R"({"deliveryNoteNumber":"BL","deliveryDate":"2026-03-02","lines":[]})", 404},
  };
  for (const Case& c : cases) EXPECT_EQ(post(c.target, c.body).status, c.status) << c.body;
  // Nothing was written by the refused receptions, not even the good line before a bad one.
  EXPECT_EQ(rows("movement", "SupplierOrderId", "so1").size(), 0u);
  EXPECT_EQ(record("purchase", "p9")["Delivered"], 0);
}

TEST_F(StockActions, ADuplicateIsANewOrderWithItsLinesAndNothingReceived) {
  ASSERT_EQ(post("/api/supplierOrder/so1/receive",
                 R"({"deliveryNoteNumber":"BL-1","deliveryDate":"2026-03-02","lines":[{"purchaseId":"p1","receivedQuantity":2,"clear":false}]})").status, 200);
  HttpResponse r = post("/api/supplierOrder/so1/duplicate");
  ASSERT_EQ(r.status, 200) << r.body;
  const std::string copy = json(r)["supplierOrderId"].get<std::string>();
  Value order = record("supplierorder", copy);
  EXPECT_EQ(order["SupplierOrderNumber"], "CF1 (copie)");
  EXPECT_EQ(order["Finished"], false);
  EXPECT_EQ(order["Partial"], false);
  Value lines = rows("purchase", "SupplierOrderId", copy);
  ASSERT_EQ(lines.size(), 2u);
  for (const Value& l : lines) {
    EXPECT_EQ(l["Delivered"], 0);
    EXPECT_EQ(l["Cleared"], false);
    EXPECT_EQ(l["RemainingArticles"], l["Amount"]);
  }
  EXPECT_EQ(post("/api/supplierOrder/nobody/duplicate").status, 404);
}

// The stock a movement leaves where it happened: an entry adds, an exit takes away, a transfer
// (an exit and an entry) moves it between depots and leaves the article's total, a reservation
// moves the reserved quantity, a vehicle's stock its own; a reception adds what came in; a
// deleted movement gives its quantity back.
TEST_F(StockActions, MovementsMoveTheStockWhereTheyHappen) {
  ok("POST", "/api/movementtype", R"([{"Id":"T-IN","Label":"Entrée","Direction":"E"}])");
  ok("POST", "/api/article", R"([{"Id":"A1","Reference":"R1","Available":10,"Reserved":1,"AvailableInVehicle":0}])");
  ok("POST", "/api/articledepot", R"([{"Id":"AD1","ArticleId":"A1","DepotId":"D1","Available":10,"Reserved":1}])");
  auto depot = [&](const char* id, const char* field) {
    for (const Value& r : rows("articledepot", "ArticleId", "A1"))
      if (r["DepotId"] == id) return r[field].is_number() ? r[field].get<double>() : 0.0;
    return -1.0;  // no row
  };
  auto article = [&](const char* field) { return record("article", "A1")[field].get<double>(); };
  struct Case {
    const char* movement;
    double d1, d2, available, reserved, inVehicle;
  } cases[] = {
      {R"({"Id":"x1","ArticleId":"A1","MovementTypeId":"T-IN","DepotId":"D1","Quantity":4})", 14, -1, 14, 1, 0},
      {R"({"Id":"x2","ArticleId":"A1","MovementTypeId":"T-OUT","DepotId":"D1","Quantity":5})", 9, -1, 9, 1, 0},
      {R"({"Id":"x3","ArticleId":"A1","MovementTypeId":"T-IN","DepotId":"D2","Quantity":5})", 9, 5, 14, 1, 0},
      {R"({"Id":"x4","ArticleId":"A1","MovementTypeId":"T-RES","DepotId":"D1","Quantity":2,"Reserved":true})", 9, 5, 14, 3, 0},
      {R"({"Id":"x5","ArticleId":"A1","MovementTypeId":"T-IN","VehicleId":"V1","Quantity":3})", 9, 5, 14, 3, 3},
      // Without a type of known direction, or without quantity, nothing moves.
      {R"({"Id":"x6","ArticleId":"A1","DepotId":"D1","Quantity":3})", 9, 5, 14, 3, 3},
      {R"({"Id":"x7","ArticleId":"A1","MovementTypeId":"T-IN","DepotId":"D1","Quantity":0})", 9, 5, 14, 3, 3},
  };
  for (const Case& c : cases) {
    ok("POST", "/api/movement", std::string("[") + c.movement + "]");
    EXPECT_EQ(depot("D1", "Available"), c.d1) << c.movement;
    EXPECT_EQ(depot("D2", "Available"), c.d2) << c.movement;
    EXPECT_EQ(article("Available"), c.available) << c.movement;
    EXPECT_EQ(article("Reserved"), c.reserved) << c.movement;
    EXPECT_EQ(article("AvailableInVehicle"), c.inVehicle) << c.movement;
  }
  EXPECT_EQ(depot("D1", "Reserved"), 3);
  EXPECT_EQ(rows("vehiclestock", "ArticleId", "A1")[0]["Available"], 3);

  // A deleted entry takes its quantity back out.
  ok("DELETE", "/api/movement", R"(["x1"])");
  EXPECT_EQ(depot("D1", "Available"), 5);
  EXPECT_EQ(article("Available"), 10);

  // A reception of 2 of A1 into the order's depot.
  ASSERT_EQ(post("/api/supplierOrder/so1/receive",
                 R"({"deliveryNoteNumber":"BL-1","deliveryDate":"2026-03-02","lines":[{"purchaseId":"p1","receivedQuantity":2,"clear":false}]})").status, 200);
  EXPECT_EQ(depot("D1", "Available"), 7);
  EXPECT_EQ(article("Available"), 12);
}

// An article's in-order quantities are what its purchases not settled still await, on no order
// or on an order not settled, overall and per depot: they follow a purchase made, a reception
// and a purchase deleted.
TEST_F(StockActions, InOrderIsWhatThePurchasesStillAwait) {
  ok("POST", "/api/article", R"([{"Id":"A1","Reference":"R1","InOrder":0}])");
  ok("POST", "/api/articledepot", R"([{"Id":"AD1","ArticleId":"A1","DepotId":"D1","InOrder":0}])");
  auto inOrder = [&] { return std::pair{record("article", "A1")["InOrder"].get<double>(), record("articledepot", "AD1")["InOrder"].get<double>()}; };
  // p1 (2 on so1, no depot of its own) and the new p3 (4 into D1, on no order yet).
  ok("POST", "/api/purchase", R"([{"Id":"p3","ArticleId":"A1","Amount":4,"Delivered":0,"DepotId":"D1"}])");
  EXPECT_EQ(inOrder(), std::pair(6.0, 4.0));
  ASSERT_EQ(post("/api/supplierOrder/so1/receive",
                 R"({"deliveryNoteNumber":"BL-1","deliveryDate":"2026-03-02","lines":[{"purchaseId":"p1","receivedQuantity":2,"clear":false}]})").status, 200);
  EXPECT_EQ(inOrder(), std::pair(4.0, 4.0));
  ok("DELETE", "/api/purchase", R"(["p3"])");
  EXPECT_EQ(inOrder(), std::pair(0.0, 0.0));
}

}  // namespace
}  // namespace vorlane::devserver::testing
