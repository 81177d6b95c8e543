import type { FilterOperator } from '../../../core/types/sales';

export type { FilterOperator } from '../../../core/types/sales';

/**
 * The operator of an active filter, as stored and sent. Labels are the texts
 * `filter.operators.<name>` of the "genericTable" namespace (see filterOperatorLabel).
 */
export const FILTER_OPERATORS = {
  EQUALS: '=',
  GREATER_THAN: '>',
  LESS_THAN: '<',
  GREATER_OR_EQUAL: '>=',
  LESS_OR_EQUAL: '<=',
  NOT_EQUALS: '!=',
  CONTAINS: 'Contains',
  START_WITH: 'StartWith',
  LIKE: 'Like',
  PERIOD: 'Period',
  IS_NULL: 'IsNull',
} as const satisfies Record<string, FilterOperator>;
