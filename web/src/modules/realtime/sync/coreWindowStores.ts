// This window's entity stores, in the core, as the window sync channel uses them.
import { applyCoreWindowSnapshot, buildCoreWindowSnapshot } from '../../../core/callCore';
import { applyCoreChanges } from '../../../data/stores/applyCoreChanges';
import { storeSyncOutbox } from '../../../data/events/storeSyncOutbox';
import { getStoreByName, hasStore } from '../../../data/stores/storeRegistry';
import type { CoreSnapshot, WindowStores } from './WindowStores';
import * as coreOps from '../../../core/ops.generated';

export const coreWindowStores: WindowStores = {
  hasStore: (entity) => entity !== '' && hasStore(entity),
  cached: (entity, id) => getStoreByName(entity)?.getById(id),
  syncFromWindow: (entity, items, tracking) => getStoreByName(entity)?.syncFromWindow(items, tracking),
  deleteFromWindow: (entity, ids, tracking) => getStoreByName(entity)?.deleteFromWindow(ids, tracking),
  onLocalSync: (listener) => storeSyncOutbox.subscribe(listener),
  setWindowLabel: (label) => coreOps.setWindowLabel(label),
  buildSnapshot: (): CoreSnapshot => ({ core: buildCoreWindowSnapshot() }),
  applySnapshot(snapshot) {
    try {
      applyCoreWindowSnapshot(snapshot.core);
    } finally {
      applyCoreChanges();
    }
  },
};
