// What the body of a GenericTable receives: the standard body, or a `bodyComponent` that
// draws the rows its own way (the hierarchical line table).
import type { VirtualItem } from '@tanstack/react-virtual';
import type { MouseEvent, ReactNode } from 'react';
import type { EntityRecord } from '../../../core/coreTypes';
import type { TableColumn } from '../columns/TableColumn';
import type { TableMode } from '../selection/TableMode';
import type { ColumnWindow } from '../utils/columnWindowOf';
import type { DisplayedRow } from '../utils/DisplayedRow';

/** The body's delegated mouse handlers: they find the cell under the pointer themselves. */
export interface TableBodyHandlers {
  onClick: (event: MouseEvent<HTMLElement>) => void;
  onDoubleClick: (event: MouseEvent<HTMLElement>) => void;
  onAuxClick: (event: MouseEvent<HTMLElement>) => void;
  onMouseDown: (event: MouseEvent<HTMLElement>) => void;
  onMouseOver: (event: MouseEvent<HTMLElement>) => void;
}

export interface GenericTableBodyProps {
  rows: readonly DisplayedRow[];
  columns: readonly TableColumn[];
  keyExtractor: (record: EntityRecord) => string;
  virtualItems: readonly VirtualItem[];
  /** Heights of the rows before the first and after the last rendered row. */
  paddingTop: number;
  paddingBottom: number;
  /** Whether the grid is being scrolled (until a short while after its last scroll event). */
  scrolling?: boolean;
  /** Give each rendered row element (with its `data-index`) so its real height is measured. */
  measureRow: (element: Element | null) => void;
  mode: TableMode;
  selectedRows: ReadonlySet<string>;
  selectedCells: ReadonlySet<string>;
  /** Per row key, the column keys of its selected cells joined by "\n" (absent: none). */
  selectedColumnsByRow: ReadonlyMap<string, string>;
  isCrossedOut: (key: string) => boolean;
  /** The classes of a row element after the table's own (selected, crossed out, zebra). */
  rowClassName: (row: DisplayedRow, index: number) => string;
  handlers: TableBodyHandlers;
  renderCellContent: (column: TableColumn, record: EntityRecord) => ReactNode;
  isCreated: (key: string) => boolean;
  isCellModified?: (key: string, columnKey: string) => boolean;
  /** Shown read-only under lock display. */
  isCellReadOnly: (row: DisplayedRow, column: TableColumn) => boolean;
  dirtyKeys: ReadonlySet<string>;
  entityName?: string;
  showLocks: boolean;
  /** Cells of a spacer row: the columns plus the leading column when there is one. */
  spanCount: number;
  /** The columns the rows draw when the grid is too narrow for all of them; null: all. */
  columnWindow: ColumnWindow | null;
  /** The columns' widths in pixels, by column, that a cell's text is judged to fit in; null: none known (every cell clips). */
  cellWidths?: readonly number[] | null;
}
