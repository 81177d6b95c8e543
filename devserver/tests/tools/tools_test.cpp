// The tools routes and the administrators' writes: who may run a tool or change the company
// settings, and the tools it runs on SQLite: one row per tool over a small fixture, the
// parameters it refuses, and a failure half-way that keeps nothing.
#include <gtest/gtest.h>

#include <set>

#include "demo/demo_data.hpp"
#include "server_fixture.hpp"
#include "tools/tool_kit.hpp"
#include "vorlane/params/tool_catalog.hpp"

namespace vorlane::devserver::testing::tools_test {
namespace {

// Calls the tool routes and the protected writes over HTTP, then judges the status, the tool's
// report and the records read back. kToken acts as the administrator and the constructor adds a
// clerk without those rights. Most tools are covered by the toolCases table: for each row, one
// test starts its own server, posts the fixture in order, runs the tool, compares counts and
// checks, and usually runs it again. The other tests work on the server_ of the fixture and cover
// access rights, two tools with their own scenario, refused parameters, a failure part-way and a
// run of the catalogue on demo data.
class ToolsApi : public SignedInServerTest {
 protected:
  // The final false leaves this principal without administrator rights; the 403 answers expected
  // below depend on it.
  ToolsApi() {
    server_.app().addToken("clerk", Principal{"0b5e3f1a-6c1d-4e2a-9f00-000000000003", "claire.martin", false});
  }
};

// Each request is sent twice, so the two status columns differ by the caller alone. They also show
// the order of the checks: settling remainders with an empty object gives the clerk 403 and the
// administrator 400, so rights come before parameters, while a GET on a tool gives both 405, so
// the method comes before rights.
TEST_F(ToolsApi, OnlyAdministratorsRunToolsAndWriteTheCompanySettings) {
  struct Case {
    const char* method;
    const char* target;
    const char* body;
    int clerk;
    int admin;
  } cases[] = {
      {"POST", "/api/tools/phone-book/rebuild", "", 403, 200},
      {"POST", "/api/Tools/Article/Vehicle-Stock-Reset", "{}", 403, 200},
      {"POST", "/api/invoice/settle-remainders", "{}", 403, 400},  // its agency and date are required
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
  // The clerk goes first with the same body. Where both are accepted the write happens twice,
  // which works because no body carries an Id that the second one would repeat.
  for (const auto& c : cases) {
    EXPECT_EQ(as("clerk", c.method, c.target, c.body).status, c.clerk) << c.method << " " << c.target;
    EXPECT_EQ(as(kToken, c.method, c.target, c.body).status, c.admin) << c.method << " " << c.target;
  }
  EXPECT_EQ(as("clerk", "POST", "/api/tools/device/category-reload").status, 403);
}

// The clerk's PATCH holds just an Id and an account number, and the DELETE just an id. Neither
// says that the row belongs to a company, so the server has to decide from the stored record
// rather than from the request.
TEST_F(ToolsApi, AStoredCompanyAccountStaysAnAdministratorsToChangeOrDelete) {
  ok("POST", "/api/costtypeaccount", R"([{"Id":"cta-co","CostType":"piece","AccountNumber":"706","CompanyId":"co-1"},
                                        {"Id":"cta-st","CostType":"piece","AccountNumber":"707","SaleTypeId":"st-1"}])");
  EXPECT_EQ(as("clerk", "PATCH", "/api/costtypeaccount", R"([{"Id":"cta-co","AccountNumber":"708"}])").status, 403);
  EXPECT_EQ(as("clerk", "DELETE", "/api/costtypeaccount", R"(["cta-co"])").status, 403);
  // cta-st hangs on a sale type, not on a company, so the same clerk may change it and then delete
  // it.
  EXPECT_EQ(as("clerk", "PATCH", "/api/costtypeaccount", R"([{"Id":"cta-st","AccountNumber":"7071"}])").status, 200);
  EXPECT_EQ(as("clerk", "DELETE", "/api/costtypeaccount", R"(["cta-st"])").status, 200);
  // A single row remains, cta-co, still at 706: the refused change to 708 and the refused deletion
  // left no trace, while cta-st is gone.
  Value left = ok("POST", "/api/costtypeaccount/fetch", "{}");
  ASSERT_EQ(left["Data"].size(), 1u);
  EXPECT_EQ(left["Data"][0]["AccountNumber"], "706");
}

// The four devices cover the four situations: d1 lacks a category and its type has one, d2 already
// has its own, d3 has a type without a category, and d4 has no type at all.
TEST_F(ToolsApi, DeviceCategoryReloadFillsOnlyMissingCategoriesFromTheType) {
  ok("POST", "/api/devicecategory", R"([{"Id":"cat-a","Label":"Chaudière"},{"Id":"cat-b","Label":"PAC"}])");
  ok("POST", "/api/devicetype", R"([{"Id":"t1","Label":"Murale","DeviceCategoryId":"cat-a"},{"Id":"t2","Label":"Sans catégorie"}])");
  ok("POST", "/api/device",
     R"([{"Id":"d1","DeviceTypeId":"t1"},{"Id":"d2","DeviceTypeId":"t1","DeviceCategoryId":"cat-b"},{"Id":"d3","DeviceTypeId":"t2"},{"Id":"d4"}])");
  Value report = ok("POST", "/api/tools/device/category-reload", "");
  // Only devices without a category are counted: d1 is updated, d3 and d4 are ignored because no
  // category can be found for them. d2 appears in neither figure.
  EXPECT_EQ(report["entities"][0], (Value{{"entity", "Appareil"}, {"created", 0}, {"updated", 1}, {"deleted", 0}, {"ignored", 2}}));
  Value devices = ok("POST", "/api/device/fetch", R"({"OrderBy":"Id-ASC"})");
  EXPECT_EQ(devices["Data"][0]["DeviceCategoryId"], "cat-a");
  EXPECT_EQ(devices["Data"][1]["DeviceCategoryId"], "cat-b");  // never overwritten
  EXPECT_TRUE(devices["Data"][2]["DeviceCategoryId"].is_null());
  // A second run has nothing left to do.
  EXPECT_EQ(ok("POST", "/api/tools/device/category-reload", "")["entities"][0]["updated"], 0);
}

// i1 is fully paid by two receipts, i2 is paid 40 out of 100, and i3 is fully paid and dated but
// has no allocation. Together they separate the invoices to date, those to leave alone and those
// the tool can only report.
TEST_F(ToolsApi, InvoiceSettlementDateRefreshTakesTheLastAllocatedReceipt) {
  ok("POST", "/api/invoice",
     R"([{"Id":"i1","TotalAmountIncludingTax":120,"PaidAmount":120},{"Id":"i2","TotalAmountIncludingTax":100,"PaidAmount":40},
         {"Id":"i3","TotalAmountIncludingTax":50,"PaidAmount":50,"SettlementDate":"2025-01-01"}])");
  ok("POST", "/api/paymentreceipt",
     R"([{"Id":"r1","Date":"2026-01-10","Amount":60},{"Id":"r2","Date":"2026-02-03","Amount":60},{"Id":"r3","Date":"2026-03-01","Amount":40}])");
  ok("POST", "/api/paymentreceiptdetail",
     R"([{"Id":"a1","PaymentReceiptId":"r1","InvoiceId":"i1","Amount":60},{"Id":"a2","PaymentReceiptId":"r2","InvoiceId":"i1","Amount":60},
         {"Id":"a3","PaymentReceiptId":"r3","InvoiceId":"i2","Amount":40}])");
  Value report = ok("POST", "/api/invoice/recalculate-settlement-dates", "");
  // Just i1 changes. i2 is not settled, so it counts neither as updated nor as ignored.
  EXPECT_EQ(report["entities"][0]["updated"], 1);
  EXPECT_EQ(report["entities"][0]["ignored"], 1);  // i3: settled without an allocated receipt
  Value invoices = ok("POST", "/api/invoice/fetch", R"({"OrderBy":"Id-ASC"})");
  // The later of i1's two receipts wins, 2026-02-03 over 2026-01-10. Ten characters keep the day
  // and drop any time stored after it.
  EXPECT_EQ(invoices["Data"][0]["SettlementDate"].get<std::string>().substr(0, 10), "2026-02-03");
  EXPECT_TRUE(invoices["Data"][1]["SettlementDate"].is_null());
  EXPECT_EQ(invoices["Data"][2]["SettlementDate"].get<std::string>().substr(0, 10), "2025-01-01");
}


