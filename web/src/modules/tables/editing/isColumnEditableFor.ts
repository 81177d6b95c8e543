import type { EntityRecord } from '../../../core/coreTypes';
import type { TableColumn } from '../columns/TableColumn';

/** A column's own `editable` for a row: false refuses, a predicate decides, absent allows (locks aside). */
export function isColumnEditableFor(column: Pick<TableColumn, 'editable'> | undefined, record: EntityRecord): boolean {
  if (!column) return false;
  const { editable } = column;
  if (editable === false) return false;
  return typeof editable === 'function' ? editable(record) : true;
}
