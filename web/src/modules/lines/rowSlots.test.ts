// The keys of a line table's drawn rows: which rows hand their elements on as the window moves.
import { describe, expect, it } from 'vitest';
import { nextRowSlots } from './utils/rowSlots';

const slots = (keys: string[]) => new Map(keys.map((k, i) => [k, i]));
const all = () => true;

describe('row slots', () => {
  it.each([
    ['a step down: the rows gone above give their slots to the rows come below, in order', ['a', 'b', 'c', 'd'], ['c', 'd', 'e', 'f'], all, { c: 2, d: 3, e: 0, f: 1 }],
    ['a step up: the rows come above take new slots', ['a', 'b', 'c', 'd'], ['y', 'z', 'a', 'b'], all, { y: 4, z: 5, a: 0, b: 1 }],
    ['a jump: no row kept, every row takes a new slot', ['a', 'b'], ['x', 'y'], all, { x: 2, y: 3 }],
    ['more rows come than went: the rest take new slots', ['a', 'b'], ['b', 'c', 'd'], all, { b: 1, c: 0, d: 2 }],
    ['a row come between kept rows (a parent opened) takes a new slot', ['a', 'b', 'c'], ['b', 'x', 'c', 'd'], all, { b: 1, x: 3, c: 2, d: 0 }],
    ['a slot refused is not handed on', ['a', 'b', 'c', 'd'], ['c', 'd', 'e', 'f'], (s: number) => s !== 0, { c: 2, d: 3, e: 1, f: 4 }],
    ['no rows drawn yet', [], ['a', 'b'], all, { a: 0, b: 1 }],
  ])('%s', (_name, before, after, reusable, expected) => {
    expect(Object.fromEntries(nextRowSlots(slots(before), after, reusable))).toEqual(expected);
  });

  it('scrolled down a row at a time, the slots stay those of the first window', () => {
    let last = slots(['r0', 'r1', 'r2', 'r3']);
    for (let first = 1; first <= 20; first++) {
      last = nextRowSlots(last, [0, 1, 2, 3].map((i) => `r${first + i}`), all);
      expect(new Set(last.values())).toEqual(new Set([0, 1, 2, 3]));
    }
    // Each row kept its slot from the step that brought it.
    expect(last.get('r23')).toBe(23 % 4);
  });
});