// ---- One row per tool: a small fixture, the tool run, its report's counts and the records
// read back. "{d-40}" in a text stands for the day forty days before today.

std::string day(long long offset) { return tools::addDays(tools::today(), offset); }

// Each pass replaces the first marker found until none is left. The number may be negative, zero
// or positive, and text after the brace stays: "{d10}T08:00:00" becomes the day ten days ahead at
// eight. Plain JSON objects are not mistaken for markers because their keys are quoted, so a brace
// is followed by a quote and not by d.
std::string expand(std::string text) {
  for (std::size_t at; (at = text.find("{d")) != std::string::npos;) {
    // A marker must be closed by a brace. For "{d-40}" the number starts two characters in and is
    // end - at - 2 = 3 characters long, while the replaced span is end - at + 1 = 6, both braces
    // included.
    const std::size_t end = text.find('}', at);
    text.replace(at, end - at + 1, day(std::stoll(text.substr(at + 2, end - at - 2))));
  }
  return text;
}

// A record's field read back: `expected` as JSON ("null" for none; a day compares with the
// stored day's first ten characters). A field "#gone" expects the record deleted; an id
// "Field=value" with field "#count" counts the records holding that value.
struct Check {
  const char* entity;
  const char* id;
  const char* field;
  // For a plain field this text goes through expand and is then parsed as JSON, so a string needs
  // its own quotes and "{d0}" gives today. For "#count" it is read as a bare number, and for
  // "#gone" it is not read.
  const char* expected;
};

struct ToolCase {
  // Written without the /api/ prefix and in the exact spelling of the catalogue's route, since the
  // final coverage check compares the two as text.
  const char* route;
  // Posted in the order listed, which is part of the scenario because saving one record can adjust
  // another. In the receipt remainder row the client comes last to keep its balance of 80: r1 has
  // 100 received and 70 allocated, its remainder of 30 is under the limit of 50 and is settled,
  // and the balance ends at 50. r2's 200 is over the limit and r3 is dated after the period.
  std::vector<std::pair<const char*, const char*>> fixture;
  // Sent as written, without expand, so relative days cannot be used here. In the bulk price row,
  // A1 is inside the range A to B: purchase 10 plus 10 % is 11, cost with 10 % overhead is 12.1,
  // sale 30 less 50 % is 15, or 18 with 20 % tax. C1 lies outside the range and keeps its price.
  const char* body;
  // Order matters, as the whole list is compared at once. In the non-renewed row, with 30 overdue
  // days, c1 and c6 are cancelled. c2 is only 20 days late, c3 has an invoice line, c4 a payment
  // date and c5 an appointment. Client k1 still has live contracts, whereas k2 loses its only one,
  // hence a single client updated.
  const char* counts;  // [[entity, created, updated, deleted, ignored], ...]
  // Read back from the server after the run, so they test what was stored and not what was
  // reported. In the turnover row, k1's turnover is 100 + 200 = 300; its balance is the receipts,
  // 200 + 50 with the cancelled 999 left out, less the invoices, 120 + 240, which gives -110.
  std::vector<Check> checks;
  // Left out in a row that expects none. A tool that starts warning therefore fails its row even
  // when counts and records are right.
  std::size_t warnings = 0;
};

