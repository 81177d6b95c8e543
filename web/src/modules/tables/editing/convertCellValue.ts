import { cellFormula } from '../../editing/utils/cellFormula';
import type { TableColumn } from '../columns/TableColumn';

/** What a cell receives from the bar; `write` false when the text cannot be read as a number. */
export type ConvertedValue = { write: true; value: unknown } | { write: false; reason: 'notANumber' };

const empty = (value: unknown) => value === null || value === undefined || value === '';

/**
 * The value written into one row's cell, the row's old value being the base of a formula:
 * booleans as given, an emptied date or relation as null, numeric text through the core's
 * formulas (an emptied cell writes 0; a text that still cannot be read writes nothing).
 */
export function convertCellValue(column: Pick<TableColumn, 'type' | 'relation'>, value: unknown, oldValue: unknown): ConvertedValue {
  if (column.relation) return { write: true, value: empty(value) ? null : value };
  if (column.type === 'date') return { write: true, value: empty(value) ? null : value };
  if ((column.type === 'number' || column.type === 'currency') && typeof value === 'string') {
    const answer = cellFormula.numericCellValue(value, oldValue);
    return answer.write ? { write: true, value: answer.value } : { write: false, reason: answer.reason };
  }
  return { write: true, value };
}
