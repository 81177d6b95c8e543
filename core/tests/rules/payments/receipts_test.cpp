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

struct DispatchAmountCase {
  const char* name;
  const char* receipt;
  const char* invoice;
  double expected;
};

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

struct ReceiptsTest : ::testing::Test {
  AreaFixture f{rules::registerPaymentRules};
};

TEST_F(ReceiptsTest, ChainKeepsAmountEqualToDispatchedPlusRemaining) {
  f.load("paymentReceipt", R"([{"Id": "R1", "Amount": 100, "DispatchedAmount": 40, "RemainingAmount": 60}])");
  ASSERT_TRUE(f.store("paymentReceipt").updateItemLocally("R1", json(R"({"Amount": 150})")).ok());
  EXPECT_EQ(f.record("paymentReceipt", "R1")["RemainingAmount"], 110);
  ASSERT_TRUE(f.store("paymentReceipt").updateItemLocally("R1", json(R"({"RemainingAmount": 50})")).ok());
  EXPECT_EQ(f.record("paymentReceipt", "R1")["DispatchedAmount"], 100);
}

TEST_F(ReceiptsTest, DispatchMovesTheSameMoneyOnTheDetailTheReceiptAndTheInvoice) {
  f.load("invoice", R"([{"Id": "F1", "TotalAmountIncludingTax": 250, "PaidAmount": 0, "NetToPay": 250}])");
  f.load("paymentReceipt", R"([{"Id": "R1", "Type": "C", "Amount": 100, "DispatchedAmount": 0, "RemainingAmount": 100}])");
  Value result = f.command("paymentReceipt", f.record("paymentReceipt", "R1"), rules::DISPATCH_TO_INVOICE_COMMAND,
                           R"({"invoiceId": "F1"})");
  ASSERT_TRUE(result["_createdDetailId"].is_string());
  Value detail = f.record("paymentReceiptDetail", result["_createdDetailId"].get<std::string>());
  EXPECT_EQ(detail["Amount"], 100);
  EXPECT_EQ(detail["InvoiceId"], "F1");
  EXPECT_EQ(detail["PaymentReceiptId"], "R1");
  EXPECT_EQ(f.record("paymentReceipt", "R1")["RemainingAmount"], 0);
  EXPECT_EQ(f.record("invoice", "F1")["NetToPay"], 150);
}

}  // namespace
}  // namespace vorlane::testing
