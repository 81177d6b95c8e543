import { getNumberFormat } from '../../../utils/getNumberFormat';
import { interfaceLocale } from '../../../kit/fields/interfaceLocale';
import { toCellNumber } from './toCellNumber';

/** The value in the interface language's number format; null when it is not a number. */
export function formatCellNumber(value: unknown): string | null {
  const n = toCellNumber(value);
  return n === null ? null : getNumberFormat(interfaceLocale(), {}).format(n);
}