// One row for each tool tested this way, with small numbers that can be followed by hand. In the
// first row, o1 holds two p1, refreshed from 15 to 20 each, so 40, and one p2 whose component line
// stays at 40. That makes 80, or 96 with 20 % tax. o2 has no component and is counted as ignored.
const std::vector<ToolCase>& toolCases() {
  // Built on the first call and kept for the program's life, so the returned reference and the
  // text pointers in the rows stay valid. In the contract renewal row, c1's type lasts 12 months
  // and moves its deadline from 2026-02-15 to 2027-02-15, with the visit count back to 0 and one
  // billing term created. c2 is already cancelled and so ignored, and c3's deadline is after the
  // period.
  static const std::vector<ToolCase> kCases = {
      {"tools/article/composite-prices-refresh",
       {{"article", R"([{"Id":"o1","Reference":"O1","Type":"O"},{"Id":"o2","Reference":"O2","Type":"O"},
                        {"Id":"p1","Reference":"P1","Type":"P","PurchaseUnitPrice":10,"SaleUnitPrice":20},
                        {"Id":"p2","Reference":"P2","Type":"P","SaleUnitPrice":50}])"},
        {"componentArticle", R"([{"Id":"k1","MainArticleId":"o1","ComponentId":"p1","Quantity":2,"SalePrice":15,"SaleAmount":30},
                                 {"Id":"k2","MainArticleId":"o1","ComponentId":"p2","Quantity":1,"SalePrice":40,"SaleAmount":40}])"}},
       R"({"refreshComponents":true})",
       R"([["Article",0,1,0,1],["Composant d'ouvrage",0,1,0,1]])",
       {{"article", "o1", "SaleUnitPrice", "80"}, {"article", "o1", "UnitPriceIncludingTax20", "96"},
        {"componentArticle", "k1", "SaleAmount", "40"}, {"componentArticle", "k2", "SaleAmount", "40"}}},
      {"tools/contract/deadline-archiving-and-renewal",
       {{"contracttype", R"([{"Id":"t12","Label":"Annuel","ContractDuration":12}])"},
        {"contract", R"([{"Id":"c1","Deadline":"2026-02-15","ContractTypeId":"t12","AmountIncludingTax":165,"VisitNumber":2,"MaintenanceDone":true},
                         {"Id":"c2","Deadline":"2026-03-01","CancellationDate":"2025-12-01"},{"Id":"c3","Deadline":"2026-06-01"}])"}},
       R"({"deadlineFrom":"2026-01-01","deadlineTo":"2026-03-31","updateNextMaintenance":true})",
       R"([["Contrat",0,1,0,1],["Échéance contrat",1,0,0,0]])",
       {{"contract", "c1", "Deadline", R"("2027-02-15")"}, {"contract", "c1", "NextMaintenance", R"("2027-02-15")"},
        {"contract", "c1", "VisitNumber", "0"}, {"contract", "c1", "MaintenanceDone", "false"},
        {"contract", "c2", "Deadline", R"("2026-03-01")"}, {"contract", "c3", "Deadline", R"("2026-06-01")"},
        {"contractBillingTerm", "ContractId=c1", "#count", "1"}},
       1},
      {"tools/article/prices-bulk-update",
       {{"article", R"([{"Id":"a1","Reference":"A1","Type":"P","PurchaseUnitPrice":10,"SaleUnitPrice":30,"OverheadCost":10},
                        {"Id":"a2","Reference":"C1","Type":"P","PurchaseUnitPrice":10,"SaleUnitPrice":30}])"}},
       R"({"referenceFrom":"A","referenceTo":"B","purchasePricePercent":10,"salePricePercent":-50,"roundingDigits":2})",
       R"([["Article",0,1,0,0]])",
       {{"article", "a1", "PurchaseUnitPrice", "11"}, {"article", "a1", "CostPrice", "12.1"}, {"article", "a1", "SaleUnitPrice", "15"},
        {"article", "a1", "UnitPriceIncludingTax20", "18"}, {"article", "a2", "PurchaseUnitPrice", "10"}}},
      {"tools/contract/amounts-bulk-update",
       {{"vat", R"([{"Id":"v10","Vat1":10}])"},
        {"contract", R"([{"Id":"k1","VatId":"v10","AmountWithoutTax":150}])"},
        {"device", R"([{"Id":"d1","ContractId":"k1","NetPrice":100},{"Id":"d2","ContractId":"k1","GrossPrice":50,"Discount":10},
                       {"Id":"d3","NetPrice":20}])"}},
       R"({"updateCustomDevicePrices":true,"percent":10,"roundingDigits":2})",
       R"([["Contrat",0,1,0,0],["Appareil",0,3,0,0]])",
       {{"device", "d1", "NetPrice", "110"}, {"device", "d2", "NetPrice", "49.5"}, {"device", "d3", "NetPrice", "22"},
        {"contract", "k1", "AmountWithoutTax", "159.5"}, {"contract", "k1", "AmountIncludingTax", "175.45"}}},
      {"planning/maintenance-appointments/refresh-prices",
       {{"vat", R"([{"Id":"v20","Vat1":20}])"},
        {"device", R"([{"Id":"d1","NetPrice":120}])"},
        {"appointment", R"([{"Id":"a1","MaintenanceVisit":true,"StartDatetime":"2026-05-04T08:00:00"},
                            {"Id":"a2","MaintenanceVisit":true,"Validated":true,"TotalAmountWithoutTax":7}])"},
        {"appointmentline", R"([{"Id":"l1","AppointmentId":"a1","DeviceId":"d1","Quantity":1,"TotalAmount":100,"VatId":"v20"},
                                {"Id":"l2","AppointmentId":"a1","TotalAmount":30,"VatId":"v20"}])"}},
       "{}",
       R"([["Rendez-vous",0,1,0,0],["Ligne de rendez-vous",0,1,0,0]])",
       {{"appointmentLine", "l1", "TotalAmount", "120"}, {"appointment", "a1", "TotalAmountWithoutTax", "150"},
        {"appointment", "a1", "TotalAmountIncludingTax", "180"}, {"appointment", "a2", "TotalAmountWithoutTax", "7"}}},
      {"tools/tariff/contract-tariff-table-update",
       {{"vat", R"([{"Id":"v20","Vat1":20}])"},
        {"tariff", R"([{"Id":"t1","AmoutWithoutTax":104,"VatId":"v20","CostPrice":50},{"Id":"t2","AmoutWithoutTax":100,"NotIncrease":true}])"}},
       R"({"percent":10,"roundingDigits":0})",
       R"([["Tarif",0,1,0,1]])",
       {{"tariff", "t1", "AmoutWithoutTax", "114"}, {"tariff", "t1", "AmountIncludingTax", "136.8"}, {"tariff", "t1", "CostPrice", "50"},
        {"tariff", "t2", "AmoutWithoutTax", "100"}}},
      {"tools/contract/cancel-non-renewed",
       {{"cancellationreason", R"([{"Id":"r1","Label":"Non renouvelé"}])"},
        {"client", R"([{"Id":"k1","UnderContract":true},{"Id":"k2","UnderContract":true}])"},
        {"siteclient", R"([{"Id":"s1","ClientId":"k1"},{"Id":"s2","ClientId":"k2"}])"},
        {"contract", R"([{"Id":"c1","SiteClientId":"s1","Deadline":"{d-40}","AmountWithoutTax":150},
                         {"Id":"c2","SiteClientId":"s1","Deadline":"{d-20}"},
                         {"Id":"c3","SiteClientId":"s1","Deadline":"{d-40}"},
                         {"Id":"c4","SiteClientId":"s1","Deadline":"{d-40}","ContractPaymentDate":"{d-50}"},
                         {"Id":"c5","SiteClientId":"s1","Deadline":"{d-40}"},
                         {"Id":"c6","SiteClientId":"s2","Deadline":"{d-100}"}])"},
        {"invoiceline", R"([{"Id":"il1","ContractId":"c3","Label":"Contrat"}])"},
        {"appointment", R"([{"Id":"ap1","ContractId":"c5"}])"},
        {"device", R"([{"Id":"dv1","ContractId":"c1","UnderActiveContract":true}])"}},
       R"({"overdueDays":30,"cancellationReasonId":"r1"})",
       R"([["Contrat",0,2,0,0],["Appareil",0,1,0,0],["Client",0,1,0,0]])",
       {{"contract", "c1", "CancellationReasonId", R"("r1")"}, {"contract", "c1", "CancellationDate", R"("{d0}")"},
        {"contract", "c1", "AmountWithoutTax", "0"}, {"contract", "c6", "CancellationReasonId", R"("r1")"},
        {"device", "dv1", "ContractId", "null"}, {"device", "dv1", "UnderActiveContract", "false"},
        {"contract", "c2", "CancellationDate", "null"}, {"contract", "c3", "CancellationDate", "null"},
        {"contract", "c4", "CancellationDate", "null"}, {"contract", "c5", "CancellationDate", "null"},
        {"client", "k1", "UnderContract", "true"}, {"client", "k2", "UnderContract", "false"}}},
      {"tools/contract/cancel-by-residence",
       {{"residence", R"([{"Id":"res1","Name":"Les Tilleuls"}])"},
        {"client", R"([{"Id":"k1","ResidenceId":"res1","UnderContract":true},{"Id":"k2","UnderContract":true}])"},
        {"siteclient", R"([{"Id":"s1","ClientId":"k1"},{"Id":"s2","ClientId":"k2"}])"},
        {"contract", R"([{"Id":"c1","SiteClientId":"s1","Deadline":"2030-01-01"},{"Id":"c2","SiteClientId":"s1","CancellationDate":"2025-01-01"},
                         {"Id":"c3","SiteClientId":"s2"}])"},
        {"appointment", R"([{"Id":"ap1","ContractId":"c1"}])"}},
       R"({"residenceId":"res1"})",
       R"([["Contrat",0,1,0,0],["Client",0,1,0,0]])",
       {{"contract", "c1", "CancellationDate", R"("{d0}")"}, {"contract", "c2", "CancellationDate", R"("2025-01-01")"},
        {"contract", "c3", "CancellationDate", "null"}, {"appointment", "ap1", "ContractId", R"("c1")"},
        {"client", "k1", "UnderContract", "false"}, {"client", "k2", "UnderContract", "true"}}},
      {"tools/appointment/maintenance-contract-flags-refresh",
       {{"interventiontype", R"([{"Id":"it1","Label":"Entretien","Maintenance":true,"UnderContract":true},{"Id":"it2","Label":"Dépannage"}])"},
        {"contract", R"([{"Id":"c1","NextMaintenance":"2020-01-01"}])"},
        {"appointment", R"([{"Id":"a1","InterventionTypeId":"it1","ContractId":"c1","StartDatetime":"{d10}T08:00:00"},
                            {"Id":"a2","InterventionTypeId":"it2","MaintenanceVisit":true,"Validated":true}])"}},
       "",
       R"([["Rendez-vous",0,2,0,0],["Contrat",0,1,0,0]])",
       {{"appointment", "a1", "MaintenanceVisit", "true"}, {"appointment", "a1", "UnderContract", "true"},
        {"appointment", "a2", "MaintenanceVisit", "false"}, {"contract", "c1", "NextMaintenance", R"("{d10}")"}}},
      // The client comes after its documents in these cases: a saved invoice or receipt sets the
      // balance of its client when the client is stored, and they start from the balance given.
      {"tools/payment-receipt/unexported-direct-debit-remainders-refresh",
       {{"invoice", R"([{"Id":"i1","TotalAmountIncludingTax":100,"PaidAmount":0,"NetToPay":100}])"},
        {"paymentreceipt", R"([{"Id":"r1","Type":"P","ClientId":"k1","Amount":100},{"Id":"r2","Type":"P","ClientId":"k1","Amount":5,"DirectDebitExportDate":"2026-01-01"}])"},
        {"paymentreceiptdetail", R"([{"Id":"d1","PaymentReceiptId":"r1","InvoiceId":"i1","Amount":100}])"},
        {"client", R"([{"Id":"k1","Balance":0}])"}},
       "",
       R"([["Facture",0,1,0,0],["Client",0,1,0,0]])",
       {{"invoice", "i1", "PaidAmount", "100"}, {"invoice", "i1", "NetToPay", "0"}, {"client", "k1", "Balance", "100"}},
       1},
      {"paymentReceipt/settle-remainders",
       {{"agency", R"([{"Id":"ag1","Name":"Lyon"}])"},
        {"paymentreceipt", R"([{"Id":"r1","AgencyId":"ag1","Date":"2026-01-10","Amount":100,"ClientId":"k1"},
                               {"Id":"r2","AgencyId":"ag1","Date":"2026-02-01","Amount":200,"ClientId":"k1"},
                               {"Id":"r3","AgencyId":"ag1","Date":"2026-08-01","Amount":10,"ClientId":"k1"}])"},
        {"paymentreceiptdetail", R"([{"Id":"d1","PaymentReceiptId":"r1","Amount":70}])"},
        {"client", R"([{"Id":"k1","Balance":80}])"}},
       R"({"agencyId":"ag1","untilDate":"2026-06-30","maxRemainder":50})",
       R"([["Encaissement",0,1,0,1],["Répartition d'encaissement",1,0,0,0],["Client",0,1,0,0]])",
       {{"paymentReceipt", "r1", "RemainingAmount", "0"}, {"paymentReceipt", "r1", "DispatchedAmount", "100"},
        {"paymentReceiptDetail", "PaymentReceiptId=r1", "#count", "2"}, {"client", "k1", "Balance", "50"}}},
      {"tools/contract/last-maintenance-date-refresh",
       {{"contract", R"([{"Id":"c1"},{"Id":"c2","LastMaintenance":"2024-01-01"}])"},
        {"appointment", R"([{"Id":"a1","ContractId":"c1","Validated":true,"MaintenanceVisit":true,"UnderContract":true,"StartDatetime":"2026-03-01T08:00:00"},
                            {"Id":"a2","ContractId":"c1","Validated":true,"MaintenanceVisit":true,"UnderContract":true,"ClientAbsent":true,"StartDatetime":"2026-05-01T08:00:00"},
                            {"Id":"a3","ContractId":"c1","MaintenanceVisit":true,"UnderContract":true,"StartDatetime":"2026-04-01T08:00:00"}])"}},
       "",
       R"([["Contrat",0,1,0,1]])",
       {{"contract", "c1", "LastMaintenance", R"("2026-03-01")"}, {"contract", "c2", "LastMaintenance", R"("2024-01-01")"}}},
      {"tools/client/last-intervention-date-refresh",
       {{"client", R"([{"Id":"k1"},{"Id":"k2"}])"},
        {"siteclient", R"([{"Id":"s1","ClientId":"k1"}])"},
        {"appointment", R"([{"Id":"a1","SiteClientId":"s1","Validated":true,"StartDatetime":"2026-02-01T08:00:00"},
                            {"Id":"a2","SiteClientId":"s1","Archived":true,"StartDatetime":"2026-03-05T08:00:00"},
                            {"Id":"a3","SiteClientId":"s1","StartDatetime":"2026-09-01T08:00:00"}])"}},
       "",
       R"([["Client",0,1,0,1]])",
       {{"client", "k1", "LastInterventionDate", R"("2026-03-05")"}, {"client", "k2", "LastInterventionDate", "null"}}},
      {"tools/client/apply-reduced-vat-rate",
       {{"parameter", R"([{"Id":"pn","Name":"vatRateN","Value":"20","Type":"decimal","Length":18},{"Id":"pr","Name":"vatRateR","Value":"10","Type":"decimal","Length":18}])"},
        {"vat", R"([{"Id":"v20","Vat1":20},{"Id":"v10","Vat1":10}])"},
        {"legalentity", R"([{"Id":"le1","Name":"SCI A","ReducedVatDate":"{d-1}"},{"Id":"le2","Name":"SCI B","ReducedVatDate":"{d30}"}])"},
        {"client", R"([{"Id":"k1","LegalEntityId":"le1","VatId":"v20"},{"Id":"k2","LegalEntityId":"le2","VatId":"v20"}])"},
        {"site", R"([{"Id":"site1","Name":"Site"}])"},
        {"siteclient", R"([{"Id":"s1","ClientId":"k1","SiteId":"site1"}])"},
        {"device", R"([{"Id":"d1","SiteId":"site1","VatId":"v20"}])"},
        {"contract", R"([{"Id":"c1","SiteClientId":"s1","VatId":"v20","AmountWithoutTax":100,"AmountVat":20,"AmountIncludingTax":120}])"}},
       "",
       R"([["Client",0,1,0,0],["Appareil",0,1,0,0],["Contrat",0,1,0,0]])",
       {{"client", "k1", "VatId", R"("v10")"}, {"client", "k2", "VatId", R"("v20")"}, {"device", "d1", "VatId", R"("v10")"},
        {"contract", "c1", "AmountIncludingTax", "110"}}},
      {"tools/client/turnover-and-balance-recompute",
       {{"invoice", R"([{"Id":"i1","PayingClientId":"k1","TotalAmountWithoutTax":100,"TotalAmountIncludingTax":120,"PaidAmount":120},
                        {"Id":"i2","PayingClientId":"k1","TotalAmountWithoutTax":200,"TotalAmountIncludingTax":240,"PaidAmount":40}])"},
        {"paymentreceipt", R"([{"Id":"r1","ClientId":"k1","Amount":200},{"Id":"r2","ClientId":"k1","Amount":50},
                               {"Id":"r3","ClientId":"k1","Amount":999,"Cancelled":true}])"},
        {"appointment", R"([{"Id":"ap1"}])"},
        {"paymentreceiptdetail", R"([{"Id":"d1","PaymentReceiptId":"r1","InvoiceId":"i1","Amount":120},{"Id":"d2","PaymentReceiptId":"r1","InvoiceId":"i2","Amount":40},
                                     {"Id":"d3","PaymentReceiptId":"r2","AppointmentId":"ap1","Amount":50}])"},
        {"client", R"([{"Id":"k1"}])"}},
       "",
       R"([["Client",0,1,0,0]])",
       {{"client", "k1", "ClientTurnover", "300"}, {"client", "k1", "Balance", "-110"}}},
      {"tools/client/accounting-account-reload",
       {{"vat", R"([{"Id":"v1","Vat1":20,"ClientAccount":"411100"},{"Id":"v2","Vat1":10}])"},
        {"client", R"([{"Id":"k1","VatId":"v1"},{"Id":"k2","VatId":"v2","Account":"411"}])"}},
       "",
       R"([["Client",0,1,0,1]])",
       {{"client", "k1", "Account", R"("411100")"}, {"client", "k2", "Account", R"("411")"}}},
      {"tools/contract/invoicing-mode-reload",
       {{"contracttype", R"([{"Id":"t1","Label":"Annuel","Invoicing":12}])"},
        {"contract", R"([{"Id":"c1","ContractTypeId":"t1","Deadline":"2026-09-30"},{"Id":"c2","Deadline":"2026-09-30"}])"}},
       R"({"includeContractsWithoutType":false})",
       R"([["Contrat",0,1,0,1]])",
       {{"contract", "c1", "Invoicing", "12"}, {"contract", "c1", "NextInvoiceDate", R"("2026-09-30")"},
        {"contract", "c2", "NextInvoiceDate", "null"}}},
      {"tools/residence/payer-propagation",
       {{"client", R"([{"Id":"p1"},{"Id":"p2"},{"Id":"k1","ResidenceId":"res1"}])"},
        {"residence", R"([{"Id":"res1","Name":"Les Tilleuls","PayingClientId":"p1"}])"},
        {"siteclient", R"([{"Id":"s1","ClientId":"k1"}])"},
        {"contract", R"([{"Id":"c1","SiteClientId":"s1"},{"Id":"c2","SiteClientId":"s1","PayingClientId":"k1"},
                         {"Id":"c3","SiteClientId":"s1","PayingClientId":"p2"}])"}},
       R"({"residenceId":"res1"})",
       R"([["Contrat",0,2,0,0]])",
       {{"contract", "c1", "PayingClientId", R"("p1")"}, {"contract", "c2", "PayingClientId", R"("p1")"},
        {"contract", "c3", "PayingClientId", R"("p2")"}}},
      {"tools/site/technician-reload-from-area",
       {{"technician", R"([{"Id":"t1","Name":"Luc"}])"},
        {"geographicalarea", R"([{"Id":"g1","Label":"Nord","TechnicianId":"t1"},{"Id":"g2","Label":"Sud"}])"},
        {"address", R"([{"Id":"a1","GeographicalAreaId":"g1"},{"Id":"a2","GeographicalAreaId":"g2"}])"},
        {"site", R"([{"Id":"s1","Name":"A","AddressId":"a1"},{"Id":"s2","Name":"B","AddressId":"a2"}])"}},
       "",
       R"([["Site",0,1,0,1]])",
       {{"site", "s1", "TechnicianId", R"("t1")"}, {"site", "s2", "TechnicianId", "null"}}},
      {"tools/address/geographical-area-reload",
       {{"geographicalarea", R"([{"Id":"g1","Label":"Lyon 3"}])"},
        {"city", R"([{"Id":"ci1","Zip":"69003","Name":"Lyon","GeographicalAreaId":"g1"}])"},
        {"address", R"([{"Id":"a1","Zip":"69003","City":"LYON"},{"Id":"a2","Zip":"99999","City":"Nulle part"}])"}},
       "",
       R"([["Adresse",0,1,0,1]])",
       {{"address", "a1", "GeographicalAreaId", R"("g1")"}, {"address", "a2", "GeographicalAreaId", "null"}}},
      {"tools/phone-book/rebuild",
       {{"client", R"([{"Id":"k1","MobilePhone":"06 12 34 56 78","HomePhone":"06.12.34.56.78"}])"},
        {"articlesupplier", R"([{"Id":"sup1","Name":"Cedeo","Phone":"+41 22 123 45 67"}])"},
        {"phonebook", R"([{"Id":"pb1","Phone":"0000"}])"}},
       "",
       R"([["Annuaire téléphonique",2,0,1,0]])",
       {{"phoneBook", "pb1", "#gone", ""}, {"phoneBook", "Phone=+33612345678", "#count", "1"},
        {"phoneBook", "Phone=+41221234567", "#count", "1"}}},
      {"tools/client/auxiliary-code-reset",
       {{"parameter", R"([{"Id":"pa","Name":"initializeAuxiliary","Value":"3","Type":"nvarchar","Length":255},
                          {"Id":"pb","Name":"auxiliary","Value":"C","Type":"nvarchar","Length":255},
                          {"Id":"pc","Name":"auxiliaryLength","Value":"4","Type":"decimal","Length":18}])"},
        {"legalentity", R"([{"Id":"le1","Name":"Dupont-Éléa & fils"}])"},
        {"physicalentity", R"([{"Id":"pe1","LastName":"dupontel"}])"},
        {"client", R"([{"Id":"k1","LegalEntityId":"le1"},{"Id":"k2","PhysicalEntityId":"pe1"},{"Id":"k3"}])"}},
       "",
       R"([["Client",0,2,0,1]])",
       {{"client", "k1", "Auxiliary", R"("CDUP")"}, {"client", "k2", "Auxiliary", R"("CDUP")"}},
       1},
      {"tools/client/obsolete-sepa-mandate-reset",
       {{"client", R"([{"Id":"k1","UmrDate":"2020-01-01"},{"Id":"k2","UmrDate":"2020-01-01"},{"Id":"k3","UmrDate":"{d-100}"}])"},
        {"paymentreceipt", R"([{"Id":"r1","ClientId":"k2","Type":"P","Date":"{d-30}","Amount":10}])"}},
       "",
       R"([["Client",0,1,0,0]])",
       {{"client", "k1", "UmrDate", "null"}, {"client", "k2", "UmrDate", R"("2020-01-01")"}, {"client", "k3", "UmrDate", R"("{d-100}")"}}},
      {"tools/technician/replace",
       {{"technician", R"([{"Id":"t1","Name":"Luc"},{"Id":"t2","Name":"Anne"}])"},
        {"site", R"([{"Id":"s1","Name":"A","TechnicianId":"t1"},{"Id":"s2","Name":"B","TechnicianId":"t2"}])"},
        {"periodicdeviceappointment", R"([{"Id":"p1","TechnicianId":"t1"}])"},
        {"appointment", R"([{"Id":"a1","TechnicianId":"t1"}])"}},
       R"({"fromTechnicianId":"t1","toTechnicianId":"t2"})",
       R"([["Site",0,1,0,0],["Entretien périodique",0,1,0,0]])",
       {{"site", "s1", "TechnicianId", R"("t2")"}, {"periodicDeviceAppointment", "p1", "TechnicianId", R"("t2")"},
        {"appointment", "a1", "TechnicianId", R"("t1")"}}},
      {"tools/technician/tablet-replacement",
       {{"technician", R"([{"Id":"t1","Name":"Luc"},{"Id":"t2","Name":"Anne"}])"},
        {"appointment", R"([{"Id":"a1","TechnicianId":"t1","ExportedToApp":true},{"Id":"a2","TechnicianId":"t1","Validated":true,"ExportedToApp":true},
                            {"Id":"a3","TechnicianId":"t2","ExportedToApp":true}])"}},
       R"({"technicianId":"t1"})",
       R"([["Rendez-vous",0,1,0,0]])",
       {{"appointment", "a1", "ExportedToApp", "false"}, {"appointment", "a2", "ExportedToApp", "true"},
        {"appointment", "a3", "ExportedToApp", "true"}}},
      {"tools/address/geocode-missing",
       {{"address", R"([{"Id":"a1","City":"Lyon"},{"Id":"a2","City":"Grenoble","Latitude":45.1,"Longitude":5.7},
                        {"Id":"a3","City":"Atlantide"},{"Id":"a4","City":"Bron","Latitude":0,"Longitude":0}])"}},
       "",
       R"([["Adresse",0,2,0,1]])",
       {{"address", "a1", "Latitude", "45.764043"}, {"address", "a2", "Latitude", "45.1"}, {"address", "a3", "Latitude", "null"},
        {"address", "a4", "Latitude", "45.738611"}}},
      {"tools/address/fix-city-names",
       {{"address", R"([{"Id":"a1","Zip":"42000","City":"saint etienne"},{"Id":"a2","Zip":"69100","City":"Villeurbanne"},
                        {"Id":"a3","Zip":"99999","City":"Atlantide"},{"Id":"a4","Zip":"38000","City":""}])"}},
       "",
       R"([["Adresse",0,2,0,1]])",
       {{"address", "a1", "City", R"("Saint-Étienne")"}, {"address", "a3", "City", R"("Atlantide")"}, {"address", "a4", "City", R"("Grenoble")"}},
       2},
      {"tools/address/geocode-for-upcoming-appointments",
       {{"address", R"([{"Id":"a1","City":"Lyon"},{"Id":"a2","City":"Lyon"}])"},
        {"site", R"([{"Id":"s1","Name":"A","AddressId":"a1"},{"Id":"s2","Name":"B","AddressId":"a2"}])"},
        {"siteclient", R"([{"Id":"l1","SiteId":"s1"},{"Id":"l2","SiteId":"s2"}])"},
        {"appointment", R"([{"Id":"ap1","SiteClientId":"l1","StartDatetime":"{d10}T08:00:00"},{"Id":"ap2","SiteClientId":"l2","StartDatetime":"{d-60}T08:00:00"}])"}},
       "",
       R"([["Adresse",0,1,0,0]])",
       {{"address", "a1", "Latitude", "45.764043"}, {"address", "a2", "Latitude", "null"}}},
      {"invoice/settle-remainders",
       {{"agency", R"([{"Id":"ag1","Name":"Lyon"},{"Id":"ag2","Name":"Grenoble"}])"},
        {"client", R"([{"Id":"k1"}])"},
        {"invoice", R"([{"Id":"i1","AgencyId":"ag1","Date":"2026-01-10","TotalAmountIncludingTax":120,"PaidAmount":20,"PayingClientId":"k1"},
                        {"Id":"i2","AgencyId":"ag1","Date":"2026-01-12","TotalAmountIncludingTax":50,"PaidAmount":50},
                        {"Id":"i3","AgencyId":"ag2","Date":"2026-01-12","TotalAmountIncludingTax":50,"PaidAmount":0},
                        {"Id":"i4","AgencyId":"ag1","Date":"2026-07-10","TotalAmountIncludingTax":50,"PaidAmount":0}])"}},
       R"({"agencyId":"ag1","untilDate":"2026-06-30"})",
       R"([["Facture",0,1,0,0],["Encaissement",1,0,0,0],["Répartition d'encaissement",1,0,0,0]])",
       {{"invoice", "i1", "PaidAmount", "120"}, {"invoice", "i3", "PaidAmount", "0"}, {"invoice", "i4", "PaidAmount", "0"},
        {"paymentReceipt", "ClientId=k1", "#count", "1"}, {"paymentReceiptDetail", "InvoiceId=i1", "#count", "1"}}},
      {"tools/device/maintenance-duration-reload",
       {{"devicetype", R"([{"Id":"ty1","Label":"Murale","MaintenanceDuration":"01:30"}])"},
        {"devicecategory", R"([{"Id":"cat1","Label":"PAC","MaintenanceDuration":"00:45"}])"},
        {"contract", R"([{"Id":"c1"}])"},
        {"device", R"([{"Id":"d1","DeviceTypeId":"ty1","ContractId":"c1"},{"Id":"d2","DeviceCategoryId":"cat1","ContractId":"c1"},
                       {"Id":"d3","MaintenanceDuration":"02:00"}])"}},
       "",
       R"([["Appareil",0,2,0,1],["Contrat",0,1,0,0]])",
       {{"device", "d1", "MaintenanceDuration", R"("01:30")"}, {"device", "d2", "MaintenanceDuration", R"("00:45")"},
        {"device", "d3", "MaintenanceDuration", R"("02:00")"}, {"contract", "c1", "MaintenanceDeviceDuration", R"("02:15:00")"}}},
      // The articles come after their purchases, which would otherwise bring them up to date.
      {"tools/article/in-order-stock-recompute",
       {{"depot", R"([{"Id":"dep1","Name":"Central"}])"},
        {"supplierorder", R"([{"Id":"o1"},{"Id":"o2","Closed":true}])"},
        {"purchase", R"([{"Id":"p1","ArticleId":"a1","SupplierOrderId":"o1","DepotId":"dep1","Amount":5,"Delivered":2},
                         {"Id":"p2","ArticleId":"a1","SupplierOrderId":"o2","Amount":4},
                         {"Id":"p3","ArticleId":"a1","Amount":1,"Cleared":true}])"},
        {"article", R"([{"Id":"a1","Reference":"A1","InOrder":99},{"Id":"a2","Reference":"A2","InOrder":5}])"},
        {"articledepot", R"([{"Id":"ad1","ArticleId":"a1","DepotId":"dep1","InOrder":0}])"}},
       "",
       R"([["Article",0,2,0,0],["Stock dépôt",0,1,0,0]])",
       {{"article", "a1", "InOrder", "3"}, {"article", "a2", "InOrder", "0"}, {"articleDepot", "ad1", "InOrder", "3"}}},
      {"tools/article/depot-available-stock-reset",
       {{"depot", R"([{"Id":"dep1","Name":"Central"},{"Id":"dep2","Name":"Annexe"}])"},
        {"article", R"([{"Id":"a1","Reference":"A1","Available":15}])"},
        {"articledepot", R"([{"Id":"ad1","ArticleId":"a1","DepotId":"dep1","Available":10},{"Id":"ad2","ArticleId":"a1","DepotId":"dep2","Available":5}])"}},
       R"({"depotId":"dep1"})",
       R"([["Stock dépôt",0,1,0,0],["Article",0,1,0,0]])",
       {{"articleDepot", "ad1", "Available", "0"}, {"articleDepot", "ad2", "Available", "5"}, {"article", "a1", "Available", "5"}}},
      {"tools/article/vehicle-stock-reset",
       {{"vehicle", R"([{"Id":"v1","Designation":"Kangoo"},{"Id":"v2","Designation":"Partner"}])"},
        {"article", R"([{"Id":"a1","Reference":"A1","AvailableInVehicle":9}])"},
        {"vehiclestock", R"([{"Id":"vs1","VehicleId":"v1","ArticleId":"a1","Available":3,"Minimum":2},
                             {"Id":"vs2","VehicleId":"v1","ArticleId":"a1","Available":4,"Minimum":0},
                             {"Id":"vs3","VehicleId":"v2","ArticleId":"a1","Available":2}])"}},
       R"({"vehicleId":"v1"})",
       R"([["Stock véhicule",0,1,1,0],["Article",0,1,0,0]])",
       {{"vehicleStock", "vs1", "Available", "0"}, {"vehicleStock", "vs2", "#gone", ""}, {"vehicleStock", "vs3", "Available", "2"},
        {"article", "a1", "AvailableInVehicle", "2"}}},
      {"tools/article/delete-unused",
       {{"article", R"([{"Id":"a1","Reference":"A1","Type":"P"},{"Id":"a2","Reference":"A2","Type":"P"},{"Id":"a3","Reference":"A3","Type":"M"},
                        {"Id":"a4","Reference":"A4","Type":"P"},{"Id":"a5","Reference":"A5","Type":"O"}])"},
        {"articletariff", R"([{"Id":"at1","ArticleId":"a1","Price":3}])"},
        {"supplierarticle", R"([{"Id":"sa1","ArticleId":"a1"}])"},
        {"quotationline", R"([{"Id":"ql1","ArticleId":"a2","Label":"x"}])"},
        {"componentarticle", R"([{"Id":"k1","MainArticleId":"a5","ComponentId":"a4"}])"}},
       R"({"unused":true})",
       R"([["Article",0,0,1,0],["Tarif article",0,0,1,0],["Référence fournisseur",0,0,1,0]])",
       {{"article", "a1", "#gone", ""}, {"articleTariff", "at1", "#gone", ""}, {"supplierArticle", "sa1", "#gone", ""},
        {"article", "a2", "Reference", R"("A2")"}, {"article", "a3", "Reference", R"("A3")"}, {"article", "a4", "Reference", R"("A4")"}}},
  };
  // A tool added to the catalogue with a route needs a row above or a test of its own, otherwise
  // the coverage loop at the end of the table test fails.
  return kCases;
}

