// After a hub connection came back: the events sent while it was away are not replayed, so
// the cached records that carry no local change are read again (and those the server no
// longer has are dropped). Records with local changes are left as they are.
import type { EntityRecord } from '../../../core/coreTypes';
import { getAllStoreNames, getStoreByName } from '../../../data/stores/storeRegistry';
import { mirrorOf } from '../../../data/stores/mirrorOf';

const IDS_PER_QUERY = 200;

/** Tells the other windows, which missed the same events. */
export type RefreshRelay = (entity: string, action: 'update' | 'delete', items: Record<string, EntityRecord>, deletedIds: string[]) => void;

export async function refreshCachedRecords(relay?: RefreshRelay): Promise<void> {
  for (const name of getAllStoreNames()) {
    const mirror = mirrorOf(name);
    if (mirror.items.size === 0) continue;
    const store = getStoreByName(name);
    if (!store) continue;
    const ids = [...mirror.items.keys()].filter(
      (id) => !mirror.modifiedItemIds.has(id) && !mirror.createdItemIds.has(id) && !mirror.deletedItemIds.has(id),
    );
    for (let at = 0; at < ids.length; at += IDS_PER_QUERY) {
      const chunk = ids.slice(at, at + IDS_PER_QUERY);
      try {
        const { data } = await store.fetchRaw({
          pageSize: chunk.length,
          page: 1,
          filterTree: { Operator: 'AND', Conditions: [{ Rule: { Id: chunk.join(',') } }] },
        });
        const fresh: Record<string, EntityRecord> = {};
        for (const record of data) {
          const id = (record as { Id?: unknown }).Id;
          // Edited meanwhile: the local change wins until it is saved or reverted.
          if (typeof id === 'string' && chunk.includes(id) && !store.isItemModified(id) && !store.isItemDeleted(id)) fresh[id] = record;
        }
        const gone = chunk.filter((id) => !(id in fresh) && !store.isItemModified(id) && !store.isItemDeleted(id) && !store.isItemCreated(id));
        if (Object.keys(fresh).length > 0) {
          store.syncFromWindow(fresh);
          relay?.(name, 'update', fresh, []);
        }
        if (gone.length > 0) {
          store.deleteFromWindow(gone);
          relay?.(name, 'delete', {}, gone);
        }
      } catch (error) {
        console.warn(`[WS] refresh of ${name} after reconnection failed:`, error instanceof Error ? error.message : String(error));
      }
    }
  }
}
