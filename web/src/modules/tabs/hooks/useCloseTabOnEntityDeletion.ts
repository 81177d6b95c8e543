// A sheet tab whose record was cached and then leaves the cache (deleted here, in another
// window or by another user) closes.
import { useEffect } from 'react';
import { useTabsStore } from '../state/useTabsStore';
import { sheetRecordOf } from '../utils/askToCloseTab';

export function useCloseTabOnEntityDeletion(tabId: string): void {
  useEffect(() => {
    const sheet = sheetRecordOf(tabId);
    if (!sheet) return;
    const { store, id } = sheet;
    let seen = store.getById(id) !== undefined;
    return store.mirror.subscribeRecord(id, () => {
      const present = store.getById(id) !== undefined;
      if (present) seen = true;
      else if (seen) useTabsStore.getState().closeTab(tabId);
    });
  }, [tabId]);
}
