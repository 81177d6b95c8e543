import type { FilterContentEntry } from '../../../core/types/sales';

export type { FilterContentEntry, FilterPresetItem } from '../../../core/types/sales';

/** The JSON kept in a filter preset's `Content`; a bare array of entries is the older form. */
export interface ListFilterContent {
  v: 2;
  filters: FilterContentEntry[];
}
