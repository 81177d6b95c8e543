import type { ColumnType } from '../../../generated/catalogues';
import type { CellTemplate } from '../cells/CellTemplate';
import type { ColumnDefinition } from '../columns/ColumnDefinition';
import type { RelationEditConfig } from '../columns/RelationEditConfig';

export interface ColOptions {
  align?: 'left' | 'center' | 'right';
  sortable?: boolean;
  sortField?: string;
  relation?: RelationEditConfig;
  cellTemplate?: CellTemplate;
}

/** A read-only column of a server-scoped table; numbers and amounts align right. */
export function col(key: string, type: ColumnType, width: number, options: ColOptions = {}): ColumnDefinition {
  return {
    key,
    excluded: false,
    editable: false,
    type,
    width,
    align: options.align ?? (type === 'number' || type === 'currency' ? 'right' : 'left'),
    sortable: options.sortable ?? true,
    sortField: options.sortField,
    relation: options.relation,
    cellTemplate: options.cellTemplate,
  };
}
