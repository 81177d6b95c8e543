import type { FilterDate } from '../../tables/filters/ActiveFilter';

/** The calendar day "YYYY-MM-DD" of a date object (its local day) or of a date text. */
export function dayOf(value: FilterDate | null | undefined): string {
  if (value === null || value === undefined || value === '') return '';
  if (typeof value === 'string') return value.slice(0, 10);
  if (Number.isNaN(value.getTime())) return '';
  const pad = (n: number) => String(n).padStart(2, '0');
  return `${value.getFullYear()}-${pad(value.getMonth() + 1)}-${pad(value.getDate())}`;
}
