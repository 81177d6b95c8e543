import type { EntityRecord } from '../../core/coreTypes';
import type { EntityStore } from '../stores/EntityStore';

/**
 * The cached records of ids in that order (ids not cached skipped), then every locally
 * created record that `accept` takes: a server page and the rows the user just added.
 */
export function scopedItems(store: EntityStore, ids: readonly string[], accept: (record: EntityRecord) => boolean): EntityRecord[] {
  const out: EntityRecord[] = [];
  const listed = new Set(ids);
  for (const id of ids) {
    const record = store.getById(id);
    if (record) out.push(record);
  }
  for (const id of store.createdItemIds) {
    if (listed.has(id)) continue;
    const record = store.getById(id);
    if (record && accept(record)) out.push(record);
  }
  return out;
}
