import type { EntityStore } from '../stores/EntityStore';
import { useStoreSelector } from './useStoreSelector';

/** The store's change counter: a component that reads it re-renders on every change of the store. */
export function useStoreVersion(store: EntityStore | undefined): number {
  return useStoreSelector(store, (s) => s.mirror.version, Object.is, 0);
}
