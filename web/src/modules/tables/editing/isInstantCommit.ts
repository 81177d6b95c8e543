import type { TableColumn } from '../columns/TableColumn';

/**
 * Whether a column's value is written as soon as it is chosen: its `instantCommit` when set,
 * else relation columns, custom editors, booleans and dates; other columns wait for Enter
 * or for the edit to be left.
 */
export function isInstantCommit(column: Pick<TableColumn, 'instantCommit' | 'relation' | 'cellEditor' | 'type'>): boolean {
  if (column.instantCommit !== undefined) return column.instantCommit;
  if (column.relation || column.cellEditor) return true;
  return column.type === 'boolean' || column.type === 'date';
}
