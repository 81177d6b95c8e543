// The payment rules in the catalogue: entity, triggers, priority and command of each.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rules/area_fixture.hpp"
#include "rules/registration_table.hpp"
#include "vorlane/rules/banks.hpp"

namespace vorlane::testing {
namespace {

// Inherits from AreaFixture instead of holding one, so the test can name the registry directly.
// The rules are registered in the constructor, before the test body runs.
struct PaymentRegistration : ::testing::Test, AreaFixture {
  PaymentRegistration() : AreaFixture(&rules::registerPaymentRules) {}
};

TEST_F(PaymentRegistration, EveryRuleHasItsEntityTriggersPriorityAndCommand) {
  // Two kinds of trigger are named by constants, creation and command; the other triggers in the
  // table are the names of fields whose change starts the rule.
  const std::string creation(engine::TRIGGERS::CREATION), command(engine::TRIGGERS::COMMAND);
  // Each row gives the rule name, entity, triggers, priority and command. Rules started by a
  // command carry its text, the others an empty one. Creation and command rules have priority 0,
  // rules on a field change 1 or 2. Two rules share the prefix UCL_ENCAISSEMENT_007, so only the
  // full name tells them apart. The deposit sync has priority 2 where the amount chain, on two of
  // the same fields, has 1. Commands are spelled out here rather than taken from the rules'
  // constants, so a changed command text shows up as a difference.
  const std::vector<RegisteredRule> cases = {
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
  // A rule that is renamed or given another trigger, priority or command needs the same change in
  // its row above.
  expectRegisteredExactly(registry, cases);
}

}  // namespace
}  // namespace vorlane::testing
