// The core's operations that the invoices screens call: a screen reaches the core through its
// module, so this list shows every operation they depend on.
export {
  canCreateCreditNoteFromInvoice,
  computeDocumentLineMarginAmount,
  computeDocumentLineMarginRate,
  executeCommandRule,
  getArticleStalePriceInfo,
  marginFromPrices,
  newLineDefaults,
} from '../../core/ops.generated';
