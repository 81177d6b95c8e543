import * as coreOps from '../../core/ops.generated';

/** HH:MM of a number of minutes (rounded, floored at 0; hours may exceed 23). */
export function formatMinutesClock(minutes: number): string {
  return coreOps.formatMinutesClock(minutes);
}
