// Which rows the virtual window renders as the visible rows move.
import { describe, expect, it } from 'vitest';
import { createStickyRange } from './createStickyRange';

const VISIBLE = 16;
/** The rendered first and last index after each visible first row in turn. */
function walk(firsts: number[], count = 1000): [number, number][] {
  const extract = createStickyRange(4, 12);
  return firsts.map((first) => {
    const rendered = extract({ startIndex: first, endIndex: Math.min(count - 1, first + VISIBLE - 1), overscan: 12, count });
    return [rendered[0]!, rendered.at(-1)!];
  });
}

describe('sticky virtual range', () => {
  it.each([
    ['the first range: 12 rows beyond each end', [100], [[88, 127]]],
    ['a row at a time down: kept until only 4 rows are left below, then 12 again', [100, 101, 108, 109], [[88, 127], [88, 127], [88, 127], [97, 136]]],
    ['a row at a time up: the same above', [100, 99, 92, 91], [[88, 127], [88, 127], [88, 127], [79, 118]]],
    ['a jump far away: rendered around the new rows', [100, 600], [[88, 127], [588, 627]]],
    ['at the top and at the end: clamped', [0, 990], [[0, 27], [978, 999]]],
  ])('%s', (_name, firsts, expected) => {
    expect(walk(firsts)).toEqual(expected);
  });

  it('changes the rows once every nine one-row steps, always keeping 4 rows beyond the visible ones', () => {
    const firsts = Array.from({ length: 400 }, (_, i) => 100 + i);
    const ranges = walk(firsts);
    let changes = 0;
    ranges.forEach(([start, end], i) => {
      expect(start).toBeLessThanOrEqual(firsts[i]! - 4);
      expect(end).toBeGreaterThanOrEqual(firsts[i]! + VISIBLE - 1 + 4);
      if (i > 0 && (start !== ranges[i - 1]![0] || end !== ranges[i - 1]![1])) changes++;
    });
    expect(changes).toBe(44);
  });

  it('renders again when the number of rows changes, and nothing for none', () => {
    const extract = createStickyRange(4, 12);
    expect(extract({ startIndex: 0, endIndex: 15, overscan: 12, count: 100 }).length).toBe(28);
    expect(extract({ startIndex: 0, endIndex: 4, overscan: 12, count: 5 })).toEqual([0, 1, 2, 3, 4]);
    expect(extract({ startIndex: 0, endIndex: 0, overscan: 12, count: 0 })).toEqual([]);
  });
});
