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

/** Loads every page: page 1, then pages 2 to its page count. Answers each page's answer. */
export async function fetchAllPages(store: EntityStore, options: FetchAllPagesOptions = {}): Promise<PageAnswer[]> {
  const size = options.pageSize ?? FETCH_ALL_PAGE_SIZE;
  const load = (page: number) =>
    store.getAll(size, page, options.filterTree, options.relations, null, options.navigationToStore);
  const first = await load(1);
  const pages = first.totalPages > 0 ? first.totalPages : 1;
  const rest: PageAnswer[] = [];
  if (options.sequential) {
    for (let page = 2; page <= pages; page++) rest.push(await load(page));
  } else {
    const later: Promise<PageAnswer>[] = [];
    for (let page = 2; page <= pages; page++) later.push(load(page));
    rest.push(...(await Promise.all(later)));
  }
  return [first, ...rest];
}
