import type { EntityRecord } from '../../../core/coreTypes';
import type { DisplayedRow } from './DisplayedRow';
import type { InsertionPositions } from './InsertionPositions';

/**
 * The rows a table shows, in order: the listed keys; each positioned created row moved right
 * after the row it was inserted after (first when that row is not listed, or for a null
 * position); then each other created row put first, so the last one listed ends on top; keys
 * with no record (neither in the data nor in the cache) dropped.
 */
export function computeDisplayedRows(
  listedKeys: readonly string[],
  insertionPositions: InsertionPositions | undefined,
  createdItemIds: Iterable<string> | undefined,
  lookup: (key: string) => EntityRecord | undefined,
): DisplayedRow[] {
  const positions = insertionPositions ? Object.entries(insertionPositions) : [];
  let keys: readonly string[] | string[] = listedKeys;
  if (positions.length > 0) keys = [...listedKeys];
  for (const [key, { afterId }] of positions) {
    const list = keys as string[];
    const at = list.indexOf(key);
    if (at >= 0) list.splice(at, 1);
    const after = afterId === null ? -1 : list.indexOf(afterId);
    if (after < 0) list.unshift(key);
    else list.splice(after + 1, 0, key);
  }
  const created = createdItemIds ? [...createdItemIds] : [];
  if (created.length > 0) {
    const present = new Set(keys);
    const front: string[] = [];
    for (const key of created) {
      if (present.has(key)) continue;
      present.add(key);
      front.unshift(key);
    }
    if (front.length > 0) keys = [...front, ...keys];
  }
  const rows: DisplayedRow[] = [];
  for (const key of keys) {
    const record = lookup(key);
    if (record) rows.push({ key, record });
  }
  return rows;
}
