// The payment rules in the catalogue: entity, triggers, priority and command of each.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rules/area_fixture.hpp"
#include "vorlane/rules/banks.hpp"

namespace vorlane::testing {
namespace {

struct PaymentRegistration : ::testing::Test, AreaFixture {
  PaymentRegistration() : AreaFixture(&rules::registerPaymentRules) {}
};

TEST_F(PaymentRegistration, EveryRuleHasItsEntityTriggersPriorityAndCommand) {
  struct Case {
    const char* name;
    const char* entity;
    std::vector<std::string> triggers;
    int priority;
    const char* command;
  };
  const std::string creation(engine::TRIGGERS::CREATION), command(engine::TRIGGERS::COMMAND);
  const std::vector<Case> cases = {
      {"UCL_BANQUE_001_BankDefaults", "bank", {creation}, 0, ""},
      {"UCL_REMISE_001_BankDepositDefaults", "bankDeposit", {creation}, 0, ""},
      {"UCL_REMISE_002_BankDepositInputSignature", "bankDeposit", {command}, 0, "stamp-bank-deposit-input"},
      {"UCL_REMISE_004_BankDepositTotals", "bankDeposit", {command}, 0, "recompute-bank-deposit-totals"},
      {"UCL_DEVIS_009_BonusOnTypeChangeAutoFillAmount", "bonus", {"BonusType"}, 1, ""},
      {"UCL_DEVIS_016_QuotationCreatePaymentReceiptDefaults", "quotation", {command}, 0,
       "create-payment-receipt-from-quotation"},
      {"UCL_ENCAISSEMENT_016_CreatePaymentReceiptFromInvoice", "invoice", {command}, 0,
       "create-payment-receipt-from-invoice"},
      {"UCL_ENCAISSEMENT_001_PaymentReceiptDefaults", "paymentReceipt", {creation}, 0, ""},
      {"UCL_ENCAISSEMENT_002_AmountDispatchedRemainingChain", "paymentReceipt",
       {"Amount", "DispatchedAmount", "RemainingAmount"}, 1, ""},
      {"UCL_ENCAISSEMENT_003_PaymentReceiptOnClientChange", "paymentReceipt", {"ClientId"}, 1, ""},
      {"UCL_ENCAISSEMENT_004_PaymentReceiptOnTypeChange", "paymentReceipt", {"Type"}, 1, ""},
      {"UCL_ENCAISSEMENT_007_QuotationDepositAmountSync", "paymentReceipt", {"Amount", "DispatchedAmount"}, 2, ""},
      {"UCL_ENCAISSEMENT_005_DispatchToInvoice", "paymentReceipt", {command}, 0, "dispatch-to-invoice"},
      {"UCL_ENCAISSEMENT_006_DispatchToAppointment", "paymentReceipt", {command}, 0, "dispatch-to-appointment"},
      {"UCL_ENCAISSEMENT_007_DispatchToQuotationDeposit", "paymentReceipt", {command}, 0, "dispatch-to-quotation"},
      {"UCL_ENCAISSEMENT_008_AddGapProduct", "paymentReceipt", {command}, 0, "add-gap-product"},
      {"UCL_ENCAISSEMENT_009_AddGapCharge", "paymentReceipt", {command}, 0, "add-gap-charge"},
      {"UCL_ENCAISSEMENT_010_UndoDispatchDetail", "paymentReceipt", {command}, 0, "undo-dispatch-detail"},
  };
  std::size_t registered = 0;
  for (const auto& entity : registry.entities()) registered += registry.getBusinessRules(entity).size();
  EXPECT_EQ(registered, cases.size());
  for (const Case& c : cases) {
    const engine::BusinessRule* found = nullptr;
    for (const auto* rule : registry.getBusinessRules(c.entity))
      if (rule->name == c.name) found = rule;
    ASSERT_NE(found, nullptr) << c.name;
    EXPECT_EQ(found->triggers, c.triggers) << c.name;
    EXPECT_EQ(found->priority, c.priority) << c.name;
    EXPECT_EQ(found->commandName, c.command) << c.name;
  }
}

}  // namespace
}  // namespace vorlane::testing
