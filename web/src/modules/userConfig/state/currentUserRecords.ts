import type { EntityRecord } from '../../../core/coreTypes';
import type { EntityStore } from '../../../data/stores/EntityStore';
import { requireCurrentUserId } from './requireCurrentUserId';
import { useUserFilterPreferencesStore } from './useUserFilterPreferencesStore';
import { useUserListPreferencesStore } from './useUserListPreferencesStore';
import { userConfigStore } from './userConfigStore';

export interface UserRecords {
  userId: string;
  filters: EntityRecord[];
  views: EntityRecord[];
  configRows: EntityRecord[];
}

function ofUser(store: EntityStore, userId: string): EntityRecord[] {
  return store.getItems().filter((r) => r.UserId === userId && !store.isItemDeleted(String(r.Id)));
}

/**
 * The signed-in user's saved filters, saved views and configuration records in the cache,
 * leaving out those marked for deletion; fails with "User not authenticated" without a user.
 */
export function currentUserRecords(): UserRecords {
  const userId = requireCurrentUserId();
  return {
    userId,
    filters: ofUser(useUserFilterPreferencesStore.getState().store, userId),
    views: ofUser(useUserListPreferencesStore.getState().store, userId),
    configRows: ofUser(userConfigStore(), userId),
  };
}
