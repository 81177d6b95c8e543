import type { EntityRecord } from '../../../core/coreTypes';
import { currentUserId } from './currentUserId';
import { userConfigStore } from './userConfigStore';

/** The signed-in user's record of that key (the first cached one), or null. */
export function getConfigRow(key: string): EntityRecord | null {
  const userId = currentUserId();
  if (userId === null) return null;
  for (const record of userConfigStore().itemsCache.values())
    if (record.Label === key && record.UserId === userId) return record;
  return null;
}
