// The rows of a generic table over an entity store, from the core: scoped records and their
// dirty ids, client-side filters, cell sorting, cache paging, page cache keys and the
// relations a page loads. Date values of filters are passed as "YYYY-MM-DD" texts.
import type { EntityRecord } from '../../../core/coreTypes';
import * as coreOps from '../../../core/ops.generated';

export interface ListScope {
  scopedIds?: readonly string[];
  /** Fields a record in scope must have ({QuotationId: id}). */
  matchesScope?: Record<string, unknown>;
  includeAllCreated?: boolean;
}

export interface CachePage {
  ids: string[];
  displayedItemIds: string[];
  currentPage: number;
  totalPages: number;
  totalItems: number;
}

export const listRows = {
  scopedStoreItems: (endpoint: string, scope: ListScope) => coreOps.scopedStoreItems<EntityRecord[]>(endpoint, scope),
  /** The ids of `scopedStoreItems`, for callers that read the records from the page's copy. */
  scopedStoreItemIds: (endpoint: string, scope: ListScope) => coreOps.scopedStoreItemIds<string[]>(endpoint, scope),
  scopedDirtyIds: (endpoint: string, scope: ListScope) => coreOps.scopedDirtyIds<string[]>(endpoint, scope),
  queryCache: (
    endpoint: string,
    query: ListScope & {
      filters?: readonly unknown[];
      sort?: { field: string; direction: 'ASC' | 'DESC' } | null;
      page?: number;
      disablePagination?: boolean;
    },
  ) => coreOps.queryCache<CachePage>(endpoint, query),
  filterRecords: (filters: readonly unknown[], records: readonly EntityRecord[]) =>
    coreOps.filterRecords<{ records: EntityRecord[]; warnings: string[] }>(filters, records),
  compareCellValues: (a: unknown, b: unknown, direction: 1 | -1) =>
    coreOps.compareCellValues<number>(a ?? null, b ?? null, direction),
  pageCacheKey: (endpoint: string, filterTree: unknown, sort: unknown, page: number) =>
    coreOps.pageCacheKey<string>(endpoint, filterTree ?? null, sort ?? null, page),
  collectColumnRelations: (relationChains: Record<string, unknown>, visibleColumns: readonly { key: string }[]) =>
    coreOps.collectColumnRelations<string[]>(relationChains, visibleColumns),
  buildNavigationToStore: (relationChains: Record<string, unknown>) =>
    coreOps.buildNavigationToStore<Record<string, string> | null>(relationChains),
};
