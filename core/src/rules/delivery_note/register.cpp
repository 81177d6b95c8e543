// The delivery-note area's rule modules, in catalogue order.
#include "vorlane/rules/delivery_note.hpp"

namespace vorlane::rules {

// Declares the delivery-note rule functions and files their rules in a catalogue under a folder, a
// kind and a name. The functions are defined in the header, lines and totals sources, and calling
// them here yields the static rule objects whose addresses are stored. Triggers and priorities
// belong to the rules themselves; this list sets only where each one is filed. A rule left out of
// registerDeliveryNoteRules is not added by it, even if declared above.
engine::BusinessRule& UCL_BL_003_DeliveryNoteDefaults();
engine::BusinessRule& UCL_BL_004_DeliveryNoteClientChangeInjection();
engine::BusinessRule& UCL_BL_005_DeliveryNoteAgencyToDepot();
engine::BusinessRule& UCL_BL_023_DeliveryNoteDeliveryAddressInjection();
engine::BusinessRule& UCL_BL_012_DeliveryNoteLineBulkImportCommand();
engine::BusinessRule& UCL_BL_014_DeliveryNoteLinePriceChain();
engine::BusinessRule& UCL_BL_016_DeliveryNoteLineEcoParticipation();
engine::BusinessRule& UCL_BL_017_AUTO_DeliveryNoteLinesTotals();
engine::BusinessRule& UCL_BL_018_DeliveryNoteLineLabelRtfBidirectionalSync();
engine::BusinessRule& UCL_BL_019_DeliveryNoteLineOnArticleSelected();
engine::BusinessRule& UCL_BL_024_DeliveryNoteLineDefaults();
engine::BusinessRule& UCL_BL_027_DeliveryNoteLineAddOuvrageComponents();
engine::BusinessRule& UCL_BL_035_DeliveryNoteLineCommentTemplateApply();
engine::BusinessRule& UCL_BL_036_DeliveryNoteLineDefaultCommissionFromSalesperson();

void registerDeliveryNoteRules(engine::RuleCatalogue& c) {
  using engine::RuleKind;
// Takes the kind as a bare enumerator name: Effects becomes RuleKind::Effects. Renaming a rule
// function also renames its catalogue entry, since the text is made from the same token.
#define VORLANE_RULE(folder, kind, name) c.add(folder, RuleKind::kind, #name, {{#name, &name()}})
  VORLANE_RULE("DeliveryNote", Computations, UCL_BL_003_DeliveryNoteDefaults);
  VORLANE_RULE("DeliveryNote", Computations, UCL_BL_005_DeliveryNoteAgencyToDepot);
  VORLANE_RULE("DeliveryNote", Computations, UCL_BL_023_DeliveryNoteDeliveryAddressInjection);
  // Filed as an effect although, like the computations above, it only returns fields of the note.
  VORLANE_RULE("DeliveryNote", Effects, UCL_BL_004_DeliveryNoteClientChangeInjection);
  // The bulk import is a rule of the delivery note kept among the lines' commands.
  VORLANE_RULE("DeliveryNoteLine", Commands, UCL_BL_012_DeliveryNoteLineBulkImportCommand);
  VORLANE_RULE("DeliveryNoteLine", Commands, UCL_BL_035_DeliveryNoteLineCommentTemplateApply);
  VORLANE_RULE("DeliveryNoteLine", Computations, UCL_BL_014_DeliveryNoteLinePriceChain);
  VORLANE_RULE("DeliveryNoteLine", Computations, UCL_BL_016_DeliveryNoteLineEcoParticipation);
  VORLANE_RULE("DeliveryNoteLine", Computations, UCL_BL_018_DeliveryNoteLineLabelRtfBidirectionalSync);
  VORLANE_RULE("DeliveryNoteLine", Computations, UCL_BL_024_DeliveryNoteLineDefaults);
  VORLANE_RULE("DeliveryNoteLine", Computations, UCL_BL_036_DeliveryNoteLineDefaultCommissionFromSalesperson);
  // Its priority is POST_CASCADE_PRIORITY, and a key per note keeps it to one recalculation in a
  // transaction.
  VORLANE_RULE("DeliveryNoteLine", Effects, UCL_BL_017_AUTO_DeliveryNoteLinesTotals);
  VORLANE_RULE("DeliveryNoteLine", Effects, UCL_BL_019_DeliveryNoteLineOnArticleSelected);
  // Depends on the line type written by the article rule above; its own priority of 12 is what
  // places it later.
  VORLANE_RULE("DeliveryNoteLine", Effects, UCL_BL_027_DeliveryNoteLineAddOuvrageComponents);
#undef VORLANE_RULE
}

}  // namespace vorlane::rules
