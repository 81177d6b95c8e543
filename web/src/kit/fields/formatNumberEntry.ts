import { getNumberFormat } from '../../utils/getNumberFormat';

// Intl refuses more than 20 fraction digits in the older engines.
const MAX_FRACTION_DIGITS = 20;

/** The fraction digits of the shortest text that reads back as `n` (0.1 has one, 1e-7 seven). */
function shortestFractionDigits(n: number): number {
  const [mantissa = '', exponent] = String(Math.abs(n)).split('e');
  const digits = (mantissa.split('.')[1] ?? '').length - (exponent ? Number(exponent) : 0);
  return Math.min(Math.max(digits, 0), MAX_FRACTION_DIGITS);
}

/**
 * The text a number field shows, in the locale's digits, grouping and decimal mark, as the
 * totals beside it are written ("1 234,5" in French, "1,234.5" in English): empty for no
 * value; exactly `decimals` places when given, else as many as the number needs.
 */
export function formatNumberEntry(value: unknown, decimals?: number, locale = 'fr-FR'): string {
  if (value === null || value === undefined || value === '') return '';
  const n = typeof value === 'number' ? value : Number(value);
  if (!Number.isFinite(n)) return '';
  const digits = decimals === undefined ? shortestFractionDigits(n) : Math.min(decimals, MAX_FRACTION_DIGITS);
  // -0 and a negative that rounds to zero are shown as 0, not "-0".
  const shown = n === 0 ? 0 : n;
  const text = getNumberFormat(locale, { minimumFractionDigits: digits, maximumFractionDigits: digits }).format(shown);
  return /^[-\u2212]0([.,]0*)?$/.test(text) ? text.slice(1) : text;
}
