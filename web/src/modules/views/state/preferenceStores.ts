// The preference stores a preset manager can serve, by endpoint.
import { useUserFilterPreferencesStore } from '../../userConfig/state/useUserFilterPreferencesStore';
import { useUserListPreferencesStore } from '../../userConfig/state/useUserListPreferencesStore';
import type { PresetKind } from '../utils/viewPresetTypes';

export const PREFERENCE_STORES = {
  userListPreferences: { kind: 'view' as PresetKind, hook: useUserListPreferencesStore },
  userFilterPreferences: { kind: 'filter' as PresetKind, hook: useUserFilterPreferencesStore },
};
export type PreferenceStoreName = keyof typeof PREFERENCE_STORES;
