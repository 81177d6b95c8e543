import { createPreferenceStore } from './createPreferenceStore';
import { requireCurrentUserId } from './requireCurrentUserId';

/** The user's saved list filters, with the filter selected in each list. */
export const useUserFilterPreferencesStore = createPreferenceStore('userFilterPreferences', (store) => ({
  /** A new saved filter of the signed-in user (creation rules run); answers its id. */
  createLocally(listType: string, name: string, content: string): string {
    const UserId = requireCurrentUserId();
    return store().createItemLocally({ UserId, ListType: listType, Name: name, Content: content, DefaultFilter: false });
  },
}));
