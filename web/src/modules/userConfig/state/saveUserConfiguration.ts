import type { SaveOutcome } from '../../../data/plans/SaveOutcome';
import { useUserFilterPreferencesStore } from './useUserFilterPreferencesStore';
import { useUserListPreferencesStore } from './useUserListPreferencesStore';
import { userConfigStore } from './userConfigStore';

function ensureSaved(outcome: SaveOutcome): void {
  if (!outcome.ok) throw new Error(outcome.message);
}

/**
 * Saves the saved filters, the saved views and the configuration records. The server
 * refuses to delete a filter that a view still applies, and a new view must find its new
 * filter: so the new filters go first, then every change of the views, then the rest of the
 * filters (their deletions), then the configuration. Stops at the first save that fails;
 * what was not sent stays pending in its store.
 */
export async function saveUserConfiguration(): Promise<void> {
  const filters = useUserFilterPreferencesStore.getState().store;
  const created = [...filters.createdItemIds];
  if (created.length > 0) ensureSaved(await filters.saveScoped(created));
  ensureSaved(await useUserListPreferencesStore.getState().saveAll());
  ensureSaved(await filters.saveAll());
  ensureSaved(await userConfigStore().saveAll());
}
