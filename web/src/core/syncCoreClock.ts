import { callCore } from './callCore';

let lastOffset: number | undefined;

/**
 * Gives the core the page's clock and time zone: the core reads no clock of its own, and
 * edits stamp dates and make time-ordered ids from this one. The offset is sent only when
 * it changes (a daylight-saving switch, a test).
 */
export function syncCoreClock(now: Date = new Date()): void {
  callCore('setNow', now.getTime());
  const offset = -now.getTimezoneOffset();
  if (offset !== lastOffset) {
    callCore('setUtcOffset', offset);
    lastOffset = offset;
  }
}
