// The suggestions of a text filter, looked up on an entity's store: the distinct values of the
// filter field's last segment that contain the typed text, a page at a time. A failure is
// logged and suggests nothing.
import { getStoreByName } from '../../../data/stores/storeRegistry';
import * as coreOps from '../../../core/ops.generated';

export function filterSuggestionsFetcher(entity: string) {
  return async (fieldName: string, search: string, page = 1): Promise<string[]> => {
    const query = coreOps.createFilterSuggestionsFetcher(entity, fieldName, search, page);
    const store = query ? getStoreByName(query.store) : undefined;
    if (!query || !store) return [];
    try {
      const { data } = await store.fetchRaw({ pageSize: query.pageSize, page: query.page, filterTree: query.filter, groupBy: query.groupBy });
      return coreOps.filterSuggestionsFromRows(query.groupBy, data);
    } catch (error) {
      console.error(query.log, error);
      return [];
    }
  };
}
