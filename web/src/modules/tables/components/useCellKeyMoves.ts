// The keys that commit an edit and move on: down or up a row, right or left to the next cell
// the row lets be edited, scrolling the grid so the new cell is in view.
import { useCallback } from 'react';
import type { RefObject } from 'react';
import type { Virtualizer } from '@tanstack/react-virtual';
import type { TableColumn } from '../columns/TableColumn';
import { selectionActions } from '../selection/selectionActions';
import type { TableEditBridge } from '../selection/TableEditBridge';
import type { TableSelection } from '../selection/TableSelection';
import type { DisplayedRow } from '../utils/DisplayedRow';

export interface CellKeyMoveInputs {
  rowsRef: RefObject<DisplayedRow[]>;
  columnsRef: RefObject<readonly TableColumn[]>;
  selectionRef: RefObject<TableSelection>;
  setSelection: (next: TableSelection | ((current: TableSelection) => TableSelection)) => void;
  editRef: RefObject<TableEditBridge>;
  gridRef: RefObject<HTMLDivElement | null>;
  virtualizerRef: RefObject<Virtualizer<HTMLDivElement, Element> | null>;
  widthsRef: RefObject<readonly number[]>;
  /** The leading column's width in pixels. */
  leadingPixels: number;
}

export function useCellKeyMoves(inputs: CellKeyMoveInputs) {
  const { rowsRef, columnsRef, selectionRef, setSelection, editRef, gridRef, virtualizerRef, widthsRef, leadingPixels } = inputs;
  const scrollToCell = useCallback(
    (rowIndex: number, columnIndex: number) => {
      virtualizerRef.current?.scrollToIndex(rowIndex, { align: 'auto' });
      const grid = gridRef.current;
      // A column outside the drawn ones has no cell yet: bring it into view from the widths
      // first, the cell is drawn as the grid scrolls.
      if (grid && !grid.querySelector(`td[data-column-index="${columnIndex}"]`)) {
        const widths = widthsRef.current;
        let left = leadingPixels;
        for (let i = 0; i < columnIndex && i < widths.length; i++) left += widths[i]!;
        const right = left + (widths[columnIndex] ?? 0);
        if (left < grid.scrollLeft) grid.scrollLeft = left;
        else if (right > grid.scrollLeft + grid.clientWidth) grid.scrollLeft = right - grid.clientWidth;
      }
      requestAnimationFrame(() => {
        gridRef.current
          ?.querySelector(`td[data-row-index="${rowIndex}"][data-column-index="${columnIndex}"]`)
          ?.scrollIntoView({ block: 'nearest', inline: 'nearest' });
      });
    },
    [leadingPixels],
  );

  /** Commits and moves the anchor cell one row down or up (or, with several cells, fills them). */
  const commitAndMoveRow = useCallback(
    (step: 1 | -1) => {
      const edit = editRef.current;
      const current = selectionRef.current;
      if (current.selectedCells.size > 1) {
        edit.fill();
        setSelection((s) => selectionActions.clear(s));
        return;
      }
      const anchor = current.cellAnchor;
      if (!anchor) return;
      const target = anchor.rowIndex + step;
      edit.apply();
      if (target < 0 || target >= rowsRef.current.length) {
        setSelection((s) => selectionActions.selectCell(s, rowsRef.current, anchor.rowIndex, anchor.columnKey));
        return;
      }
      setSelection((s) => selectionActions.selectCell(s, rowsRef.current, target, anchor.columnKey));
      scrollToCell(target, columnsRef.current.findIndex((c) => c.key === anchor.columnKey));
    },
    [setSelection, scrollToCell],
  );

  /** Commits and moves to the next column whose `editable` allows the anchor's row. */
  const commitAndMoveColumn = useCallback(
    (step: 1 | -1) => {
      const edit = editRef.current;
      const current = selectionRef.current;
      if (current.selectedCells.size > 1) {
        edit.fill();
        setSelection((s) => selectionActions.clear(s));
        return;
      }
      const anchor = current.cellAnchor;
      const row = anchor ? rowsRef.current[anchor.rowIndex] : undefined;
      if (!anchor || !row) return;
      const cols = columnsRef.current;
      let index = cols.findIndex((c) => c.key === anchor.columnKey) + step;
      for (; index >= 0 && index < cols.length; index += step) {
        const editable = cols[index]!.editable;
        if (editable === false) continue;
        if (typeof editable === 'function' && !editable(row.record)) continue;
        break;
      }
      edit.apply();
      if (index < 0 || index >= cols.length) {
        setSelection((s) => selectionActions.selectCell(s, rowsRef.current, anchor.rowIndex, anchor.columnKey));
        return;
      }
      setSelection((s) => selectionActions.selectCell(s, rowsRef.current, anchor.rowIndex, cols[index]!.key));
      scrollToCell(anchor.rowIndex, index);
    },
    [setSelection, scrollToCell],
  );

  return { commitAndMoveRow, commitAndMoveColumn };
}
