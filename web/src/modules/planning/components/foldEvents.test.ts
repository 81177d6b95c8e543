import { describe, expect, it } from 'vitest';
import type { LunchFold } from '../utils/lunchFold';
import { type CalendarEventInput, foldEvents } from './PlanningResourceCalendar';

// Lunch from 12:00 to 13:00 folded out of a grid of half-hour rows starting at 08:00.
const FOLD: LunchFold = { from: 12 * 60, shift: 60, rowIndex: 8, slot: 30, morningEnd: '12:00', afternoonStart: '13:00' };

const event = (id: string, start: string, end: string): CalendarEventInput => ({
  id,
  resourceId: 'tech-1',
  start: `2026-02-03T${start}:00`,
  end: `2026-02-03T${end}:00`,
  title: id,
  editable: true,
  startEditable: true,
  durationEditable: true,
  classNames: [],
  styles: [],
  backgroundColor: '#808080',
  extendedProps: {},
});

describe('the events handed to the calendar with the lunch folded', () => {
  it('keeps the folded copy of an unchanged event, and folds a changed one of the same id again', () => {
    const kept = new WeakMap<CalendarEventInput, CalendarEventInput>();
    const morning = event('a', '09:00', '10:00');
    const across = event('b', '11:30', '12:30');
    const first = foldEvents([morning, across], FOLD, kept);
    expect(first.map((e) => [e.start.slice(11, 16), e.end.slice(11, 16)])).toEqual([
      ['09:00', '10:00'],
      ['11:30', '12:00'],
    ]);
    // The same objects again (nothing changed): the very copies handed over before.
    const again = foldEvents([morning, across], FOLD, kept);
    expect(again[0]).toBe(first[0]);
    expect(again[1]).toBe(first[1]);
    // The page's new object for a moved event, under the same id: folded from its new times.
    const moved = event('b', '14:00', '15:00');
    const after = foldEvents([morning, moved], FOLD, kept);
    expect(after[0]).toBe(first[0]);
    expect([after[1]!.start.slice(11, 16), after[1]!.end.slice(11, 16)]).toEqual(['13:00', '14:00']);
    // Without a fold the events are handed over as they are.
    expect(foldEvents([moved], null, kept)[0]).toBe(moved);
  });
});
