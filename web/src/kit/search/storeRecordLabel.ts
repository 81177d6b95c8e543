import { callCore } from '../../core/callCore';
import type { EntityRecord } from '../../core/coreTypes';

/** A record's display text in its store, else its id. */
export function storeRecordLabel(storeName: string, record: EntityRecord): string {
  try {
    const text = callCore<string>('describeItem', storeName, record);
    if (text) return text;
  } catch {
    // An entity without a display description shows its id.
  }
  return String(record.Id ?? '');
}
