// The core's operations that the deliveryNotes screens call: a screen reaches the core through its
// module, so this list shows every operation they depend on.
export {
  isDeliveryNoteInvoiceable,
} from '../../core/ops.generated';
