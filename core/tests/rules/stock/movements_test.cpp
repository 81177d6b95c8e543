// Movement defaults and derived fields, the multi-article and transfer-mirror commands, and
// the purchase price carried to the article.
#include <gtest/gtest.h>

#include "stock_fixture.hpp"

namespace vorlane::testing {
namespace {

// Checks what the movement rules fill in when a movement is created or edited, and what its
// commands create or pass on to the article. SetUp loads small chains of linked records, from
// quotation to construction site to paying client to client-at-site, each with a counterpart whose
// link or value is null. Tests create a movement, update one link and read the fields that follow
// from it. Whether a movement is new matters: one made by create() counts as new, one put in by
// load() counts as saved. The last test calls the enabling functions directly, without stores.
struct Movements : StockTest {
  void SetUp() override {
    // The base setup comes first; the records below are added to what it prepares.
    StockTest::SetUp();
    // Direction decides which commands apply: S for an exit, E for an entry, A for a purchase.
    // T-RES is an exit too, but a reserving one, so it shows whether Reserved follows the type.
    f.load("movementType", R"([
      {"Id": "T-OUT", "Label": "Sortie", "Direction": "S", "Reserved": false},
      {"Id": "T-IN", "Label": "Entrée", "Direction": "E", "Reserved": false},
      {"Id": "T-BUY", "Label": "Achat", "Direction": "A", "Reserved": false},
      {"Id": "T-RES", "Label": "Réservation", "Direction": "S", "Reserved": true}])");
    // A2 holds empty strings and a null price, to check that blanks reach a movement as null and
    // 0.
    f.load("article", R"([
      {"Id": "A1", "Label": "Vanne", "PurchaseUnitPrice": 12.5, "ArticleSupplierId": "SUP1"},
      {"Id": "A2", "Label": "", "PurchaseUnitPrice": null, "ArticleSupplierId": ""}])");
    f.load("client", R"([{"Id": "C1", "AnalyticId": "AN1", "SiteId": "S1"},
                         {"Id": "C2", "AnalyticId": null, "SiteId": "S2"}])");
    // A construction site leads to its payer, and the payer to the client-at-site whose ClientId
    // and SiteId both match: C1 at S1 gives SC1.
    f.load("siteClient", R"([{"Id": "SC1", "ClientId": "C1", "SiteId": "S1"},
                             {"Id": "SC2", "ClientId": "C2", "SiteId": "S2"}])");
    f.load("constructionSite", R"([{"Id": "CS1", "PayingClientId": "C1"}, {"Id": "CS0", "PayingClientId": null}])");
    f.load("quotation", R"([{"Id": "Q1", "ConstructionSiteId": "CS1"}, {"Id": "Q0", "ConstructionSiteId": null}])");
    f.load("technician", R"([{"Id": "TE1", "VehicleId": "V1"}, {"Id": "TE0", "VehicleId": null}])");
  }
};

// The default agency set at creation does not bring its depot; only a later change of agency does,
// here AG1 with D1. Values given at creation are kept over the defaults.
TEST_F(Movements, ANewMovementGetsTodayQuantityOneAndTheDefaultAgencyButNoDepot) {
  const std::string id = create("movement", R"({"ArticleId": null})");
  EXPECT_EQ(field("movement", id, "Date"), "2024-03-01");
  EXPECT_EQ(field("movement", id, "Quantity"), 1);
  EXPECT_EQ(field("movement", id, "AgencyId"), "AG2");
  EXPECT_TRUE(field("movement", id, "DepotId").is_null());
  update("movement", id, R"({"AgencyId": "AG1"})");
  EXPECT_EQ(field("movement", id, "DepotId"), "D1");
  const std::string given = create("movement", R"({"Date": "2024-02-10", "Quantity": 4, "AgencyId": "AG1"})");
  EXPECT_EQ(field("movement", given, "Date"), "2024-02-10");
  EXPECT_EQ(field("movement", given, "Quantity"), 4);
  EXPECT_EQ(field("movement", given, "AgencyId"), "AG1");
}

TEST_F(Movements, TheArticleBringsPriceSupplierDesignationAndTheAmount) {
  const std::string id = create("movement", R"({"Quantity": 3})");
  update("movement", id, R"({"ArticleId": "A1"})");
  Value m = get("movement", id);
  EXPECT_EQ(m["Price"], 12.5);
  // 3 × 12.5 = 37.5: the amount follows the price that the article has just brought, within the
  // same update.
  EXPECT_EQ(m["Amount"], 37.5);
  EXPECT_EQ(m["ArticleSupplierId"], "SUP1");
  EXPECT_EQ(m["Designation"], "Vanne");
  update("movement", id, R"({"ArticleId": "A2"})");
  m = get("movement", id);
  // A null purchase price overwrites the earlier 12.5 with 0, so nothing of the previous article
  // remains on the movement.
  EXPECT_EQ(m["Price"], 0);
  EXPECT_EQ(m["Amount"], 0);
  EXPECT_TRUE(m["ArticleSupplierId"].is_null());
  EXPECT_TRUE(m["Designation"].is_null());
  // A missing article keeps the price.
  update("movement", id, R"({"Price": 2})");
  // Here the id matches no article, unlike A2, which exists but is blank. The price typed by hand
  // stays, and 3 × 2 = 6.
  update("movement", id, R"({"ArticleId": "GONE"})");
  EXPECT_EQ(field("movement", id, "Price"), 2);
  EXPECT_EQ(field("movement", id, "Amount"), 6);
}

