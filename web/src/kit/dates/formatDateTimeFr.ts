import { formatClockTime } from './formatClockTime';
import { formatDateFr } from './formatDateFr';
import { localDateOf } from './localDateOf';

/** dd/mm/yyyy HH:MM of a Date or text; empty for none or an invalid value. */
export function formatDateTimeFr(value: Date | string | null | undefined): string {
  const date = value instanceof Date ? value : localDateOf(value);
  if (!date || Number.isNaN(date.getTime())) return '';
  return `${formatDateFr(date)} ${formatClockTime(date)}`;
}
