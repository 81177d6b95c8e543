// The stock and purchasing area's rule modules, in catalogue order.
#include "vorlane/rules/stock.hpp"

namespace vorlane::rules {

// These functions are defined in the area's source files and share one signature: no arguments,
// and a reference to a rule that outlives the call. A name registered below without a definition
// behind it fails at link time.
engine::BusinessRule& UCL_MOUVEMENT_001_MovementDefaults();
engine::BusinessRule& UCL_MOUVEMENT_002_ApplyArticleInfo();
engine::BusinessRule& UCL_MOUVEMENT_004_ApplyClientAnalytic();
engine::BusinessRule& UCL_MOUVEMENT_005_ApplyQuotationConstructionSite();
engine::BusinessRule& UCL_MOUVEMENT_006_ApplyTechnicianVehicle();
engine::BusinessRule& UCL_MOUVEMENT_007_ApplyConstructionSiteClient();
engine::BusinessRule& UCL_MOUVEMENT_008_ResetConstructionSiteOnClientMismatch();
engine::BusinessRule& UCL_MOUVEMENT_009_AmountCalculation();
engine::BusinessRule& UCL_MOUVEMENT_010_ApplyAgencyDepot();
engine::BusinessRule& UCL_MOUVEMENT_011_ApplyMovementTypeReservation();
engine::BusinessRule& UCL_MOUVEMENT_012_MultiArticleMovementCreation();
engine::BusinessRule& UCL_MOUVEMENT_013_TransferMirrorCreation();
engine::BusinessRule& UCL_MOUVEMENT_014_UpdateArticlePurchasePrice();
engine::BusinessRule& UCL_VEHICULE_001_VehicleStockDefaults();
engine::BusinessRule& UCL_VEHICULE_004_DuplicateVehicleStock();
engine::BusinessRule& UCL_BOUTEILLE_001_BottleRemainingOnCreation();
engine::BusinessRule& UCL_BOUTEILLE_002_BottleStockSignature();
engine::BusinessRule& UCL_ACHAT_001_PurchaseDefaults();
engine::BusinessRule& UCL_ACHAT_002_QuantityPriceAmountChain();
engine::BusinessRule& UCL_ACHAT_003_ArticleChangeInjection();
engine::BusinessRule& UCL_ACHAT_004_ReorderQuantitySuggestion();
engine::BusinessRule& UCL_ACHAT_005_ClientChangeInjection();
engine::BusinessRule& UCL_ACHAT_006_ConstructionSiteChangeInjection();
engine::BusinessRule& UCL_ACHAT_007_AgencyToDepot();
// Another module further down carries the same prefix and number, 005, for supplier orders. The
// full name is what tells the two apart, so numbers must not be taken as unique.
engine::BusinessRule& UCL_COMMANDE_FOURNISSEUR_005_OrderLineSupplierForce();
engine::BusinessRule& UCL_COMMANDE_FOURNISSEUR_010_OrderTotalFromLines();
engine::BusinessRule& UCL_COMMANDE_FOURNISSEUR_001_SupplierOrderDefaults();
engine::BusinessRule& UCL_COMMANDE_FOURNISSEUR_002_DeliveryAddressInjection();
engine::BusinessRule& UCL_COMMANDE_FOURNISSEUR_003_ClientChangeInjection();
engine::BusinessRule& UCL_COMMANDE_FOURNISSEUR_004_SupplierChangeInjection();
engine::BusinessRule& UCL_COMMANDE_FOURNISSEUR_005_OrderLinesSupplierSync();
engine::BusinessRule& UCL_COMMANDE_FOURNISSEUR_006_ConstructionSiteChangeInjection();
engine::BusinessRule& UCL_COMMANDE_FOURNISSEUR_007_AgencyToDepot();
engine::BusinessRule& UCL_COMMANDE_FOURNISSEUR_011_OrderLineInheritance();
engine::BusinessRule& UCL_FACTURE_FOURNISSEUR_001_SupplierInvoiceDefaults();
// Number 002 is shared as well: this module is registered for supplier invoices, the next one
// under movements.
engine::BusinessRule& UCL_FACTURE_FOURNISSEUR_002_SupplierInvoiceTotals();
engine::BusinessRule& UCL_FACTURE_FOURNISSEUR_002_MovementTotalsToSupplierInvoice();
engine::BusinessRule& UCL_FACTURE_FOURNISSEUR_003_AttachDeliveryNoteMovements();
engine::BusinessRule& UCL_FACTURE_FOURNISSEUR_004_DetachDeliveryNoteMovements();
engine::BusinessRule& UCL_FACTURE_FOURNISSEUR_005_AddMovementFromInvoice();
engine::BusinessRule& UCL_FACTURE_FOURNISSEUR_006_ApplyAnalyticToBlMovements();

// Calling this runs every function declared above. The order of the lines is for the reader:
// priority, then the module's name, decides which rule goes first, so renaming a module can change
// its turn while moving its line does not.
void registerStockRules(engine::RuleCatalogue& c) {
  using engine::RuleKind;
// The one token `name` gives both the module's name and the rule's name as text, so they cannot
// drift from the function. The catalogue receives the address of the rule, not a copy, which is
// why the functions return a reference to a static. The macro relies on the parameter being called
// `c` and on the using-declaration above, and is undefined again after the list.
#define VORLANE_RULE(folder, kind, name) c.add(folder, RuleKind::kind, #name, {{#name, &name()}})
  VORLANE_RULE("Movement", Computations, UCL_MOUVEMENT_001_MovementDefaults);
  VORLANE_RULE("Movement", Computations, UCL_MOUVEMENT_002_ApplyArticleInfo);
  VORLANE_RULE("Movement", Computations, UCL_MOUVEMENT_004_ApplyClientAnalytic);
  VORLANE_RULE("Movement", Computations, UCL_MOUVEMENT_005_ApplyQuotationConstructionSite);
  VORLANE_RULE("Movement", Computations, UCL_MOUVEMENT_006_ApplyTechnicianVehicle);
  VORLANE_RULE("Movement", Computations, UCL_MOUVEMENT_007_ApplyConstructionSiteClient);
  // This rule and 009 have priority 2, so 010 and 011, at priority 1, come before them in spite of
  // their higher numbers.
  VORLANE_RULE("Movement", Computations, UCL_MOUVEMENT_008_ResetConstructionSiteOnClientMismatch);
  VORLANE_RULE("Movement", Computations, UCL_MOUVEMENT_009_AmountCalculation);
  VORLANE_RULE("Movement", Computations, UCL_MOUVEMENT_010_ApplyAgencyDepot);
  VORLANE_RULE("Movement", Computations, UCL_MOUVEMENT_011_ApplyMovementTypeReservation);
  // Commands answer to a command id, such as create-transfer-mirror, given as the last argument of
  // makeRule, and not to the edit of a field. Unlike the movement computations above, these three
  // write to the stores themselves.
  VORLANE_RULE("Movement", Commands, UCL_MOUVEMENT_012_MultiArticleMovementCreation);
  VORLANE_RULE("Movement", Commands, UCL_MOUVEMENT_013_TransferMirrorCreation);
  VORLANE_RULE("Movement", Commands, UCL_MOUVEMENT_014_UpdateArticlePurchasePrice);
  // Filed under Movement although its prefix is that of the supplier invoice rules; look for it
  // here and not in the invoice block.
  VORLANE_RULE("Movement", Effects, UCL_FACTURE_FOURNISSEUR_002_MovementTotalsToSupplierInvoice);
  VORLANE_RULE("VehicleStock", Computations, UCL_VEHICULE_001_VehicleStockDefaults);
  VORLANE_RULE("Vehicle", Commands, UCL_VEHICULE_004_DuplicateVehicleStock);
  VORLANE_RULE("Bottle", Computations, UCL_BOUTEILLE_001_BottleRemainingOnCreation);
  // Priority 1 against 0 for rule 001, so the remaining volume is settled before its change is
  // signed.
  VORLANE_RULE("Bottle", Computations, UCL_BOUTEILLE_002_BottleStockSignature);
  VORLANE_RULE("Purchase", Computations, UCL_ACHAT_001_PurchaseDefaults);
  VORLANE_RULE("Purchase", Computations, UCL_ACHAT_002_QuantityPriceAmountChain);
  VORLANE_RULE("Purchase", Computations, UCL_ACHAT_003_ArticleChangeInjection);
  // Shares priority 2 with the order line supplier rule below, while the other field-triggered
  // purchase computations have priority 1 and so have filled in article data and depot before it.
  VORLANE_RULE("Purchase", Computations, UCL_ACHAT_004_ReorderQuantitySuggestion);
  VORLANE_RULE("Purchase", Computations, UCL_ACHAT_005_ClientChangeInjection);
  VORLANE_RULE("Purchase", Computations, UCL_ACHAT_006_ConstructionSiteChangeInjection);
  VORLANE_RULE("Purchase", Computations, UCL_ACHAT_007_AgencyToDepot);
  // After UCL_ACHAT_004 at the same priority: the catalogue orders modules by name.
  VORLANE_RULE("Purchase", Computations, UCL_COMMANDE_FOURNISSEUR_005_OrderLineSupplierForce);
  VORLANE_RULE("Purchase", Effects, UCL_COMMANDE_FOURNISSEUR_010_OrderTotalFromLines);
  VORLANE_RULE("SupplierOrder", Computations, UCL_COMMANDE_FOURNISSEUR_001_SupplierOrderDefaults);
  // The client, construction site and agency rules of supplier orders run the same functions as
  // purchase rules 005, 006 and 007, so test both entities after changing one.
  VORLANE_RULE("SupplierOrder", Computations, UCL_COMMANDE_FOURNISSEUR_003_ClientChangeInjection);
  VORLANE_RULE("SupplierOrder", Computations, UCL_COMMANDE_FOURNISSEUR_004_SupplierChangeInjection);
  VORLANE_RULE("SupplierOrder", Computations, UCL_COMMANDE_FOURNISSEUR_006_ConstructionSiteChangeInjection);
  VORLANE_RULE("SupplierOrder", Computations, UCL_COMMANDE_FOURNISSEUR_007_AgencyToDepot);
  // Not to be confused with the purchase computation numbered 005: this one is an effect, filed
  // under the order.
  VORLANE_RULE("SupplierOrder", Effects, UCL_COMMANDE_FOURNISSEUR_005_OrderLinesSupplierSync);
  VORLANE_RULE("SupplierOrder", Commands, UCL_COMMANDE_FOURNISSEUR_002_DeliveryAddressInjection);
  VORLANE_RULE("SupplierOrder", Commands, UCL_COMMANDE_FOURNISSEUR_011_OrderLineInheritance);
  // The creation defaults of all four entities in this area's defaults have priority 0, ahead of
  // the field rules at 1 and 2.
  VORLANE_RULE("SupplierInvoice", Computations, UCL_FACTURE_FOURNISSEUR_001_SupplierInvoiceDefaults);
  VORLANE_RULE("SupplierInvoice", Computations, UCL_FACTURE_FOURNISSEUR_002_SupplierInvoiceTotals);
  VORLANE_RULE("SupplierInvoice", Commands, UCL_FACTURE_FOURNISSEUR_003_AttachDeliveryNoteMovements);
  VORLANE_RULE("SupplierInvoice", Commands, UCL_FACTURE_FOURNISSEUR_004_DetachDeliveryNoteMovements);
  VORLANE_RULE("SupplierInvoice", Commands, UCL_FACTURE_FOURNISSEUR_005_AddMovementFromInvoice);
  // The last entry; a new rule needs both a declaration above and a line in this list, since
  // defining it alone does not put it in the catalogue.
  VORLANE_RULE("SupplierInvoice", Commands, UCL_FACTURE_FOURNISSEUR_006_ApplyAnalyticToBlMovements);
#undef VORLANE_RULE
}

}  // namespace vorlane::rules
