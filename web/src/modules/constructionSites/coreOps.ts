// The core's operations that the constructionSites screens call: a screen reaches the core through its
// module, so this list shows every operation they depend on.
export {
  computeLinesPricingSummary,
  rule,
} from '../../core/ops.generated';
