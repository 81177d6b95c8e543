import type { SaveOutcome } from '../../../data/plans/SaveOutcome';
import { useUserFilterPreferencesStore } from './useUserFilterPreferencesStore';
import { useUserListPreferencesStore } from './useUserListPreferencesStore';
import { userConfigStore } from './userConfigStore';

function ensureSaved(outcome: SaveOutcome): void {
  if (!outcome.ok) throw new Error(outcome.message);
}

/**
 * Saves the saved filters, then the saved views (which point at filters), then the
 * configuration records; stops at the first store that does not save, whose changes stay
 * pending with those of the stores after it.
 */
export async function saveUserConfiguration(): Promise<void> {
  ensureSaved(await useUserFilterPreferencesStore.getState().saveAll());
  ensureSaved(await useUserListPreferencesStore.getState().saveAll());
  ensureSaved(await userConfigStore().saveAll());
}
