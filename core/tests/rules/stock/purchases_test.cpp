// Purchase lines and supplier orders: defaults, the quantity, price and remaining chain, the
// article's data and the reorder suggestion, client and site injection, the order's supplier
// on its lines, the order total, the delivery site and a new order line.
#include <gtest/gtest.h>

#include "stock_fixture.hpp"

namespace vorlane::testing {
namespace {

// Checks how purchase lines and supplier orders fill each other in. An article, agency, depot or
// construction site set on a line brings further fields, quantities feed the line's total, and
// line totals feed the order's. SetUp loads articles with different stock levels along with
// suppliers, clients and sites, some with blank or missing links; orders and lines are added by
// each test. create() makes a new record and savedOrder() an already saved one, a difference that
// decides whether the order's reference may change. Amount on a line is its quantity; the money is
// in Price and TotalPrice.
struct Purchases : StockTest {
  void SetUp() override {
    StockTest::SetUp();
    // The suggested quantity is the minimum less what is available and in order, rounded up to
    // whole packages. A1 lacks 10 - 3 - 2 = 5, which makes 8 in packages of 4. A2 is above its
    // minimum, and A3 has the same shortfall as A1 with a packaging of 0.
    f.load("article", R"([
      {"Id": "A1", "Label": "Vanne", "PurchaseUnitPrice": 12.34, "PublicPrice": 20, "ArticleSupplierId": "SUP1",
       "ArticleReferenceFromSupplier": "REF-1", "MinimumQuantity": 10, "Available": 3, "InOrder": 2, "Packaging": 4},
      {"Id": "A2", "Label": "Joint", "PurchaseUnitPrice": 1.5, "MinimumQuantity": 1, "Available": 5, "InOrder": 0},
      {"Id": "A3", "Label": "Tube", "PurchaseUnitPrice": 2, "MinimumQuantity": 10, "Available": 3, "InOrder": 2,
       "Packaging": 0}])");
    // The null InOrder counts as 0, so the depot lacks 6 - 1 = 5.
    f.load("articleDepot", R"([{"Id": "AD1", "ArticleId": "A1", "DepotId": "D1", "MinimumQuantity": 6,
                                "Available": 1, "InOrder": null}])");
    f.load("articleSupplier", R"([{"Id": "SUP1", "OrderReference": "CPT-1", "SiteId": "S-SUP1"},
                                  {"Id": "SUP2", "OrderReference": "", "SiteId": null}])");
    f.load("client", R"([{"Id": "C1", "AnalyticId": "AN1", "SiteId": "S1"}, {"Id": "C3", "SiteId": "S3"}])");
    // C1 stands at two sites, but only SC1 has the client's own site S1. SC9 points to a client
    // that is not loaded, and C3 has no entry at all.
    f.load("siteClient", R"([{"Id": "SC1", "ClientId": "C1", "SiteId": "S1"}, {"Id": "SC9", "ClientId": "C9"},
                             {"Id": "SC1B", "ClientId": "C1", "SiteId": "S1-B"}])");
    f.load("constructionSite", R"([{"Id": "CS1", "PayingClientId": "C1"}, {"Id": "CS3", "PayingClientId": "C3"}])");
  }
  // Expects a JSON array with at least one order and returns the first one's id.
  std::string savedOrder(const char* json) {
    f.load("supplierOrder", json);
    return member(Value::parse(json)[0], "Id").get<std::string>();
  }
};

TEST_F(Purchases, DefaultsOfANewLineAndANewOrder) {
  const std::string line = create("purchase", "{}");
  EXPECT_EQ(field("purchase", line, "Date"), "2024-03-01");
  EXPECT_EQ(field("purchase", line, "AgencyId"), "AG2");
  EXPECT_TRUE(field("purchase", line, "DepotId").is_null());
  // The delivery date defaults to today by itself and is not taken from the order date given.
  const std::string order = create("supplierOrder", R"({"Date": "2024-01-05"})");
  EXPECT_EQ(field("supplierOrder", order, "Date"), "2024-01-05");
  EXPECT_EQ(field("supplierOrder", order, "DeliveryDate"), "2024-03-01");
  EXPECT_EQ(field("supplierOrder", order, "AgencyId"), "AG2");
}

