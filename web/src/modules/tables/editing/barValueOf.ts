import type { EntityRecord } from '../../../core/coreTypes';
import type { TableColumn } from '../columns/TableColumn';

/**
 * What the bar shows for a cell: the raw value for boolean, date and relation columns (an
 * object as text), else the value as text, "" for none.
 */
export function barValueOf(column: Pick<TableColumn, 'key' | 'type' | 'relation'>, record: EntityRecord | undefined): unknown {
  const value = record?.[column.key];
  if (column.relation || column.type === 'boolean' || column.type === 'date')
    return value !== null && typeof value === 'object' ? String(value) : value;
  return value === null || value === undefined ? '' : String(value);
}
