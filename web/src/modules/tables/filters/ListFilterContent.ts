import type { FilterOperator } from './FILTER_OPERATORS';
import type { FilterSpec } from './FilterSpec';

/** One entry of a stored filter content: with a value or a bound it also applies the filter. */
export interface FilterContentEntry {
  key: string;
  operator?: FilterOperator;
  value?: unknown;
  minValue?: unknown;
  maxValue?: unknown;
}

/** The JSON kept in a filter preset's `Content`; a bare array of entries is the older form. */
export interface ListFilterContent {
  v: 2;
  filters: FilterContentEntry[];
}

/** One entry of a filter preset while it is edited. */
export interface FilterPresetItem {
  key: string;
  label: string;
  spec: FilterSpec;
  defaultValue?: unknown;
  defaultOperator?: FilterOperator;
  defaultMinValue?: unknown;
  defaultMaxValue?: unknown;
}
