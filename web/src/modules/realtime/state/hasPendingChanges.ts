import { isCoreAttached } from '../../../core/callCore';
import { mirrorOf } from '../../../data/stores/mirrorOf';
import { getAllStoreNames } from '../../../data/stores/storeRegistry';

/** True when any store of this window holds a created, modified or deleted record not yet saved. */
export function hasPendingChanges(): boolean {
  if (!isCoreAttached()) return false;
  for (const name of getAllStoreNames()) {
    const mirror = mirrorOf(name);
    if (mirror.createdItemIds.size > 0 || mirror.modifiedItemIds.size > 0 || mirror.deletedItemIds.size > 0) return true;
  }
  return false;
}
