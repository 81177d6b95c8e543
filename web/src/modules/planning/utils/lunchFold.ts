// The lunch rows folded out of a vertical time grid. The calendar library places events by
// arithmetic on a uniform slot height, so rows cannot simply be hidden: the calendar is given
// times with the folded span taken out of every afternoon, and every time it hands back is put
// back onto the real clock. Which rows fold is the core's rule (`lunchCollapsedSlots`).
import type { PlanningGeneralSettings } from '../planningViewConfig';
import { planningCore } from './planningCore';

export interface LunchFold {
  /** Minutes of the day of the first folded row: the displayed row there is the afternoon start. */
  from: number;
  /** Minutes folded out (first folded row to the afternoon start). */
  shift: number;
  /** The displayed row index of the afternoon start, from the morning start. */
  rowIndex: number;
  /** Minutes of one slot. */
  slot: number;
  morningEnd: string;
  afternoonStart: string;
}

/** Minutes of the day of "HH:mm" (0 when unreadable). */
export const minutesOf = (time: string) => {
  const [h, m] = time.split(':');
  const v = Number(h) * 60 + Number(m);
  return Number.isFinite(v) ? v : 0;
};
const pad = (n: number) => String(n).padStart(2, '0');
const hhmm = (minutes: number) => `${pad(Math.floor(minutes / 60))}:${pad(minutes % 60)}`;

export function lunchFoldOf(general: PlanningGeneralSettings): LunchFold | null {
  const c = planningCore.lunchCollapse(general);
  if (c.hiddenSlots.length === 0) return null;
  const from = minutesOf(c.hiddenSlots[0]!);
  const afternoonStart = minutesOf(c.afternoonStart);
  const slot = minutesOf(general.slotDuration);
  if (afternoonStart <= from || slot <= 0) return null;
  return {
    from,
    shift: afternoonStart - from,
    rowIndex: Math.round((from - minutesOf(general.businessHours.morning.start)) / slot),
    slot,
    morningEnd: c.morningEnd,
    afternoonStart: hhmm(afternoonStart),
  };
}

function withMinutes(iso: string, minutes: number): string {
  return `${iso.slice(0, 11)}${hhmm(minutes)}${iso.length > 16 ? iso.slice(16) : ':00'}`;
}

/** A real local time as the calendar draws it: the folded span shows as its boundary. */
export function foldedTime(iso: string, fold: LunchFold | null): string {
  if (!fold || iso.length < 16) return iso;
  const m = minutesOf(iso.slice(11, 16));
  if (m < fold.from) return iso;
  return withMinutes(iso, m < fold.from + fold.shift ? fold.from : m - fold.shift);
}

/** A time the calendar hands back, on the real clock. An end at the boundary ends the morning. */
export function unfoldedTime(iso: string, fold: LunchFold | null, isEnd = false): string {
  if (!fold || iso.length < 16) return iso;
  const m = minutesOf(iso.slice(11, 16));
  if (m < fold.from || (isEnd && m === fold.from)) return iso;
  return withMinutes(iso, m + fold.shift);
}

/** The displayed end of the day: the afternoon end less the folded span. */
export function foldedDayEnd(afternoonEnd: string, fold: LunchFold | null): string {
  return fold ? hhmm(Math.max(0, minutesOf(afternoonEnd) - fold.shift)) : afternoonEnd;
}

export const clockText = (iso: string) => iso.slice(11, 16);
