// The filter configuration of a list with its converter: the core turns the active filters
// into the conditions of the query, through the entity's own catalogue (its custom
// conversions included) or, for a screen's own filter specs, by filter type alone.
import type { FilterConfiguration } from '../../tables/config/FilterConfiguration';
import type { ListFilterConfig } from './ListFilterConfig';
import * as coreOps from '../../../core/ops.generated';

export function withFilterConverter(config: FilterConfiguration, ownCatalogue: boolean): ListFilterConfig {
  const source = ownCatalogue ? config.entity : { specs: config.specs, conversions: config.conversions ?? {} };
  return {
    ...config,
    converter: (activeFilters) =>
      activeFilters.length === 0 ? [] : coreOps.createGenericFilterConverter(source, activeFilters, null).Conditions,
  };
}
