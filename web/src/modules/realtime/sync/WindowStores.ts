// What the window sync channel needs of this window's entity stores.
import type { EntityRecord, StoreSyncMessage } from '../../../core/coreTypes';

/**
 * The stores of a window as its core writes them for another window's core: records, change
 * sets with their pre-change copies, validation state and totals, in one byte string that
 * the page never reads (tens of thousands of records go through it).
 */
export interface CoreSnapshot {
  core: Uint8Array;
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
