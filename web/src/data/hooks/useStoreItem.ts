import { useCallback, useSyncExternalStore } from 'react';
import type { EntityRecord } from '../../core/coreTypes';
import type { EntityStore } from '../stores/EntityStore';

/** The cached record of that id (frozen), or null; re-renders only when that record changes. */
export function useStoreItem(store: EntityStore | undefined, id: string | null | undefined): EntityRecord | null {
  const subscribe = useCallback(
    (wake: () => void) => (store && id ? store.mirror.subscribeRecord(id, wake) : () => undefined),
    [store, id],
  );
  const read = () => (store && id ? (store.getById(id) ?? null) : null);
  return useSyncExternalStore(subscribe, read, read);
}
