import type { EntityRecord } from '../../core/coreTypes';
import type { EntityStore } from '../stores/EntityStore';
import { type FieldCondition, filterCacheByFields } from './filterCacheByFields';
import { sameElements } from './sameElements';
import { useStoreSelector } from './useStoreSelector';

const NONE: readonly EntityRecord[] = Object.freeze([]);

/** The cached records matching every condition, live; a new list only when its elements change. */
export function useFilteredStoreByFields(store: EntityStore | undefined, conditions: FieldCondition[]): readonly EntityRecord[] {
  return useStoreSelector(store, (s) => filterCacheByFields(s.itemsCache.values(), conditions), sameElements, NONE);
}
