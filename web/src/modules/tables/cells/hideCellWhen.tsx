import type { EntityRecord } from '../../../core/coreTypes';
import type { CellTemplate } from './CellTemplate';
import { formatCellNumber } from './formatCellNumber';

/**
 * A template that shows nothing when the predicate holds for the row; otherwise the inner
 * template, or without one the value as a number in the interface language.
 */
export function hideCellWhen(predicate: (record: EntityRecord, value: unknown) => boolean, template?: CellTemplate): CellTemplate {
  return (value, record) => {
    if (predicate(record, value)) return null;
    if (template) return template(value, record);
    return formatCellNumber(value);
  };
}
