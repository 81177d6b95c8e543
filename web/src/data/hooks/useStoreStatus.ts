import type { EntityStore } from '../stores/EntityStore';
import type { StoreStatus } from '../stores/StoreMirror';
import { useStoreSelector } from './useStoreSelector';

const IDLE: StoreStatus = Object.freeze({ isLoading: false, error: null, lastKnownTotalItems: null });

/** The store's loading flag, last error and known total. */
export function useStoreStatus(store: EntityStore | undefined): StoreStatus {
  return useStoreSelector(store, (s) => s.status, Object.is, IDLE);
}
