import { FILTER_OPERATORS, type FilterOperator } from './FILTER_OPERATORS';

/** The operators catalogues give to date filters, in the order the editor offers them. */
export const DATE_FILTER_OPERATORS: readonly FilterOperator[] = [
  FILTER_OPERATORS.EQUALS,
  FILTER_OPERATORS.GREATER_OR_EQUAL,
  FILTER_OPERATORS.LESS_OR_EQUAL,
  FILTER_OPERATORS.PERIOD,
  FILTER_OPERATORS.IS_NULL,
];
