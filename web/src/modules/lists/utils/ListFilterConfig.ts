import type { FilterNode } from '../../../core/coreTypes';
import type { RowFilter } from '../../../core/types/lines';
import type { FilterConfiguration } from '../../tables/config/FilterConfiguration';

/** A list's filter configuration with the conversion of its active filters into query conditions. */
export interface ListFilterConfig extends FilterConfiguration {
  converter(activeFilters: readonly RowFilter[]): FilterNode[];
}
