// The save-before-close question for one tab: answers whether the tab may close. A sheet tab
// with pending changes in its record or aggregate is saved, discarded or kept as the user
// (or the "askSaveOnTabClose" preference) says.
import i18next from 'i18next';
import type { EntityStore } from '../../../data/stores/EntityStore';
import { getStoreByName } from '../../../data/stores/storeRegistry';
import { notify } from '../../../kit/dialogs/notify';
import { getConfigValue } from '../../userConfig/state/getConfigValue';
import type { TabDescriptor } from '../state/TabDescriptor';
import { parseSheetTabId } from '../../sheetTabs/utils/parseSheetTabId';
import { changeSummaryLabel } from './changeSummaryLabel';

/** The store and record id of a sheet tab (store names matched exactly, else without case). */
export function sheetRecordOf(tabId: string): { store: EntityStore; id: string } | null {
  const sheet = parseSheetTabId(tabId);
  return sheet ? { store: sheet.store, id: sheet.entityId } : null;
}

const describe = (storeName: string, id: string) => changeSummaryLabel(storeName, getStoreByName(storeName)?.getById(id));

async function saved(store: EntityStore, id: string): Promise<boolean> {
  try {
    return (await store.save(id)).ok;
  } catch {
    return false;
  }
}

export async function askToCloseTab(tab: TabDescriptor): Promise<boolean> {
  if (tab.isPinned) return false;
  const sheet = sheetRecordOf(tab.id);
  if (!sheet) return true;
  const mode = getConfigValue('askSaveOnTabClose');
  if (mode === 'never') return true;
  const { store, id } = sheet;
  const changes = store.collectTreeChanges(id);
  if (changes.length === 0) return true;
  const errors = store.collectTreeValidationErrors(id);
  if (mode === 'onError' && errors.length === 0) return saved(store, id);
  const t = (key: string) => i18next.t(`controls:closeTabDialog.${key}`);
  const summary = {
    created: changes.filter((c) => c.kind === 'created').map((c) => describe(c.storeName, c.id)),
    modified: changes.filter((c) => c.kind === 'modified').map((c) => describe(c.storeName, c.id)),
    deleted: changes.filter((c) => c.kind === 'deleted').map((c) => describe(c.storeName, c.id)),
  };
  const choice = await notify.confirmSaveDiscard(t('message'), { title: t('title'), summary, errors, canSave: errors.length === 0 });
  if (choice === 'cancel') return false;
  if (choice === 'save') return saved(store, id);
  store.revertAggregate(id);
  if (store.isItemCreated(id)) store.markForDeletion(id);
  else store.revertItem(id);
  return true;
}
