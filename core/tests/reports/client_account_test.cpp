// The client account over a small set of clients, invoices and receipts, and its load plan.
#include <gtest/gtest.h>

#include "engine/engine_fixture.hpp"
#include "vorlane/params/parameters.hpp"
#include "vorlane/reports/reports.hpp"

namespace vorlane::reports {
namespace {

using testing::json;

// gtest builds a new fixture object for each TEST_F, so the constructor loads the same records
// before each body. A test then varies the settings or the build arguments and reads the returned
// document through the helpers below.
struct ClientAccount : ::testing::Test, testing::EngineFixture {
  // Handed to the stores by address, so a test can still fill it after the constructor has run and
  // before it calls build.
  params::ParameterSet company;

  ClientAccount() {
    stores.declareEndpoints({"client", "legalEntity", "physicalEntity", "siteClient", "invoice", "paymentReceipt",
                             "paymentReceiptDetail", "quotation", "appointment", "agency"});
    stores.setParameters(&company);
    add("agency", R"([{"Id":"ag1","Name":"Agence Lyon"}])");
    // c1 takes its name from a legal entity and c2 from a physical one, which covers both sources
    // of the sort name. c1 alone carries an agency, the one the header prints.
    add("client", R"([{"Id":"c1","LegalEntityId":"le1","AgencyId":"ag1"},{"Id":"c2","PhysicalEntityId":"pe2"}])");
    add("legalEntity", R"([{"Id":"le1","Name":"Martin SA"}])");
    add("physicalEntity", R"([{"Id":"pe2","LastName":"Albert","FirstName":"Jean"}])");
    // sc9 belongs to a client outside the selection, so invoice i4, which hangs on it, must not
    // reach the rows or the load plan.
    add("siteClient", R"([{"Id":"sc1","ClientId":"c1"},{"Id":"sc2","ClientId":"c2"},{"Id":"sc9","ClientId":"other"}])");
    add("invoice", R"([
      {"Id":"i1","SiteClientId":"sc1","Date":"2026-03-01T00:00:00","InvoiceNumber":"F10","Deadline":"2026-03-31","TotalAmountIncludingTax":100},
      {"Id":"i2","SiteClientId":"sc1","Date":"2026-03-05","InvoiceNumber":"A1","CreditNote":true,"TotalAmountIncludingTax":-120},
      {"Id":"i3","SiteClientId":"sc1","Date":"2026-05-01","InvoiceNumber":"F11","TotalAmountIncludingTax":70},
      {"Id":"i4","SiteClientId":"sc9","Date":"2026-03-01","InvoiceNumber":"X1","TotalAmountIncludingTax":5},
      {"Id":"i5","SiteClientId":"sc1","InvoiceNumber":"F12","TotalAmountIncludingTax":5}])");
    add("paymentReceipt", R"([
      {"Id":"r1","ClientId":"c1","Date":"2026-03-02","Type":"C","Deadline":"2026-03-02"},
      {"Id":"r2","ClientId":"c1","Date":"2026-03-06","Type":"C","Cancelled":true},
      {"Id":"r3","ClientId":"c1","Date":"2026-05-02","Type":"V"},
      {"Id":"r4","ClientId":"c1","Date":"2026-03-10","Type":"P"}])");
    // The details reach their document number by three links: d1 by an invoice, d2 by a quotation,
    // d4 by an appointment. d3 is dispatched on 1 April but its receipt is dated 2 May, and d5 has
    // no dispatching date.
    add("paymentReceiptDetail", R"([
      {"Id":"d1","PaymentReceiptId":"r1","DispatchingDate":"2026-03-02","Amount":100,"InvoiceId":"i1"},
      {"Id":"d2","PaymentReceiptId":"r2","DispatchingDate":"2026-03-06","Amount":50,"QuotationId":"q1"},
      {"Id":"d3","PaymentReceiptId":"r3","DispatchingDate":"2026-04-01","Amount":10},
      {"Id":"d4","PaymentReceiptId":"r4","DispatchingDate":"2026-03-10","Amount":30,"AppointmentId":"ap1"},
      {"Id":"d5","PaymentReceiptId":"r1","Amount":1}])");
    add("quotation", R"([{"Id":"q1","QuotationNumber":"D7"}])");
    add("appointment", R"([{"Id":"ap1","AppointmentNumber":"RDV3"}])");
  }

  void add(const char* endpoint, const char* records) {
    const Value list = json(records);
    (void)store(endpoint).addItemsToCache(std::vector<Record>(list.begin(), list.end()));
  }

  // The current day is fixed at 2026-04-30, so the expected texts do not depend on the clock. A
  // failed build is recorded as a test failure and gives back a null value, without dereferencing
  // the result.
  Value build(const char* params, std::vector<std::string> ids = {"c1", "c2"}) {
    ReportInput input{std::move(ids), json(params), "2026-04-30", "fr", stores};
    auto document = buildReport("client-account", input);
    EXPECT_TRUE(document.ok());
    return document.ok() ? documentJson(*document) : Value();
  }
};

