import { useCallback, useSyncExternalStore } from 'react';
import type { ValidationEntry } from '../../../core/coreTypes';
import { getStoreByName } from '../../../data/stores/storeRegistry';

const noSubscription = () => () => undefined;
const none = () => undefined;

/** The entity store's validation entry of that row (re-read only when it changes); nothing without an entity. */
export function useRowValidation(entityName: string | undefined, rowKey: string): ValidationEntry | undefined {
  const store = entityName ? getStoreByName(entityName) : undefined;
  const subscribe = useCallback(
    (wake: () => void) => (store ? store.mirror.subscribeValidation(rowKey, wake) : () => undefined),
    [store, rowKey],
  );
  const read = useCallback(() => store?.mirror.validationState.get(rowKey), [store, rowKey]);
  return useSyncExternalStore(store ? subscribe : noSubscription, store ? read : none, store ? read : none);
}
