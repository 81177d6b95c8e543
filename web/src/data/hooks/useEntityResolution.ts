import { useEffect, useSyncExternalStore } from 'react';
import { entityRequestBatcher } from '../batching/entityRequestBatcher';
import { useStoreItem } from './useStoreItem';
import { getStoreByName } from '../stores/storeRegistry';
import type { EntityResolution } from './EntityResolution';

const noIds: string[] = [];
const subscribeToNothing = () => () => undefined;
const noVersion = () => 0;

/**
 * The record of that id in that store: a cached record answers at once; otherwise it is asked
 * for through the batcher (many cells, few requests), with the relations a cell needs along.
 */
export function useEntityResolution(
  storeName: string,
  id: string | null | undefined,
  expandPaths: string[] = noIds,
): EntityResolution {
  const store = getStoreByName(storeName);
  const validId = typeof id === 'string' && id !== '' ? id : null;
  const record = useStoreItem(store, validId);
  // Re-read the "known missing" state after each batch, while the record is not there: a page
  // of rows holds hundreds of resolved labels, which need not hear of every batch.
  const waiting = validId !== null && record === null;
  useSyncExternalStore(
    waiting ? entityRequestBatcher.subscribe : subscribeToNothing,
    waiting ? entityRequestBatcher.getVersion : noVersion,
    waiting ? entityRequestBatcher.getVersion : noVersion,
  );
  const expandKey = expandPaths.join('|');
  useEffect(() => {
    if (validId && store && !store.getById(validId)) entityRequestBatcher.requestEntityById(storeName, validId, expandPaths);
    // expandPaths is read through its key so a new array of the same paths asks nothing new.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [storeName, validId, store, expandKey]);
  if (validId === null) return { status: 'empty' };
  if (record) return { status: 'resolved', record };
  if (!store || entityRequestBatcher.isUnavailable(storeName, validId)) return { status: 'unavailable', id: validId };
  return { status: 'loading' };
}
