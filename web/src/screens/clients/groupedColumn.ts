import type { ColumnDefinition } from '../../modules/tables/columns/ColumnDefinition';

/** A read-only grouped column of a sheet's table, sortable only when given a sort path. */
export function groupedColumn(key: string, width: number, sortField?: string, needsRelations?: string[]): ColumnDefinition {
  return { key, type: 'text', excluded: false, editable: false, align: 'left', width, sortable: sortField !== undefined, sortField, needsRelations };
}
