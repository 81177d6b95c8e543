import { callCore } from '../../../core/callCore';
import { syncCoreClock } from '../../../core/syncCoreClock';

/** Today's local date "YYYY-MM-DD" on the page's clock. */
export function localToday(): string {
  syncCoreClock();
  return callCore<string>('todayLocalMidnightIso').slice(0, 10);
}