std::vector<std::string> accountRowIds(const Value& document) {
  std::vector<std::string> out;
  for (const auto& row : document["items"][1]["rows"]) out.push_back(row["id"]);
  return out;
}

// The result refers into the document passed in, so the document must outlive it; the tests keep
// it in a local for that reason. An unknown id gives a static null value instead of a dangling
// reference.
const Value& row(const Value& document, std::string_view id) {
  for (const auto& r : document["items"][1]["rows"])
    if (r["id"] == id) return r;
  static const Value none;
  return none;
}

double money(const Value& row, const char* column) { return row["cells"][column]["v"].get<double>(); }

TEST_F(ClientAccount, OneGroupPerClientByNameWithTheEntriesUpToTheStopDate) {
  // With this setting at 1 the direct debit r4 is held back, so d4 is missing from the rows below.
  // The next test leaves the setting out and finds d4.
  company.setRecords({Value{{"Name", "updateBalanceOnSepaRemittance"}, {"Value", "1"}, {"Type", "bit"}}});
  const Value doc = build(R"({"stopDate":"2026-04-30"})");
  const Value& header = doc["items"][0];
  EXPECT_EQ(header["id"], "report-header");
  EXPECT_EQ(header["title"], "Compte client");
  EXPECT_EQ(header["subtitle"], "Arrêté au 30/04/2026, 2 clients");
  EXPECT_EQ(header["agencyName"], "Agence Lyon");
  // Albert Jean before Martin SA; the invoice after the stop date, the detail of a receipt
  // dated after it (though dispatched before), the unexported direct debit, the undispatched
  // detail and the invoice without a date are left out.
  EXPECT_EQ(accountRowIds(doc), (std::vector<std::string>{"c2__header", "c2__totals", "c1__header", "inv-i1", "prd-d1", "inv-i2",
                                                   "prd-d2", "c1__totals"}));
  EXPECT_EQ(row(doc, "c1__header")["label"], "Martin SA");
  EXPECT_EQ(row(doc, "c2__header")["label"], "Albert Jean");

  const Value& credit = row(doc, "inv-i2");
  EXPECT_EQ(credit["cells"]["type"]["v"], "Avoir");
  // The stored amount is -120: a credit note moves to the credit column with its sign turned.
  EXPECT_EQ(money(credit, "credit"), 120);
  EXPECT_EQ(money(credit, "debit"), 0);
  const Value& paid = row(doc, "prd-d1");
  EXPECT_EQ(money(paid, "balance"), 0);  // an invoice of 100 then a payment of 100
  EXPECT_EQ(paid["cells"]["docNumber"]["v"], "F10");
  EXPECT_EQ(paid["cells"]["type"]["v"], "Chèque");
  const Value& cancelled = row(doc, "prd-d2");
  EXPECT_EQ(cancelled["cells"]["type"]["v"], "Annulation");
  // A cancelled receipt stays on the debit side with a negative amount instead of becoming a
  // credit. It lowers the debit total by 50 and so raises the balance by 50.
  EXPECT_EQ(money(cancelled, "debit"), -50);
  EXPECT_EQ(money(cancelled, "credit"), 0);
  EXPECT_EQ(cancelled["cells"]["docNumber"]["v"], "D7");
  EXPECT_EQ(row(doc, "inv-i1")["cells"]["date"], json(R"({"t":"date","v":"2026-03-01T00:00:00"})"));

  const Value& totals = row(doc, "c1__totals");
  EXPECT_EQ(totals["label"], "Totaux");
  EXPECT_EQ(money(totals, "debit"), 50);
  EXPECT_EQ(money(totals, "credit"), 220);
  // The balance is credit minus debit: debit 100 - 50 = 50, credit 100 + 120 = 220, and 220 - 50 =
  // 170.
  EXPECT_EQ(money(totals, "balance"), 170);
  // A client without entries keeps its header and a totals row of zeros.
  const Value& empty = row(doc, "c2__totals");
  EXPECT_EQ(money(empty, "debit"), 0);
  EXPECT_EQ(money(empty, "credit"), 0);
  EXPECT_EQ(money(empty, "balance"), 0);
}

