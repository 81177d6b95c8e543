// Which rows the virtual window renders as the visible rows move.
import { describe, expect, it } from 'vitest';
import { createStickyRange } from './createStickyRange';

const VISIBLE = 16;
/** The rendered first and last index after each visible first row in turn. */
function walk(firsts: number[], count = 1000, lead = 2): [number, number][] {
  const extract = createStickyRange(12, lead);
  return firsts.map((first) => {
    const rendered = extract({ startIndex: first, endIndex: Math.min(count - 1, first + VISIBLE - 1), overscan: 12, count });
    return [rendered[0]!, rendered.at(-1)!];
  });
}

describe('sticky virtual range', () => {
  it.each([
    ['the first range: 12 rows beyond each end', [100], [[88, 127]]],
    ['a row down: 2 more rendered below, kept for the next two rows', [100, 101, 102, 103, 104], [[88, 127], [89, 130], [89, 130], [89, 130], [92, 133]]],
    ['a row up: 2 more rendered above', [100, 99, 98, 96], [[88, 127], [85, 126], [85, 126], [82, 123]]],
    ['a jump far away: 12 rows beyond each end of the new rows', [100, 600], [[88, 127], [588, 627]]],
    ['a move past the kept rows without leaving them: rendered ahead', [100, 110], [[88, 127], [98, 139]]],
    ['at the top and at the end: clamped', [0, 1, 990, 991], [[0, 27], [0, 30], [978, 999], [978, 999]]],
  ])('%s', (_name, firsts, expected) => {
    expect(walk(firsts)).toEqual(expected);
  });

  it.each([
    ['2 (lists): 12 to 14 rows beyond the visible ones, changed once every three one-row steps', 2, 200],
    ['1 (line tables): 12 or 13 rows beyond, changed once every two steps', 1, 300],
    ['0: 12 rows beyond, changed at every step (but the turn, which stays on its row)', 0, 598],
  ])('a lead of %s', (_name, lead, expectedChanges) => {
    const firsts = [...Array.from({ length: 300 }, (_, i) => 100 + i), ...Array.from({ length: 300 }, (_, i) => 399 - i)];
    const ranges = walk(firsts, 1000, lead);
    let changes = 0;
    ranges.forEach(([start, end], i) => {
      expect(start).toBeLessThanOrEqual(firsts[i]! - 12);
      expect(end).toBeGreaterThanOrEqual(firsts[i]! + VISIBLE - 1 + 12);
      expect(end - start + 1).toBeLessThanOrEqual(VISIBLE + 24 + lead);
      expect(start).toBeGreaterThanOrEqual(firsts[i]! - 12 - lead);
      expect(end).toBeLessThanOrEqual(firsts[i]! + VISIBLE - 1 + 12 + lead);
      if (i > 0 && (start !== ranges[i - 1]![0] || end !== ranges[i - 1]![1])) changes++;
    });
    expect(changes).toBe(expectedChanges);
  });

  it('renders again when the number of rows changes, and nothing for none', () => {
    const extract = createStickyRange(12, 2);
    expect(extract({ startIndex: 0, endIndex: 15, overscan: 12, count: 100 }).length).toBe(28);
    expect(extract({ startIndex: 0, endIndex: 4, overscan: 12, count: 5 })).toEqual([0, 1, 2, 3, 4]);
    expect(extract({ startIndex: 0, endIndex: 0, overscan: 12, count: 0 })).toEqual([]);
  });
});
