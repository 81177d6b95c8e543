import * as coreOps from '../../core/ops.generated';

/** <date>T<time>:00 (time "00:00" by default); the empty text without a date. */
export function combineDateTimeInput(date: string | null | undefined, time: string | null | undefined): string {
  return coreOps.combineDateTimeInput(date ?? null, time ?? null);
}