TEST_F(Purchases, QuantityTimesPriceAndTheRemainingQuantity) {
  const std::string line = create("purchase", "{}");
  update("purchase", line, R"({"Amount": 3, "Price": 12.34})");
  // 3 × 12.34 = 37.02.
  EXPECT_EQ(field("purchase", line, "TotalPrice"), 37.02);
  // A delivery lowers what remains, 3 - 1 = 2, but not the price, which stays on the ordered
  // quantity.
  update("purchase", line, R"({"Delivered": 1})");
  EXPECT_EQ(field("purchase", line, "RemainingArticles"), 2);
  EXPECT_EQ(field("purchase", line, "TotalPrice"), 37.02);
}

TEST_F(Purchases, TheArticleBringsItsDataAndTheReorderQuantityRoundedToPackaging) {
  const std::string line = create("purchase", "{}");
  update("purchase", line, R"({"ArticleId": "A1"})");
  Value p = get("purchase", line);
  EXPECT_EQ(p["Designation"], "Vanne");
  EXPECT_EQ(p["ArticleSupplierId"], "SUP1");
  EXPECT_EQ(p["ArticleReferenceFromSupplier"], "REF-1");
  EXPECT_EQ(p["PublicPrice"], 20);
  // Setting the article alone runs the whole chain: the suggested 8 units give 8 × 12.34 = 98.72,
  // and with nothing delivered all 8 remain.
  EXPECT_EQ(p["Amount"], 8);
  EXPECT_EQ(p["TotalPrice"], 98.72);
  EXPECT_EQ(p["RemainingArticles"], 8);
}

TEST_F(Purchases, StockAboveTheMinimumKeepsTheQuantityNoPackagingGivesTheRawShortfall) {
  const std::string line = create("purchase", R"({"Amount": 2})");
  // 1 - 5 is below zero, so no quantity is suggested and the 2 already entered stays.
  update("purchase", line, R"({"ArticleId": "A2"})");
  EXPECT_EQ(field("purchase", line, "Amount"), 2);
  // With a packaging of 0 there is nothing to round to, so the shortfall of 5 is used as it is and
  // replaces the 2.
  update("purchase", line, R"({"ArticleId": "A3"})");
  EXPECT_EQ(field("purchase", line, "Amount"), 5);
}

TEST_F(Purchases, TheDepotsStockIsUsedWhenItHasOneElseTheArticles) {
  const std::string line = create("purchase", R"({"ArticleId": "A1"})");
  // The agency brings its depot, and the depot in turn has the quantity worked out again.
  update("purchase", line, R"({"AgencyId": "AG1"})");  // depot D1
  EXPECT_EQ(field("purchase", line, "DepotId"), "D1");
  EXPECT_EQ(field("purchase", line, "Amount"), 8);  // 6 - 1 = 5, packaging 4
  // No stock record links A1 to D7, so the article's own figures apply: 10 - 3 - 2 = 5, rounded up
  // to 8.
  update("purchase", line, R"({"DepotId": "D7"})");
  EXPECT_EQ(field("purchase", line, "Amount"), 8);
}

TEST_F(Purchases, ClientAndConstructionSiteInjection) {
  const std::string line = create("purchase", "{}");
  update("purchase", line, R"({"ConstructionSiteId": "CS1"})");
  EXPECT_EQ(field("purchase", line, "SiteClientId"), "SC1");
  EXPECT_EQ(field("purchase", line, "AnalyticId"), "AN1");
  // The client brought by a construction site must not clear that same site in return.
  EXPECT_EQ(field("purchase", line, "ConstructionSiteId"), "CS1");
  // C3 has no client-at-site of its own site: the client stays.
  update("purchase", line, R"({"ConstructionSiteId": "CS3"})");
  EXPECT_EQ(field("purchase", line, "SiteClientId"), "SC1");
  // The line is now at CS3, paid by C3, while SC1B belongs to C1. The client chosen last wins and
  // the site is cleared.
  update("purchase", line, R"({"SiteClientId": "SC1B"})");
  EXPECT_TRUE(field("purchase", line, "ConstructionSiteId").is_null());
  // A client-at-site whose client is not loaded changes nothing.
  update("purchase", line, R"({"ConstructionSiteId": "CS1", "SiteClientId": "SC9"})");
  EXPECT_EQ(field("purchase", line, "ConstructionSiteId"), "CS1");
}

