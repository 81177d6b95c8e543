import type { TableColumn } from '../columns/TableColumn';

/** Number and currency columns take formulas; a relation column never does. */
export function isNumericColumn(column: Pick<TableColumn, 'type' | 'relation'> | undefined): boolean {
  return !!column && !column.relation && (column.type === 'number' || column.type === 'currency');
}
