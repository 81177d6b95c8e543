import { callCore } from './callCore';

/**
 * Gives the core the page's clock and time zone: the core reads no clock of its own, and
 * edits stamp dates and make time-ordered ids from this one.
 */
export function syncCoreClock(now: Date = new Date()): void {
  callCore('setNow', now.getTime());
  callCore('setUtcOffset', -now.getTimezoneOffset());
}
