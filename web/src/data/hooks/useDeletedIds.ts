import type { EntityStore } from '../stores/EntityStore';
import { useStoreSelector } from './useStoreSelector';

const sameIds = (a: readonly string[], b: readonly string[]) => a.length === b.length && a.every((id, i) => id === b[i]);
const NONE: readonly string[] = Object.freeze([]);

/**
 * The ids of the cached records marked for deletion, followed as marks come and go: a mark
 * leaves the cache as it was, so a screen that hides marked rows reads this beside it.
 */
export function useDeletedIds(store: EntityStore | undefined): readonly string[] {
  return useStoreSelector(store, (s) => s.getItems().map((r) => String(r.Id)).filter((id) => s.isItemDeleted(id)), sameIds, NONE);
}
