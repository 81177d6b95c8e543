// The stock reports over four articles, two vans and a movement.
#include "followup_fixture.hpp"

namespace vorlane::reports {
namespace {

// Sets up depot stock, van stock and movements around the same few articles, with quantities
// placed just on or next to the limits that decide whether a row is listed.
struct StockReports : ::testing::Test, FollowUpFixture {
  StockReports() {
    add("agency", R"([{"Id":"ag1","Name":"Agence Lyon"}])");
    add("articleFamily", R"([{"Id":"f1","Label":"Chaudières"},{"Id":"f2","Label":"Pièces"}])");
    add("articleSupplier", R"([{"Id":"su1","Name":"Fournil"}])");
    // a3 and a4 sit on either side of the restocking limit: 4 available + 6 on order reaches the
    // minimum of 10, while 4 + 5 = 9 leaves 1 to order. a1 is not marked for restocking. a2 has no
    // cost price, so its cells print empty where a zero would hide the gap.
    add("article", R"([
      {"Id":"a1","Reference":"A-1","ScanningCode":"300","Label":"Vanne","Available":3,"Reserved":2,"WeightedAverageCostPrice":10,
       "PurchaseUnitPrice":8,"SaleUnitPrice":12,"ArticleFamilyId":"f1"},
      {"Id":"a2","Reference":"B-2","Label":"Joint","Available":1,"ArticleFamilyId":"f2"},
      {"Id":"a3","Reference":"C-3","ConsideredForRestocking":true,"MinimumQuantity":10,"Available":4,"InOrder":6},
      {"Id":"a4","Reference":"D-4","Label":"Filtre","ConsideredForRestocking":true,"MinimumQuantity":10,"Available":4,"InOrder":5,
       "ArticleSupplierId":"su1","ArticleReferenceFromSupplier":"F-77"}])");
    // The empty location comes first on purpose: it must be skipped, and A-3 wins over B-9 because
    // it comes earlier.
    add("articleDepot", R"([{"Id":"d1","ArticleId":"a1","Location":""},{"Id":"d2","ArticleId":"a1","Location":"A-3"},
                            {"Id":"d3","ArticleId":"a1","Location":"B-9"}])");
    add("vehicle", R"([{"Id":"v1","Designation":"Camion 1"},{"Id":"v2","Designation":"Camion 2"}])");
    // vs1 lacks 1 piece (5 - 4) and vs3 also 1 (2 - 1). vs2 has nothing available, but its minimum
    // of 0 keeps it off the reload list, though it still appears in the stock state of the vans.
    add("vehicleStock", R"([{"Id":"vs1","VehicleId":"v1","ArticleId":"a1","Available":4,"Minimum":5},
                            {"Id":"vs2","VehicleId":"v1","ArticleId":"a2","Available":0,"Minimum":0},
                            {"Id":"vs3","VehicleId":"v2","ArticleId":"a2","Available":1,"Minimum":2}])");
    // Direction A has a printed word, Achat. X has none and must come out as stored.
    add("movementType", R"([{"Id":"mt1","Direction":"A","Label":"Achat fournisseur"},{"Id":"mt2","Direction":"X","Label":"Autre"}])");
    // Without a ClientId the link leads to no client, so the movement prints a dash.
    add("siteClient", R"([{"Id":"sc1"}])");
    // m1 is stored first but dated later, so the expected order m2, m1 proves the sort by date.
    // The total amount is 20 + 5 = 25.
    add("movement", R"([{"Id":"m1","Date":"2026-03-01","ArticleId":"a1","MovementTypeId":"mt1","SiteClientId":"sc1","Quantity":2,"Price":10,"Amount":20},
                        {"Id":"m2","Date":"2026-02-01","ArticleId":"a1","MovementTypeId":"mt2","Quantity":1,"Amount":5,"Label":"Casse"}])");
  }
};

