import type { Range } from '@tanstack/react-virtual';

/**
 * A range extractor for the virtual window that keeps the rows it rendered while they still
 * hold `nearOverscan` rows beyond each end of the visible rows; past that it renders
 * `farOverscan` rows beyond each end again. Scrolling a row at a time then changes the
 * table's rows once every `farOverscan - nearOverscan + 1` rows instead of on every step: each
 * change costs the browser a relayout and repaint of the whole table, whatever the number
 * of rows it adds or drops.
 */
export function createStickyRange(nearOverscan: number, farOverscan: number): (range: Range) => number[] {
  let kept: { start: number; end: number; count: number } | null = null;
  return (range) => {
    const { startIndex, endIndex, count } = range;
    if (count === 0) {
      kept = null;
      return [];
    }
    const needStart = Math.max(0, startIndex - nearOverscan);
    const needEnd = Math.min(count - 1, endIndex + nearOverscan);
    const keep = kept !== null && kept.count === count && kept.start <= needStart && kept.end >= needEnd;
    if (!keep) kept = { start: Math.max(0, startIndex - farOverscan), end: Math.min(count - 1, endIndex + farOverscan), count };
    const { start, end } = kept!;
    const out = new Array<number>(end - start + 1);
    for (let i = start; i <= end; i++) out[i - start] = i;
    return out;
  };
}
