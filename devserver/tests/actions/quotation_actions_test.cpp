// The invoice the server makes from a customer order ("Facturer"): totalled as it is made,
// from the invoiced quantities of the chosen lines, with its VAT at each line's rate, its
// total including tax and net to pay, one VAT breakdown row per rate, and its due date; its lines keep their costs.
#include <gtest/gtest.h>

#include <map>

#include "server_fixture.hpp"

namespace vorlane::devserver::testing::quotation_actions_test {
namespace {

const std::string kOrder = "0190a000-0000-7000-8000-0000000d0001";
const std::string kVat20 = "0190a000-0000-7000-8000-0000000d0020";
const std::string kVat10 = "0190a000-0000-7000-8000-0000000d0010";
const std::string kMethod = "0190a000-0000-7000-8000-0000000d0030";
const std::string kClient = "0190a000-0000-7000-8000-0000000d0040";
const std::string kSiteClient = "0190a000-0000-7000-8000-0000000d0050";

class FinalInvoice : public SignedInServerTest {
 protected:
  FinalInvoice() {
    ok("POST", "/api/vat", R"([{"Id":")" + kVat20 + R"(","Vat1":20},{"Id":")" + kVat10 + R"(","Vat1":10}])");
    // 30 days, end of month; the client pays on the 10th.
    ok("POST", "/api/paymentmethod", R"([{"Id":")" + kMethod + R"(","Label":"Virement 30 j fin de mois","Deadline":30,"EndOfMonth":true}])");
    ok("POST", "/api/client", R"([{"Id":")" + kClient + R"(","PaymentDay":10}])");
    ok("POST", "/api/siteclient", R"([{"Id":")" + kSiteClient + R"(","ClientId":")" + kClient + R"("}])");
    ok("POST", "/api/quotation", R"([{"Id":")" + kOrder + R"(","QuotationNumber":"D1","CustomerOrder":true,"PaymentMethodId":")" + kMethod +
                                     R"(","SiteClientId":")" + kSiteClient + R"("}])");
    ok("POST", "/api/quotationline",
       R"([{"Id":"ql-boiler","QuotationId":")" + kOrder + R"(","Type":"P","Label":"Chaudière","Position":"a0","Quantity":2,"CostPrice":60,"SalePrice":100,"NetPrice":100.05,"Amount":200.1,"VatId":")" + kVat20 + R"("},)"
       R"({"Id":"ql-note","QuotationId":")" + kOrder + R"(","Type":"C","Label":"Pose comprise","Position":"a1","Quantity":0},)"
       R"({"Id":"ql-labour","QuotationId":")" + kOrder + R"(","Type":"M","Label":"Pose","Position":"a2","Quantity":1,"SalePrice":50,"NetPrice":50,"Amount":50,"VatId":")" + kVat10 + R"("},)"
       R"({"Id":"ql-discount","QuotationId":")" + kOrder + R"(","Type":"P","Label":"Remise","Position":"a3","Quantity":-1,"SalePrice":10,"NetPrice":10,"Amount":-10,"VatId":")" + kVat20 + R"("}])");
  }
};

TEST_F(FinalInvoice, TheInvoiceIsTotalledWithItsVatAsItIsMade) {
  HttpResponse r = post("/api/quotation/" + kOrder + "/create-final-invoice",
                        R"({"date":"2026-03-10","lines":[{"lineId":"ql-boiler","quantity":2},{"lineId":"ql-note","quantity":0},)"
                        R"({"lineId":"ql-labour","quantity":1},{"lineId":"ql-discount","quantity":-1}]})");
  ASSERT_EQ(r.status, 200) << r.body;
  const std::string invoiceId = json(r)["invoiceId"].get<std::string>();
  const Value invoice = record("invoice", invoiceId);
  // 200.10 + 50 − 10; VAT 0.2 × 200.10 + 0.1 × 50 − 0.2 × 10 = 43.02.
  EXPECT_EQ(invoice["TotalAmountWithoutTax"], 240.1);
  EXPECT_EQ(invoice["TotalVatAmount"], 43.02);
  EXPECT_EQ(invoice["TotalAmountIncludingTax"], 283.12);
  EXPECT_EQ(invoice["NetToPay"], 283.12);
  EXPECT_EQ(invoice["PaidAmount"], 0);
  // Due as its payment method and the client's payment day say: 2026-03-10 + 30 days, end of
  // the month (2026-04-30), then the next 10th.
  EXPECT_EQ(invoice["Deadline"], "2026-05-10T00:00:00");
  std::map<std::string, std::pair<double, double>> breakdown;
  for (const Value& row : rows("rateamount", "InvoiceId", invoiceId))
    breakdown[row["VatId"].get<std::string>()] = {row["TotalAmountExcludingTax"].get<double>(), row["TotalAmountIncludingTax"].get<double>()};
  ASSERT_EQ(breakdown.size(), 2u);
  EXPECT_EQ(breakdown[kVat20], std::make_pair(190.1, 228.12));
  EXPECT_EQ(breakdown[kVat10], std::make_pair(50.0, 55.0));
  // Each line keeps its cost, which the invoice's margin is read from.
  std::map<std::string, double> costs;
  for (const Value& line : rows("invoiceline", "InvoiceId", invoiceId)) costs[line["Label"].get<std::string>()] = line.value("CostPrice", 0.0);
  EXPECT_EQ(costs["Chaudière"], 60);
}

