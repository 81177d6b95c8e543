import type { EntityRecord } from '../../core/coreTypes';
import type { EntityStore } from '../stores/EntityStore';
import { useStoreSelector } from './useStoreSelector';

const NONE: readonly EntityRecord[] = Object.freeze([]);

/** Every cached record of the store, in cache order. */
export function useStoreCache(store: EntityStore | undefined): readonly EntityRecord[] {
  return useStoreSelector(store, (s) => s.getItems(), Object.is, NONE);
}
