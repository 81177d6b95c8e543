import { useVirtualizer } from '@tanstack/react-virtual';
import type { Virtualizer } from '@tanstack/react-virtual';
import { useCallback, useEffect, useState } from 'react';
import type { RefObject } from 'react';
import { createStickyRange } from '../utils/createStickyRange';

const ROW_HEIGHT = 36;
const COMPACT_ROW_HEIGHT = 29;
const ROW_OVERSCAN = 12;
/** Rows rendered ahead, in the direction of a short scroll, beyond the overscan. */
const ROW_LEAD = 2;

export interface TableVirtualWindow {
  virtualizer: Virtualizer<HTMLDivElement, Element>;
  paddingTop: number;
  paddingBottom: number;
}

/**
 * The rows of the scroll window of the grid, 12 more above and below (2 more ahead on a short
 * scroll, so rows change every third step), with the heights the spacers stand for. Rows are
 * measured through their `data-index`, so real heights replace the estimate (36 pixels, 29
 * when compact).
 */
export function useTableVirtualWindow(
  gridRef: RefObject<HTMLDivElement | null>,
  rowKeys: readonly string[],
  compact: boolean,
  initialOffset: number,
): TableVirtualWindow {
  const estimate = compact ? COMPACT_ROW_HEIGHT : ROW_HEIGHT;
  // Stable callbacks: a new item-key function makes the virtualizer lay out every row again.
  const getItemKey = useCallback((index: number) => rowKeys[index] ?? index, [rowKeys]);
  const estimateSize = useCallback(() => estimate, [estimate]);
  const getScrollElement = useCallback(() => gridRef.current, [gridRef]);
  const [rangeExtractor] = useState(() => createStickyRange(ROW_OVERSCAN, ROW_LEAD));
  const virtualizer = useVirtualizer<HTMLDivElement, Element>({
    count: rowKeys.length,
    getScrollElement,
    estimateSize,
    overscan: ROW_OVERSCAN,
    getItemKey,
    initialOffset,
    rangeExtractor,
  });
  useEffect(() => {
    virtualizer.measure();
  }, [virtualizer, estimate]);
  const items = virtualizer.getVirtualItems();
  const total = virtualizer.getTotalSize();
  // With no row rendered yet (no scroll element measured), the bottom spacer holds the whole
  // height, so a scroll position restored at mount is not cut short.
  const paddingTop = items[0]?.start ?? 0;
  const paddingBottom = total - (items.at(-1)?.end ?? 0);
  return { virtualizer, paddingTop, paddingBottom };
}
