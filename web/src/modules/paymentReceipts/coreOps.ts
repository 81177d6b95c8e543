// The core's operations that the paymentReceipts screens call: a screen reaches the core through its
// module, so this list shows every operation they depend on.
export {
  defaultInvoiceDispatchAmount,
  executeCommandRule,
} from '../../core/ops.generated';
