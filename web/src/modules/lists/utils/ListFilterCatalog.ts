import type { FilterSpec } from '../../tables/filters/FilterSpec';
import type { FilterContentEntry } from '../../tables/filters/ListFilterContent';

/** Filter specifications a screen gives a table instead of the entity's filter catalogue. */
export interface ListFilterCatalog {
  specs: FilterSpec[];
  conversions?: Record<string, unknown>;
  defaultFilters?: string[];
  defaultFilterValues?: FilterContentEntry[];
}