// Whether a read-back value is the expected one; a day compares with the stored day's text.
bool matches(const Value& actual, const Value& expected) {
  // Any expected string of exactly ten characters is treated as a day and matched against the
  // first ten characters stored, so "2026-02-15" accepts the same day followed by a time. Other
  // lengths need full equality: "02:15:00" must be stored with its seconds.
  if (expected.is_string() && actual.is_string() && expected.get<std::string>().size() == 10)
    return actual.get<std::string>().substr(0, 10) == expected.get<std::string>();
  if (expected.is_null()) return actual.is_null();
  // No tolerance is added for decimals, so amounts in the table are the rounded results the tool
  // has to store, such as 175.45 for 159.5 plus 10 % tax.
  return actual == expected;
}

// Rows are independent, yet an ASSERT that fails inside the loop returns from the whole test, so
// later rows are not run. EXPECT failures let the remaining checks and rows go on.
TEST_F(ToolsApi, EachToolDoesWhatItsDescriptionSays) {
  std::set<std::string> covered;
  for (const ToolCase& c : toolCases()) {
    // Adds the route to each failure message of this pass, which would otherwise give no hint of
    // the row.
    SCOPED_TRACE(c.route);
    covered.insert(c.route);
    // Each row gets its own server because the rows reuse short ids such as a1, c1 or k1, and
    // because a tool works on whole tables: records left by an earlier row would alter its counts.
    RunningServer fresh([] {
      Options o = testOptions();
      o.token = kToken;
      return o;
    }());
    // Bound to the row's own server and signed with kToken, the token given to that server's
    // options above. The helpers used by the other tests go to server_ instead.
    auto call = [&](const std::string& method, const std::string& target, const std::string& body) {
      return fresh.request(method, target, body, {{"Authorization", std::string("Bearer ") + kToken}});
    };
    for (const auto& [entity, records] : c.fixture) {
      HttpResponse r = call("POST", std::string("/api/") + entity, expand(records));
      ASSERT_EQ(r.status, 200) << entity << ": " << r.body;
      // A save can answer 200 and still leave records out. Without this check a mistyped fixture
      // would surface later as a puzzling wrong count instead of here.
      ASSERT_TRUE(json(r)["SkippedModels"].empty()) << entity << ": " << r.body;
    }
    HttpResponse r = call("POST", std::string("/api/") + c.route, c.body);
    ASSERT_EQ(r.status, 200) << r.body;
    const Value report = json(r);
    // Each entity of the report is flattened to the five values of the table's notation. In the
    // stock on order row, a1 goes from 99 to 3 (5 ordered less 2 delivered; the closed order and
    // the cleared purchase add nothing), a2 from 5 to 0 and one depot line from 0 to 3, so the
    // articles give 0, 2, 0, 0 and the depot stock 0, 1, 0, 0.
    Value counts = Value::array();
    for (const Value& e : report["entities"])
      counts.push_back(Value::array({e["entity"], e["created"], e["updated"], e["deleted"], e["ignored"]}));
    EXPECT_EQ(counts, *parseJson(c.counts));
    // Only the number of warnings is compared, and the texts are printed on failure. The city name
    // row expects 2 of them.
    EXPECT_EQ(report["warnings"].size(), c.warnings) << report["warnings"];
    for (const Check& check : c.checks) {
      const std::string target = std::string("/api/") + check.entity + "/fetch";
      // Copied into std::string so that the comparisons with "#count" and "#gone" below look at
      // the characters and not at pointers.
      const std::string id = check.id, field = check.field;
      if (field == "#count") {
        // Splits at the first equals sign: "Phone=+33612345678" filters Phone on +33612345678. In
        // the phone book row, two spellings of one mobile number must end as this single entry.
        const auto eq = id.find('=');
        // The count is the number of records in the returned page, so PageSize is set to 500, far
        // above the one or two records the rows expect.
        const std::string filter = R"({"PageSize":500,"Filters":{"Operator":"AND","Conditions":[{"Rule":{")" + id.substr(0, eq) + R"(":")" +
                                   id.substr(eq + 1) + R"("}}]}})";
        EXPECT_EQ(json(call("POST", target, filter))["Data"].size(), std::stoul(check.expected)) << check.entity << " " << id;
        continue;
      }
      const Value found = json(call("POST", target, R"({"Filters":{"Operator":"AND","Conditions":[{"Rule":{"Id":")" + id + R"("}}]}})"))["Data"];
      // Deletion has to be real for related rows too: in the unused article row, a1 goes together
      // with its tariff and its supplier reference, while a2 on a quotation line and a4 inside a
      // composite stay.
      if (field == "#gone") {
        EXPECT_TRUE(found.empty()) << check.entity << " " << id << " still there";
        continue;
      }
      // The record must exist before its field is compared. Otherwise an expected null would also
      // pass for a record the tool had wrongly deleted.
      ASSERT_EQ(found.size(), 1u) << check.entity << " " << id;
      // Expanded like the fixture, so an expected "{d0}" is today's day, as for the cancellation
      // date the contract tools write.
      const Value expected = *parseJson(expand(check.expected));
      // A field missing from the answer reads as null, so "null" in a row covers both an empty and
      // an absent field.
      const Value actual = found[0].contains(field) ? found[0][field] : Value(nullptr);
      EXPECT_TRUE(matches(actual, expected)) << check.entity << " " << id << "." << field << ": " << actual << " instead of " << expected;
    }
    // A second run changes nothing more, but for the tools that apply a change each time (a
    // renewal, a correction, a percentage) or rebuild from scratch.
    static const std::set<std::string> kRepeating = {
        "tools/contract/deadline-archiving-and-renewal", "tools/payment-receipt/unexported-direct-debit-remainders-refresh",
        "tools/phone-book/rebuild", "tools/article/prices-bulk-update", "tools/contract/amounts-bulk-update",
        "tools/tariff/contract-tariff-table-update"};
    // Repeating would go on changing the listed ones: a 10 % rise takes a device from 100 to 110,
    // and a second run would take it to 121. For the others, a second run that still updates
    // something means the tool does not recognise its own result.
    if (!kRepeating.count(c.route)) {
      const Value again = json(call("POST", std::string("/api/") + c.route, c.body));
      // Only updated is checked here; created, deleted and ignored are left free on the second
      // run.
      for (const Value& e : again["entities"]) EXPECT_EQ(e["updated"], 0) << "second run: " << e;
    }
  }
  // Every tool of the catalogue with a route is in the table, or has its own test above.
  for (const Value& tool : params::toolCatalog()) {
    // The catalogue is the reference and not the table, so a forgotten tool is found. Entries
    // without a route are passed over, as are the two tools tested separately above.
    const auto route = params::toolRoute(tool.value("key", ""));
    if (!route || route->route == "tools/device/category-reload" || route->route == "invoice/recalculate-settlement-dates") continue;
    EXPECT_TRUE(covered.count(route->route)) << route->route << " has no row";
  }
}

