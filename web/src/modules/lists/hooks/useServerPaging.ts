// Server pages of 50 records. Every load is numbered and only the latest one may change the
// state: a slow answer to an older filter, sort or page arriving after a newer one is dropped,
// so the rows on screen always belong to the last request.
import { useCallback, useMemo, useRef, useState } from 'react';
import type { FilterGroup, PageAnswer } from '../../../core/coreTypes';
import { LIST_PAGE_SIZE } from '../state/LIST_PAGE_SIZE';
import type { ServerPageState } from '../state/ServerPageState';
import type { SortState } from '../state/SortState';
import type { TablePagination } from '../state/TablePagination';

export interface ServerPageSource {
  getAll(
    pageSize: number,
    page: number,
    filterTree: FilterGroup,
    relations: string[],
    sort: SortState | undefined,
    navigationToStore: Record<string, string> | undefined,
  ): Promise<PageAnswer>;
}

export interface ServerPaging extends TablePagination {
  /** Loads page p with the current filter tree, relations and sort (or the given sort). */
  loadPage(page: number, sort?: SortState | null): Promise<void>;
}

const INITIAL: ServerPageState = { displayedItemIds: [], currentPage: 1, totalPages: 1, totalItems: 0, isLoading: false };

export function useServerPaging(
  source: ServerPageSource,
  filterTree: FilterGroup,
  relations: string[],
  sort: SortState | null,
  navigationToStore: Record<string, string> | null | undefined,
  /** A page is asked for in the first render: it counts as loading from that render on. */
  loadsAtOnce = false,
): ServerPaging {
  const [state, setState] = useState<ServerPageState>(() => (loadsAtOnce ? { ...INITIAL, isLoading: true } : INITIAL));
  // Whether the last state set says loading: a load asked while it does sets nothing, so a
  // load asked during a render does not make React render the whole page a second time.
  const shownLoading = useRef(loadsAtOnce);
  // The latest inputs, read when a load starts (a load started from an effect sees this render's).
  const inputs = useRef({ source, filterTree, relations, sort, navigationToStore });
  inputs.current = { source, filterTree, relations, sort, navigationToStore };
  const stateRef = useRef(state);
  stateRef.current = state;
  const sequence = useRef(0);
  const loading = useRef(false);

  const loadPage = useCallback(async (page: number, sortOverride?: SortState | null) => {
    const ticket = ++sequence.current;
    const { source: s, filterTree: tree, relations: rel, sort: current, navigationToStore: nav } = inputs.current;
    const chosenSort = sortOverride === undefined ? current : sortOverride;
    loading.current = true;
    if (!shownLoading.current) {
      shownLoading.current = true;
      setState((prev) => (prev.isLoading ? prev : { ...prev, isLoading: true }));
    }
    try {
      const answer = await s.getAll(LIST_PAGE_SIZE, page, tree, rel, chosenSort ?? undefined, nav ?? undefined);
      if (ticket !== sequence.current) return;
      loading.current = false;
      shownLoading.current = false;
      setState({
        displayedItemIds: answer.itemIds,
        currentPage: answer.currentPage,
        totalPages: answer.totalPages,
        totalItems: answer.totalItems,
        isLoading: false,
      });
    } catch (error) {
      console.error('Error loading page:', error);
      if (ticket === sequence.current) {
        loading.current = false;
        shownLoading.current = false;
        setState((prev) => ({ ...prev, isLoading: false }));
      }
      throw error;
    }
  }, []);

  const nextPage = useCallback(async () => {
    const { currentPage, totalPages } = stateRef.current;
    if (loading.current || currentPage >= totalPages) return;
    await loadPage(currentPage + 1);
  }, [loadPage]);

  const previousPage = useCallback(async () => {
    const { currentPage } = stateRef.current;
    if (loading.current || currentPage <= 1) return;
    await loadPage(currentPage - 1);
  }, [loadPage]);

  const goToPage = useCallback(
    async (page: number) => {
      if (page === 1 || (page >= 1 && page <= stateRef.current.totalPages)) await loadPage(page);
    },
    [loadPage],
  );

  return useMemo(() => ({ ...state, loadPage, nextPage, previousPage, goToPage }), [state, loadPage, nextPage, previousPage, goToPage]);
}
