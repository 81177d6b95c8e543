import type { FilterType } from '../../../core/types/sales';

export type { FilterType } from '../../../core/types/sales';

/** The type of a filter specification: its editor and the shape of its value. */
export const FILTER_TYPES = {
  PREDEFINED: 'predefined',
  TEXT: 'text',
  DATE: 'date',
  BOOLEAN: 'boolean',
  NUMBER: 'number',
  SELECT: 'select',
  MULTISELECT: 'multiselect',
} as const satisfies Record<string, FilterType>;
