import { useCallback, useSyncExternalStore } from 'react';
import type { EntityStore } from '../../data/stores/EntityStore';

/** Whether the record is marked for deletion in its store, followed as the mark comes and goes. */
export function useMarkedForDeletion(store: EntityStore | undefined, id: string | null | undefined): boolean {
  const subscribe = useCallback((wake: () => void) => (store ? store.mirror.subscribe(wake) : () => undefined), [store]);
  const read = () => (store && id ? store.isItemDeleted(id) : false);
  return useSyncExternalStore(subscribe, read, read);
}
