import { CELL_KEY_SEPARATOR } from './CELL_KEY_SEPARATOR';

/** The key of one cell: the row key (a record id), "::", the column key. */
export function makeCellKey(rowKey: string, columnKey: string): string {
  return `${rowKey}${CELL_KEY_SEPARATOR}${columnKey}`;
}
