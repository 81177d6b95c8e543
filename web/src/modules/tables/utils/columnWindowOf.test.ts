import { describe, expect, it } from 'vitest';
import { columnWindowOf } from './columnWindowOf';

const WIDTHS = [100, 200, 100, 300, 100];

describe('columnWindowOf', () => {
  it.each([
    ['a grid not laid out draws every column', WIDTHS, 0, 0, 0, 0, null],
    ['a grid wide enough for all draws every column', WIDTHS, 0, 0, 800, 0, null],
    ['the columns in view at the start', WIDTHS, 0, 0, 250, 0, { first: 0, last: 1 }],
    ['a column touched by the margin is drawn', WIDTHS, 0, 0, 250, 60, { first: 0, last: 2 }],
    ['scrolled to the middle', WIDTHS, 0, 320, 100, 0, { first: 2, last: 3 }],
    ['a column ending exactly where the view starts is not drawn', WIDTHS, 0, 300, 100, 0, { first: 2, last: 2 }],
    ['the leading column pushes the others right', WIDTHS, 50, 0, 140, 0, { first: 0, last: 0 }],
    ['without it the second column is in view', WIDTHS, 0, 0, 140, 0, { first: 0, last: 1 }],
    ['scrolled to the end', WIDTHS, 0, 500, 300, 0, { first: 3, last: 4 }],
    ['scrolled beyond every column keeps the last one', WIDTHS, 0, 2000, 100, 0, { first: 4, last: 4 }],
  ])('%s', (_name, widths, leading, scrollLeft, viewWidth, overscan, expected) => {
    expect(columnWindowOf(widths, leading, scrollLeft, viewWidth, overscan)).toEqual(expected);
  });
});