TEST_F(StockReports, ReportsReadAsTheTableSays) {
  // Both articles are needed for the totals: a1 gives 5 x 10 = 50 at cost price, and a2, without
  // one, adds 0.
  const std::vector<std::string> a12 = {"a1", "a2"};
  // The quantity of a1 is 3 available + 2 reserved = 5, plus 4 in the vans = 9 for the global
  // stock. At the sale price the amount is 5 x 12 = 60. Group keys differ by report: the stock
  // state uses the vehicle's designation and the family's label, while restocking uses the ids
  // su1, v1 and v2. The title cases hold only while the report's current day is 15 March 2026.
  checkCases(*this, {
      {"3 available and 2 reserved: reserved", "stock-state", a12, R"({"quantity":"reserved"})", "a1", "quantity", "2"},
      {"available", "stock-state", a12, R"({"quantity":"available"})", "a1", "quantity", "3"},
      {"total", "stock-state", a12, "{}", "a1", "quantity", "5"},
      {"global total with 4 more in vehicles", "stock-state", a12, R"({"typeStock":"global"})", "a1", "quantity", "9"},
      {"global reserved adds no vehicle", "stock-state", a12, R"({"typeStock":"global","quantity":"reserved"})", "a1", "quantity", "2"},
      {"vehicles grouped by family", "stock-state", a12, R"({"typeStock":"vehicles","grouping":"family"})", "", "@rows",
       "Camion 1|Chaudières__header,vs1,Camion 1|Chaudières__totals,Camion 1|Pièces__header,vs2,Camion 1|Pièces__totals,"
       "Camion 2|Pièces__header,vs3,Camion 2|Pièces__totals,__grandTotals"},
      {"the vehicle - family header", "stock-state", a12, R"({"typeStock":"vehicles","grouping":"family"})",
       "Camion 1|Chaudières__header", "@label", "Camion 1 - Chaudières"},
      {"vehicles without grouping: one group per vehicle", "stock-state", a12, R"({"typeStock":"vehicles"})", "Camion 2|__header",
       "@label", "Camion 2"},
      {"a vehicle row's quantity is its available", "stock-state", a12, R"({"typeStock":"vehicles","quantity":"reserved"})", "vs1",
       "quantity", "4"},
      {"no PRMP prints empty", "stock-state", a12, "{}", "a2", "prmp", ""},
      {"and an empty PRMP amount", "stock-state", a12, "{}", "a2", "mtPrmp", ""},
      {"PRMP totals count it 0", "stock-state", a12, "{}", "__grandTotals", "mtPrmp", "50"},
      {"valued at the sale price", "stock-state", a12, "{}", "a1", "amount", "60"},
      {"the first non-empty location", "stock-state", a12, "{}", "a1", "location", "A-3"},
      {"without grouping: one group, no header nor totals", "stock-state", a12, "{}", "", "@rows", "a1,a2,__grandTotals"},
      {"grouped by family", "stock-state", a12, R"({"grouping":"family"})", "", "@rows",
       "Chaudières__header,a1,Chaudières__totals,Pièces__header,a2,Pièces__totals,__grandTotals"},
      {"the bar code as reference", "stock-state", a12, R"({"reference":"gencod"})", "a1", "reference", "300"},
      {"the title of today", "stock-state", a12, "{}", "", "@title", "Etat du stock au 15/03/2026"},
      {"the global title", "stock-state", a12, R"({"typeStock":"global"})", "", "@title", "Etat du stock global au 15/03/2026"},
      {"the only agency", "stock-state", a12, "{}", "", "@agency", "Agence Lyon"},
      {"minimum 10, 4 available, 6 on order: not listed; 5 on order: listed", "stock-restocking", {"a1", "a3", "a4"}, "{}", "",
       "@rows", "su1__header,a4"},
      {"with 1 to order", "stock-restocking", {"a3", "a4"}, "{}", "a4", "toOrder", "1"},
      {"the supplier's reference", "stock-restocking", {"a4"}, "{}", "a4", "supplierRef", "F-77"},
      {"the supplier header", "stock-restocking", {"a4"}, "{}", "su1__header", "@label", "Fournil"},
      {"a van row of minimum 0 never", "vehicle-restocking", {"v1", "v2"}, "{}", "", "@rows", "v1__header,vs1,v2__header,vs3"},
      {"what to reload", "vehicle-restocking", {"v1", "v2"}, "{}", "vs1", "toOrder", "1"},
      {"direction A prints Achat", "movement-list", {"m1", "m2"}, "{}", "m1", "direction", "Achat"},
      {"another direction as stored", "movement-list", {"m1", "m2"}, "{}", "m2", "direction", "X"},
      {"a site client without client", "movement-list", {"m1", "m2"}, "{}", "m1", "client", "—"},
      {"by date within the family", "movement-list", {"m1", "m2"}, "{}", "", "@rows",
       "Chaudières__header,m2,m1,Chaudières__totals,__grandTotals"},
      {"the article cell", "movement-list", {"m2"}, "{}", "m2", "article", "A-1 | Vanne | Casse"},
      {"by supplier: the placeholder", "movement-list", {"m1"}, R"({"grouping":"supplier"})", "(sans)__header", "@label",
       "(sans fournisseur)"},
      {"the totals", "movement-list", {"m1", "m2"}, "{}", "__grandTotals", "amount", "25"},
  });
}

// With stockValue set to A, the stock is valued at the purchase price: 5 x 8 = 40, against 60 at
// the sale price in the table above. The second agency again empties the header name.
TEST_F(StockReports, PurchaseValuationAndTwoAgencies) {
  setting("stockValue", "A", "varchar");
  add("agency", R"([{"Id":"ag2","Name":"Agence Nord"}])");
  const Value doc = build("stock-state", {"a1"});
  EXPECT_EQ(readOf(doc, "a1", "price"), "8");
  EXPECT_EQ(readOf(doc, "a1", "amount"), "40");
  // The column is read by position, counted from 0, so inserting a column before it breaks this
  // line even if the label is right.
  EXPECT_EQ(tableOf(doc)["columns"][6]["label"], "P.A.");
  EXPECT_EQ(readOf(doc, "", "@agency"), "");
}

TEST_F(StockReports, TheStockStatePlanLoadsTheRowsOfTheArticles) {
  // The last argument selects the step of the load plan. This one fetches depot and van rows as
  // children of the requested articles.
  const auto step = loadStep(*findReport("stock-state"), stores, {"a1", "a2"}, 1);
  // The plan is compared as text, so the order of the loads, the order of their keys and the page
  // size all count.
  EXPECT_EQ(toJsonText((*step)["loads"]),
            R"([{"store":"articleDepot","mode":"children","field":"ArticleId","values":["a1","a2"],"pageSize":500},)"
            R"({"store":"vehicleStock","mode":"children","field":"ArticleId","values":["a1","a2"],"pageSize":500}])");
}

}  // namespace
}  // namespace vorlane::reports
