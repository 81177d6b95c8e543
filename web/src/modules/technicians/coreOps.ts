// The core's operations that the technicians screens call: a screen reaches the core through its
// module, so this list shows every operation they depend on.
export {
  certificateExpiresSoon,
} from '../../core/ops.generated';
