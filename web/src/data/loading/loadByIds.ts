import type { FilterGroup, PageAnswer } from '../../core/coreTypes';
import { getStoreByName } from '../stores/storeRegistry';

export const LOAD_BY_IDS_PAGE_SIZE = 500;

/**
 * Loads the records of those ids into their store: one page of 500 whose `Id` is one of the
 * distinct non-empty ids given. Nothing is asked for no id or a store that does not exist.
 * A failure is the store's (its message box, an empty page).
 */
export async function loadByIds(endpoint: string, ids: readonly (string | null | undefined)[]): Promise<PageAnswer | null> {
  const wanted = [...new Set(ids.filter((id): id is string => typeof id === 'string' && id !== ''))];
  const store = getStoreByName(endpoint);
  if (wanted.length === 0 || !store) return null;
  const filterTree: FilterGroup = { Operator: 'AND', Conditions: [{ Rule: { Id: wanted.join(',') } }] };
  return store.getAll(LOAD_BY_IDS_PAGE_SIZE, 1, filterTree);
}
