// The rows of a generic table over an entity store, from the core: scoped records and their
// dirty ids, client-side filters, cell sorting, cache paging, page cache keys and the
// relations a page loads. Date values of filters are passed as "YYYY-MM-DD" texts.
import type { EntityRecord, FilterGroup } from '../../../core/coreTypes';
import type {
  CacheQuery,
  ListScope,
  RelationChains,
  RelationColumn,
  RowFilter,
  SortState,
} from '../../../core/types/lines';
import * as coreOps from '../../../core/ops.generated';

export type { CachePage, ListScope } from '../../../core/types/lines';

export const listRows = {
  scopedStoreItems: (endpoint: string, scope: ListScope) => coreOps.scopedStoreItems(endpoint, scope),
  /** The ids of `scopedStoreItems`, for callers that read the records from the page's copy. */
  scopedStoreItemIds: (endpoint: string, scope: ListScope) => coreOps.scopedStoreItemIds(endpoint, scope),
  scopedDirtyIds: (endpoint: string, scope: ListScope) => coreOps.scopedDirtyIds(endpoint, scope),
  queryCache: (endpoint: string, query: CacheQuery) => coreOps.queryCache(endpoint, query),
  filterRecords: (filters: readonly RowFilter[], records: readonly EntityRecord[]) => coreOps.filterRecords(filters, records),
  compareCellValues: (a: unknown, b: unknown, direction: 1 | -1) => coreOps.compareCellValues(a ?? null, b ?? null, direction),
  pageCacheKey: (endpoint: string, filterTree: FilterGroup | null | undefined, sort: SortState | null | undefined, page: number) =>
    coreOps.pageCacheKey(endpoint, filterTree ?? null, sort ?? null, page),
  collectColumnRelations: (relationChains: RelationChains, visibleColumns: readonly RelationColumn[]) =>
    coreOps.collectColumnRelations(relationChains, visibleColumns),
  buildNavigationToStore: (relationChains: RelationChains) => coreOps.buildNavigationToStore(relationChains),
};
