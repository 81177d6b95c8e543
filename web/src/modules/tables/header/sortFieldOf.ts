import type { TableColumn } from '../columns/TableColumn';

/** The field a column sorts by: its `sortField`, else its key. */
export function sortFieldOf(column: Pick<TableColumn, 'key' | 'sortField'>): string {
  return column.sortField ?? column.key;
}