TEST_F(ClientAccount, WithoutTheSepaSettingADirectDebitCountsAndTodayIsTheStopDate) {
  // An empty stop date falls back to the current day given by build, hence the same subtitle as
  // with an explicit 2026-04-30.
  const Value doc = build(R"({"stopDate":""})");
  EXPECT_EQ(doc["items"][0]["subtitle"], "Arrêté au 30/04/2026, 2 clients");
  const Value& debit = row(doc, "prd-d4");
  EXPECT_EQ(debit["cells"]["type"]["v"], "Prélèvement");
  EXPECT_EQ(debit["cells"]["docNumber"]["v"], "RDV3");
  EXPECT_EQ(money(debit, "credit"), 30);
}

TEST_F(ClientAccount, AnEmptySelectionPrintsTheHeaderAndNoRow) {
  const Value doc = build("{}", {});
  EXPECT_EQ(doc["items"][0]["subtitle"], "Arrêté au 30/04/2026, 0 clients");
  EXPECT_EQ(doc["items"][0]["agencyName"], "");
  EXPECT_EQ(doc["items"][1]["id"], "report");
  EXPECT_TRUE(doc["items"][1]["rows"].empty());
  // A record gone is left out.
  EXPECT_EQ(accountRowIds(build("{}", {"gone", "c2"})), (std::vector<std::string>{"c2__header", "c2__totals"}));
}

TEST_F(ClientAccount, ItsPlanLoadsLinkByLinkFromWhatTheCachesHold) {
  const ReportDefinition* report = findReport("client-account");
  ASSERT_NE(report, nullptr);
  // c1 is given twice on purpose: the first step must ask for it once.
  const std::vector<std::string> ids = {"c1", "c2", "c1"};
  const auto first = loadStep(*report, stores, ids, 0);
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(toJsonText((*first)["loads"]), R"([{"store":"client","mode":"byValue","field":"Id","values":["c1","c2"],"pageSize":200}])");
  const auto entities = loadStep(*report, stores, ids, 1);
  EXPECT_EQ((*entities)["loads"][0]["values"], json(R"(["le1"])"));
  EXPECT_EQ((*entities)["loads"][1]["values"], json(R"(["pe2"])"));
  // The steps can be asked for out of sequence here because the constructor has already filled the
  // caches they read. sc1 and sc2 come from the cached site links of the two clients.
  const auto invoices = loadStep(*report, stores, ids, 3);
  EXPECT_EQ(toJsonText((*invoices)["loads"]),
            R"([{"store":"invoice","mode":"children","field":"SiteClientId","values":["sc1","sc2"],"pageSize":500}])");
  const auto last = loadStep(*report, stores, ids, 6);
  EXPECT_EQ((*last)["last"], true);
  // i1 is the one invoice named by a receipt detail, so it is fetched by its id even though step 3
  // already loads invoices by site client.
  EXPECT_EQ((*last)["loads"][0]["values"], json(R"(["i1"])"));
  EXPECT_EQ((*last)["loads"][3], json(R"({"store":"agency","mode":"table","field":"Id","values":[],"pageSize":50})"));
  EXPECT_FALSE(loadStep(*report, stores, ids, 7).has_value());
}

}  // namespace
}  // namespace vorlane::reports
