/** The sort of a table: one field and its direction. */
export interface SortState {
  field: string;
  direction: 'ASC' | 'DESC';
}
