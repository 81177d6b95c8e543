import { pad2 } from './pad2';

/** The local calendar day yyyy-mm-dd; the empty text for none or an invalid date. */
export function toIsoDateString(date: Date | null | undefined): string {
  if (!date || Number.isNaN(date.getTime())) return '';
  return `${date.getFullYear()}-${pad2(date.getMonth() + 1)}-${pad2(date.getDate())}`;
}
