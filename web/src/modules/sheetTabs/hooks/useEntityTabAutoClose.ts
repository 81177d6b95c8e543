// A sheet tab whose record was cached and then leaves the cache closes. When the record went
// for a reason of this user's own making (a reverted or dropped creation, a saved deletion),
// the tab closes silently; when it was deleted elsewhere (another user through the hub,
// another window), the user is told, and told that unsaved edits of it are lost.
import { useEffect } from 'react';
import type { EntityRecord } from '../../../core/coreTypes';
import { notifyDeletedElsewhere } from '../../../kit/entitySheet/notifyDeletedElsewhere';
import { useTabsStore } from '../../tabs/state/useTabsStore';
import { parseSheetTabId } from '../utils/parseSheetTabId';

interface Seen {
  record: EntityRecord;
  /** Created here and never saved, or marked for deletion here: its leaving is the user's doing. */
  ownDoing: boolean;
  edited: boolean;
}

export function useEntityTabAutoClose(tabId: string): void {
  useEffect(() => {
    const sheet = parseSheetTabId(tabId);
    if (!sheet) return;
    const { store, entityId: id, endpoint } = sheet;
    const { mirror } = store;
    let seen: Seen | null = null;
    let itemsVersion = -1;
    let trackingVersion = -1;
    const look = () => {
      // The store's listeners wake on every change of it: only a change of the cache or of the
      // change sets can matter here.
      if (mirror.itemsVersion === itemsVersion && mirror.trackingVersion === trackingVersion) return;
      itemsVersion = mirror.itemsVersion;
      trackingVersion = mirror.trackingVersion;
      const record = store.getById(id);
      if (record) {
        seen = { record, ownDoing: store.isItemCreated(id) || store.isItemDeleted(id), edited: store.isItemModified(id) };
        return;
      }
      if (!seen) return;
      const last: Seen = seen;
      seen = null;
      useTabsStore.getState().closeTab(tabId);
      if (!last.ownDoing) notifyDeletedElsewhere(endpoint, id, last.record, last.edited);
    };
    look();
    return mirror.subscribe(look);
  }, [tabId]);
}
