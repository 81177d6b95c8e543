import { beforeAll, describe, expect, it } from 'vitest';
import { loadNodeCore } from '../../../../tools/nodeCore.ts';
import { attachCore } from '../../../core/callCore';
import { DEFAULT_GENERAL_SETTINGS } from '../planningViewConfig';
import { displayedSlotRows, fillingSlotHeight } from './fillingSlotHeight';
import { lunchFoldOf } from './lunchFold';

beforeAll(async () => {
  attachCore(await loadNodeCore());
});

const hours = (morning: [string, string], afternoon: [string, string]) => ({
  morning: { start: morning[0], end: morning[1] },
  afternoon: { start: afternoon[0], end: afternoon[1] },
});

describe('the rows of a day', () => {
  it.each([
    // 08:00-18:00 by half hours, the two lunch hours folded out: 16 rows.
    ['by half hours, lunch folded', '00:30:00', hours(['08:00', '12:00'], ['14:00', '18:00']), true, 16],
    ['by half hours, nothing folded', '00:30:00', hours(['08:00', '12:00'], ['14:00', '18:00']), false, 20],
    ['by hours, lunch folded', '01:00:00', hours(['08:00', '12:00'], ['14:00', '18:00']), true, 8],
    ['a day ending inside a slot', '00:45:00', hours(['08:00', '12:00'], ['12:00', '17:00']), true, 12],
    ['an unreadable slot counts as half an hour', '00:00:00', hours(['08:00', '12:00'], ['12:00', '18:00']), false, 20],
  ])('%s', (_, slotDuration, businessHours, folded, rows) => {
    const general = { ...DEFAULT_GENERAL_SETTINGS, slotDuration, businessHours };
    expect(displayedSlotRows(general, folded ? lunchFoldOf(general) : null)).toBe(rows);
  });
});

describe('the height of a row', () => {
  it.each([
    ['shares the height among the rows', 745, 16, 46],
    ['a taller window, taller rows', 905, 16, 56],
    ['never lower than the library draws them', 200, 16, 24],
    ['a calendar not laid out yet', 0, 16, 24],
  ])('%s', (_, available, rows, height) => {
    expect(fillingSlotHeight(available, rows)).toBe(height);
  });
});
