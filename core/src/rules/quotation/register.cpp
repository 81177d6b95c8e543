// The quotation area's rule modules, in catalogue order.
#include "vorlane/rules/quotation.hpp"

namespace vorlane::rules {

// These declarations let the macro below call each rule function by name, wherever it is defined.
// A new rule needs three things: its definition, a declaration here and a line in
// registerQuotationRules. A declared and registered name that has no definition compiles, but
// fails at link time.
engine::BusinessRule& UCL_DEVIS_001_QuotationDefaults();
engine::BusinessRule& UCL_DEVIS_002_QuotationOnClientChange();
engine::BusinessRule& UCL_DEVIS_003_QuotationOnSaleTypeChange();
engine::BusinessRule& UCL_DEVIS_004_QuotationDepositAndRetentionCalc();
engine::BusinessRule& UCL_DEVIS_005_QuotationDepositPercentageFromAmount();
engine::BusinessRule& UCL_DEVIS_006_QuotationRetentionPercentageFromAmount();
engine::BusinessRule& UCL_DEVIS_007_QuotationOnCustomerOrderChange();
engine::BusinessRule& UCL_DEVIS_008_QuotationOnAgencyChange();
engine::BusinessRule& UCL_DEVIS_017_QuotationRecomputeAllLinesCommand();
engine::BusinessRule& UCL_DEVIS_018_QuotationCreateAppointmentDefaults();
engine::BusinessRule& UCL_DEVIS_019_QuotationDuplicate();
engine::BusinessRule& UCL_DEVIS_021_QuotationCreateAdvanceInvoiceDefaults();
engine::BusinessRule& UCL_DEVIS_023_QuotationSetWorkCompletionCommand();
engine::BusinessRule& UCL_DEVIS_063_QuotationRecalcTotalsRecursive();
engine::BusinessRule& UCL_DEVIS_075_QuotationAddLinesFromAnotherQuotationCommand();
engine::BusinessRule& UCL_DEVIS_064_QuotationRefreshAnalyticForAllLines();
engine::BusinessRule& UCL_DEVIS_077_QuotationOnPayingClientChange();
engine::BusinessRule& UCL_DEVIS_085_QuotationInitChorusFromCollectiveOrClient();
engine::BusinessRule& UCL_DEVIS_092_QuotationBlockedClientGuard();
engine::BusinessRule& UCL_DEVIS_015_QuotationLineDefaultCommissionFromSalesperson();
engine::BusinessRule& UCL_DEVIS_046_QuotationLineDefaults();
engine::BusinessRule& UCL_DEVIS_051_QuotationLineOnTypeChange();
engine::BusinessRule& UCL_DEVIS_052_QuotationLinePriceChain();
engine::BusinessRule& UCL_DEVIS_054_QuotationLineNetPriceAndCompositePropagation();
engine::BusinessRule& UCL_DEVIS_055_QuotationLineAmountAndInvoicedQuantityFromQuantity();
engine::BusinessRule& UCL_DEVIS_056_QuotationLineInvoicedPercentageAndAmountToInvoice();
engine::BusinessRule& UCL_DEVIS_057_QuotationLineInvoicedQuantityFromPercentage();
engine::BusinessRule& UCL_DEVIS_058_QuotationLineLabelRtfBidirectionalSync();
engine::BusinessRule& UCL_DEVIS_060_QuotationLineOnArticleSelected();
engine::BusinessRule& UCL_DEVIS_061_QuotationLineDefaultLabelOnSubTotal();
// It shares the number 063 with the quotation's recalculation command, so the number alone does
// not identify a rule. The full name does.
engine::BusinessRule& UCL_DEVIS_063_AUTO_QuotationLineRecalcOnChange();
engine::BusinessRule& UCL_DEVIS_090_QuotationLineAddOuvrageComponents();
engine::BusinessRule& UCL_DEVIS_091_QuotationLineCommentTemplateApply();

// Calling a rule function is what builds its static rule, so any rule not yet used is constructed
// during this registration. The catalogue receives pointers to these function-local statics, so it
// has no rule to free.
void registerQuotationRules(engine::RuleCatalogue& c) {
  using engine::RuleKind;
// The function's name is also the rule's name in the catalogue, so renaming a function changes the
// name it is registered under. For example, a line with "Quotation", Effects and a rule R expands
// to c.add("Quotation", RuleKind::Effects, "R", {{"R", &R()}}). The macro relies on the local c
// and RuleKind, which is why it is undefined again at the end of the function.
#define VORLANE_RULE(folder, kind, name) c.add(folder, RuleKind::kind, #name, {{#name, &name()}})
  // Within each folder the rules are grouped by kind, commands first, then computations, then
  // effects, and sorted by number inside a group. A new rule goes in at its place in that order.
  VORLANE_RULE("Quotation", Commands, UCL_DEVIS_017_QuotationRecomputeAllLinesCommand);
  VORLANE_RULE("Quotation", Commands, UCL_DEVIS_018_QuotationCreateAppointmentDefaults);
  VORLANE_RULE("Quotation", Commands, UCL_DEVIS_019_QuotationDuplicate);
  VORLANE_RULE("Quotation", Commands, UCL_DEVIS_021_QuotationCreateAdvanceInvoiceDefaults);
  VORLANE_RULE("Quotation", Commands, UCL_DEVIS_023_QuotationSetWorkCompletionCommand);
  VORLANE_RULE("Quotation", Commands, UCL_DEVIS_063_QuotationRecalcTotalsRecursive);
  VORLANE_RULE("Quotation", Commands, UCL_DEVIS_075_QuotationAddLinesFromAnotherQuotationCommand);
  // The kind is chosen here and not in the rule itself, so it has to be kept in agreement with
  // what the rule does.
  VORLANE_RULE("Quotation", Computations, UCL_DEVIS_001_QuotationDefaults);
  VORLANE_RULE("Quotation", Computations, UCL_DEVIS_003_QuotationOnSaleTypeChange);
  VORLANE_RULE("Quotation", Computations, UCL_DEVIS_004_QuotationDepositAndRetentionCalc);
  VORLANE_RULE("Quotation", Computations, UCL_DEVIS_005_QuotationDepositPercentageFromAmount);
  VORLANE_RULE("Quotation", Computations, UCL_DEVIS_006_QuotationRetentionPercentageFromAmount);
  VORLANE_RULE("Quotation", Computations, UCL_DEVIS_007_QuotationOnCustomerOrderChange);
  VORLANE_RULE("Quotation", Computations, UCL_DEVIS_008_QuotationOnAgencyChange);
  VORLANE_RULE("Quotation", Effects, UCL_DEVIS_002_QuotationOnClientChange);
  VORLANE_RULE("Quotation", Effects, UCL_DEVIS_064_QuotationRefreshAnalyticForAllLines);
  VORLANE_RULE("Quotation", Effects, UCL_DEVIS_077_QuotationOnPayingClientChange);
  VORLANE_RULE("Quotation", Effects, UCL_DEVIS_085_QuotationInitChorusFromCollectiveOrClient);
  VORLANE_RULE("Quotation", Effects, UCL_DEVIS_092_QuotationBlockedClientGuard);
  VORLANE_RULE("QuotationLine", Commands, UCL_DEVIS_091_QuotationLineCommentTemplateApply);
  VORLANE_RULE("QuotationLine", Computations, UCL_DEVIS_015_QuotationLineDefaultCommissionFromSalesperson);
  VORLANE_RULE("QuotationLine", Computations, UCL_DEVIS_046_QuotationLineDefaults);
  VORLANE_RULE("QuotationLine", Computations, UCL_DEVIS_051_QuotationLineOnTypeChange);
  // This counts as a computation because it only returns new values for the line that changed and
  // writes to no other record.
  VORLANE_RULE("QuotationLine", Computations, UCL_DEVIS_052_QuotationLinePriceChain);
  VORLANE_RULE("QuotationLine", Computations, UCL_DEVIS_055_QuotationLineAmountAndInvoicedQuantityFromQuantity);
  VORLANE_RULE("QuotationLine", Computations, UCL_DEVIS_057_QuotationLineInvoicedQuantityFromPercentage);
  VORLANE_RULE("QuotationLine", Computations, UCL_DEVIS_058_QuotationLineLabelRtfBidirectionalSync);
  VORLANE_RULE("QuotationLine", Computations, UCL_DEVIS_061_QuotationLineDefaultLabelOnSubTotal);
  // This is an effect although it deals with prices: it returns nothing for its own line and
  // writes to the component lines through the store.
  VORLANE_RULE("QuotationLine", Effects, UCL_DEVIS_054_QuotationLineNetPriceAndCompositePropagation);
  VORLANE_RULE("QuotationLine", Effects, UCL_DEVIS_056_QuotationLineInvoicedPercentageAndAmountToInvoice);
  // Besides returning values for its own line, this rule marks the old components of a composite
  // for deletion, which places it among the effects.
  VORLANE_RULE("QuotationLine", Effects, UCL_DEVIS_060_QuotationLineOnArticleSelected);
  VORLANE_RULE("QuotationLine", Effects, UCL_DEVIS_063_AUTO_QuotationLineRecalcOnChange);
  // This rule creates new lines in the store, so it is an effect as well.
  VORLANE_RULE("QuotationLine", Effects, UCL_DEVIS_090_QuotationLineAddOuvrageComponents);
#undef VORLANE_RULE
}

}  // namespace vorlane::rules
