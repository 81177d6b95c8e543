import { useCallback, useRef, useSyncExternalStore } from 'react';
import type { EntityStore } from '../stores/EntityStore';

/**
 * A value computed from a store, re-read after each change of the store and handed out
 * again only when `equal` says it changed (identity by default), so the screen re-renders
 * only then.
 */
export function useStoreSelector<T>(
  store: EntityStore | undefined,
  select: (store: EntityStore) => T,
  equal: (a: T, b: T) => boolean = Object.is,
  empty?: T,
): T {
  const last = useRef<{ store: EntityStore | undefined; value: T } | null>(null);
  const subscribe = useCallback((wake: () => void) => (store ? store.mirror.subscribe(wake) : () => undefined), [store]);
  const read = (): T => {
    if (!store) return empty as T;
    const next = select(store);
    const previous = last.current;
    if (previous && previous.store === store && equal(previous.value, next)) return previous.value;
    last.current = { store, value: next };
    return next;
  };
  return useSyncExternalStore(subscribe, read, read);
}
