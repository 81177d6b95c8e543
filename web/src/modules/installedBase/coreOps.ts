// The core's operations that the installedBase screens call: a screen reaches the core through its
// module, so this list shows every operation they depend on.
export {
  deviceCategoryLabelChange,
  deviceCategorySlots,
  deviceGroupSuggestions,
  deviceSheetTitle,
  fieldValueOptions,
  hasCurrentSiteLink,
  residenceContractScope,
  rule,
  ruleIn,
} from '../../core/ops.generated';
