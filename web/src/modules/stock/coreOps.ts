// The core's operations that the stock screens call: a screen reaches the core through its
// module, so this list shows every operation they depend on.
export {
  canApplyPurchasePriceToArticle,
  canAttachMovements,
  deliveryAddressMode,
  executeCommandRule,
  movementStockAfter,
  planMovementStockPreview,
  receptionReceivedTotal,
  receptionRow,
  reservationsToPrepareScope,
  rule,
  supplierInvoiceVatAmount,
} from '../../core/ops.generated';
