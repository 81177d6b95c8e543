import type { EntityRecord, FilterGroup, PageAnswer } from '../../core/coreTypes';

/** What a server search needs of a store: its cache, its paged query and its last error. */
export interface SearchSource {
  itemsCache: ReadonlyMap<string, EntityRecord>;
  getAll?: (pageSize: number, page: number, filterTree?: FilterGroup | null, relations?: string[]) => Promise<PageAnswer>;
  /** The paged query with its own outcome: a failed query says so instead of answering an empty page. */
  loadPage?: (query: { pageSize: number; page: number; filterTree: FilterGroup | null; relations?: string[] }) => Promise<{ answer: PageAnswer; error?: string }>;
  error?: string | null;
  /** Wakes the caller after each change of the cache; without it the items are read per render. */
  mirror?: { subscribe(wake: () => void): () => void; version: number };
}
