import type { FilterValue } from '../../../core/types/sales';
import type { EntityStore } from '../../../data/stores/EntityStore';
import * as coreOps from '../../../core/ops.generated';

export const WHERE_FIELD_IN_CHUNK = 200;

/**
 * Loads the records whose field equals one of the values into the store's cache: the
 * distinct values in chunks of 200, one chunk after the other, one page the chunk's size with
 * one equality rule per value (by Id the store asks only for the records it does not hold).
 * Never fails: a failed query shows its toast and answers an empty page.
 */
export async function loadWhereFieldIn(store: EntityStore, field: string, values: readonly FilterValue[]): Promise<void> {
  const distinct = [...new Set(values.filter((v) => v !== null && v !== undefined && v !== ''))];
  for (let at = 0; at < distinct.length; at += WHERE_FIELD_IN_CHUNK) {
    const chunk = distinct.slice(at, at + WHERE_FIELD_IN_CHUNK);
    const filter = coreOps.flatAnd(chunk.map((value) => coreOps.rule(field, value)));
    await store.getAll(chunk.length, 1, filter);
  }
}
