// The invoice area's rule modules, in catalogue order.
#include "vorlane/rules/invoice.hpp"

namespace vorlane::rules {

// Fills the rule catalogue with the rules that act on invoices and on their lines. Each function
// declared here returns a reference to its rule, and registerInvoiceRules calls it once and hands
// the catalogue the rule's address together with its name, folder and kind. Those addresses are
// kept usable by the rules being static objects rather than temporaries.
engine::BusinessRule& UCL_FACTURE_001_InvoiceDefaults();
engine::BusinessRule& UCL_FACTURE_002_InvoiceClientChangeInjection();
engine::BusinessRule& UCL_FACTURE_004_InvoiceNetToPayCalculation();
engine::BusinessRule& UCL_FACTURE_005_InvoiceDueDateCalculation();
engine::BusinessRule& UCL_FACTURE_006_AUTO_InvoiceSaleTypeAnalyticRefresh();
engine::BusinessRule& UCL_FACTURE_007_InvoiceRetentionGuaranteeChain();
engine::BusinessRule& UCL_FACTURE_037_InvoiceCreateCreditNote();
engine::BusinessRule& UCL_FACTURE_006_InvoiceLineAnalyticInitialization();
engine::BusinessRule& UCL_FACTURE_009_InvoiceLineCommission();
engine::BusinessRule& UCL_FACTURE_017_InvoiceLinePriceChain();
engine::BusinessRule& UCL_FACTURE_018_AUTO_InvoiceLinesTotals();
engine::BusinessRule& UCL_FACTURE_020_InvoiceLineAddOuvrageComponents();
engine::BusinessRule& UCL_FACTURE_020_InvoiceLineArticleApplication();
engine::BusinessRule& UCL_FACTURE_023_InvoiceLineDefaults();
engine::BusinessRule& UCL_FACTURE_041_InvoiceLineCommentTemplateApply();
engine::BusinessRule& UCL_FACTURE_042_InvoiceLineLabelRtfSync();

// A declaration above registers nothing by itself: a new rule needs an entry here too, under the
// folder of the record it acts on and with its kind.
void registerInvoiceRules(engine::RuleCatalogue& c) {
  using engine::RuleKind;
// The identifier is used three times: as module name, as rule name and as the function to call, so
// the names cannot drift from the code, and renaming a function also renames its catalogue entry.
// The inner braces make a list of one name and address pair; a module with several rules has to
// call c.add directly, as the last entry does.
#define VORLANE_RULE(folder, kind, name) c.add(folder, RuleKind::kind, #name, {{#name, &name()}})
  VORLANE_RULE("Invoice", Commands, UCL_FACTURE_037_InvoiceCreateCreditNote);
  VORLANE_RULE("Invoice", Computations, UCL_FACTURE_001_InvoiceDefaults);
  VORLANE_RULE("Invoice", Computations, UCL_FACTURE_004_InvoiceNetToPayCalculation);
  VORLANE_RULE("Invoice", Computations, UCL_FACTURE_005_InvoiceDueDateCalculation);
  VORLANE_RULE("Invoice", Computations, UCL_FACTURE_007_InvoiceRetentionGuaranteeChain);
  VORLANE_RULE("Invoice", Effects, UCL_FACTURE_002_InvoiceClientChangeInjection);
  VORLANE_RULE("Invoice", Effects, UCL_FACTURE_006_AUTO_InvoiceSaleTypeAnalyticRefresh);
  VORLANE_RULE("InvoiceLine", Commands, UCL_FACTURE_041_InvoiceLineCommentTemplateApply);
  VORLANE_RULE("InvoiceLine", Computations, UCL_FACTURE_006_InvoiceLineAnalyticInitialization);
  VORLANE_RULE("InvoiceLine", Computations, UCL_FACTURE_009_InvoiceLineCommission);
  VORLANE_RULE("InvoiceLine", Computations, UCL_FACTURE_017_InvoiceLinePriceChain);
  VORLANE_RULE("InvoiceLine", Computations, UCL_FACTURE_023_InvoiceLineDefaults);
  VORLANE_RULE("InvoiceLine", Computations, UCL_FACTURE_042_InvoiceLineLabelRtfSync);
  VORLANE_RULE("InvoiceLine", Effects, UCL_FACTURE_018_AUTO_InvoiceLinesTotals);
#undef VORLANE_RULE
  // One module holds the article's application and the components it brings.
  c.add("InvoiceLine", RuleKind::Effects, "UCL_FACTURE_020_InvoiceLineArticleApplication",
        {{"UCL_FACTURE_020_InvoiceLineAddOuvrageComponents", &UCL_FACTURE_020_InvoiceLineAddOuvrageComponents()},
         {"UCL_FACTURE_020_InvoiceLineArticleApplication", &UCL_FACTURE_020_InvoiceLineArticleApplication()}});
}

}  // namespace vorlane::rules
