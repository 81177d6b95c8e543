// Rows from server pages: page 1 once the list is ready, page 1 again when the filter tree or
// the sort changes, the current page again when newly shown columns need other relations.
// Inside a group of switch tables each page is first looked up in the group's page cache.
// Records the live-data hub announces as created (another user's, or what a server command
// made) enter the store's cache but not the page's ids: the shown page is asked again, so
// the server decides whether they match the list's filter and where they sort.
import { useEffect, useMemo, useRef } from 'react';
import type { FilterGroup, PageAnswer, StoreEvent } from '../../../core/coreTypes';
import { storeEventBus } from '../../../data/events/storeEventBus';
import type { EntityStore, GetAllQuery } from '../../../data/stores/EntityStore';
import { getStoreByName } from '../../../data/stores/storeRegistry';
import type { PageCache } from '../state/PageCache';
import type { RowsResult } from '../state/RowsResult';
import type { SortState } from '../state/SortState';
import { listRows } from '../utils/listRows';
import { relationsToAsk } from '../utils/relationsToAsk';
import { recordMap } from '../utils/recordMap';
import { type ServerPageSource, useServerPaging } from './useServerPaging';
import { useScopedStoreItems } from './useScopedStoreItems';

export interface StoreRowsOptions {
  enabled: boolean;
  endpoint: string;
  store: EntityStore;
  queryFilterTree: FilterGroup;
  relations: string[];
  navigationToStore: Record<string, string> | null;
  sortState: SortState | null;
  isReady: boolean;
  pageCache: PageCache | null;
  /** The first page, asked for before the list's configuration was built; used when the list asks for that same query first. */
  firstPage?: FirstPageRequest | null;
}

/** A page asked for ahead of the list's own request, with the query that asked for it. */
export interface FirstPageRequest {
  key: string;
  answer: Promise<{ answer: PageAnswer; error?: string }>;
}

/** What the store is asked for one page; its JSON text is the key of an early request. */
export function pageQuery(
  pageSize: number,
  page: number,
  filterTree: FilterGroup,
  relations: readonly string[],
  sort: SortState | null | undefined,
  navigationToStore: Record<string, string> | null | undefined,
): GetAllQuery {
  return {
    pageSize,
    page,
    filterTree,
    relations: relationsToAsk(relations, navigationToStore, getStoreByName),
    orderBy: sort ?? null,
    navigationToStore: navigationToStore ?? undefined,
  };
}

function sameRelations(a: readonly string[], b: readonly string[]): boolean {
  return a.length === b.length && a.every((r) => b.includes(r));
}

/** Hub creations arrive in bursts (a reception's movements): one page request after the last. */
export const LIVE_CREATED_RELOAD_DELAY_MS = 100;

export function useStoreRows(o: StoreRowsOptions): RowsResult {
  const { store, endpoint, pageCache } = o;
  // Taken by the first request only, and only when it is the same query: the same answer.
  const early = useRef(o.firstPage ?? null);
  const source = useMemo<ServerPageSource>(
    () => ({
      async getAll(pageSize, page, filterTree, relations, sort, navigationToStore) {
        const key = pageCache ? listRows.pageCacheKey(endpoint, filterTree, sort ?? null, page) : null;
        if (key !== null) {
          const cached = pageCache!.get(key);
          if (cached) return cached;
        }
        const query = pageQuery(pageSize, page, filterTree, relations, sort, navigationToStore);
        const first = early.current;
        early.current = null;
        const { answer, error } = await (first !== null && first.key === JSON.stringify(query) ? first.answer : store.loadPage(query));
        // A failed page is not kept: the next visit asks again.
        if (key !== null && error === undefined) pageCache!.set(key, answer);
        return answer as PageAnswer;
      },
    }),
    [store, endpoint, pageCache],
  );
  const paging = useServerPaging(source, o.queryFilterTree, o.relations, o.sortState, o.navigationToStore, o.enabled && o.isReady);
  const { loadPage } = paging;
  const loaded = useRef(false);
  const last = useRef<{ tree?: string; sort?: string; relations?: string[] }>({});
  const treeText = JSON.stringify(o.queryFilterTree);
  const sortText = JSON.stringify(o.sortState);
  const live = o.enabled && o.isReady;

  // Changes are compared with the value seen last; the first one is only recorded.
  useEffect(() => {
    if (!live) return;
    const previous = last.current.tree;
    last.current.tree = treeText;
    if (previous !== undefined && previous !== treeText && loaded.current) void loadPage(1).catch(() => undefined);
  }, [live, treeText, loadPage]);

  useEffect(() => {
    if (!live) return;
    const previous = last.current.sort;
    last.current.sort = sortText;
    if (previous !== undefined && previous !== sortText && loaded.current) void loadPage(1).catch(() => undefined);
  }, [live, sortText, loadPage]);

  const currentPage = paging.currentPage;
  const hasRows = paging.displayedItemIds.length > 0;
  useEffect(() => {
    if (!live) return;
    const previous = last.current.relations;
    last.current.relations = o.relations;
    if (previous !== undefined && !sameRelations(previous, o.relations) && loaded.current && hasRows)
      void loadPage(currentPage).catch(() => undefined);
    // eslint-disable-next-line react-hooks/exhaustive-deps -- only a change of the relations reloads
  }, [live, o.relations]);

  // The first page is asked for in the first render that has the configuration, before the
  // table under it renders and lays out: the request travels while the page's frame is drawn.
  // Asking for a page changes nothing but this list's own state and the store's cache.
  if (live && !loaded.current) {
    loaded.current = true;
    void loadPage(1).catch(() => undefined);
  }

  const reloadShown = useRef<() => void>(() => undefined);
  reloadShown.current = () => void loadPage(currentPage).catch(() => undefined);
  useEffect(() => {
    if (!live) return;
    let timer: ReturnType<typeof setTimeout> | null = null;
    const unsubscribe = storeEventBus.subscribe((event: StoreEvent) => {
      if (event.kind !== 'ws' || event.wsKind !== 'create' || event.entity !== endpoint || !loaded.current) return;
      if (timer !== null) clearTimeout(timer);
      timer = setTimeout(() => {
        timer = null;
        reloadShown.current();
      }, LIVE_CREATED_RELOAD_DELAY_MS);
    });
    return () => {
      unsubscribe();
      if (timer !== null) clearTimeout(timer);
    };
  }, [live, endpoint]);

  const { items, scopedDirtyIds } = useScopedStoreItems({
    enabled: o.enabled,
    storeHook: store,
    scopedIds: paging.displayedItemIds,
    includeAllCreated: true,
  });
  const data = useMemo(() => recordMap(items), [items]);
  const refresh = useMemo(() => async () => loadPage(currentPage).catch(() => undefined), [loadPage, currentPage]);
  return { pagination: paging, data, scopedDirtyIds, refresh };
}
