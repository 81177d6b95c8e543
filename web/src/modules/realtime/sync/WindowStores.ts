// What the window sync channel needs of this window's entity stores.
import type { EntityRecord, StoreSyncMessage } from '../../../core/coreTypes';

export interface CoreSnapshot {
  stores: Record<string, Record<string, EntityRecord>>;
  tracking?: Record<string, { modifiedIds: string[]; createdIds: string[]; deletedIds: string[]; originals: Record<string, EntityRecord> }>;
  totals?: Record<string, number>;
}

export interface WindowStores {
  hasStore(entity: string): boolean;
  cached(entity: string, id: string): EntityRecord | undefined;
  syncFromWindow(entity: string, items: Record<string, EntityRecord>, tracking?: Record<string, unknown>): void;
  deleteFromWindow(entity: string, ids: string[], tracking?: Record<string, unknown>): void;
  /** The "store-sync" messages that this window's local changes leave. */
  onLocalSync(listener: (message: StoreSyncMessage) => void): () => void;
  setWindowLabel(label: string): void;
  buildSnapshot(): CoreSnapshot;
  applySnapshot(snapshot: CoreSnapshot): void;
}
