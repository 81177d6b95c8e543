import type { EntityRecord } from '../../core/coreTypes';
import type { EntityStore } from '../stores/EntityStore';
import { sameElements } from './sameElements';
import { scopedItems } from './scopedItems';
import { useStoreSelector } from './useStoreSelector';

const NONE: readonly EntityRecord[] = Object.freeze([]);

/** `scopedItems`, live. */
export function useScopedItems(
  store: EntityStore | undefined,
  ids: readonly string[],
  accept: (record: EntityRecord) => boolean,
): readonly EntityRecord[] {
  return useStoreSelector(store, (s) => scopedItems(s, ids, accept), sameElements, NONE);
}
