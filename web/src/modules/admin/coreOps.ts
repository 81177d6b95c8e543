// The core's operations that the admin screens call: a screen reaches the core through its
// module, so this list shows every operation they depend on.
export {
  deviceDesignationFields,
  deviceDesignationText,
  parameterPageCatalog,
  parameterPageLabels,
  parameterPageView,
  parameterRowValue,
  parameterRowWrite,
  parameterTypedValue,
  toolCatalog,
  toolDefaults,
  toolMissingParams,
  toolReportText,
  toolRequest,
  toolTree,
} from '../../core/ops.generated';
