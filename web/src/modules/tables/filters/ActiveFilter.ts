import type { FilterOperator } from './FILTER_OPERATORS';
import type { FilterSpec } from './FilterSpec';

/** A date value or period bound: a date object from the editors, a "YYYY-MM-DD" text from a preset. */
export type FilterDate = Date | string;

/** One applied filter. */
export interface ActiveFilter {
  /** Unique in the page: a UUID when added by the user, "<key>_<uuid>" when restored. */
  id: string;
  spec: FilterSpec;
  operator?: FilterOperator;
  value?: unknown;
  minValue?: FilterDate | null;
  maxValue?: FilterDate | null;
}
