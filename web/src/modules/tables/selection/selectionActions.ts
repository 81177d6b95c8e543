// How clicks, drags and keys change a table's selection, as functions from one selection to
// the next (the table keeps the result in its state). Row indexes are those of the displayed
// rows; a cell is its cell key.
import type { DisplayedRow } from '../utils/DisplayedRow';
import { makeCellKey } from '../utils/makeCellKey';
import { parseCellKey } from '../utils/parseCellKey';
import type { TableMode } from './TableMode';
import type { TableSelection } from './TableSelection';

export interface ClickModifiers {
  shift: boolean;
  /** Ctrl, or Cmd on a Mac. */
  toggle: boolean;
}

const EMPTY: ReadonlySet<string> = new Set();

function toggled(set: ReadonlySet<string>, key: string): Set<string> {
  const next = new Set(set);
  if (next.has(key)) next.delete(key);
  else next.add(key);
  return next;
}

export const selectionActions = {
  initial(mode: TableMode): TableSelection {
    return { mode, selectedRows: EMPTY, selectedCells: EMPTY, rowAnchor: null, cellAnchor: null, lastClickedColumn: null };
  },

  /** Nothing selected, no row anchor; the cell anchor and the last clicked column stay. */
  clear(selection: TableSelection): TableSelection {
    if (selection.selectedRows.size === 0 && selection.selectedCells.size === 0 && selection.rowAnchor === null) return selection;
    return { ...selection, selectedRows: EMPTY, selectedCells: EMPTY, rowAnchor: null };
  },

  setMode(selection: TableSelection, mode: TableMode): TableSelection {
    return { ...selectionActions.clear(selection), mode };
  },

  /** A click on a row in row mode: alone, toggled (Ctrl), or the range from the anchor added (Shift). */
  clickRow(selection: TableSelection, rows: readonly DisplayedRow[], rowIndex: number, modifiers: ClickModifiers): TableSelection {
    const row = rows[rowIndex];
    if (!row) return selection;
    if (modifiers.shift && selection.rowAnchor !== null) {
      const next = new Set(selection.selectedRows);
      const from = Math.min(selection.rowAnchor, rowIndex);
      const to = Math.min(Math.max(selection.rowAnchor, rowIndex), rows.length - 1);
      for (let i = from; i <= to; i++) next.add(rows[i]!.key);
      return { ...selection, selectedRows: next };
    }
    if (modifiers.toggle) return { ...selection, selectedRows: toggled(selection.selectedRows, row.key), rowAnchor: rowIndex };
    return { ...selection, selectedRows: new Set([row.key]), rowAnchor: rowIndex };
  },

  /**
   * A click on a cell in cell mode. Clicks always select within one column: a click in
   * another column than the last one starts over with that cell, whatever the modifiers.
   */
  clickCell(selection: TableSelection, rows: readonly DisplayedRow[], rowIndex: number, columnKey: string, modifiers: ClickModifiers): TableSelection {
    const row = rows[rowIndex];
    if (!row) return selection;
    const cellKey = makeCellKey(row.key, columnKey);
    const alone = (): TableSelection => ({
      ...selection,
      selectedCells: new Set([cellKey]),
      cellAnchor: { rowIndex, columnKey },
      lastClickedColumn: columnKey,
    });
    if (selection.lastClickedColumn !== null && selection.lastClickedColumn !== columnKey) return alone();
    const anchor = selection.cellAnchor;
    if (modifiers.shift && anchor && anchor.columnKey === columnKey) {
      const next = new Set<string>();
      const step = rowIndex >= anchor.rowIndex ? 1 : -1;
      const last = Math.min(Math.max(rowIndex, 0), rows.length - 1);
      for (let i = Math.min(anchor.rowIndex, rows.length - 1); step > 0 ? i <= last : i >= last; i += step) next.add(makeCellKey(rows[i]!.key, columnKey));
      return { ...selection, selectedCells: next, lastClickedColumn: columnKey };
    }
    if (modifiers.toggle) {
      return { ...selection, selectedCells: toggled(selection.selectedCells, cellKey), cellAnchor: { rowIndex, columnKey }, lastClickedColumn: columnKey };
    }
    return alone();
  },

  /** One cell selected by the keyboard: it becomes the anchor and its column the last clicked. */
  selectCell(selection: TableSelection, rows: readonly DisplayedRow[], rowIndex: number, columnKey: string): TableSelection {
    const row = rows[rowIndex];
    if (!row) return selection;
    return { ...selection, selectedCells: new Set([makeCellKey(row.key, columnKey)]), cellAnchor: { rowIndex, columnKey }, lastClickedColumn: columnKey };
  },

  selectRow(selection: TableSelection, rows: readonly DisplayedRow[], rowIndex: number): TableSelection {
    const row = rows[rowIndex];
    if (!row) return selection;
    return { ...selection, selectedRows: new Set([row.key]), rowAnchor: rowIndex };
  },

  /** Every displayed row's cell of that column (a click on its header in cell mode). */
  selectColumn(selection: TableSelection, rows: readonly DisplayedRow[], columnKey: string, isCrossedOut: (key: string) => boolean): TableSelection {
    const next = new Set<string>();
    for (const row of rows) if (!isCrossedOut(row.key)) next.add(makeCellKey(row.key, columnKey));
    return { ...selection, selectedCells: next, lastClickedColumn: columnKey };
  },

  /** The rectangle of a drag: the rows between the two (crossed-out rows left out) times the columns between the two. */
  dragRectangle(
    selection: TableSelection,
    rows: readonly DisplayedRow[],
    columnKeys: readonly string[],
    start: { rowIndex: number; columnIndex: number },
    end: { rowIndex: number; columnIndex: number },
    isCrossedOut: (key: string) => boolean,
  ): TableSelection {
    const next = new Set<string>();
    const [r0, r1] = start.rowIndex <= end.rowIndex ? [start.rowIndex, end.rowIndex] : [end.rowIndex, start.rowIndex];
    const [c0, c1] = start.columnIndex <= end.columnIndex ? [start.columnIndex, end.columnIndex] : [end.columnIndex, start.columnIndex];
    for (let r = r0; r <= r1 && r < rows.length; r++) {
      const row = rows[r]!;
      if (isCrossedOut(row.key)) continue;
      for (let c = c0; c <= c1 && c < columnKeys.length; c++) next.add(makeCellKey(row.key, columnKeys[c]!));
    }
    return { ...selection, selectedCells: next };
  },

  /** Drops what is no longer displayed; an emptied selection is cleared. */
  prune(selection: TableSelection, displayed: ReadonlySet<string>): TableSelection {
    let rowsGone = false;
    for (const key of selection.selectedRows) if (!displayed.has(key)) rowsGone = true;
    let cellsGone = false;
    for (const cell of selection.selectedCells) if (!displayed.has(parseCellKey(cell)?.rowKey ?? '')) cellsGone = true;
    if (!rowsGone && !cellsGone) return selection;
    const selectedRows = rowsGone ? new Set([...selection.selectedRows].filter((k) => displayed.has(k))) : selection.selectedRows;
    const selectedCells = cellsGone
      ? new Set([...selection.selectedCells].filter((c) => displayed.has(parseCellKey(c)?.rowKey ?? '')))
      : selection.selectedCells;
    const next = { ...selection, selectedRows, selectedCells };
    return selectedRows.size === 0 && selectedCells.size === 0 ? selectionActions.clear(next) : next;
  },

  /** The rows acted on: the selected rows, or in cell mode the rows of the selected cells. */
  actedRows(selection: TableSelection): Set<string> {
    if (selection.mode === 'rows') return new Set(selection.selectedRows);
    const out = new Set<string>();
    for (const cell of selection.selectedCells) {
      const parsed = parseCellKey(cell);
      if (parsed) out.add(parsed.rowKey);
    }
    return out;
  },
};
