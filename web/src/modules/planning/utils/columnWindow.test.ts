import { describe, expect, it } from 'vitest';
import { columnsInView, columnWindow, eventsInColumns } from './columnWindow';

describe('the columns whose events the day view holds', () => {
  it.each([
    // offset, width, column width, count → columns in view
    [0, 1350, 150, 61, { first: 0, last: 8 }],
    [149, 1350, 150, 61, { first: 0, last: 9 }],
    [150, 1350, 150, 61, { first: 1, last: 9 }],
    [8000, 1350, 150, 61, { first: 53, last: 60 }],
    [0, 1350, 150, 4, { first: 0, last: 3 }],
    // A page not laid out yet shows at least one column.
    [0, 0, 150, 61, { first: 0, last: 0 }],
  ])('scrolled %i px over %i px of %i px columns, %i of them', (offset, width, columnWidth, count, expected) => {
    expect(columnsInView(offset, width, columnWidth, count)).toEqual(expected);
  });

  it('answers nothing without columns', () => {
    expect(columnsInView(0, 1000, 150, 0)).toBeNull();
  });

  it.each([
    // in view, count, current, gesture on → window
    ['the first time: half as many again each side', { first: 10, last: 19 }, 61, null, false, { first: 5, last: 24 }],
    ['clamped at the ends', { first: 0, last: 9 }, 61, null, false, { first: 0, last: 14 }],
    ['kept while half the margin is left', { first: 12, last: 21 }, 61, { first: 5, last: 24 }, false, { first: 5, last: 24 }],
    ['moved once less is left', { first: 13, last: 22 }, 61, { first: 5, last: 24 }, false, { first: 8, last: 27 }],
    ['moved back the other way', { first: 7, last: 16 }, 61, { first: 5, last: 24 }, false, { first: 2, last: 21 }],
    ['at the last column it stays', { first: 51, last: 60 }, 61, { first: 46, last: 60 }, false, { first: 46, last: 60 }],
    ['fewer columns than the window: made again', { first: 0, last: 3 }, 4, { first: 5, last: 24 }, false, { first: 0, last: 3 }],
    ['during a gesture it only grows', { first: 13, last: 22 }, 61, { first: 5, last: 24 }, true, { first: 5, last: 27 }],
  ])('%s', (_, visible, count, current, growOnly, expected) => {
    expect(columnWindow(visible, count, current, growOnly)).toEqual(expected);
  });

  it('keeps the events of the given columns, an event over several columns with those among them', () => {
    const events = [
      { id: 'a', resourceId: 't1' },
      { id: 'b', resourceId: 't2' },
      { id: 'off', resourceIds: ['t1', 't2', 't3'] },
      { id: 'all', resourceIds: ['t1'] },
      { id: 'elsewhere', resourceIds: ['t3'] },
      { id: 'none' },
    ];
    const kept = eventsInColumns(events, new Set(['t1']));
    expect(kept).toEqual([
      { id: 'a', resourceId: 't1' },
      { id: 'off', resourceIds: ['t1'] },
      { id: 'all', resourceIds: ['t1'] },
      { id: 'none' },
    ]);
    // An event wholly inside is handed on as it is: its text, by which the library's copy is
    // compared, does not change.
    expect(kept[2]).toBe(events[3]);
  });
});
