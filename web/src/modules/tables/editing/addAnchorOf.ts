import type { TableMode } from '../selection/TableMode';
import { parseCellKey } from '../utils/parseCellKey';

/**
 * The row new rows are inserted after: in cell mode the row of the selected cells when they
 * lie in exactly one row; in row mode the row added last to the selection; else none.
 */
export function addAnchorOf(mode: TableMode, selectedCells: Iterable<string>, selectedRowsInOrder: readonly string[]): string | null {
  if (mode === 'rows') return selectedRowsInOrder.length > 0 ? selectedRowsInOrder[selectedRowsInOrder.length - 1]! : null;
  let row: string | null = null;
  for (const key of selectedCells) {
    const parsed = parseCellKey(key);
    if (!parsed) continue;
    if (row === null) row = parsed.rowKey;
    else if (row !== parsed.rowKey) return null;
  }
  return row;
}
