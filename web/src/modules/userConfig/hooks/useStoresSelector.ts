import { useCallback, useRef, useSyncExternalStore } from 'react';
import { useAuthStore } from '../../session/state/useAuthStore';
import { sameJson } from '../utils/sameJson';

type Subscribe = (wake: () => void) => () => void;

/**
 * A value read from the preference stores, recomputed after each change of the listed
 * sources and of the signed-in user, and handed out again only when its content changed.
 */
export function useStoresSelector<T>(sources: Subscribe[], read: () => T): T {
  const last = useRef<{ value: T } | null>(null);
  const readRef = useRef(read);
  readRef.current = read;
  const subscribe = useCallback(
    (wake: () => void) => {
      const stops = [...sources, useAuthStore.subscribe].map((source) => source(wake));
      return () => stops.forEach((stop) => stop());
    },
    // The sources are module-level stores, fixed for the life of the page.
    // eslint-disable-next-line react-hooks/exhaustive-deps
    [],
  );
  const snapshot = (): T => {
    const next = readRef.current();
    if (last.current && sameJson(last.current.value, next)) return last.current.value;
    last.current = { value: next };
    return next;
  };
  return useSyncExternalStore(subscribe, snapshot, snapshot);
}
