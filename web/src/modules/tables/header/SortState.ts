/** The sort a table shows; whoever supplies the rows does the sorting. */
export interface SortState {
  field: string;
  direction: 'ASC' | 'DESC';
}
