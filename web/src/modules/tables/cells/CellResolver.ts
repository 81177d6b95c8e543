// What a cell's value is, read from the row or through the relation chains of the table's
// configuration over the stores' caches, and how a plain value is formatted by column type.
// Relational values are looked up in the page's mirror of the stores: a table reads every
// visible cell on each render, and the chains themselves come from the core.
import type { EntityRecord } from '../../../core/coreTypes';
import { getStoreByName } from '../../../data/stores/storeRegistry';
import type { EntityStore } from '../../../data/stores/EntityStore';
import { formatMoney } from '../../../utils/formatMoney';
import { getNumberFormat } from '../../../utils/getNumberFormat';
import type { TableConfiguration } from '../config/TableConfiguration';
import { formatCellDate } from './formatCellDate';
import { interfaceLocale } from '../../../kit/fields/interfaceLocale';
import { readCellDate } from './readCellDate';
import i18next from 'i18next';

/** The part of a column the resolver reads. */
export interface ResolvableColumn {
  key: string;
  type?: string;
  cellTemplate?: unknown;
}

export class CellResolver {
  constructor(private readonly config: Pick<TableConfiguration, 'relationChains'>) {}

  /** The store of that name; a name no store has is reported on the console. */
  getStore(name: string): EntityStore | undefined {
    const store = getStoreByName(name);
    if (!store) console.warn(`Store not found: ${name}`);
    return store;
  }

  /** The cell's value: unchanged for a column with a template, else formatted by its type. */
  resolveValue(record: EntityRecord, column: ResolvableColumn): unknown {
    return column.key.includes('.') ? this.resolveRelationalValue(record, column) : this.resolveBaseValue(record, column);
  }

  resolveBaseValue(record: EntityRecord, column: ResolvableColumn): unknown {
    const value = record[column.key];
    return column.cellTemplate ? value : this.formatValue(value, column.type);
  }

  /** The field of the record reached through the key's chain; nothing when a link is missing. */
  resolveRelationalValue(record: EntityRecord, column: ResolvableColumn): unknown {
    const dot = column.key.lastIndexOf('.');
    const chain = this.config.relationChains[column.key.slice(0, dot)];
    if (!chain) return undefined;
    let current: EntityRecord | undefined = record;
    for (const step of chain) {
      const id: unknown = current[step.fk];
      if (typeof id !== 'string' || id === '') return undefined;
      const store = this.getStore(step.store);
      if (!store) return undefined;
      current = store.getById(id);
      if (!current) return undefined;
    }
    const value = current[column.key.slice(dot + 1)];
    return column.cellTemplate ? value : this.formatValue(value, column.type);
  }

  /** A plain value by type; null and undefined give nothing. */
  formatValue(value: unknown, type: string | undefined): string | undefined {
    if (value === null || value === undefined) return undefined;
    switch (type) {
      case 'date':
        return this.formatDate(value);
      case 'currency':
        return this.formatCurrency(value);
      case 'boolean':
        return this.formatBoolean(value);
      case 'number':
        return this.formatNumber(value);
      default:
        return String(value);
    }
  }

  /** DD/MM/YYYY of the local day; a date-only text is its calendar day wherever the reader is. */
  formatDate(value: unknown): string | undefined {
    const date = readCellDate(value);
    return date === null ? undefined : formatCellDate(date);
  }

  formatCurrency(value: unknown): string | undefined {
    const n = typeof value === 'number' ? value : Number(value);
    if (value === '' || typeof value === 'boolean' || Number.isNaN(n)) return undefined;
    return formatMoney(n, 'EUR', interfaceLocale());
  }

  formatBoolean(value: unknown): string {
    return i18next.t(value ? 'genericTable:cells.yes' : 'genericTable:cells.no');
  }

  formatNumber(value: unknown): string | undefined {
    const n = typeof value === 'number' ? value : Number(value);
    if (value === '' || typeof value === 'boolean' || Number.isNaN(n)) return undefined;
    return getNumberFormat(interfaceLocale(), {}).format(n);
  }
}
