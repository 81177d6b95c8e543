// The tools routes and the administrators' writes: who may run a tool or change the company
// settings, the routes this server does not implement, and the two tools it runs on SQLite.
#include <gtest/gtest.h>

#include "server_fixture.hpp"

namespace vorlane::devserver::testing::tools_test {
namespace {

// Adds a second signed-in user, so that one test can send the same request under two tokens and
// compare the answers.
class ToolsApi : public SignedInServerTest {
 protected:
  // GoogleTest builds a new fixture object for each test, so the clerk token is registered before
  // any test body runs. The final false leaves this principal without the rights that kToken has
  // in the cases below.
  ToolsApi() {
    server_.app().addToken("clerk", Principal{"0b5e3f1a-6c1d-4e2a-9f00-000000000003", "claire.martin", false});
  }
};

// Each case gives the status expected for the clerk and for the administrator. A 403 against a 501
// on the same route shows that the role is checked before the route reports that it is not
// implemented. The GET on a tool route gives 405 to both, so a wrong method is answered ahead of
// the role.
TEST_F(ToolsApi, OnlyAdministratorsRunToolsAndWriteTheCompanySettings) {
  struct Case {
    const char* method;
    const char* target;
    const char* body;
    int clerk;
    int admin;
  } cases[] = {
      {"POST", "/api/tools/phone-book/rebuild", "", 403, 501},
      {"POST", "/api/Tools/Article/Vehicle-Stock-Reset", "{}", 403, 501},
      {"POST", "/api/invoice/settle-remainders", "{}", 403, 501},
      {"POST", "/api/parameter", R"([{"Name":"specific","Value":"X"}])", 403, 200},
      {"POST", "/api/agency", R"([{"Name":"Lyon"}])", 403, 200},
      {"POST", "/api/agencyheader", R"([{"HeaderNumber":1,"HeaderText":"x"}])", 403, 200},
      {"POST", "/api/company", R"([{"Name":"Groupe"}])", 403, 200},
      // A company's own product accounts are the company's settings; a sale type's or an
      // intervention type's are written from their sheets by anyone.
      {"POST", "/api/costtypeaccount", R"([{"CostType":"piece","AccountNumber":"706","CompanyId":"co-1"}])", 403, 200},
      {"POST", "/api/costtypeaccount", R"([{"CostType":"piece","AccountNumber":"706","SaleTypeId":"st-1"}])", 200, 200},
      {"POST", "/api/costtypeaccount", R"([{"CostType":"labour","AccountNumber":"7061","InterventionTypeId":"it-1"}])", 200, 200},
      // Reference tables, free-field labels and the user's own configuration stay open.
      {"POST", "/api/vat", R"([{"Vat1":20}])", 200, 200},
      {"POST", "/api/additionalinformation", R"([{"LinkType":"Client","Order":1,"Label":"x"}])", 200, 200},
      {"POST", "/api/parameter/fetch", "{}", 200, 200},
      {"GET", "/api/tools/phone-book/rebuild", "", 405, 405},
  };
  // Both callers send the same body to the same server, the clerk first. Where the clerk is
  // allowed, the administrator's write repeats one that was already accepted and must still return
  // 200.
  for (const auto& c : cases) {
    EXPECT_EQ(as("clerk", c.method, c.target, c.body).status, c.clerk) << c.method << " " << c.target;
    EXPECT_EQ(as(kToken, c.method, c.target, c.body).status, c.admin) << c.method << " " << c.target;
  }
  // Kept out of the table because this tool really runs: for an administrator it returns a report,
  // which a later test examines in full.
  EXPECT_EQ(as("clerk", "POST", "/api/tools/device/category-reload").status, 403);
}

TEST_F(ToolsApi, AStoredCompanyAccountStaysAnAdministratorsToChangeOrDelete) {
  ok("POST", "/api/costtypeaccount", R"([{"Id":"cta-co","CostType":"piece","AccountNumber":"706","CompanyId":"co-1"},
                                        {"Id":"cta-st","CostType":"piece","AccountNumber":"707","SaleTypeId":"st-1"}])");
  // The body holds only the Id and the new number, with no CompanyId, so the refusal has to come
  // from looking up the stored row. The same goes for the DELETE, which sends nothing but an Id.
  EXPECT_EQ(as("clerk", "PATCH", "/api/costtypeaccount", R"([{"Id":"cta-co","AccountNumber":"708"}])").status, 403);
  EXPECT_EQ(as("clerk", "DELETE", "/api/costtypeaccount", R"(["cta-co"])").status, 403);
  EXPECT_EQ(as("clerk", "PATCH", "/api/costtypeaccount", R"([{"Id":"cta-st","AccountNumber":"7071"}])").status, 200);
  EXPECT_EQ(as("clerk", "DELETE", "/api/costtypeaccount", R"(["cta-st"])").status, 200);
  Value left = ok("POST", "/api/costtypeaccount/fetch", "{}");
  // ASSERT rather than EXPECT, so the row is read only when exactly one is left. It still holds
  // 706 and not 708, which shows that the refused PATCH changed nothing.
  ASSERT_EQ(left["Data"].size(), 1u);
  EXPECT_EQ(left["Data"][0]["AccountNumber"], "706");
}

TEST_F(ToolsApi, DeviceCategoryReloadFillsOnlyMissingCategoriesFromTheType) {
  ok("POST", "/api/devicecategory", R"([{"Id":"cat-a","Label":"Chaudière"},{"Id":"cat-b","Label":"PAC"}])");
  ok("POST", "/api/devicetype", R"([{"Id":"t1","Label":"Murale","DeviceCategoryId":"cat-a"},{"Id":"t2","Label":"Sans catégorie"}])");
  // One device per situation: d1 has no category but its type has one, d2 already has a category
  // that differs from its type's, d3 has a type without a category, and d4 has no type.
  ok("POST", "/api/device",
     R"([{"Id":"d1","DeviceTypeId":"t1"},{"Id":"d2","DeviceTypeId":"t1","DeviceCategoryId":"cat-b"},{"Id":"d3","DeviceTypeId":"t2"},{"Id":"d4"}])");
  Value report = ok("POST", "/api/tools/device/category-reload", "");
  // The whole object is compared, so an extra or renamed key fails too. The counts add up to three
  // for four devices, so one device is left out of the report.
  EXPECT_EQ(report["entities"][0], (Value{{"entity", "Appareil"}, {"created", 0}, {"updated", 1}, {"deleted", 0}, {"ignored", 2}}));
  Value devices = ok("POST", "/api/device/fetch", R"({"OrderBy":"Id-ASC"})");
  EXPECT_EQ(devices["Data"][0]["DeviceCategoryId"], "cat-a");
  EXPECT_EQ(devices["Data"][1]["DeviceCategoryId"], "cat-b");  // never overwritten
  EXPECT_TRUE(devices["Data"][2]["DeviceCategoryId"].is_null());
  // A second run has nothing left to do.
  EXPECT_EQ(ok("POST", "/api/tools/device/category-reload", "")["entities"][0]["updated"], 0);
}

TEST_F(ToolsApi, InvoiceSettlementDateRefreshTakesTheLastAllocatedReceipt) {
  // i1 is paid in full (120 of 120), i2 only in part (40 of 100), and i3 is paid in full and
  // already dated.
  ok("POST", "/api/invoice",
     R"([{"Id":"i1","TotalAmountIncludingTax":120,"PaidAmount":120},{"Id":"i2","TotalAmountIncludingTax":100,"PaidAmount":40},
         {"Id":"i3","TotalAmountIncludingTax":50,"PaidAmount":50,"SettlementDate":"2025-01-01"}])");
  ok("POST", "/api/paymentreceipt",
     R"([{"Id":"r1","Date":"2026-01-10","Amount":60},{"Id":"r2","Date":"2026-02-03","Amount":60},{"Id":"r3","Date":"2026-03-01","Amount":40}])");
  // These rows are what tie receipts to invoices. i1 gets 60 from r1 and 60 from r2, so its date
  // must be the later one, 2026-02-03. r3 is the latest receipt of all but belongs to i2, so it
  // must not affect i1.
  ok("POST", "/api/paymentreceiptdetail",
     R"([{"Id":"a1","PaymentReceiptId":"r1","InvoiceId":"i1","Amount":60},{"Id":"a2","PaymentReceiptId":"r2","InvoiceId":"i1","Amount":60},
         {"Id":"a3","PaymentReceiptId":"r3","InvoiceId":"i2","Amount":40}])");
  Value report = ok("POST", "/api/invoice/recalculate-settlement-dates", "");
  EXPECT_EQ(report["entities"][0]["updated"], 1);
  EXPECT_EQ(report["entities"][0]["ignored"], 1);  // i3: settled without an allocated receipt
  Value invoices = ok("POST", "/api/invoice/fetch", R"({"OrderBy":"Id-ASC"})");
  // Only the first ten characters, the yyyy-mm-dd part, are compared, so a time after the date
  // does not matter.
  EXPECT_EQ(invoices["Data"][0]["SettlementDate"].get<std::string>().substr(0, 10), "2026-02-03");
  // An allocated receipt alone is not enough: i2 still owes 60 and stays without a date.
  EXPECT_TRUE(invoices["Data"][1]["SettlementDate"].is_null());
  EXPECT_EQ(invoices["Data"][2]["SettlementDate"].get<std::string>().substr(0, 10), "2025-01-01");
}

}  // namespace
}  // namespace vorlane::devserver::testing::tools_test