TEST_F(Purchases, ALineOfAnOrderKeepsTheOrdersSupplier) {
  savedOrder(R"([{"Id": "O1", "ArticleSupplierId": "SUP2"}])");
  const std::string line = create("purchase", R"({"SupplierOrderId": "O1", "ArticleSupplierId": "SUP2"})");
  update("purchase", line, R"({"ArticleId": "A1"})");
  // The article's usual supplier is SUP1, but the order is placed with SUP2. REF-1 is SUP1's
  // reference, so it is left out too.
  EXPECT_EQ(field("purchase", line, "ArticleSupplierId"), "SUP2");
  EXPECT_TRUE(field("purchase", line, "ArticleReferenceFromSupplier").is_null());
}

TEST_F(Purchases, ChangingTheSupplierRealignsLinesAndTheReferenceOnlyOnANewOrder) {
  savedOrder(R"([{"Id": "O1", "ArticleSupplierId": "SUP2", "OrderReference": "OLD"}])");
  f.load("purchase", R"([{"Id": "P1", "SupplierOrderId": "O1", "ArticleSupplierId": "SUP2",
                          "ArticleReferenceFromSupplier": "X"},
                         {"Id": "P2", "SupplierOrderId": "O2", "ArticleSupplierId": "SUP2",
                          "ArticleReferenceFromSupplier": "Y"}])");
  // The order is a saved one: its reference stays while its lines still follow the new supplier.
  update("supplierOrder", "O1", R"({"ArticleSupplierId": "SUP1"})");
  EXPECT_EQ(field("supplierOrder", "O1", "OrderReference"), "OLD");
  EXPECT_EQ(field("purchase", "P1", "ArticleSupplierId"), "SUP1");
  // The old reference belonged to the previous supplier, so it is cleared rather than carried
  // over.
  EXPECT_TRUE(field("purchase", "P1", "ArticleReferenceFromSupplier").is_null());
  // P2 had the same supplier but is on another order, so it is left alone.
  EXPECT_EQ(field("purchase", "P2", "ArticleReferenceFromSupplier"), "Y");
  const std::string fresh = create("supplierOrder", "{}");
  update("supplierOrder", fresh, R"({"ArticleSupplierId": "SUP1"})");
  EXPECT_EQ(field("supplierOrder", fresh, "OrderReference"), "CPT-1");
  // SUP2 has an empty reference, which must replace CPT-1 by null instead of leaving the first
  // supplier's reference in place.
  update("supplierOrder", fresh, R"({"ArticleSupplierId": "SUP2"})");
  EXPECT_TRUE(field("supplierOrder", fresh, "OrderReference").is_null());
}

TEST_F(Purchases, TheOrderTotalFollowsItsLines) {
  savedOrder(R"([{"Id": "O1", "TotalPrice": 0}, {"Id": "O2", "TotalPrice": 0}])");
  f.load("purchase", R"([{"Id": "P1", "SupplierOrderId": "O1", "Amount": 1, "Price": 10.1, "TotalPrice": 10.1},
                         {"Id": "P2", "SupplierOrderId": "O1", "Amount": 1, "Price": 20.2, "TotalPrice": 20.2}])");
  // Creating a line is enough to update the order: 10.1 + 20.2 + 30.3 = 60.6.
  const std::string third = create("purchase", R"({"SupplierOrderId": "O1", "TotalPrice": 30.3})");
  EXPECT_EQ(field("supplierOrder", "O1", "TotalPrice"), 60.6);
  // A line marked for deletion stops counting at once, 20.2 + 30.3 = 50.5, and counts again when
  // the mark is taken off.
  ASSERT_TRUE(f.store("purchase").markForDeletion("P1").ok());
  EXPECT_EQ(field("supplierOrder", "O1", "TotalPrice"), 50.5);
  ASSERT_TRUE(f.store("purchase").unmarkForDeletion("P1").ok());
  EXPECT_EQ(field("supplierOrder", "O1", "TotalPrice"), 60.6);
  // The change passes through two levels: P2 becomes 2 × 20.2 = 40.4, and the order 10.1 + 40.4 +
  // 30.3 = 80.8.
  update("purchase", "P2", R"({"Amount": 2})");
  EXPECT_EQ(field("supplierOrder", "O1", "TotalPrice"), 80.8);
  // Undoing the creation takes the third line's 30.3 away again.
  ASSERT_TRUE(f.store("purchase").revertCreate(third).ok());
  EXPECT_EQ(field("supplierOrder", "O1", "TotalPrice"), 50.5);
}

