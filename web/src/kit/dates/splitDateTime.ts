import { formatClockTime } from './formatClockTime';
import { localDateOf } from './localDateOf';
import { toIsoDateString } from './toIsoDateString';

/** The local date (yyyy-mm-dd) and time (HH:MM) of a date-time text; both empty for none or an invalid text. */
export function splitDateTime(text: string | null | undefined): { dateValue: string; timeValue: string } {
  const date = localDateOf(text);
  if (!date) return { dateValue: '', timeValue: '' };
  return { dateValue: toIsoDateString(date), timeValue: formatClockTime(date) };
}
