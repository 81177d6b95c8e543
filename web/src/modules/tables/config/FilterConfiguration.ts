import type { FilterSpec } from '../filters/FilterSpec';
import type { FilterContentEntry } from '../filters/ListFilterContent';

/** An entity's filter catalogue with the default filters of its list configuration. */
export interface FilterConfiguration {
  entity: string;
  specs: FilterSpec[];
  /** Key to the conversion that replaces the conversion by type (read by the core's converter). */
  conversions: Record<string, unknown>;
  constants: Record<string, unknown>;
  defaultFilters?: string[];
  defaultFilterValues?: FilterContentEntry[];
}
