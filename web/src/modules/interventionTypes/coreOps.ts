// The core's operations that the interventionTypes screens call: a screen reaches the core through its
// module, so this list shows every operation they depend on.
export {
  buildInterventionCheckTree,
  checkCategoryOptions,
  flattenLineTree,
  planInterventionCheckCopy,
  planInterventionCheckImport,
} from '../../core/ops.generated';
