// The line-filling area's rule modules, in catalogue order: the quotation's commands, then
// the invoice's.
#include "vorlane/rules/line_filling.hpp"

namespace vorlane::rules {

// The staff-line accessors among these build their rule as a function-local static, so the first
// call constructs it and later calls return the same object.
engine::BusinessRule& UCL_DEVIS_068_QuotationAddContractLinesCommand();
engine::BusinessRule& UCL_DEVIS_069_QuotationAddDeviceParcCommand();
engine::BusinessRule& UCL_DEVIS_084_CMD_FillCommercialLines();
engine::BusinessRule& UCL_DEVIS_084_CMD_FillTechnicianLines();
engine::BusinessRule& UCL_FACTURE_009_CMD_FillCommercialLines();
engine::BusinessRule& UCL_FACTURE_024_InvoiceAddContractLinesCommand();
engine::BusinessRule& UCL_FACTURE_026_InvoiceAddDeviceParcCommand();

void registerLineFillingRules(engine::RuleCatalogue& c) {
  using engine::RuleKind;
// The function's name serves three times: as the module's name, as the name of its single rule,
// and as the accessor called to get that rule's address. Renaming a function therefore renames its
// catalogue entry too. The calls below run in catalogue order, so a new rule goes at its place in
// that order.
#define VORLANE_RULE(folder, kind, name) c.add(folder, RuleKind::kind, #name, {{#name, &name()}})
  VORLANE_RULE("Quotation", Commands, UCL_DEVIS_068_QuotationAddContractLinesCommand);
  VORLANE_RULE("Quotation", Commands, UCL_DEVIS_069_QuotationAddDeviceParcCommand);
  VORLANE_RULE("Quotation", Commands, UCL_DEVIS_084_CMD_FillCommercialLines);
  VORLANE_RULE("Quotation", Commands, UCL_DEVIS_084_CMD_FillTechnicianLines);
  VORLANE_RULE("Invoice", Commands, UCL_FACTURE_009_CMD_FillCommercialLines);
  VORLANE_RULE("Invoice", Commands, UCL_FACTURE_024_InvoiceAddContractLinesCommand);
  VORLANE_RULE("Invoice", Commands, UCL_FACTURE_026_InvoiceAddDeviceParcCommand);
#undef VORLANE_RULE
}

}  // namespace vorlane::rules
