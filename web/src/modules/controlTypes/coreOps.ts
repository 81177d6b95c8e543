// The core's operations that the controlTypes screens call: a screen reaches the core through its
// module, so this list shows every operation they depend on.
export {
  checkCategoryOptions,
  checkLabelSuggestions,
  planTypicalCheckDuplicate,
} from '../../core/ops.generated';
