// The credit note of an invoice: its lines copied negated in document order, the tree kept
// where the parent is copied, and the stock flag as the caller asks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rules/area_fixture.hpp"
#include "vorlane/rules/invoice.hpp"
#include "vorlane/rules/invoice_commands.hpp"

namespace vorlane::testing {
namespace {

struct CreditNoteTest : ::testing::Test, AreaFixture {
  CreditNoteTest() : AreaFixture(&rules::registerInvoiceRules) {
    load("invoiceLine", R"([
      {"Id": "P", "InvoiceId": "F1", "Type": "P", "Position": "a0", "Quantity": 1, "TotalAmount": 100, "UpdateStocK": true},
      {"Id": "G", "InvoiceId": "F1", "Type": "P", "Position": "a1", "Quantity": 1, "TotalAmount": 5},
      {"Id": "K", "InvoiceId": "F1", "ParentId": "G", "Type": "P", "Position": "a2", "Level": 1, "Quantity": 2,
       "TotalAmount": 4}])");
    EXPECT_TRUE(store("invoiceLine").markForDeletion("G").ok());
    // Loaded after the deletion, so that its totals are the ones given here.
    load("invoice", R"([{"Id": "F1", "InvoiceNumber": "F-1", "Date": "2026-01-15", "TotalAmountIncludingTax": 120,
                         "PaidAmount": 0, "NetToPay": 120}])");
  }

  std::vector<Value> noteLines(const std::string& noteId) {
    std::vector<Value> out;
    for (const Value& line : live("invoiceLine"))
      if (line["InvoiceId"] == noteId) out.push_back(line);
    return out;
  }
  std::string run(const char* params) {
    Value result = command("invoice", record("invoice", "F1"), rules::INVOICE_CREATE_CREDIT_NOTE_COMMAND, params);
    return result["_createdId"].is_string() ? result["_createdId"].get<std::string>() : std::string();
  }
};

TEST_F(CreditNoteTest, LinesAreNegatedAfterTheCommentAndADeletedParentLeavesItsChildAtTheTop) {
  const std::string note = run("{}");
  ASSERT_FALSE(note.empty());
  std::vector<Value> lines = noteLines(note);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0]["Label"], "Avoir sur la facture N\xC2\xB0 F-1 du 15/01/26");
  EXPECT_LT(lines[0]["Position"].get<std::string>(), lines[1]["Position"].get<std::string>());
  EXPECT_EQ(lines[1]["Quantity"], -1);
  EXPECT_EQ(lines[1]["TotalAmount"], -100);
  EXPECT_EQ(lines[1]["UpdateStocK"], true);
  EXPECT_EQ(lines[2]["Quantity"], -2);
  EXPECT_TRUE(lines[2]["ParentId"].is_null());
}

TEST_F(CreditNoteTest, WithTheStockFlagTheCopiesCountNoMovement) {
  const std::string note = run(R"({"updateStock": true, "date": "2026-02-01"})");
  ASSERT_FALSE(note.empty());
  EXPECT_EQ(record("invoice", note)["Date"], "2026-02-01");
  EXPECT_EQ(noteLines(note)[1]["UpdateStocK"], false);
  EXPECT_EQ(record("invoice", "F1")["PaidAmount"], 120);
}

// The credit note is a new invoice of the same payer on the e-invoicing platform: "A" to submit
// when the payer (else the client at the site's client) uses the portal, else none, whatever
// state the cancelled invoice had reached.
TEST_F(CreditNoteTest, TheChorusStateIsThatOfANewInvoiceOfThePayer) {
  load("client", R"([{"Id": "PORTAL", "UseChorusPortal": true}, {"Id": "PLAIN", "UseChorusPortal": false}])");
  load("siteClient", R"([{"Id": "SC-PORTAL", "ClientId": "PORTAL"}, {"Id": "SC-PLAIN", "ClientId": "PLAIN"}])");
  struct Case {
    const char* header;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {R"("ChorusState": "D", "PayingClientId": "PORTAL")", "A"},
      {R"("ChorusState": "I", "SiteClientId": "SC-PORTAL")", "A"},
      {R"("ChorusState": "D", "PayingClientId": "PLAIN")", nullptr},
      {R"("ChorusState": "R", "PayingClientId": "PLAIN", "SiteClientId": "SC-PORTAL")", nullptr},
      {R"("ChorusState": "A")", nullptr},
      {R"("ChorusState": null, "SiteClientId": "SC-PORTAL")", "A"},
  };
  for (const Case& c : cases) {
    const std::string invoice = std::string(R"([{"Id": "F1", "InvoiceNumber": "F-1", "Date": "2026-01-15",
        "TotalAmountIncludingTax": 120, "PaidAmount": 0, "NetToPay": 120, )") + c.header + "}]";
    load("invoice", invoice.c_str());
    const std::string note = run("{}");
    ASSERT_FALSE(note.empty()) << c.header;
    const Value state = record("invoice", note)["ChorusState"];
    if (c.expected) EXPECT_EQ(state, c.expected) << c.header;
    else EXPECT_TRUE(state.is_null()) << c.header;
  }
}

TEST(FormatCreditNoteDate, WritesDayMonthAndTwoDigitYear) {
  const std::vector<std::pair<const char*, const char*>> cases = {
      {R"("2026-01-15")", "15/01/26"}, {R"("1999-12-31T23:59:00")", "31/12/99"}, {"null", ""},
      {R"("2026-1-5")", ""},           {R"("15/01/2026")", ""},                 {"20260115", ""}};
  for (const auto& [input, expected] : cases) EXPECT_EQ(rules::formatCreditNoteDate(json(input)), expected) << input;
}

}  // namespace
}  // namespace vorlane::testing
