import type { TableMode } from './TableMode';

/** What a table has selected, and the anchors its next clicks and keys start from. */
export interface TableSelection {
  mode: TableMode;
  selectedRows: ReadonlySet<string>;
  /** Cell keys, in the order the cells were added. */
  selectedCells: ReadonlySet<string>;
  rowAnchor: number | null;
  cellAnchor: { rowIndex: number; columnKey: string } | null;
  lastClickedColumn: string | null;
}
