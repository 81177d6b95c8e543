import type { PageAnswer } from '../../core/coreTypes';
import type { EntityStore } from '../stores/EntityStore';
import { fetchAllPages, type FetchAllPagesOptions } from './fetchAllPages';

const started = new Map<string, Promise<PageAnswer[]>>();

/**
 * `fetchAllPages`, started at most once per store for the life of the page (later options
 * are ignored). A failure forgets the attempt, so the next call starts again.
 */
export function fetchAllPagesOnce(store: EntityStore, options: FetchAllPagesOptions = {}): Promise<PageAnswer[]> {
  let run = started.get(store.endpoint);
  if (!run) {
    run = fetchAllPages(store, options).catch((error: unknown) => {
      started.delete(store.endpoint);
      throw error;
    });
    started.set(store.endpoint, run);
  }
  return run;
}
