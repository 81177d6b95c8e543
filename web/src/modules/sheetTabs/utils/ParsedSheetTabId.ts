import type { EntityStore } from '../../../data/stores/EntityStore';

/** A sheet tab id read back: the store's registry key, the record id and the store. */
export interface ParsedSheetTabId {
  endpoint: string;
  entityId: string;
  store: EntityStore;
}
