import { CELL_KEY_SEPARATOR } from './CELL_KEY_SEPARATOR';

/**
 * The row and column keys of a cell key; null unless the separator occurs exactly once after
 * a non-empty row key. (The core's parseCellKey answers the same; this one runs on every
 * selection change without crossing the binding.)
 */
export function parseCellKey(cellKey: string): { rowKey: string; columnKey: string } | null {
  const parts = cellKey.split(CELL_KEY_SEPARATOR);
  if (parts.length !== 2 || parts[0] === '') return null;
  return { rowKey: parts[0]!, columnKey: parts[1]! };
}
