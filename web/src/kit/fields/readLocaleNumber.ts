import { getNumberFormat } from '../../utils/getNumberFormat';

const SPACES = /[\s\u00a0\u202f\u2009]/g;
const escape = (text: string) => text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
const readers = new Map<string, (text: string) => number | null>();

/** The reader of one locale, built once from the separators its number format writes. */
function readerOf(locale: string): (text: string) => number | null {
  let reader = readers.get(locale);
  if (reader) return reader;
  const parts = getNumberFormat(locale, {}).formatToParts(12345.6);
  const decimal = parts.find((p) => p.type === 'decimal')?.value ?? ',';
  const group = (parts.find((p) => p.type === 'group')?.value ?? ' ').replace(SPACES, ' ');
  // Spaces group thousands in every language (the French grouping, and what users copy from
  // a French document); the locale's own group mark too when it is not a space.
  const groups = group === ' ' ? ' ' : `${escape(group)} `;
  const integer = `(?:\\d{1,3}(?:[${groups}]\\d{3})+|\\d+)`;
  const marks = [decimal];
  // Where the point is not a group mark (French), a point typed on the numeric keypad is a
  // decimal mark too; a text holding both marks then stays unreadable ("1,234.56").
  if (decimal !== '.' && group !== '.') marks.push('.');
  const patterns: RegExp[] = marks.map(
    (mark) => new RegExp(`^([+-]?)(?:(${integer})(?:${escape(mark)}(\\d*))?|${escape(mark)}(\\d+))(?:[eE]([+-]?\\d+))?$`),
  );
  reader = (text: string) => {
    const compact = text.trim().replace(SPACES, ' ').replace(/\u2212/g, '-');
    if (decimal === ',' && compact.includes(',') && compact.includes('.') && group !== '.') return null;
    for (const pattern of patterns) {
      const m = pattern.exec(compact);
      if (!m) continue;
      const [, sign = '', whole, fraction, onlyFraction, exponent] = m;
      const digits = whole !== undefined ? `${whole.replace(/[^\d]/g, '')}.${fraction ?? ''}` : `0.${onlyFraction}`;
      const n = Number(`${sign}${digits}${exponent !== undefined ? `e${exponent}` : ''}`);
      return Number.isFinite(n) ? n : null;
    }
    return null;
  };
  readers.set(locale, reader);
  return reader;
}

/**
 * A typed number in the locale's writing: its decimal mark, its group mark or spaces between
 * groups of three digits, a sign, an exponent. Undefined for an empty text; null for a text
 * that cannot be read ("45a", "NaN", "1e309", "1,234.56" in French, "1,5" in English).
 */
export function readLocaleNumber(text: string, locale: string): number | null | undefined {
  if (text.trim() === '') return undefined;
  return readerOf(locale)(text);
}
