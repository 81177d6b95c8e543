// The rows of a generic table over an entity store, from the core: scoped records and their
// dirty ids, client-side filters, cell sorting, cache paging, page cache keys and the
// relations a page loads. Date values of filters are passed as "YYYY-MM-DD" texts.
import { callCore } from '../../../core/callCore';
import type { EntityRecord } from '../../../core/coreTypes';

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
  scopedStoreItems: (endpoint: string, scope: ListScope) => callCore<EntityRecord[]>('scopedStoreItems', endpoint, scope),
  /** The ids of `scopedStoreItems`, for callers that read the records from the page's copy. */
  scopedStoreItemIds: (endpoint: string, scope: ListScope) => callCore<string[]>('scopedStoreItemIds', endpoint, scope),
  scopedDirtyIds: (endpoint: string, scope: ListScope) => callCore<string[]>('scopedDirtyIds', endpoint, scope),
  queryCache: (
    endpoint: string,
    query: ListScope & {
      filters?: readonly unknown[];
      sort?: { field: string; direction: 'ASC' | 'DESC' } | null;
      page?: number;
      disablePagination?: boolean;
    },
  ) => callCore<CachePage>('queryCache', endpoint, query),
  filterRecords: (filters: readonly unknown[], records: readonly EntityRecord[]) =>
    callCore<{ records: EntityRecord[]; warnings: string[] }>('filterRecords', filters, records),
  compareCellValues: (a: unknown, b: unknown, direction: 1 | -1) =>
    callCore<number>('compareCellValues', a ?? null, b ?? null, direction),
  pageCacheKey: (endpoint: string, filterTree: unknown, sort: unknown, page: number) =>
    callCore<string>('pageCacheKey', endpoint, filterTree ?? null, sort ?? null, page),
  collectColumnRelations: (relationChains: Record<string, unknown>, visibleColumns: readonly { key: string }[]) =>
    callCore<string[]>('collectColumnRelations', relationChains, visibleColumns),
  buildNavigationToStore: (relationChains: Record<string, unknown>) =>
    callCore<Record<string, string> | null>('buildNavigationToStore', relationChains),
};
