import { pad2 } from './pad2';

/** dd/mm/yyyy; the empty text for none. */
export function formatDateFr(date: Date | null | undefined): string {
  if (!date || Number.isNaN(date.getTime())) return '';
  return `${pad2(date.getDate())}/${pad2(date.getMonth() + 1)}/${date.getFullYear()}`;
}
