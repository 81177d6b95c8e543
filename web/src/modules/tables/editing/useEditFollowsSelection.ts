import { useEffect } from 'react';
import type { TableMode } from '../selection/TableMode';
import { parseCellKey } from '../utils/parseCellKey';
import { selectionColumn } from './selectionColumn';
import type { CellEdit } from './useCellEditState';

/**
 * In cell mode the bar follows the selection: cells of one column start (or reload) the edit
 * of that column, cells of several columns cancel it.
 */
export function useEditFollowsSelection(
  mode: TableMode,
  selectedCells: readonly string[],
  edit: Pick<CellEdit, 'startEditing' | 'cancelEdit'>,
  isRowDisplayed: (rowKey: string) => boolean,
): void {
  const { startEditing, cancelEdit } = edit;
  useEffect(() => {
    if (mode !== 'cells' || selectedCells.length === 0) return;
    const first = parseCellKey(selectedCells[0]!);
    if (!first) return;
    if (selectionColumn(selectedCells) === null) cancelEdit();
    else if (isRowDisplayed(first.rowKey)) startEditing(first.columnKey, selectedCells);
    // The selection's identity marks its changes; the row test is read at that moment.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [mode, selectedCells, startEditing, cancelEdit]);
}
