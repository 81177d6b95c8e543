import { pad2 } from './pad2';
import { toIsoDateString } from './toIsoDateString';

/** Local yyyy-mm-ddTHH:MM:SS; the empty text for none. */
export function toLocalIsoDateTime(date: Date | null | undefined): string {
  if (!date || Number.isNaN(date.getTime())) return '';
  return `${toIsoDateString(date)}T${pad2(date.getHours())}:${pad2(date.getMinutes())}:${pad2(date.getSeconds())}`;
}
