// The keys of a line table's drawn rows: which rows hand their elements on as the window moves.
import { describe, expect, it } from 'vitest';
import { nextRowSlots, rowOrder, rowPlacements } from './utils/rowSlots';

const slots = (keys: string[]) => new Map(keys.map((k, i) => [k, i]));
const all = () => true;

describe('row slots', () => {
  it.each([
    ['a step down: the rows gone above give their slots to the rows come below, in order', ['a', 'b', 'c', 'd'], ['c', 'd', 'e', 'f'], all, { c: 2, d: 3, e: 0, f: 1 }],
    ['a step up: the rows gone below give their slots to the rows come above', ['a', 'b', 'c', 'd'], ['y', 'z', 'a', 'b'], all, { y: 2, z: 3, a: 0, b: 1 }],
    ['a jump: no row kept, every row takes a slot of the rows gone', ['a', 'b'], ['x', 'y'], all, { x: 0, y: 1 }],
    ['more rows come than went: the rest take new slots', ['a', 'b'], ['b', 'c', 'd'], all, { b: 1, c: 0, d: 2 }],
    ['a row come between kept rows (a parent opened) takes the slot of a row gone', ['a', 'b', 'c'], ['b', 'x', 'c', 'd'], all, { b: 1, x: 0, c: 2, d: 3 }],
    ['a slot refused is not handed on', ['a', 'b', 'c', 'd'], ['c', 'd', 'e', 'f'], (s: number) => s !== 0, { c: 2, d: 3, e: 1, f: 4 }],
    ['no rows drawn yet', [], ['a', 'b'], all, { a: 0, b: 1 }],
  ])('%s', (_name, before, after, reusable, expected) => {
    expect(Object.fromEntries(nextRowSlots(slots(before), after, reusable))).toEqual(expected);
  });

  it.each([
    ['down', 1],
    ['up', -1],
  ])('scrolled %s a row at a time, the slots stay those of the first window', (_name, step) => {
    const window = (first: number) => [0, 1, 2, 3].map((i) => `r${first + i}`);
    let last = slots(window(40));
    for (let n = 1; n <= 20; n++) {
      last = nextRowSlots(last, window(40 + step * n), all);
      expect(new Set(last.values())).toEqual(new Set([0, 1, 2, 3]));
    }
    // Each row kept its slot from the step that brought it.
    expect(last.get(step > 0 ? 'r63' : 'r20')).toBe(step > 0 ? 23 % 4 : (4 - (20 % 4)) % 4);
  });
});

describe('row order', () => {
  const rows = (...slots: number[]) => slots.map((slot) => ({ slot }));
  it.each([
    ['scrolling: the elements stay where they stand, whatever rows they show', [0, 1, 2, 3], rows(2, 3, 0, 1), true, [0, 1, 2, 3]],
    ['scrolling: a slot no longer drawn is left out, a new one comes after the others', [0, 1, 2, 3], rows(5, 2, 3, 0), true, [0, 2, 3, 5]],
    ['scrolling, two new slots: in the order of their rows', [1, 0], rows(6, 1, 0, 4), true, [1, 0, 6, 4]],
    ['at rest: the order of the rows', [0, 1, 2, 3], rows(2, 3, 0, 1), false, [2, 3, 0, 1]],
  ])('%s', (_name, last, drawn, scrolling, expected) => {
    expect(rowOrder(last, drawn, scrolling)).toEqual(expected);
  });
});

describe('row placements', () => {
  const row = (slot: number, start: number, size = 36) => ({ slot, start, size });
  it.each([
    ['in the rows\' order, each where its index is', [row(0, 360), row(1, 396), row(2, 432)], [0, 1, 2], [[0, 360], [1, 360], [2, 360]]],
    ['a step down: the first element shows the last row', [row(1, 396), row(2, 432), row(0, 468)], [0, 1, 2], [[0, 468], [1, 360], [2, 360]]],
    ['a step up: the last element shows the first row', [row(2, 324), row(0, 360), row(1, 396)], [0, 1, 2], [[0, 360], [1, 360], [2, 252]]],
    ['a wrapped row moves the rows drawn after it', [row(1, 396, 72), row(0, 468), row(2, 504)], [0, 1, 2], [[0, 468], [1, 360], [2, 396]]],
    ['in the order given, not the slots\'', [row(0, 360), row(1, 396)], [1, 0], [[1, 396], [0, 324]]],
  ])('%s', (_name, rows, order, expected) => {
    expect(rowPlacements(rows, order).map((p) => [p.slot, p.shift])).toEqual(expected);
  });
});
