/** The type of a filter specification: its editor and the shape of its value. */
export const FILTER_TYPES = {
  PREDEFINED: 'predefined',
  TEXT: 'text',
  DATE: 'date',
  BOOLEAN: 'boolean',
  NUMBER: 'number',
  SELECT: 'select',
  MULTISELECT: 'multiselect',
} as const;

export type FilterType = (typeof FILTER_TYPES)[keyof typeof FILTER_TYPES];