// The order a line leaves loses its amount at once, not only the order it joins.
TEST_F(Purchases, TheOrderALineLeavesIsRecomputedToo) {
  savedOrder(R"([{"Id": "O1", "TotalPrice": 30.3}, {"Id": "O2", "TotalPrice": 0}])");
  f.load("purchase", R"([{"Id": "P1", "SupplierOrderId": "O1", "TotalPrice": 10.1},
                         {"Id": "P2", "SupplierOrderId": "O1", "TotalPrice": 20.2}])");
  update("purchase", "P2", R"({"SupplierOrderId": "O2"})");
  EXPECT_EQ(field("supplierOrder", "O1", "TotalPrice"), 10.1);
  EXPECT_EQ(field("supplierOrder", "O2", "TotalPrice"), 20.2);
  // The line joins no other order here, so O1 has to be found from the previous value; without
  // lines its total is 0.
  update("purchase", "P1", R"({"SupplierOrderId": null})");
  EXPECT_EQ(field("supplierOrder", "O1", "TotalPrice"), 0);
}

TEST_F(Purchases, TheDeliverySiteByMode) {
  savedOrder(R"([{"Id": "O1", "SiteClientId": "SC1", "ArticleSupplierId": "SUP1", "SiteId": "OLD"},
                 {"Id": "O0", "SiteClientId": null, "ArticleSupplierId": "SUP2"}])");
  // An empty result means that the site is left as it is, while a null SiteId clears it. A
  // supplier without a site gives null, but an order without a client, an agency id that is not a
  // string or an unknown mode gives the empty result.
  struct Case {
    const char* order;
    const char* params;
    const char* expected;
  } cases[] = {
      {"O1", R"({"mode": "none"})", R"({"SiteId":null})"},
      {"O1", R"({"mode": "client"})", R"({"SiteId":"S1"})"},
      {"O0", R"({"mode": "client"})", "{}"},
      {"O1", R"({"mode": "supplier"})", R"({"SiteId":"S-SUP1"})"},
      {"O0", R"({"mode": "supplier"})", R"({"SiteId":null})"},
      {"O1", R"({"mode": "agency", "agencyId": "AG1"})", R"({"SiteId":"S-AG1"})"},
      {"O1", R"({"mode": "agency", "agencyId": 5})", "{}"},
      {"O1", R"({"mode": "depot"})", "{}"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(toJsonText(command("supplierOrder", c.order, "set-delivery-address", c.params)), c.expected)
        << c.order << " " << c.params;
}

TEST_F(Purchases, ANewOrderLineInheritsTheOrdersReferences) {
  // The order has one empty and one null reference, to show how blanks pass to the line.
  savedOrder(R"([{"Id": "O1", "ArticleSupplierId": "SUP1", "SiteClientId": "SC1", "DepotId": "D1",
                  "ConstructionSiteId": "", "AgencyId": null, "TotalPrice": 0}])");
  Value out = command("supplierOrder", "O1", "add-order-line");
  EXPECT_EQ(out["_createdEntity"], "purchase");
  Value line = get("purchase", out["_createdId"].get<std::string>());
  EXPECT_EQ(line["SupplierOrderId"], "O1");
  EXPECT_EQ(line["ArticleSupplierId"], "SUP1");
  EXPECT_EQ(line["SiteClientId"], "SC1");
  EXPECT_EQ(line["DepotId"], "D1");
  // The empty string arrives as null.
  EXPECT_TRUE(line["ConstructionSiteId"].is_null());
  // A null agency on the order does not block the default, so the line gets AG2 like any new line.
  EXPECT_EQ(line["AgencyId"], "AG2");
  EXPECT_EQ(line["Date"], "2024-03-01");
}

}  // namespace
}  // namespace vorlane::testing
