// The time grid's rows share the height the page gives the calendar: the library draws every
// slot row at one fixed height (24 px by default), which left the lower half of a tall window
// empty under the day's last row.
import type { PlanningGeneralSettings } from '../planningViewConfig';
import { foldedDayEnd, type LunchFold, minutesOf } from './lunchFold';

/** The library's own row height: rows never get lower, the grid scrolls instead. */
export const MIN_SLOT_HEIGHT = 24;

/** The slot rows a vertical time grid draws for a day: the folded lunch rows left out. */
export function displayedSlotRows(general: PlanningGeneralSettings, fold: LunchFold | null): number {
  const slot = minutesOf(general.slotDuration) > 0 ? minutesOf(general.slotDuration) : 30;
  const span = minutesOf(foldedDayEnd(general.businessHours.afternoon.end, fold)) - minutesOf(general.businessHours.morning.start);
  return Math.max(1, Math.ceil(span / slot));
}

/** The whole-pixel row height that fits `rows` rows into `available` pixels, never under the minimum. */
export function fillingSlotHeight(available: number, rows: number): number {
  if (!(available > 0) || !(rows > 0)) return MIN_SLOT_HEIGHT;
  return Math.max(MIN_SLOT_HEIGHT, Math.floor(available / rows));
}
