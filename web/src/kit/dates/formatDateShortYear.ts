import { pad2 } from './pad2';

/** dd/mm/yy; the empty text for none or an invalid date. */
export function formatDateShortYear(date: Date | null | undefined): string {
  if (!date || Number.isNaN(date.getTime())) return '';
  return `${pad2(date.getDate())}/${pad2(date.getMonth() + 1)}/${pad2(date.getFullYear() % 100)}`;
}
