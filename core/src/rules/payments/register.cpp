// The payment area's rule modules, in catalogue order.
#include "vorlane/rules/banks.hpp"

namespace vorlane::rules {

engine::BusinessRule& UCL_BANQUE_001_BankDefaults();
engine::BusinessRule& UCL_REMISE_001_BankDepositDefaults();
engine::BusinessRule& UCL_REMISE_002_BankDepositInputSignature();
engine::BusinessRule& UCL_REMISE_004_BankDepositTotals();
engine::BusinessRule& UCL_DEVIS_009_BonusOnTypeChangeAutoFillAmount();
engine::BusinessRule& UCL_ENCAISSEMENT_002_AmountDispatchedRemainingChain();
engine::BusinessRule& UCL_ENCAISSEMENT_004_PaymentReceiptOnTypeChange();
engine::BusinessRule& UCL_ENCAISSEMENT_005_DispatchToInvoice();
engine::BusinessRule& UCL_ENCAISSEMENT_008_AddGapProduct();

void registerPaymentRules(engine::RuleCatalogue& c) {
  using engine::RuleKind;
#define VORLANE_RULE(folder, kind, name) c.add(folder, RuleKind::kind, #name, {{#name, &name()}})
  VORLANE_RULE("Bank", Computations, UCL_BANQUE_001_BankDefaults);
  VORLANE_RULE("BankDeposit", Computations, UCL_REMISE_001_BankDepositDefaults);
  VORLANE_RULE("BankDeposit", Computations, UCL_REMISE_002_BankDepositInputSignature);
  VORLANE_RULE("BankDeposit", Computations, UCL_REMISE_004_BankDepositTotals);
  VORLANE_RULE("Bonus", Computations, UCL_DEVIS_009_BonusOnTypeChangeAutoFillAmount);
  VORLANE_RULE("PaymentReceipt", Computations, UCL_ENCAISSEMENT_002_AmountDispatchedRemainingChain);
  VORLANE_RULE("PaymentReceipt", Computations, UCL_ENCAISSEMENT_004_PaymentReceiptOnTypeChange);
  VORLANE_RULE("PaymentReceipt", Commands, UCL_ENCAISSEMENT_005_DispatchToInvoice);
  VORLANE_RULE("PaymentReceipt", Commands, UCL_ENCAISSEMENT_008_AddGapProduct);
#undef VORLANE_RULE
}

}  // namespace vorlane::rules
