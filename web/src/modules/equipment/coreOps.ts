// The core's operations that the equipment screens call: a screen reaches the core through its
// module, so this list shows every operation they depend on.
export {
  executeCommandRule,
} from '../../core/ops.generated';
