/** The column-width operations of one table; every function keeps its identity. */
export interface ColumnWidths {
  /** The stored width followed by "px", else the column's width, else "128px". */
  currentWidth: (key: string, columnWidth?: string) => string;
  startResize: (key: string, pointerX: number, startWidth?: number) => void;
  autoFit: (key: string) => void;
  setWidth: (key: string, width: number) => void;
  /** The column being resized, or null. */
  resizingKey: string | null;
  /** Changes each time a stored width does, so the table's width can be summed again. */
  version: number;
}
