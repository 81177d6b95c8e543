// The purchasing reports over three purchases and four supplier orders.
#include "followup_fixture.hpp"

namespace vorlane::reports {
namespace {

// Seeds purchases, supplier orders and the records they point to, then compares the
// purchases-in-preparation, price-request and supplier-reminders reports with a table of expected
// texts. The fixture's constructor fills the stores before the test body runs, so the cases share
// the same records and differ in report, selection, row and column. Purchases lead to their
// article, supplier, site and appointment, and p2 also belongs to order o1. That one link takes p2
// out of the preparation and gives o1 its row among the reminders.
struct PurchasingReports : ::testing::Test, FollowUpFixture {
  PurchasingReports() {
    add("agency", R"([{"Id":"ag1","Name":"Agence Lyon"}])");
    // The supplier groups print Bricaud before Fournil, although su1 comes first both here and in
    // the selection. Without a phone, su2 also shows that the header drops the whole phone part
    // and not just the number.
    add("articleSupplier", R"([{"Id":"su1","Name":"Fournil","Phone":"0102","Email":"f@x.fr"},{"Id":"su2","Name":"Bricaud","Email":"b@x.fr"}])");
    add("deviceBrand", R"([{"Id":"br1","Label":"Chaffo"}])");
    add("article", R"([{"Id":"a1","Reference":"A-1","Label":"Vanne","DeviceBrandId":"br1","ArticleReferenceFromBrand":"CH-1",
                        "ArticleReferenceFromSupplier":"F-1"},{"Id":"a2","Reference":"B-2","Label":"Joint"}])");
    // The client has no name of its own: p1 reaches "Martin SA" through sc1, c1 and le1, while the
    // reference CL1 comes from the client record. Breaking a link in this chain changes the
    // expected client cell.
    add("client", R"([{"Id":"c1","LegalEntityId":"le1","Reference":"CL1"}])");
    add("legalEntity", R"([{"Id":"le1","Name":"Martin SA"}])");
    add("siteClient", R"([{"Id":"sc1","ClientId":"c1"}])");
    add("appointment", R"([{"Id":"ap1","AppointmentNumber":"RDV7"}])");
    // Both p1 and p2 carry a text that differs from their article's label, so the cases can tell
    // which one prints: "Vanne 3 voies" and not "Vanne", "Joint fibre" and not "Joint".
    add("purchase", R"([
      {"Id":"p1","Date":"2026-03-02","ArticleId":"a1","ArticleSupplierId":"su1","SiteClientId":"sc1","AppointmentId":"ap1",
       "Designation":"Vanne 3 voies","Amount":2,"Price":10,"TotalPrice":20,"AgencyId":"ag1"},
      {"Id":"p2","Date":"2026-03-01","ArticleId":"a2","ArticleSupplierId":"su1","Label":"Joint fibre","Amount":1,"Price":3,"TotalPrice":3,
       "SupplierOrderId":"o1"},
      {"Id":"p3","Date":"2026-03-03","ArticleId":"a2","ArticleSupplierId":"su2","Amount":4,"Price":1,"TotalPrice":4}])");
    // The four orders cover the combinations that matter: o2 is not finished and o3 is finished
    // and closed, so both stay out. The reminders keep o1, whose Closed is false, and o4, which
    // has no Closed member at all.
    add("supplierOrder", R"([
      {"Id":"o1","Date":"2026-03-01","SupplierOrderNumber":"CF1","ArticleSupplierId":"su1","DeliveryDate":"2026-03-20","Finished":true,"Closed":false,"Partial":true},
      {"Id":"o2","Date":"2026-03-02","SupplierOrderNumber":"CF2","ArticleSupplierId":"su1","Finished":false},
      {"Id":"o3","Date":"2026-03-03","SupplierOrderNumber":"CF3","ArticleSupplierId":"su2","Finished":true,"Closed":true},
      {"Id":"o4","Date":"2026-03-04","SupplierOrderNumber":"CF4","ArticleSupplierId":"su2","DeliveryDate":"2026-03-25","Finished":true}])");
  }
};

TEST_F(PurchasingReports, ReportsReadAsTheTableSays) {
  const std::vector<std::string> purchases = {"p1", "p2", "p3"};
  const std::vector<std::string> orders = {"o1", "o2", "o3", "o4"};
  // A case gives the report, the selected ids, the parameters, the row, the column and the
  // expected text. Names starting with @ read something other than a column, such as the joined
  // row ids or the subtitle, which needs no row. The su1 total is 20 because p2, worth 3, is
  // already ordered; the price request counts it again and reaches 3 purchases.
  checkCases(*this, {
      {"a purchase already in an order is left out", "purchases-in-preparation", purchases, "{}", "", "@rows",
       "su2__header,p3,su2__totals,su1__header,p1,su1__totals,__grandTotals"},
      {"and not counted", "purchases-in-preparation", purchases, "{}", "", "@subtitle", "2 achats"},
      {"the client with its reference", "purchases-in-preparation", purchases, "{}", "p1", "client", "Martin SA | Réf.: CL1"},
      {"the appointment number", "purchases-in-preparation", purchases, "{}", "p1", "appointment", "RDV7"},
      {"the designation", "purchases-in-preparation", purchases, "{}", "p1", "article", "A-1 | Vanne 3 voies"},
      {"the supplier totals", "purchases-in-preparation", purchases, "{}", "su1__totals", "amount", "20"},
      {"the totals' label", "purchases-in-preparation", purchases, "{}", "su1__totals", "@label", "Total fournisseur"},
      {"price request: every purchase", "price-request", purchases, "{}", "", "@subtitle", "3 achats"},
      {"price request: the price stays empty", "price-request", purchases, "{}", "p1", "price", ""},
      {"price request: the supplier header with its phone", "price-request", purchases, "{}", "su1__header", "@label",
       "Fournil - Tél : 0102 - f@x.fr"},
      {"price request: a supplier without phone", "price-request", purchases, "{}", "su2__header", "@label", "Bricaud - b@x.fr"},
      {"price request: the brand and its reference", "price-request", purchases, "{}", "p1", "brand", "Chaffo | Réf.: CH-1"},
      {"price request: the article's supplier reference", "price-request", purchases, "{}", "p1", "supplierRef", "F-1"},
      {"price request: the label without designation", "price-request", purchases, "{}", "p2", "article", "B-2 | Joint fibre"},
      {"reminders: not finished, or finished and settled, left out", "supplier-reminders", orders, "{}", "", "@rows",
       "su2__header,o4,su1__header,o1-p2"},
      {"reminders: an awaited order without purchase prints one row", "supplier-reminders", orders, "{}", "o4", "order",
       "CF4 | 2026-03-04"},
      {"reminders: its delivery date", "supplier-reminders", orders, "{}", "o4", "delivery", "2026-03-25"},
      {"reminders: its empty quantity", "supplier-reminders", orders, "{}", "o4", "quantity", ""},
      {"reminders: partial delivery", "supplier-reminders", orders, "{}", "o1-p2", "delivery", "2026-03-20 | Livraison partielle"},
      {"reminders: the count", "supplier-reminders", orders, "{}", "", "@subtitle", "2 commandes en attente"},
  });
}

}  // namespace
}  // namespace vorlane::reports
