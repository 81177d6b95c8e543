// The core's operations that the bankDeposits screens call: a screen reaches the core through its
// module, so this list shows every operation they depend on.
export {
  buildEligiblePaymentsQuery,
  executeCommandRule,
} from '../../core/ops.generated';
