import type { ReactNode } from 'react';
import type { EntityRecord } from '../../../core/coreTypes';
import { hasStore } from '../../../data/stores/storeRegistry';
import { formatMoney } from '../../../utils/formatMoney';
import type { TableColumn } from '../columns/TableColumn';
import { formatCellDate } from '../cells/formatCellDate';
import { interfaceLocale } from '../../../kit/fields/interfaceLocale';
import { Muted } from '../cells/Muted';
import { readCellDate } from '../cells/readCellDate';
import { RelationWatchCell } from './RelationWatchCell';

/**
 * What a cell shows: the column's own rendering (watched when it reads related records),
 * else "-" for no value, else the value by the column's type. A date that does not read as
 * one is shown as it is written.
 */
export function renderDefaultCellContent(column: TableColumn, record: EntityRecord): ReactNode {
  const value = record[column.key];
  if (column.render) {
    const watch = column.relationWatch;
    const first = watch?.chain[0];
    const watchedByRender = watch?.rendered === true && watch.chain.length === 1;
    if (first && !watchedByRender && hasStore(first.store)) return <RelationWatchCell column={column} value={value} record={record} />;
    return column.render(value, record);
  }
  if (value === null || value === undefined) return <Muted>-</Muted>;
  switch (column.type) {
    case 'date': {
      const date = readCellDate(value);
      return date ? formatCellDate(date) : String(value);
    }
    case 'currency': {
      const n = typeof value === 'number' ? value : Number(value);
      return <span className="font-mono">{Number.isNaN(n) || value === '' ? String(value) : formatMoney(n, 'EUR', interfaceLocale())}</span>;
    }
    case 'number':
      return <span className="font-mono">{String(value)}</span>;
    case 'boolean':
      // Drawn rather than a form control: a grid shows hundreds of them while it scrolls.
      return (
        <span
          role="checkbox"
          aria-checked={Boolean(value)}
          aria-readonly="true"
          aria-label={column.header}
          className="generic-table-check"
        />
      );
    default:
      return typeof value === 'object' ? JSON.stringify(value) : String(value);
  }
}
