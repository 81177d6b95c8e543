/** Where a table is shown: the read-only state of the sheet around it, and that sheet. */
export interface TableSurface {
  readOnly: boolean;
  reasonKey?: string;
  root?: { endpoint: string; id: string };
}
