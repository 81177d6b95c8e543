// The page's one save and one revert over everything it edits, in the order the server needs:
// the parameters one by one, then the reference tables, the free-field labels and the user's
// configuration. The first error stops the save (the rest stays marked).
import type { SaveOutcome } from '../../../data/plans/SaveOutcome';
import { userConfigStore } from '../../../modules/userConfig/state/userConfigStore';
import { parameterStore } from './parameterEdits';
import { additionalInformationStore, hasPendingChanges, referenceStores } from './referenceStores';

export function hasParameterPageChanges(): boolean {
  const parameters = parameterStore();
  if (parameters && parameters.modifiedItemIds.size > 0) return true;
  if (referenceStores().some(hasPendingChanges) || hasPendingChanges(additionalInformationStore())) return true;
  const config = userConfigStore();
  return config.createdItemIds.size > 0 || config.modifiedItemIds.size > 0;
}

function stopUnlessSaved(outcome: SaveOutcome, what: string): void {
  if (!outcome.ok) throw new Error(`${what}: ${outcome.message}`);
}

export async function saveParameterPage(): Promise<void> {
  try {
    const parameters = parameterStore();
    if (parameters) for (const id of [...parameters.modifiedItemIds]) stopUnlessSaved(await parameters.save(id), `parameter ${id}`);
    for (const store of referenceStores()) if (hasPendingChanges(store)) stopUnlessSaved(await store.saveAll(), store.endpoint);
    const labels = additionalInformationStore();
    if (hasPendingChanges(labels)) stopUnlessSaved(await labels!.saveAll(), 'additionalInformation');
    const config = userConfigStore();
    if (config.createdItemIds.size > 0 || config.modifiedItemIds.size > 0) stopUnlessSaved(await config.saveAll(), 'userConfig');
  } catch (error) {
    console.error('Save error:', error);
  }
}

export function revertParameterPage(): void {
  parameterStore()?.revertAllItems();
  for (const store of referenceStores()) store.revertAllItems();
  additionalInformationStore()?.revertAllItems();
  userConfigStore().revertAllItems();
}
