import type { EntityRecord } from '../../../core/coreTypes';
import { getNumberFormat } from '../../../utils/getNumberFormat';
import type { TableColumn } from '../columns/TableColumn';
import { interfaceLocale } from '../../../kit/fields/interfaceLocale';

/** The decimal mark of the interface language ("," in French and Spanish). */
function decimalMark(): string {
  return getNumberFormat(interfaceLocale(), {}).formatToParts(1.5).find((p) => p.type === 'decimal')?.value ?? '.';
}

/**
 * What the bar shows for a cell: the raw value for boolean, date and relation columns (an
 * object as text); a number of a number or amount column with the interface language's
 * decimal mark and no grouping ("1234,5" in French), as the bar's formulas read it back;
 * else the value as text, "" for none.
 */
export function barValueOf(column: Pick<TableColumn, 'key' | 'type' | 'relation'>, record: EntityRecord | undefined): unknown {
  const value = record?.[column.key];
  if (column.relation || column.type === 'boolean' || column.type === 'date')
    return value !== null && typeof value === 'object' ? String(value) : value;
  if ((column.type === 'number' || column.type === 'currency') && typeof value === 'number' && Number.isFinite(value))
    return String(value).replace('.', decimalMark());
  return value === null || value === undefined ? '' : String(value);
}
