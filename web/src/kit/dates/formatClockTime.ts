import { pad2 } from './pad2';

/** Local HH:MM; the empty text for none. */
export function formatClockTime(date: Date | null | undefined): string {
  if (!date || Number.isNaN(date.getTime())) return '';
  return `${pad2(date.getHours())}:${pad2(date.getMinutes())}`;
}
