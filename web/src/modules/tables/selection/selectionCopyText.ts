import type { TableColumn } from '../columns/TableColumn';
import type { DisplayedRow } from '../utils/DisplayedRow';
import { makeCellKey } from '../utils/makeCellKey';
import { parseCellKey } from '../utils/parseCellKey';
import { cellCopyText } from './cellCopyText';
import type { TableSelection } from './TableSelection';

/**
 * The selection as tab-separated text, or null when nothing is selected. Rows: a header line
 * of every column, then one line per selected row in displayed order. Cells of one column:
 * their texts in selection order, no header. Cells of several columns: the header of those
 * columns, then one line per row holding a selected cell, "" where a cell is not selected.
 */
export function selectionCopyText(selection: TableSelection, rows: readonly DisplayedRow[], columns: readonly TableColumn[]): string | null {
  if (selection.mode === 'rows') {
    if (selection.selectedRows.size === 0) return null;
    const lines = [columns.map((c) => c.header).join('\t')];
    for (const row of rows) {
      if (selection.selectedRows.has(row.key)) lines.push(columns.map((c) => cellCopyText(c, row.record)).join('\t'));
    }
    return lines.join('\n');
  }
  if (selection.selectedCells.size === 0) return null;
  const byKey = new Map(rows.map((row) => [row.key, row]));
  const cells = [...selection.selectedCells].map(parseCellKey).filter((c) => c !== null);
  const columnKeys = new Set(cells.map((c) => c.columnKey));
  if (columnKeys.size === 1) {
    const column = columns.find((c) => columnKeys.has(c.key));
    if (!column) return null;
    return cells
      .map((cell) => byKey.get(cell.rowKey))
      .filter((row) => row !== undefined)
      .map((row) => cellCopyText(column, row.record))
      .join('\n');
  }
  const shown = columns.filter((c) => columnKeys.has(c.key));
  const lines = [shown.map((c) => c.header).join('\t')];
  for (const row of rows) {
    const picked = shown.map((c) => selection.selectedCells.has(makeCellKey(row.key, c.key)));
    if (!picked.some(Boolean)) continue;
    lines.push(shown.map((c, i) => (picked[i] ? cellCopyText(c, row.record) : '')).join('\t'));
  }
  return lines.join('\n');
}
