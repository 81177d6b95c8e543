import type { MutableRefObject } from 'react';
import { useCallback, useRef, useSyncExternalStore } from 'react';
import type { EntityRecord } from '../../../core/coreTypes';
import { useStoreSelector } from '../../../data/hooks/useStoreSelector';
import type { EntityStore } from '../../../data/stores/EntityStore';

const versionOf = (store: EntityStore) => store.mirror.version;

/**
 * A store's counter, as `useStoreVersion` reads it, except while `held` is set: the value read
 * before is kept, so the store's changes then wake no render, and the render that ends the hold
 * reads it again. A gesture's write holds the page this way: the calendar already draws the
 * move, and the page is built and drawn once, frames later, rather than once more in the write's
 * own task.
 */
export function useHeldStoreVersion(store: EntityStore | undefined, held: MutableRefObject<boolean> | undefined, pick: (store: EntityStore) => number = versionOf): number {
  const seen = useRef<number | null>(null);
  return useStoreSelector(
    store,
    (s) => {
      if (!held?.current || seen.current === null) seen.current = pick(s);
      return seen.current;
    },
    Object.is,
    0,
  );
}

/** The cached record of that id, as `useStoreItem` reads it, held the same way while `held` is set. */
export function useHeldStoreItem(store: EntityStore | undefined, id: string | null | undefined, held: MutableRefObject<boolean> | undefined): EntityRecord | null {
  const seen = useRef<{ id: string | null | undefined; record: EntityRecord | null } | null>(null);
  const subscribe = useCallback((wake: () => void) => (store && id ? store.mirror.subscribeRecord(id, wake) : () => undefined), [store, id]);
  const read = () => {
    const last = seen.current;
    if (held?.current && last && last.id === id) return last.record;
    const record = store && id ? (store.getById(id) ?? null) : null;
    seen.current = { id, record };
    return record;
  };
  return useSyncExternalStore(subscribe, read, read);
}
