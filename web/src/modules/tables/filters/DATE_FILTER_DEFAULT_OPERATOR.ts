import { FILTER_OPERATORS } from './FILTER_OPERATORS';

/** A new date filter covers a period. */
export const DATE_FILTER_DEFAULT_OPERATOR = FILTER_OPERATORS.PERIOD;