// ---- Bad input: refused with the parameter's name, nothing changed, the server still up.
TEST_F(ToolsApi, BadParametersAreRefusedByNameAndChangeNothing) {
  // These records are the witnesses. A replacement that went ahead despite an unknown target would
  // move s1 away from t1, and a renewal that ran with a bad period could shift c1's deadline.
  ok("POST", "/api/technician", R"([{"Id":"t1","Name":"Luc"}])");
  ok("POST", "/api/site", R"([{"Id":"s1","Name":"A","TechnicianId":"t1"}])");
  ok("POST", "/api/contract", R"([{"Id":"c1","Deadline":"2026-02-01"}])");
  struct Case {
    // The bodies cover text that is not JSON, JSON that is not an object, a missing parameter, a
    // wrong type ("30" or 42), a value out of range (-1), an id with no record, and days that
    // cannot be read. 2026-02-30 has the right shape but is no real day, so checking the pattern
    // alone would let it through.
    const char* route;
    const char* body;
    const char* parameter;  // empty: the body itself
  } cases[] = {
      {"tools/technician/replace", "{not json", ""},
      {"tools/technician/replace", "[1,2]", ""},
      {"tools/technician/replace", R"({"fromTechnicianId":"t1","toTechnicianId":"nobody"})", "toTechnicianId"},
      {"tools/technician/replace", R"({"fromTechnicianId":42})", "fromTechnicianId"},
      {"tools/contract/deadline-archiving-and-renewal", R"({"deadlineFrom":"2026-01-01"})", "deadlineTo"},
      {"tools/contract/deadline-archiving-and-renewal", R"({"deadlineFrom":"2026-02-30","deadlineTo":"2026-03-01"})", "deadlineFrom"},
      {"tools/contract/deadline-archiving-and-renewal", R"({"deadlineFrom":"demain","deadlineTo":"2026-03-01"})", "deadlineFrom"},
      {"tools/contract/cancel-non-renewed", R"({"overdueDays":"30"})", "overdueDays"},
      {"tools/contract/cancel-non-renewed", R"({"overdueDays":-1})", "overdueDays"},
      {"tools/article/composite-prices-refresh", R"({"refreshComponents":"yes"})", "refreshComponents"},
      {"tools/article/depot-available-stock-reset", "{}", "depotId"},
      {"invoice/settle-remainders", R"({"agencyId":"nowhere","untilDate":"2026-01-01"})", "agencyId"},
      {"tools/contract/amounts-bulk-update", R"({"contractTypeIds":"t1"})", "contractTypeIds"},
  };
  for (const auto& c : cases) {
    HttpResponse r = post(std::string("/api/") + c.route, c.body);
    EXPECT_EQ(r.status, 400) << c.route << " " << c.body;
    const Value answer = json(r);
    // When the body itself is unusable there is no parameter to name, and the status 400 is all
    // that is required.
    if (*c.parameter) {
      EXPECT_EQ(answer["Parameter"], c.parameter) << c.body;
      // The name must be in the readable message as well as in the Parameter field.
      EXPECT_NE(answer["Message"].get<std::string>().find(c.parameter), std::string::npos) << answer["Message"];
    }
  }
  // Checked after the whole series, so a change made by any of the refused calls would show here.
  EXPECT_EQ(record("site", "s1")["TechnicianId"], "t1");
  EXPECT_EQ(record("contract", "c1")["Deadline"].get<std::string>().substr(0, 10), "2026-02-01");
  // Still up, and a good call runs.
  EXPECT_EQ(post("/api/tools/technician/replace", R"({"fromTechnicianId":"t1"})").status, 200);
  // The call just above gives no new technician, which is accepted: the site is left without one.
  EXPECT_TRUE(record("site", "s1")["TechnicianId"].is_null());
}

