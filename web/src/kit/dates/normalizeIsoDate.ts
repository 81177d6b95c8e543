import { parseDateInput } from './parseDateInput';
import { toIsoDateString } from './toIsoDateString';

/** yyyy-mm-dd of a Date or timestamp (local time), a yyyy-mm-dd text kept, another text read as d/m/yyyy or yyyy-m-d; empty otherwise. */
export function normalizeIsoDate(value: Date | number | string | null | undefined): string {
  if (value instanceof Date) return toIsoDateString(value);
  if (typeof value === 'number') return Number.isFinite(value) ? toIsoDateString(new Date(value)) : '';
  if (typeof value !== 'string' || value === '') return '';
  if (/^\d{4}-\d{2}-\d{2}$/.test(value)) return value;
  return toIsoDateString(parseDateInput(value));
}
