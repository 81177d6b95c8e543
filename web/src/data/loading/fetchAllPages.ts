import type { FilterGroup, PageAnswer } from '../../core/coreTypes';
import type { EntityStore } from '../stores/EntityStore';

export const FETCH_ALL_PAGE_SIZE = 500;

export interface FetchAllPagesOptions {
  pageSize?: number;
  filterTree?: FilterGroup | null;
  relations?: string[];
  navigationToStore?: Record<string, string>;
  /** Pages after the first one after the other instead of all at once. */
  sequential?: boolean;
}

/**
 * Loads every page: page 1, then pages 2 to its page count. Answers each page's answer;
 * rejects with the first failed page's message (its toast has been shown), so that a
 * caller such as fetchAllPagesOnce does not take a failed load for a complete one.
 */
export async function fetchAllPages(store: EntityStore, options: FetchAllPagesOptions = {}): Promise<PageAnswer[]> {
  const size = options.pageSize ?? FETCH_ALL_PAGE_SIZE;
  const load = async (page: number): Promise<PageAnswer> => {
    const { answer, error } = await store.loadPage({
      pageSize: size,
      page,
      filterTree: options.filterTree,
      relations: options.relations,
      navigationToStore: options.navigationToStore,
    });
    if (error !== undefined) throw new Error(error);
    return answer;
  };
  const first = await load(1);
  const pages = first.totalPages > 0 ? first.totalPages : 1;
  const rest: PageAnswer[] = [];
  if (options.sequential) {
    for (let page = 2; page <= pages; page++) rest.push(await load(page));
  } else {
    const later: Promise<PageAnswer>[] = [];
    for (let page = 2; page <= pages; page++) later.push(load(page));
    // Every page is let finish before a failure is passed on.
    const settled = await Promise.allSettled(later);
    for (const s of settled) if (s.status === 'rejected') throw s.reason;
    for (const s of settled) if (s.status === 'fulfilled') rest.push(s.value);
  }
  return [first, ...rest];
}
