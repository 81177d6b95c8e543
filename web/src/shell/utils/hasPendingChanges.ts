import { isCoreAttached } from '../../core/callCore';
import { getAllStoreNames, getStoreByName } from '../../data/stores/storeRegistry';

/** Whether any entity store holds a created, modified or deleted record not yet saved. */
export function hasPendingChanges(): boolean {
  if (!isCoreAttached()) return false;
  try {
    return getAllStoreNames().some((name) => (getStoreByName(name)?.getPendingCount() ?? 0) > 0);
  } catch {
    return false;
  }
}