// A refusal half-way: the records changed before it are given back, and the hub hears
// nothing (no change was kept).
TEST_F(ToolsApi, AToolFailingHalfWayKeepsNothing) {
  // Both sites and the periodic visit belong to t1, so a replacement has three records to write
  // over two tables, and one refusal among them leaves something to undo.
  ok("POST", "/api/technician", R"([{"Id":"t1","Name":"Luc"},{"Id":"t2","Name":"Anne"}])");
  ok("POST", "/api/site", R"([{"Id":"s1","Name":"A","TechnicianId":"t1"},{"Id":"s2","Name":"B","TechnicianId":"t1"}])");
  ok("POST", "/api/periodicdeviceappointment", R"([{"Id":"p1","TechnicianId":"t1"}])");
  // The subscription starts after the fixture is posted, so heard holds nothing from the setup.
  // The callback keeps a reference to this local vector while the bus belongs to server_, which
  // outlives it, so the listener has to be removed before the test ends.
  std::vector<Value> heard;
  const int listener = server_.app().bus().subscribe([&](const ModelChangedEvent& e) { heard.push_back(e.payload); });
  // The second site cannot be written: the database refuses it.
  server_.app().database().exec(
      "CREATE TRIGGER refuse_s2 BEFORE UPDATE ON \"e_site\" WHEN NEW.\"Id\" = 's2' BEGIN SELECT RAISE(ABORT, 'refused'); END");
  // The trigger aborts the update of s2. In SQLite, RAISE(ABORT) undoes the failing statement
  // alone and keeps earlier ones of the same transaction, so the other records return to t1 only
  // if the tool rolls back all of its work.
  HttpResponse r = post("/api/tools/technician/replace", R"({"fromTechnicianId":"t1","toTechnicianId":"t2"})");
  // A failure during the run is a 500 with its own error code, unlike the 400 given for a bad
  // parameter before anything starts.
  EXPECT_EQ(r.status, 500) << r.body;
  EXPECT_EQ(json(r)["ErrorCode"], "ToolFailed");
  EXPECT_EQ(record("site", "s1")["TechnicianId"], "t1");
  EXPECT_EQ(record("periodicDeviceAppointment", "p1")["TechnicianId"], "t1");
  // Events must wait until the changes are kept: one sent as each record was written would already
  // be in heard.
  EXPECT_TRUE(heard.empty());
  // With the trigger gone the same call succeeds, which shows that the failed run left no open
  // transaction or half-applied state in its way.
  server_.app().database().exec("DROP TRIGGER refuse_s2");
  EXPECT_EQ(post("/api/tools/technician/replace", R"({"fromTechnicianId":"t1","toTechnicianId":"t2"})").status, 200);
  EXPECT_EQ(record("site", "s2")["TechnicianId"], "t2");
  // The run that ended is published like any saved change: the sites and the periodic visit.
  server_.app().bus().unsubscribe(listener);
  std::vector<std::string> types;
  // Each event is reduced to its model type and number of updated records. Both sites share one
  // event, giving "Site:2", and the visit follows as "PeriodicDeviceAppointment:1".
  for (const Value& e : heard) types.push_back(e["modelType"].get<std::string>() + ":" + std::to_string(e["updated"].size()));
  EXPECT_EQ(types, (std::vector<std::string>{"Site:2", "PeriodicDeviceAppointment:1"}));
}

