import type { Range } from '@tanstack/react-virtual';

/**
 * A range extractor for the virtual window: `overscan` rows beyond each end of the visible
 * rows, always, and at most `lead` more. When the visible rows move a little, the rows are
 * rendered again with `lead` more in the direction of the move, so that scrolling a row at a
 * time changes the table's rows once every `lead + 1` steps rather than on every step (each
 * change makes the browser lay out and paint the table again); a jump renders `overscan` on
 * both sides.
 */
export function createStickyRange(overscan: number, lead: number): (range: Range) => number[] {
  let kept: { start: number; end: number; count: number; first: number } | null = null;
  return (range) => {
    const { startIndex, endIndex, count } = range;
    if (count === 0) {
      kept = null;
      return [];
    }
    const needStart = Math.max(0, startIndex - overscan);
    const needEnd = Math.min(count - 1, endIndex + overscan);
    const last = kept !== null && kept.count === count ? kept : null;
    // Kept while it holds the overscan on both sides and at most `lead` rows more on either.
    const covers = last !== null && last.start <= needStart && last.end >= needEnd && last.start >= needStart - lead && last.end <= needEnd + lead;
    if (!covers) {
      const near = last !== null && needStart <= last.end && needEnd >= last.start;
      const down = near && startIndex > last.first;
      const up = near && startIndex < last.first;
      kept = {
        start: up ? Math.max(0, needStart - lead) : needStart,
        end: down ? Math.min(count - 1, needEnd + lead) : needEnd,
        count,
        first: startIndex,
      };
    }
    const { start, end } = kept!;
    const out = new Array<number>(end - start + 1);
    for (let i = start; i <= end; i++) out[i - start] = i;
    return out;
  };
}
