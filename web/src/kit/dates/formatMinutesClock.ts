import { callCore } from '../../core/callCore';

/** HH:MM of a number of minutes (rounded, floored at 0; hours may exceed 23). */
export function formatMinutesClock(minutes: number): string {
  return callCore<string>('formatMinutesClock', minutes);
}
