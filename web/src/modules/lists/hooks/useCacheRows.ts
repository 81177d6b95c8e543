// Rows from records already in the store's cache: scope, filters, sort and pages of 50 worked
// out by the core once per store change or query change; the page is pulled back when the
// rows shrink below it.
import { useCallback, useMemo, useRef, useState } from 'react';
import type { EntityRecord } from '../../../core/coreTypes';
import { useStoreSelector } from '../../../data/hooks/useStoreSelector';
import type { EntityStore } from '../../../data/stores/EntityStore';
import type { ActiveFilter } from '../../tables/filters/ActiveFilter';
import type { CacheRowSource } from '../state/RowSource';
import type { RowsResult } from '../state/RowsResult';
import type { SortState } from '../state/SortState';
import type { TablePagination } from '../state/TablePagination';
import { filtersForCore } from '../utils/filtersForCore';
import { type CachePage, listRows } from '../utils/listRows';

export interface CacheRowsOptions {
  enabled: boolean;
  source: CacheRowSource | null;
  store: EntityStore;
  activeFilters: readonly ActiveFilter[];
  sortState: SortState | null;
}

interface Answer {
  page: CachePage;
  data: Map<string, EntityRecord>;
  scopedDirtyIds: string[];
}

const EMPTY: Answer = {
  page: { ids: [], displayedItemIds: [], currentPage: 1, totalPages: 1, totalItems: 0 },
  data: new Map(),
  scopedDirtyIds: [],
};

export function useCacheRows({ enabled, source, store, activeFilters, sortState }: CacheRowsOptions): RowsResult {
  const [requestedPage, setRequestedPage] = useState(1);
  const scope = useMemo(
    () => (source ? { scopedIds: source.scopedIds, matchesScope: source.matchesScope } : {}),
    // eslint-disable-next-line react-hooks/exhaustive-deps -- compared by content
    [JSON.stringify(source ? [source.scopedIds ?? null, source.matchesScope ?? null] : null)],
  );
  const filters = useMemo(() => filtersForCore(activeFilters), [activeFilters]);
  const queryKey = JSON.stringify([scope, filters, sortState, requestedPage, source?.disablePagination === true]);
  const memo = useRef<{ version: number; key: string; answer: Answer } | null>(null);
  const answer = useStoreSelector(
    enabled && source ? store : undefined,
    (s) => {
      const last = memo.current;
      if (last && last.version === s.mirror.version && last.key === queryKey) return last.answer;
      const page = listRows.queryCache(s.endpoint, {
        ...scope,
        filters,
        sort: sortState,
        page: requestedPage,
        disablePagination: source?.disablePagination === true,
      });
      const data = new Map<string, EntityRecord>();
      for (const id of page.ids) {
        const r = s.getById(id);
        if (r) data.set(id, r);
      }
      const next: Answer = { page, data, scopedDirtyIds: listRows.scopedDirtyIds(s.endpoint, scope) };
      memo.current = { version: s.mirror.version, key: queryKey, answer: next };
      return next;
    },
    Object.is,
    EMPTY,
  );
  // The core pulled the page back (the rows shrank): stay there when they grow again.
  if (enabled && answer !== EMPTY && answer.page.currentPage !== requestedPage) setRequestedPage(answer.page.currentPage);
  const pageRef = useRef(answer.page);
  pageRef.current = answer.page;
  const clampTo = useCallback(async (page: number) => {
    const { totalPages } = pageRef.current;
    setRequestedPage(Math.min(Math.max(1, Math.trunc(page) || 1), Math.max(1, totalPages)));
  }, []);
  const pagination = useMemo<TablePagination>(
    () => ({
      displayedItemIds: answer.page.displayedItemIds,
      currentPage: answer.page.currentPage,
      totalPages: answer.page.totalPages,
      totalItems: answer.page.totalItems,
      isLoading: false,
      goToPage: clampTo,
      nextPage: () => clampTo(pageRef.current.currentPage + 1),
      previousPage: () => clampTo(pageRef.current.currentPage - 1),
    }),
    [answer, clampTo],
  );
  const refresh = useCallback(async () => {
    if (source?.reload) await source.reload();
  }, [source]);
  return { pagination, data: answer.data, scopedDirtyIds: answer.scopedDirtyIds, refresh };
}
