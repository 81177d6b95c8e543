// The columns of the command dialogs' line tables: read-only, unsorted cells of the shared
// table, each dialog saying which of them are typed in.
import { CheckSquare, Square } from 'lucide-react';
import type { EntityRecord } from '../../../core/coreTypes';
import type { TableExtraAction } from '../../tables/components/GenericTableProps';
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
