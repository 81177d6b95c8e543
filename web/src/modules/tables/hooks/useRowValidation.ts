import { useCallback, useSyncExternalStore } from 'react';
import type { ValidationEntry } from '../../../core/coreTypes';
import { getStoreByName } from '../../../data/stores/storeRegistry';

const noSubscription = () => () => undefined;
const none = () => undefined;

/** The entity store's validation entry of that row (re-read only when it changes); nothing without an entity or a row. */
export function useRowValidation(entityName: string | undefined, rowKey: string | undefined): ValidationEntry | undefined {
  const store = entityName && rowKey !== undefined ? getStoreByName(entityName) : undefined;
  const subscribe = useCallback(
    (wake: () => void) => (store && rowKey !== undefined ? store.mirror.subscribeValidation(rowKey, wake) : () => undefined),
    [store, rowKey],
  );
  const read = useCallback(() => (rowKey === undefined ? undefined : store?.mirror.validationState.get(rowKey)), [store, rowKey]);
  return useSyncExternalStore(store ? subscribe : noSubscription, store ? read : none, store ? read : none);
}
