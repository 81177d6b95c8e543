import type { FilterGroup, OrderBy, PageAnswer } from '../../core/coreTypes';
import type { EntityStore } from '../stores/EntityStore';

export interface PageRequest {
  pageSize?: number;
  page?: number;
  filterTree?: FilterGroup | null;
  relations?: string[];
  orderBy?: OrderBy | null;
}

export interface PageLoader {
  /**
   * Loads a page for a list. Resolves with the page, or with null when a later load was
   * started before this one answered: answers can arrive out of order, and a list must show
   * the rows of the last page it asked for.
   */
  load(request: PageRequest): Promise<PageAnswer | null>;
}

export function createPageLoader(store: EntityStore): PageLoader {
  let latest = 0;
  return {
    async load(request) {
      const mine = ++latest;
      const answer = await store.getAll(request.pageSize ?? 50, request.page ?? 1, request.filterTree, request.relations, request.orderBy);
      return mine === latest ? answer : null;
    },
  };
}
