// The core's operations that the agencies screens call: a screen reaches the core through its
// module, so this list shows every operation they depend on.
export {
  agencyCopyName,
  executeCommandRule,
  getAccountingSoftwareOptions,
  isSupportedImageFile,
  resolveAccountingVisibility,
  withFileExtension,
} from '../../core/ops.generated';
