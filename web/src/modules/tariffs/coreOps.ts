// The core's operations that the tariffs screens call: a screen reaches the core through its
// module, so this list shows every operation they depend on.
export {
  PRODUCT_ACCOUNT_TYPE,
  VAT_RATE_PARAMETER_SLOTS,
  executeCommandRule,
  findProductAccountingAccount,
} from '../../core/ops.generated';
