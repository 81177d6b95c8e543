import { useEffect, useState } from 'react';
import type { FilterGroup } from '../../core/coreTypes';
import { fetchAllPages } from '../../data/loading/fetchAllPages';
import { getStoreByName } from '../../data/stores/storeRegistry';
import * as coreOps from '../../modules/clientPanels/coreOps';

/**
 * Loads the placements of the given sites with their devices into the stores, once per set of
 * sites: a park is drawn from the cached placements, which the sheet's own load does not bring.
 * Answers whether the load is still running.
 */
export function useSitePlacements(siteIds: readonly string[]): boolean {
  const key = [...new Set(siteIds)].sort().join(',');
  const [loading, setLoading] = useState(key !== '');
  useEffect(() => {
    if (key === '') {
      setLoading(false);
      return undefined;
    }
    let live = true;
    setLoading(true);
    const filterTree: FilterGroup = { Operator: 'AND', Conditions: [coreOps.ruleIn('SiteId', key.split(','))] } as FilterGroup;
    fetchAllPages(getStoreByName('siteDevice')!, { filterTree, relations: ['device'] })
      .catch((error: unknown) => console.error('[useSitePlacements] placements not loaded:', error))
      .finally(() => {
        if (live) setLoading(false);
      });
    return () => {
      live = false;
    };
  }, [key]);
  return loading;
}
