import { getNumberFormat } from '../../../utils/getNumberFormat';
import { interfaceLocale } from './interfaceLocale';

/** A number with 0 to 2 decimals in the interface language followed by " %"; "" for nothing. */
export function formatReportPercent(value: number | null | undefined): string {
  if (value === null || value === undefined) return '';
  let text: string;
  try {
    text = getNumberFormat(interfaceLocale(), { minimumFractionDigits: 0, maximumFractionDigits: 2 }).format(value);
  } catch {
    text = String(Math.round(value * 100) / 100);
  }
  return `${text} %`;
}