// On the demo, every tool runs: with its form's defaults, the required parameters missing
// are refused by name, and none answers that the server does not offer it.
TEST_F(ToolsApi, OnTheDemoNoToolIsMissing) {
  // The data is written straight to the database and store, with a fixed day passed in so that it
  // does not depend on when the test runs. All tools then run in turn on this one data set, each
  // finding what the previous ones left.
  generateDemoData(server_.app().database(), server_.app().store(), DemoSize::Small, std::string("2026-03-02"));
  for (const Value& tool : params::toolCatalog()) {
    const std::string key = tool.value("key", "");
    const auto route = params::toolRoute(key);
    if (!route) continue;
    const Value form = params::toolDefaults(tool);
    // Required parameters that the form's defaults leave empty. They decide which of the two
    // answers is expected below.
    const auto missing = params::missingToolParams(tool, form);
    // Some routes take no body and get an empty one. For the others the body is built from the
    // form by the catalogue's own function, so the test sends what that function makes of the
    // defaults.
    const std::string body = route->body ? toJsonText(params::toolRequestBody(tool, form)) : std::string();
    HttpResponse r = post("/api/" + route->route, body);
    // 501 is the answer for a tool the server does not offer, and it is excluded whether or not
    // parameters are missing.
    EXPECT_NE(r.status, 501) << key;
    // With nothing missing the tool has to succeed. Otherwise the server must name the first
    // missing parameter, so it has to check required parameters in the order of the catalogue: if
    // the defaults lack two, naming the second fails the test.
    if (missing.empty())
      EXPECT_EQ(r.status, 200) << key << ": " << r.body;
    else
      EXPECT_EQ(json(r)["Parameter"], missing.front()) << key << ": " << r.body;
  }
}

}  // namespace
}  // namespace vorlane::devserver::testing::tools_test
