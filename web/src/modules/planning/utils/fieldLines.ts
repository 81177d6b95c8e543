// The cards' field lines (one text per chosen field, per appointment), asked of the core only for
// the appointments that changed. A save, an answer or a hub event changes one appointment of the
// range's hundreds; formatting all of them again at each change was most of the drop's render.
// The store's copy replaces a record when it changes and never edits one in place, so a record
// of the same identity has the same lines as long as the fields, the catalogue, the related
// records (sites, clients, addresses) and the language are the same.

import { sameValues } from '../../../utils/sameValues';
import type { PlanningFieldCatalog } from './planningCore';

export type FieldTexts = Record<string, string[]>;

export interface FieldLinesInput {
  appointmentIds: readonly string[];
  keys: readonly string[];
  /** The appointment's record in the store's copy, undefined when it has none. */
  recordOf: (id: string) => unknown;
  /** What else the lines read (the catalogue, the related records' versions, the language): any change formats every line again. */
  context: readonly unknown[];
}

/** A memo of `format` (the core's `formatPlanningFieldValues`) by record identity. */
export function fieldLinesMemo(format: (ids: readonly string[], keys: readonly string[]) => FieldTexts) {
  let keys: readonly string[] | null = null;
  let context: readonly unknown[] = [];
  let known = new Map<string, { record: unknown; texts: string[] }>();

  return (input: FieldLinesInput): FieldTexts => {
    const same = keys === input.keys && sameValues(context, input.context);
    if (!same) known = new Map();
    keys = input.keys;
    context = input.context;

    const records = new Map<string, unknown>();
    const asked: string[] = [];
    for (const id of input.appointmentIds) {
      if (records.has(id)) continue;
      const record = input.recordOf(id);
      records.set(id, record);
      const entry = known.get(id);
      if (!entry || entry.record !== record) asked.push(id);
    }
    const answered = asked.length > 0 ? format(asked, input.keys) : {};

    // Only the range's appointments are kept, so the memo never grows past one range.
    const next = new Map<string, { record: unknown; texts: string[] }>();
    const out: FieldTexts = {};
    for (const [id, record] of records) {
      const texts = answered[id] ?? known.get(id)?.texts ?? [];
      next.set(id, { record, texts });
      out[id] = texts;
    }
    known = next;
    return out;
  };
}

/**
 * Every store whose changes can change a card's lines besides the appointment's own record: those
 * of the catalogue's chains and relations, and the client's persons. The appointments' store
 * counts only when a chosen line reads another appointment (the original one): its own fields
 * are followed by the memo through the record's identity, and counting the store made every
 * change of one appointment (each drop) format the lines of the whole range again.
 */
export function lineStoresOf(catalog: PlanningFieldCatalog, keys: readonly string[]): string[] {
  const stores = new Set([
    ...Object.values(catalog.chains).flatMap((chain) => chain.map((step) => step.store)),
    ...catalog.fields.flatMap((f) => (f.relationStore ? [f.relationStore] : [])),
    'client',
    'legalEntity',
    'physicalEntity',
  ]);
  const fields = new Map(catalog.fields.map((f) => [f.key, f]));
  const readsAnother = keys.some(
    (key) => fields.get(key)?.relationStore === 'appointment' || (catalog.chains[key.split('.')[0]!] ?? []).some((step) => step.store === 'appointment'),
  );
  if (!readsAnother) stores.delete('appointment');
  return [...stores];
}
