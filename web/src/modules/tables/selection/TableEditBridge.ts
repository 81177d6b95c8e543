/**
 * What selection and keys need of the cell edit: whether one is open, and its apply, cancel
 * and fill. The table's editing state provides it; without one, nothing is ever open.
 */
export interface TableEditBridge {
  isOpen: boolean;
  /** Writes the pending value into the selected cells. */
  apply(): void;
  cancel(): void;
  /** Writes the pending value into every selected cell (several selected). */
  fill(): void;
  /** A click on a column header in cell mode starts editing that column. */
  startColumn(columnKey: string): void;
}
