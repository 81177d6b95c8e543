import { parseCellKey } from '../utils/parseCellKey';

/** The one column all the cells lie in; null when they span several (or none is given). */
export function selectionColumn(cellKeys: Iterable<string>): string | null {
  let column: string | null = null;
  for (const key of cellKeys) {
    const parsed = parseCellKey(key);
    if (!parsed) continue;
    if (column === null) column = parsed.columnKey;
    else if (column !== parsed.columnKey) return null;
  }
  return column;
}
