import { syncCoreClock } from '../../../core/syncCoreClock';
import * as coreOps from '../../../core/ops.generated';

/** Today's local date "YYYY-MM-DD" on the page's clock. */
export function localToday(): string {
  syncCoreClock();
  return coreOps.todayLocalMidnightIso().slice(0, 10);
}
