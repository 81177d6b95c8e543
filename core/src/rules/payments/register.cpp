// The payment area's rule modules, in catalogue order.
#include "vorlane/rules/banks.hpp"

namespace vorlane::rules {

// These functions are declared here rather than in a header, so each signature and namespace must
// match its definition exactly. A rename on one side alone shows up only when linking.
engine::BusinessRule& UCL_BANQUE_001_BankDefaults();
engine::BusinessRule& UCL_REMISE_001_BankDepositDefaults();
engine::BusinessRule& UCL_REMISE_002_BankDepositInputSignature();
engine::BusinessRule& UCL_REMISE_004_BankDepositTotals();
engine::BusinessRule& UCL_DEVIS_009_BonusOnTypeChangeAutoFillAmount();
engine::BusinessRule& UCL_DEVIS_016_QuotationCreatePaymentReceiptDefaults();
engine::BusinessRule& UCL_ENCAISSEMENT_001_PaymentReceiptDefaults();
engine::BusinessRule& UCL_ENCAISSEMENT_002_AmountDispatchedRemainingChain();
engine::BusinessRule& UCL_ENCAISSEMENT_003_PaymentReceiptOnClientChange();
engine::BusinessRule& UCL_ENCAISSEMENT_004_PaymentReceiptOnTypeChange();
engine::BusinessRule& UCL_ENCAISSEMENT_005_DispatchToInvoice();
engine::BusinessRule& UCL_ENCAISSEMENT_006_DispatchToAppointment();
// The two functions numbered 007 form a single module, which is why they bypass the macro and are
// added together by hand at the end of the registration.
engine::BusinessRule& UCL_ENCAISSEMENT_007_DispatchToQuotationDeposit();
engine::BusinessRule& UCL_ENCAISSEMENT_007_QuotationDepositAmountSync();
engine::BusinessRule& UCL_ENCAISSEMENT_008_AddGapProduct();
engine::BusinessRule& UCL_ENCAISSEMENT_009_AddGapCharge();
engine::BusinessRule& UCL_ENCAISSEMENT_010_UndoDispatchDetail();
engine::BusinessRule& UCL_ENCAISSEMENT_016_CreatePaymentReceiptFromInvoice();

// The receipts opened from an invoice or a quotation live here with the dispatch they share.
void registerPaymentRules(engine::RuleCatalogue& c) {
  using engine::RuleKind;
// The macro covers modules holding one rule of the same name. With "Bank", Computations and
// UCL_BANQUE_001_BankDefaults it adds to folder "Bank" a module of that name, whose single entry
// pairs the name with the address of the rule returned by the call. The name text comes from the
// function's identifier, so renaming the function also renames the registered module and rule. It
// relies on the parameter c and on the local using of RuleKind.
#define VORLANE_RULE(folder, kind, name) c.add(folder, RuleKind::kind, #name, {{#name, &name()}})
  VORLANE_RULE("Bank", Computations, UCL_BANQUE_001_BankDefaults);
  VORLANE_RULE("BankDeposit", Computations, UCL_REMISE_001_BankDepositDefaults);
  VORLANE_RULE("BankDeposit", Computations, UCL_REMISE_002_BankDepositInputSignature);
  VORLANE_RULE("BankDeposit", Computations, UCL_REMISE_004_BankDepositTotals);
  VORLANE_RULE("Bonus", Computations, UCL_DEVIS_009_BonusOnTypeChangeAutoFillAmount);
  // Filed under Invoice although its number belongs to the receipt series: the folder follows the
  // record the command starts from.
  VORLANE_RULE("Invoice", Commands, UCL_ENCAISSEMENT_016_CreatePaymentReceiptFromInvoice);
  // The four computations from receipts.cpp. They react to creation or to changed fields, whereas
  // the Commands entries below are registered under their own kind.
  VORLANE_RULE("PaymentReceipt", Computations, UCL_ENCAISSEMENT_001_PaymentReceiptDefaults);
  VORLANE_RULE("PaymentReceipt", Computations, UCL_ENCAISSEMENT_002_AmountDispatchedRemainingChain);
  VORLANE_RULE("PaymentReceipt", Computations, UCL_ENCAISSEMENT_003_PaymentReceiptOnClientChange);
  VORLANE_RULE("PaymentReceipt", Computations, UCL_ENCAISSEMENT_004_PaymentReceiptOnTypeChange);
  VORLANE_RULE("PaymentReceipt", Commands, UCL_ENCAISSEMENT_005_DispatchToInvoice);
  VORLANE_RULE("PaymentReceipt", Commands, UCL_ENCAISSEMENT_006_DispatchToAppointment);
  VORLANE_RULE("PaymentReceipt", Commands, UCL_ENCAISSEMENT_008_AddGapProduct);
  VORLANE_RULE("PaymentReceipt", Commands, UCL_ENCAISSEMENT_009_AddGapCharge);
  VORLANE_RULE("PaymentReceipt", Commands, UCL_ENCAISSEMENT_010_UndoDispatchDetail);
  // Takes its folder from the quotation it starts from, in the same way as the receipt opened from
  // an invoice.
  VORLANE_RULE("Quotation", Commands, UCL_DEVIS_016_QuotationCreatePaymentReceiptDefaults);
#undef VORLANE_RULE
  // One module holds the dispatch onto a quotation deposit and the rule that keeps the
  // deposit receipt in step with its line.
  c.add("PaymentReceipt", RuleKind::Commands, "UCL_ENCAISSEMENT_007_DispatchToQuotationDeposit",
        {{"UCL_ENCAISSEMENT_007_DispatchToQuotationDeposit", &UCL_ENCAISSEMENT_007_DispatchToQuotationDeposit()},
         {"UCL_ENCAISSEMENT_007_QuotationDepositAmountSync", &UCL_ENCAISSEMENT_007_QuotationDepositAmountSync()}});
}

}  // namespace vorlane::rules
