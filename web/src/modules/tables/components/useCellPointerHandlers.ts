// The grid's pointer: the clicks that select rows and cells, the double and middle clicks that
// open them, and the drag that selects a rectangle of cells, delegated from the body.
import { useEffect, useMemo, useRef } from 'react';
import type { MouseEvent, RefObject } from 'react';
import type { TableColumn } from '../columns/TableColumn';
import { selectionActions } from '../selection/selectionActions';
import type { TableEditBridge } from '../selection/TableEditBridge';
import type { TableSelection } from '../selection/TableSelection';
import type { DisplayedRow } from '../utils/DisplayedRow';
import type { TableBodyHandlers } from './GenericTableBodyProps';
import type { GenericTableProps } from './GenericTableProps';

/** What is not a place to start a drag from: controls, links, the header and its handles. */
const NOT_A_DRAG_START = 'button, input, select, textarea, a, th, thead, [data-resize-handle], [data-dnd-handle]';

interface CellTarget {
  rowIndex: number;
  columnIndex: number;
}

function cellTargetOf(target: EventTarget | null): CellTarget | null {
  if (!(target instanceof Element)) return null;
  const cell = target.closest('td[data-row-index][data-column-index]');
  if (!cell) return null;
  return { rowIndex: Number(cell.getAttribute('data-row-index')), columnIndex: Number(cell.getAttribute('data-column-index')) };
}

/** Swallows the next click on the element (after a drag), and forgets it on the next frame. */
function swallowNextClick(element: HTMLElement): void {
  const swallow = (event: Event) => {
    event.stopPropagation();
    event.preventDefault();
  };
  element.addEventListener('click', swallow, { capture: true, once: true });
  requestAnimationFrame(() => element.removeEventListener('click', swallow, { capture: true }));
}

export interface CellPointerInputs {
  rowsRef: RefObject<DisplayedRow[]>;
  columnsRef: RefObject<readonly TableColumn[]>;
  propsRef: RefObject<GenericTableProps>;
  selectionRef: RefObject<TableSelection>;
  setSelection: (next: TableSelection | ((current: TableSelection) => TableSelection)) => void;
  editRef: RefObject<TableEditBridge>;
  isCrossedOutRef: RefObject<(key: string) => boolean>;
  gridRef: RefObject<HTMLDivElement | null>;
}

export function useCellPointerHandlers(inputs: CellPointerInputs): TableBodyHandlers {
  const { rowsRef, columnsRef, propsRef, selectionRef, setSelection, editRef, isCrossedOutRef, gridRef } = inputs;
  const dragStart = useRef<CellTarget | null>(null);
  const dragging = useRef(false);
  const handlers = useMemo<TableBodyHandlers>(() => {
    const rowAt = (target: CellTarget | null) => (target ? rowsRef.current[target.rowIndex] : undefined);
    return {
      onClick(event: MouseEvent<HTMLElement>) {
        const target = cellTargetOf(event.target);
        const row = rowAt(target);
        if (!target || !row || isCrossedOutRef.current(row.key)) return;
        const modifiers = { shift: event.shiftKey, toggle: event.ctrlKey || event.metaKey };
        if (selectionRef.current.mode === 'rows') {
          if (modifiers.shift && selectionRef.current.rowAnchor !== null) window.getSelection()?.removeAllRanges();
          setSelection((s) => selectionActions.clickRow(s, rowsRef.current, target.rowIndex, modifiers));
          return;
        }
        const column = columnsRef.current[target.columnIndex];
        if (!column) return;
        if (editRef.current.isOpen) editRef.current.apply();
        if (modifiers.shift) window.getSelection()?.removeAllRanges();
        setSelection((s) => selectionActions.clickCell(s, rowsRef.current, target.rowIndex, column.key, modifiers));
      },
      onDoubleClick(event: MouseEvent<HTMLElement>) {
        const target = cellTargetOf(event.target);
        const row = rowAt(target);
        if (!target || !row) return;
        if (selectionRef.current.mode === 'rows') propsRef.current.onRowDoubleClick?.(row.record);
        else {
          const column = columnsRef.current[target.columnIndex];
          if (column) propsRef.current.onCellDoubleClick?.(row.record, column.key);
        }
      },
      onAuxClick(event: MouseEvent<HTMLElement>) {
        if (event.button !== 1) return;
        const row = rowAt(cellTargetOf(event.target));
        if (!row) return;
        event.preventDefault();
        if (selectionRef.current.mode === 'rows') propsRef.current.onRowMiddleClick?.(row.record);
      },
      onMouseDown(event: MouseEvent<HTMLElement>) {
        if (event.button === 1) {
          // No auto-scroll: the middle button opens the row elsewhere.
          event.preventDefault();
          return;
        }
        if (event.button !== 0 || selectionRef.current.mode !== 'cells') return;
        if (event.target instanceof Element && event.target.closest(NOT_A_DRAG_START)) return;
        dragStart.current = cellTargetOf(event.target);
        dragging.current = false;
      },
      onMouseOver(event: MouseEvent<HTMLElement>) {
        const start = dragStart.current;
        if (!start || selectionRef.current.mode !== 'cells') return;
        const target = cellTargetOf(event.target);
        if (!target) return;
        if (!dragging.current) {
          if (target.rowIndex === start.rowIndex && target.columnIndex === start.columnIndex) return;
          dragging.current = true;
          gridRef.current?.classList.add('select-none-all');
          window.getSelection()?.removeAllRanges();
        }
        const columnKeys = columnsRef.current.map((c) => c.key);
        const next = selectionActions.dragRectangle(selectionRef.current, rowsRef.current, columnKeys, start, target, isCrossedOutRef.current);
        if (start.columnIndex !== target.columnIndex && editRef.current.isOpen) editRef.current.cancel();
        setSelection(next);
      },
    };
  }, [setSelection]);

  // The end of a cell drag: wherever the button is released.
  useEffect(() => {
    const onUp = () => {
      if (!dragStart.current) return;
      const dragged = dragging.current;
      dragStart.current = null;
      dragging.current = false;
      const grid = gridRef.current;
      if (!grid) return;
      grid.classList.remove('select-none-all');
      if (dragged) swallowNextClick(grid);
    };
    document.addEventListener('mouseup', onUp);
    return () => document.removeEventListener('mouseup', onUp);
  }, []);

  return handlers;
}
