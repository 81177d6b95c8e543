import { createPreferenceStore } from './createPreferenceStore';
import { requireCurrentUserId } from './requireCurrentUserId';

/** The user's saved list views, with the view selected in each list. */
export const useUserListPreferencesStore = createPreferenceStore('userListPreferences', (store) => ({
  /** A new saved view of the signed-in user, applying the given saved filter or none; answers its id. */
  createLocally(listType: string, name: string, content: string, filterPreferencesId?: string | null): string {
    const UserId = requireCurrentUserId();
    return store().createItemLocally({
      UserId,
      ListType: listType,
      Name: name,
      Content: content,
      IsDefault: false,
      IsShared: false,
      FilterPreferencesId: filterPreferencesId ?? null,
    });
  },
}));
