/** One row's changed fields, as the table sends them. */
export interface CellUpdate {
  id: string;
  updates: Record<string, unknown>;
}
