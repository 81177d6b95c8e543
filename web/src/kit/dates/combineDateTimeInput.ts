import { callCore } from '../../core/callCore';

/** <date>T<time>:00 (time "00:00" by default); the empty text without a date. */
export function combineDateTimeInput(date: string | null | undefined, time: string | null | undefined): string {
  return callCore<string>('combineDateTimeInput', date ?? null, time ?? null);
}
