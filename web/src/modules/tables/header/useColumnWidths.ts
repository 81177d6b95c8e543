import { type RefObject, useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { DEFAULT_COLUMN_WIDTH } from '../columns/DEFAULT_COLUMN_WIDTH';
import { clampColumnWidth } from './clampColumnWidth';
import type { ColumnWidths } from './ColumnWidths';
import { measureTextWidth } from './measureTextWidth';

const HEADER_PADDING = 48;
const CELL_PADDING = 24;

function writeWidth(cell: HTMLElement, width: number) {
  const px = `${width}px`;
  cell.style.width = px;
  cell.style.minWidth = px;
  cell.style.maxWidth = px;
}

function pixels(text: string): number {
  const n = parseFloat(text);
  return Number.isFinite(n) ? n : 0;
}

/**
 * The widths the user gives the columns of one table (`tableRef`, the table element or a
 * container holding it). A drag, an auto-fit or the width field write the header cell's
 * style and the table's width at once; the stored width takes over at the next render.
 */
export function useColumnWidths(tableRef: RefObject<HTMLElement | null>): ColumnWidths {
  const stored = useRef(new Map<string, number>());
  const [version, setVersion] = useState(0);
  const [resizingKey, setResizingKey] = useState<string | null>(null);
  const endDrag = useRef<(() => void) | null>(null);
  const drag = useRef<{ key: string; x: number; start: number; tableStart: number; cell: HTMLElement | null; table: HTMLTableElement | null; last: number } | null>(null);

  const tableOf = useCallback((): HTMLTableElement | null => {
    const root = tableRef.current;
    if (!root) return null;
    return root instanceof HTMLTableElement ? root : root.querySelector('table');
  }, [tableRef]);
  const headerCell = useCallback(
    (key: string): HTMLElement | null => tableOf()?.querySelector<HTMLElement>(`thead [data-column-key="${CSS.escape(key)}"]`) ?? null,
    [tableOf],
  );

  const store = useCallback((key: string, width: number) => {
    stored.current.set(key, width);
    setVersion((v) => v + 1);
  }, []);

  /** Writes an applied width into the header cell and moves the table's width by the difference. */
  const apply = useCallback(
    (key: string, width: number) => {
      const cell = headerCell(key);
      const table = tableOf();
      const before = cell ? cell.getBoundingClientRect().width || pixels(cell.style.width) : stored.current.get(key) ?? DEFAULT_COLUMN_WIDTH;
      if (cell) writeWidth(cell, width);
      if (table) table.style.width = `${(table.getBoundingClientRect().width || pixels(table.style.width)) + width - before}px`;
      store(key, width);
    },
    [headerCell, tableOf, store],
  );

  const setWidth = useCallback((key: string, width: number) => apply(key, clampColumnWidth(width)), [apply]);

  const autoFit = useCallback(
    (key: string) => {
      const cell = headerCell(key);
      const table = tableOf();
      if (!cell || !table) return;
      const label = cell.querySelector('[data-header-label]') ?? cell.querySelector('div, span') ?? cell;
      let widest = measureTextWidth(label.textContent ?? '', label) + HEADER_PADDING;
      for (const body of Array.from(table.querySelectorAll<HTMLElement>(`tbody [data-field="${CSS.escape(key)}"]`))) {
        widest = Math.max(widest, measureTextWidth(body.textContent ?? '', body) + CELL_PADDING);
      }
      apply(key, clampColumnWidth(widest));
    },
    [headerCell, tableOf, apply],
  );

  const startResize = useCallback(
    (key: string, pointerX: number, startWidth?: number) => {
      const start = startWidth ?? stored.current.get(key) ?? DEFAULT_COLUMN_WIDTH;
      const table = tableOf();
      drag.current = {
        key,
        x: pointerX,
        start,
        tableStart: table ? table.getBoundingClientRect().width || pixels(table.style.width) : 0,
        cell: headerCell(key),
        table,
        last: start,
      };
      setResizingKey(key);
      const body = document.body.style;
      const saved = { cursor: body.cursor, userSelect: body.userSelect };
      body.cursor = 'col-resize';
      body.userSelect = 'none';
      const onMove = (event: MouseEvent) => {
        const d = drag.current;
        if (!d) return;
        d.last = clampColumnWidth(d.start + event.clientX - d.x);
        if (d.cell) writeWidth(d.cell, d.last);
        if (d.table) d.table.style.width = `${d.tableStart + d.last - d.start}px`;
      };
      const release = () => {
        document.removeEventListener('mousemove', onMove);
        document.removeEventListener('mouseup', onUp);
        body.cursor = saved.cursor;
        body.userSelect = saved.userSelect;
        endDrag.current = null;
      };
      const onUp = () => {
        release();
        const d = drag.current;
        drag.current = null;
        setResizingKey(null);
        if (d) store(d.key, d.last);
      };
      endDrag.current?.();
      endDrag.current = release;
      document.addEventListener('mousemove', onMove);
      document.addEventListener('mouseup', onUp);
    },
    [tableOf, headerCell, store],
  );

  // A table closed in the middle of a drag gives the page its cursor and text selection back.
  useEffect(
    () => () => {
      drag.current = null;
      endDrag.current?.();
    },
    [],
  );

  const currentWidth = useCallback((key: string, columnWidth?: string) => {
    const width = stored.current.get(key);
    return width !== undefined ? `${width}px` : columnWidth ?? `${DEFAULT_COLUMN_WIDTH}px`;
  }, []);

  return useMemo(
    () => ({ currentWidth, startResize, autoFit, setWidth, resizingKey, version }),
    [currentWidth, startResize, autoFit, setWidth, resizingKey, version],
  );
}
