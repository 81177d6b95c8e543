import type { EntityRecord } from '../../core/coreTypes';
import * as coreOps from '../../core/ops.generated';

// A record's text depends on that record alone, and the stores' records are frozen and
// replaced on every change: the text is kept per record object. A page of rows names the
// same technician or type many times, and each time cost a round of the record through the
// core.
const texts = new Map<string, WeakMap<EntityRecord, string>>();

/** A record's display text in its store, else its id. */
export function storeRecordLabel(storeName: string, record: EntityRecord): string {
  let known = texts.get(storeName);
  if (known === undefined) texts.set(storeName, (known = new WeakMap()));
  let text = known.get(record);
  if (text === undefined) {
    text = describe(storeName, record);
    // An unfrozen record (a test's literal, a draft) may still change under the same object.
    if (Object.isFrozen(record)) known.set(record, text);
  }
  return text;
}

function describe(storeName: string, record: EntityRecord): string {
  try {
    const text = coreOps.describeItem(storeName, record);
    if (text) return text;
  } catch {
    // An entity without a display description shows its id.
  }
  return String(record.Id ?? '');
}