TEST_F(Movements, AQuotationBringsItsSiteWhichBringsItsClientAndAnalyticCode) {
  const std::string id = create("movement", "{}");
  // One link sets off the whole chain: Q1 gives CS1, its payer C1 gives SC1, and C1 gives AN1.
  update("movement", id, R"({"QuotationId": "Q1"})");
  Value m = get("movement", id);
  EXPECT_EQ(m["ConstructionSiteId"], "CS1");
  EXPECT_EQ(m["SiteClientId"], "SC1");
  EXPECT_EQ(m["AnalyticId"], "AN1");
  // A quotation without a construction site leaves the present one alone instead of clearing it.
  update("movement", id, R"({"QuotationId": "Q0"})");
  EXPECT_EQ(field("movement", id, "ConstructionSiteId"), "CS1");
  // Another client clears the construction site and its analytic code replaces the first.
  update("movement", id, R"({"SiteClientId": "SC2"})");
  m = get("movement", id);
  EXPECT_TRUE(m["ConstructionSiteId"].is_null());
  EXPECT_TRUE(m["AnalyticId"].is_null());
}

TEST_F(Movements, ClearingTheClientClearsTheSiteAndASiteWithoutPayerClearsTheClient) {
  const std::string id = create("movement", "{}");
  update("movement", id, R"({"ConstructionSiteId": "CS1"})");
  update("movement", id, R"({"SiteClientId": null})");
  EXPECT_TRUE(field("movement", id, "ConstructionSiteId").is_null());
  // The client is set again so that the next update has something to clear.
  update("movement", id, R"({"SiteClientId": "SC1"})");
  update("movement", id, R"({"ConstructionSiteId": "CS0"})");
  EXPECT_TRUE(field("movement", id, "SiteClientId").is_null());
}

TEST_F(Movements, TechnicianVehicleAndTypeReservation) {
  const std::string id = create("movement", "{}");
  // Two links change in one update, and each brings its own field.
  update("movement", id, R"({"TechnicianId": "TE1", "MovementTypeId": "T-RES"})");
  EXPECT_EQ(field("movement", id, "VehicleId"), "V1");
  EXPECT_EQ(field("movement", id, "Reserved"), true);
  // A technician without a vehicle clears the vehicle, and a movement without a type counts as not
  // reserved.
  update("movement", id, R"({"TechnicianId": "TE0", "MovementTypeId": null})");
  EXPECT_TRUE(field("movement", id, "VehicleId").is_null());
  EXPECT_EQ(field("movement", id, "Reserved"), false);
}

TEST_F(Movements, OneMovementPerLoadedArticleCopyingTheModel) {
  // The model is only passed to the command and never stored, which is why a single live movement
  // is expected afterwards.
  const Record model = json(R"({"Id": "M0", "Date": "2024-02-02", "AgencyId": "AG1", "MovementTypeId": "T-IN",
    "TechnicianId": "TE1", "DepotId": "", "Designation": "not copied", "SupplierInvoiceId": "FI1"})");
  Value out = f.command("movement", model, "create-multi-article-movements",
                        R"({"rows": [{"ArticleId": "A1", "Quantity": 2}, {"ArticleId": "GONE", "Quantity": 1}]})");
  // The row for GONE is skipped without failing the command, and the count tells only what was
  // created.
  EXPECT_EQ(out["_createdCount"], 1);
  std::vector<Value> made = f.live("movement");
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0]["ArticleId"], "A1");
  EXPECT_EQ(made[0]["Quantity"], 2);
  EXPECT_EQ(made[0]["Price"], 12.5);
  // The quantity comes from the row and the price from the article: 2 × 12.5 = 25.
  EXPECT_EQ(made[0]["Amount"], 25);
  EXPECT_EQ(made[0]["Date"], "2024-02-02");
  EXPECT_EQ(made[0]["TechnicianId"], "TE1");
  // An empty string in the model becomes null on the copy. The designation and supplier invoice
  // are not taken over at all.
  EXPECT_TRUE(made[0]["DepotId"].is_null());
  EXPECT_TRUE(made[0]["Designation"].is_null());
  EXPECT_TRUE(made[0]["SupplierInvoiceId"].is_null());
  // Rows that are not an array give a count of 0, not an error.
  EXPECT_EQ(f.command("movement", model, "create-multi-article-movements", R"({"rows": "A1"})")["_createdCount"], 0);
}

