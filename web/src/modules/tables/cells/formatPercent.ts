import { getNumberFormat } from '../../../utils/getNumberFormat';
import { interfaceLocale } from '../../../kit/fields/interfaceLocale';

/** A stored rate (20 for 20 %) as a percentage in the interface language, with 0 to `maxDigits` decimals. */
export function formatPercent(rate: number, minDigits = 0, maxDigits = 2): string {
  return getNumberFormat(interfaceLocale(), {
    style: 'percent',
    minimumFractionDigits: minDigits,
    maximumFractionDigits: maxDigits,
  }).format(rate / 100);
}
