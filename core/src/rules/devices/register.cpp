// The device and guarantee rule modules, in catalogue order.
#include "vorlane/rules/devices.hpp"

namespace vorlane::rules {

// These declarations must match the definitions in the rule files by name and namespace; a
// mismatch shows up only when linking. A new rule needs its definition, a declaration here and a
// VORLANE_RULE line below.
engine::BusinessRule& UCL_CLIENT_037_DeviceDefaults();
engine::BusinessRule& UCL_CLIENT_031_WarrantyEndCalculation();
engine::BusinessRule& UCL_CLIENT_036_TariffToDevicePrice();
engine::BusinessRule& UCL_CLIENT_038_DeviceTypeToCategoryLookup();
engine::BusinessRule& UCL_CLIENT_032_NetPriceCalculation();
engine::BusinessRule& UCL_CLIENT_035_DeviceCategoryToMaintenanceDuration();
engine::BusinessRule& UCL_CLIENT_039_TariffAutoSelection();
engine::BusinessRule& UCL_CLIENT_033_DeviceToContractAmounts();
engine::BusinessRule& UCL_CLIENT_034_DeviceToContractMaintenanceDuration();
engine::BusinessRule& UCL_CLIENT_063_DeviceDuplicate();
engine::BusinessRule& UCL_GARANTIE_001_GuaranteeDefaults();

void registerDeviceRules(engine::RuleCatalogue& c) {
  using engine::RuleKind;
// One name yields both the catalogue's text keys and the rule's address, so the two cannot drift
// apart. Calling name() also builds the rule, since each one is a static inside its function.
#define VORLANE_RULE(folder, kind, name) c.add(folder, RuleKind::kind, #name, {{#name, &name()}})
  VORLANE_RULE("Device", Computations, UCL_CLIENT_037_DeviceDefaults);
  VORLANE_RULE("Device", Computations, UCL_CLIENT_031_WarrantyEndCalculation);
  VORLANE_RULE("Device", Computations, UCL_CLIENT_036_TariffToDevicePrice);
  VORLANE_RULE("Device", Computations, UCL_CLIENT_038_DeviceTypeToCategoryLookup);
  VORLANE_RULE("Device", Computations, UCL_CLIENT_032_NetPriceCalculation);
  VORLANE_RULE("Device", Computations, UCL_CLIENT_035_DeviceCategoryToMaintenanceDuration);
  VORLANE_RULE("Device", Computations, UCL_CLIENT_039_TariffAutoSelection);
  // The two Effects write to other records, the contracts, through the transaction, whereas the
  // Computations above only return fields for the record they were given.
  VORLANE_RULE("Device", Effects, UCL_CLIENT_033_DeviceToContractAmounts);
  VORLANE_RULE("Device", Effects, UCL_CLIENT_034_DeviceToContractMaintenanceDuration);
  VORLANE_RULE("Device", Commands, UCL_CLIENT_063_DeviceDuplicate);
  VORLANE_RULE("Guarantee", Computations, UCL_GARANTIE_001_GuaranteeDefaults);
#undef VORLANE_RULE
}

}  // namespace vorlane::rules
