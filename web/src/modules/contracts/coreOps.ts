// The core's operations that the contracts screens call: a screen reaches the core through its
// module, so this list shows every operation they depend on.
export {
  contractInvoiceNumberShown,
  getContractStatus,
  getContractStatusTone,
} from '../../core/ops.generated';
