// Payment receipts: the default amount of an invoice dispatch, the amount chain and the
// money a dispatch moves on the receipt, its detail and the invoice.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rules/area_fixture.hpp"
#include "vorlane/rules/banks.hpp"
#include "vorlane/rules/payment_receipts.hpp"

namespace vorlane::testing {
namespace {

// Receipt and invoice are JSON texts, so that a case can leave fields out; an absent amount counts
// as 0.
struct DispatchAmountCase {
  const char* name;
  const char* receipt;
  const char* invoice;
  double expected;
};

// For type C the default is the smaller of the remaining amount and the net to pay, 100 against
// 250 or 250 against 300, and a remaining of -80 on a settled invoice gives 0. Type R may go
// negative to take back money already paid, but no further than the paid amount: a remaining of
// -200 against 150 paid gives -150.
TEST(DefaultInvoiceDispatchAmount, FollowsTheNetToPayAndTheReceiptType) {
  const std::vector<DispatchAmountCase> cases = {
      {"remaining below the net", R"({"Type": "C", "RemainingAmount": 100})", R"({"NetToPay": 250})", 100},
      {"net below the remaining", R"({"Type": "C", "RemainingAmount": 300})", R"({"NetToPay": 250})", 250},
      {"settled invoice, cheque", R"({"Type": "C", "RemainingAmount": -80})", R"({"NetToPay": 0, "PaidAmount": 80})", 0},
      {"settled invoice, adjustment", R"({"Type": "R", "RemainingAmount": -80})", R"({"NetToPay": 0, "PaidAmount": 80})",
       -80},
      {"over-paid, adjustment reverses the paid amount", R"({"Type": "R", "RemainingAmount": -200})",
       R"({"NetToPay": -50, "PaidAmount": 150})", -150},
      {"missing values count 0", "{}", "{}", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(rules::defaultInvoiceDispatchAmount(json(c.receipt), json(c.invoice)), c.expected);
  }
}

// The tests load receipts, invoices and details whose amounts already agree, then change a field
// or send a command and read the records back from the stores. They check that the receipt, its
// detail lines and the invoice still tell the same story, so a change to one side of a dispatch
// needs the matching change on the others.
struct ReceiptsTest : ::testing::Test {
  AreaFixture f{rules::registerPaymentRules};
};

// The field that was edited decides which one gives way. Raising Amount to 150 keeps the 40
// dispatched and moves the remaining to 110.
TEST_F(ReceiptsTest, ChainKeepsAmountEqualToDispatchedPlusRemaining) {
  f.load("paymentReceipt", R"([{"Id": "R1", "Amount": 100, "DispatchedAmount": 40, "RemainingAmount": 60}])");
  ASSERT_TRUE(f.store("paymentReceipt").updateItemLocally("R1", json(R"({"Amount": 150})")).ok());
  EXPECT_EQ(f.record("paymentReceipt", "R1")["RemainingAmount"], 110);
  // This starts from the state the first update left: Amount stays 150, so a remaining of 50 makes
  // the dispatched amount 150 - 50 = 100.
  ASSERT_TRUE(f.store("paymentReceipt").updateItemLocally("R1", json(R"({"RemainingAmount": 50})")).ok());
  EXPECT_EQ(f.record("paymentReceipt", "R1")["DispatchedAmount"], 100);
}

TEST_F(ReceiptsTest, DispatchMovesTheSameMoneyOnTheDetailTheReceiptAndTheInvoice) {
  f.load("invoice", R"([{"Id": "F1", "TotalAmountIncludingTax": 250, "PaidAmount": 0, "NetToPay": 250}])");
  f.load("paymentReceipt", R"([{"Id": "R1", "Type": "C", "Amount": 100, "DispatchedAmount": 0, "RemainingAmount": 100}])");
  // No amount is sent, so the default applies: the smaller of the 100 remaining and the 250 to
  // pay.
  Value result = f.command("paymentReceipt", f.record("paymentReceipt", "R1"), rules::DISPATCH_TO_INVOICE_COMMAND,
                           R"({"invoiceId": "F1"})");
  // Must stop the test on failure, because the next line reads the Id as text.
  ASSERT_TRUE(result["_createdDetailId"].is_string());
  Value detail = f.record("paymentReceiptDetail", result["_createdDetailId"].get<std::string>());
  EXPECT_EQ(detail["Amount"], 100);
  EXPECT_EQ(detail["InvoiceId"], "F1");
  EXPECT_EQ(detail["PaymentReceiptId"], "R1");
  // The 100 of the detail leaves the receipt, 100 - 100 = 0, and comes off the invoice, 250 - 100
  // = 150.
  EXPECT_EQ(f.record("paymentReceipt", "R1")["RemainingAmount"], 0);
  EXPECT_EQ(f.record("invoice", "F1")["NetToPay"], 150);
}

// Every dispatch leaves the receipt balanced with its lines: Amount = Dispatched + Remaining,
// and Dispatched = the sum of its non-charge lines.
struct LedgerCase {
  // The case name also labels the trace, so a failure tells which dispatch broke the balance.
  const char* name;
  const char* receipt;
  const char* command;
  const char* params;
  // The state of the receipt after the command; dispatched is also the expected sum of its lines.
  double amount, dispatched, remaining;
};

TEST_F(ReceiptsTest, DispatchCommandsKeepTheReceiptEqualToItsLines) {
  // The appointment takes the smaller of 80 and 50. On the quotation, a request for 200 still
  // dispatches the whole 600. With a total of 1000 and a deposit of 300, 1000 - 300 = 700 is left,
  // so the receipt of 900 has its own Amount lowered to 700 as well; otherwise 200 would stay
  // undispatched. The charge creates a line but leaves the receipt at 0 dispatched and 50
  // remaining.
  const std::vector<LedgerCase> cases = {
      {"appointment, smaller of its amount and the remaining",
       R"({"Id": "R1", "Type": "C", "Amount": 50, "DispatchedAmount": 0, "RemainingAmount": 50})",
       "dispatch-to-appointment", R"({"appointmentId": "A1", "appointmentAmount": 80})", 50, 50, 0},
      {"saved deposit receipt, part dispatched: the deposit line takes it whole",
       R"({"Id": "R1", "Type": "C", "Amount": 600, "DispatchedAmount": 0, "RemainingAmount": 600})",
       "dispatch-to-quotation", R"({"quotationId": "Q1", "amount": 200})", 600, 600, 0},
      {"deposit receipt above what is left to receive",
       R"({"Id": "R1", "Type": "C", "Amount": 900, "DispatchedAmount": 0, "RemainingAmount": 900})",
       "dispatch-to-quotation", R"({"quotationId": "Q1"})", 700, 700, 0},
      {"charge: the receipt's money is not used",
       R"({"Id": "R1", "Type": "C", "Amount": 50, "DispatchedAmount": 0, "RemainingAmount": 50})", "add-gap-charge",
       R"({"invoiceId": "F1", "amount": 20})", 50, 0, 50},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A separate fixture for each case: the cases reuse the same Ids, and the sum below takes in
    // every detail in the store, so lines left by an earlier case would falsify it.
    AreaFixture g{rules::registerPaymentRules};
    g.load("quotation", R"([{"Id": "Q1", "TotalAmountIncludingTax": 1000, "Deposit": 300}])");
    g.load("invoice", R"([{"Id": "F1", "TotalAmountIncludingTax": 15, "PaidAmount": 0, "NetToPay": 15}])");
    // Wrapped in brackets because the records are loaded as a JSON list.
    g.load("paymentReceipt", (std::string("[") + c.receipt + "]").c_str());
    Value result = g.command("paymentReceipt", g.record("paymentReceipt", "R1"), c.command, c.params);
    ASSERT_TRUE(result["_createdDetailId"].is_string());
    Value receipt = g.record("paymentReceipt", "R1");
    EXPECT_EQ(receipt["Amount"], c.amount);
    EXPECT_EQ(receipt["DispatchedAmount"], c.dispatched);
    EXPECT_EQ(receipt["RemainingAmount"], c.remaining);
    double lines = 0;
    // Lines with Gap "C" are charges and use none of the receipt's money, so they stay out of the
    // sum; for the charge case it is 0 although a line exists.
    for (const Value& d : g.live("paymentReceiptDetail"))
      if (d["Gap"] != "C") lines += d["Amount"].get<double>();
    EXPECT_EQ(lines, c.dispatched);
  }
}

// Undoing a charge adds an opposite line. The new detail carries -15 and keeps Gap "C", so it
// stays out of the receipt's dispatched amount just as the charge did.
TEST_F(ReceiptsTest, ReversingASavedChargeCorrectsTheInvoiceOnly) {
  f.load("invoice", R"([{"Id": "F1", "TotalAmountIncludingTax": 15, "PaidAmount": 15, "NetToPay": 0}])");
  f.load("paymentReceipt", R"([{"Id": "R1", "Type": "C", "Amount": 50, "DispatchedAmount": 0, "RemainingAmount": 50}])");
  f.load("paymentReceiptDetail", R"([{"Id": "D1", "PaymentReceiptId": "R1", "InvoiceId": "F1", "Amount": 15, "Gap": "C"}])");
  Value result = f.command("paymentReceipt", f.record("paymentReceipt", "R1"), rules::UNDO_DISPATCH_DETAIL_COMMAND,
                           R"({"detailId": "D1", "confirmed": true})");
  ASSERT_TRUE(result["_createdDetailId"].is_string());
  Value reversal = f.record("paymentReceiptDetail", result["_createdDetailId"].get<std::string>());
  EXPECT_EQ(reversal["Amount"], -15);
  EXPECT_EQ(reversal["Gap"], "C");
  // The receipt never gave the 15, so it gets nothing back; the invoice does lose that payment and
  // its net to pay returns from 0 to 15.
  EXPECT_EQ(f.record("paymentReceipt", "R1")["RemainingAmount"], 50);
  EXPECT_EQ(f.record("invoice", "F1")["NetToPay"], 15);
}

}  // namespace
}  // namespace vorlane::testing
