// The quotation's tables of rows the page computes (the dialogs' lines, the calculations):
// the shared table over a map of rows, in cells mode, with read-only, unsorted columns, each
// table saying which of them are typed in.
import { CheckSquare, Square } from 'lucide-react';
import type { EntityRecord } from '../../../core/coreTypes';
import { GenericTable } from '../../tables/components/GenericTable';
import type { GenericTableProps, TableExtraAction } from '../../tables/components/GenericTableProps';
import type { TableColumn } from '../../tables/columns/TableColumn';

export function dialogColumn(key: string, header: string, width: number | null, options: Partial<TableColumn> = {}): TableColumn {
  return { key, header, ...(width === null ? {} : { width: `${width}px` }), type: 'text', align: 'left', editable: false, sortable: false, ...options };
}

/** The article's reference as a monospace badge, "—" without one. */
export const referenceBadge = (value: unknown) =>
  typeof value === 'string' && value !== '' ? <span className="badge badge-ghost badge-sm font-mono">{value}</span> : '—';

/** A line's label, cut with an ellipsis, whole in its tooltip; dimmed when the row may not be chosen. */
export const lineLabel = (dimmed: (row: EntityRecord) => boolean) => (value: unknown, row: EntityRecord) => {
  const text = typeof value === 'string' ? value : '';
  return (
    <span className={`block truncate ${dimmed(row) ? 'opacity-50' : ''}`} title={text}>
      {text}
    </span>
  );
};

/** "Tout cocher" and "Tout décocher" in the table's action strip. */
export function tickActions(selectAll: string, deselectAll: string, tick: (on: boolean) => void): TableExtraAction[] {
  return [
    { id: 'selectAll', icon: <CheckSquare className="size-4" aria-hidden />, tooltip: selectAll, onClick: () => tick(true) },
    { id: 'deselectAll', icon: <Square className="size-4" aria-hidden />, tooltip: deselectAll, onClick: () => tick(false) },
  ];
}

export const rowKey = (record: EntityRecord) => String(record.Id);

type Fixed = 'data' | 'keyExtractor' | 'getCachedItem' | 'isCellModified' | 'availableModes' | 'onUpdateItem' | 'onUpdateItemsBatch';
const CELLS = ['cells'] as const;
const notModified = () => false;

/** The shared table over rows held by the page; each typed value goes to `onEdit`, one row at a time. */
export function ComputedRowsTable({ data, onEdit, ...rest }: Omit<GenericTableProps, Fixed> & { data: ReadonlyMap<string, EntityRecord>; onEdit?: (key: string, changes: Record<string, unknown>) => void }) {
  return (
    <GenericTable
      data={data}
      keyExtractor={rowKey}
      getCachedItem={(key) => data.get(key)}
      isCellModified={notModified}
      availableModes={CELLS}
      onUpdateItem={onEdit}
      onUpdateItemsBatch={onEdit ? (updates) => updates.forEach((u) => onEdit(u.id, u.updates)) : undefined}
      compact
      {...rest}
    />
  );
}