TEST_F(Movements, TheMirrorOfANewExitSharesANewGroup) {
  const std::string exit = create("movement", R"({"MovementTypeId": "T-OUT", "ArticleId": "A1", "Quantity": 2,
    "Price": 12.5, "Amount": 25, "TechnicianId": "TE1", "DepotId": "D9", "PurchaseId": "P1"})");
  Value out = command("movement", exit, "create-transfer-mirror",
                      R"({"transferMovementTypeId": "T-RES", "transferDepotId": "D2"})");
  // The exit had no group, so the command makes one and returns it along with the created
  // movement's id.
  ASSERT_TRUE(out["TransferGroupId"].is_string());
  EXPECT_EQ(out["_createdEntity"], "movement");
  Value mirror = get("movement", out["_createdId"].get<std::string>());
  EXPECT_EQ(mirror["TransferGroupId"], out["TransferGroupId"]);
  EXPECT_EQ(mirror["MovementTypeId"], "T-RES");
  // Reserved follows the mirror's own type, T-RES, not the exit's.
  EXPECT_EQ(mirror["Reserved"], true);
  EXPECT_EQ(mirror["DepotId"], "D2");
  // The technician and the purchase belong to the exit alone, while article, quantity and amount
  // must match on both sides.
  EXPECT_TRUE(mirror["TechnicianId"].is_null());
  EXPECT_TRUE(mirror["PurchaseId"].is_null());
  EXPECT_EQ(mirror["ArticleId"], "A1");
  EXPECT_EQ(mirror["Quantity"], 2);
  EXPECT_EQ(mirror["Amount"], 25);

  // An exit that already has a group keeps it, and the mirror joins G7.
  const std::string grouped = create("movement", R"({"MovementTypeId": "T-OUT", "TransferGroupId": "G7"})");
  Value again = command("movement", grouped, "create-transfer-mirror", R"({"transferMovementTypeId": "T-IN"})");
  EXPECT_EQ(field("movement", again["_createdId"].get<std::string>(), "TransferGroupId"), "G7");
}

TEST_F(Movements, NoMirrorForASavedExitAnEntryOrWithoutMirrorType) {
  f.load("movement", R"([{"Id": "SAVED", "MovementTypeId": "T-OUT"}])");
  const std::string entry = create("movement", R"({"MovementTypeId": "T-IN"})");
  const std::string exit = create("movement", R"({"MovementTypeId": "T-OUT"})");
  // Counted once the three movements exist, so the final comparison shows that none of the refused
  // commands created anything.
  const std::size_t before = f.live("movement").size();
  EXPECT_EQ(command("movement", "SAVED", "create-transfer-mirror", R"({"transferMovementTypeId": "T-IN"})"),
            Value::object());
  EXPECT_EQ(command("movement", entry, "create-transfer-mirror", R"({"transferMovementTypeId": "T-IN"})"),
            Value::object());
  // The type id must be a string; a number is refused like a missing one.
  EXPECT_EQ(command("movement", exit, "create-transfer-mirror", R"({"transferMovementTypeId": 3})"), Value::object());
  EXPECT_EQ(f.live("movement").size(), before);
}

TEST_F(Movements, APurchaseMovementsPriceReachesTheArticleAndItsChain) {
  f.load("article", R"([{"Id": "A3", "Type": "P", "PurchaseUnitPrice": 10, "OverheadCost": 0, "CostPrice": 10,
                         "MarginRate": 0, "SaleUnitPrice": 10}])");
  const std::string buy = create("movement", R"({"MovementTypeId": "T-BUY", "ArticleId": "A3", "Price": 7.125})");
  command("movement", buy, "apply-purchase-price-to-article");
  Value a = get("article", "A3");
  // 7.125 is rounded half up to two decimals, 7.13. With no overhead, the cost price takes the
  // same value.
  EXPECT_EQ(a["PurchaseUnitPrice"], 7.13);
  EXPECT_EQ(a["PurchasePriceDate"], "2024-03-01");
  EXPECT_EQ(a["CostPrice"], 7.13);
  // An entry is not a purchase, so its price of 1 must leave the article at 7.13.
  const std::string in = create("movement", R"({"MovementTypeId": "T-IN", "ArticleId": "A3", "Price": 1})");
  command("movement", in, "apply-purchase-price-to-article");
  EXPECT_EQ(field("article", "A3", "PurchaseUnitPrice"), 7.13);
}

// The flag tells whether the movement is new, and the last argument is its type's direction. An
// empty type id counts as none.
TEST(MovementActions, EnabledOnlyForNewMovementsOfTheRightDirection) {
  const Record m = Value::parse(R"({"MovementTypeId": "T", "ArticleId": "A"})");
  EXPECT_TRUE(rules::canCreateTransferMirror(m, true, "S"));
  EXPECT_FALSE(rules::canCreateTransferMirror(m, false, "S"));
  EXPECT_FALSE(rules::canCreateTransferMirror(m, true, "E"));
  EXPECT_FALSE(rules::canCreateTransferMirror(Value::parse(R"({"MovementTypeId": ""})"), true, "S"));
  EXPECT_TRUE(rules::canApplyPurchasePriceToArticle(m, true, "A"));
  EXPECT_FALSE(rules::canApplyPurchasePriceToArticle(m, true, "S"));
  EXPECT_FALSE(rules::canApplyPurchasePriceToArticle(Value::parse("{}"), true, "A"));
}

}  // namespace
}  // namespace vorlane::testing
