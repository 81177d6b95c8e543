import { COLUMN_WIDTH_LIMITS } from './COLUMN_WIDTH_LIMITS';

/** A width brought into the range a table applies, whole pixels. */
export function clampColumnWidth(width: number): number {
  return Math.round(Math.min(COLUMN_WIDTH_LIMITS.max, Math.max(COLUMN_WIDTH_LIMITS.min, width)));
}