// Sending by e-mail: this server has no mail transport, so a completed quotation is refused as
// a server without one configured refuses it, and is not marked as sent; one not completed is
// refused for that first.
class SendEmail : public SignedInServerTest {};

TEST_F(SendEmail, WithoutAMailTransportTheQuotationIsRefusedAndNotMarkedAsSent) {
  const std::string completed = "0190a000-0000-7000-8000-0000000d0101";
  const std::string draft = "0190a000-0000-7000-8000-0000000d0102";
  ok("POST", "/api/quotation",
     R"([{"Id":")" + completed + R"(","QuotationNumber":"D2","Completed":true},{"Id":")" + draft + R"(","QuotationNumber":"D3"}])");
  struct Case {
    std::string id;
    int status;
    std::string code;
  };
  for (const Case& c : {Case{completed, 503, "EmailNotConfigured"}, Case{draft, 409, "QuotationNotCompleted"}}) {
    HttpResponse r = post("/api/quotation/" + c.id + "/send-email");
    EXPECT_EQ(r.status, c.status) << r.body;
    EXPECT_EQ(json(r)["ErrorCode"], c.code);
    const Value q = record("quotation", c.id);
    EXPECT_TRUE(!q.contains("EmailDate") || q["EmailDate"].is_null()) << q.dump();
    EXPECT_TRUE(!q.contains("EmailUserId") || q["EmailUserId"].is_null()) << q.dump();
  }
}

// "Générer achats" with the supplier order asked for: one purchase per line to order, still to
// be delivered in full, bought from the article's own supplier when none is chosen, and one
// supplier order per supplier carrying its purchases, numbered, received into the agency's depot.
TEST_F(FinalInvoice, PurchasesGeneratedWithTheirOrderGoOnOneSupplierOrderPerSupplier) {
  ok("POST", "/api/depot", R"([{"Id":"dep-1","Name":"Dépôt"}])");
  ok("POST", "/api/agency", R"([{"Id":"ag-1","Name":"Agence","DepotId":"dep-1"}])");
  ok("POST", "/api/article", R"([{"Id":"art-1","Reference":"A1","ArticleSupplierId":"sup-own"},{"Id":"art-2","Reference":"A2","ArticleSupplierId":"sup-own"}])");
  ok("PATCH", "/api/quotation", R"([{"Id":")" + kOrder + R"(","AgencyId":"ag-1"}])");
  ok("PATCH", "/api/quotationline",
     R"([{"Id":"ql-boiler","ArticleId":"art-1","ToOrder":true,"PurchasePrice":40},{"Id":"ql-discount","ArticleId":"art-2","ToOrder":true,"PurchasePrice":5}])");
  HttpResponse r = post("/api/quotation/" + kOrder + "/generate-purchases",
                        R"({"date":"2026-01-31","lines":[{"lineId":"ql-boiler","orderQuantity":2},{"lineId":"ql-discount","orderQuantity":3}],)"
                        R"("supplierId":null,"isBestPrice":true,"senderTechnicianId":null,"appointmentId":null,"generatePurchaseOrder":true})");
  ASSERT_EQ(r.status, 200) << r.body;
  EXPECT_EQ(json(r)["purchaseCount"], 2);
  EXPECT_EQ(json(r)["supplierOrderCount"], 1);
  Value orders = rows("supplierorder", "ArticleSupplierId", "sup-own");
  ASSERT_EQ(orders.size(), 1u);
  EXPECT_EQ(orders[0]["SupplierOrderNumber"], "CF2026001");
  EXPECT_EQ(orders[0]["DepotId"], "dep-1");
  EXPECT_EQ(orders[0]["TotalPrice"], 95);
  EXPECT_EQ(orders[0]["Finished"], false);
  Value purchases = rows("purchase", "SupplierOrderId", orders[0]["Id"].get<std::string>());
  ASSERT_EQ(purchases.size(), 2u);
  for (const Value& p : purchases) {
    EXPECT_EQ(p["ArticleSupplierId"], "sup-own");
    EXPECT_EQ(p["RemainingArticles"], p["Amount"]);
    EXPECT_EQ(p["Delivered"], 0);
    EXPECT_EQ(p["DepotId"], "dep-1");
  }
}

}  // namespace
}  // namespace vorlane::devserver::testing::quotation_actions_test
