import { formatDateFr } from '../../../kit/dates/formatDateFr';
import { localDateOf } from '../../../kit/dates/localDateOf';

/** dd/mm/yyyy of the local calendar date; "" for nothing or an invalid date. */
export function formatReportDate(value: Date | string | null | undefined): string {
  if (value === null || value === undefined || value === '') return '';
  return formatDateFr(value instanceof Date ? value : localDateOf(value));
}
