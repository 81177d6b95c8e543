import { useVirtualizer } from '@tanstack/react-virtual';
import type { Rect, Virtualizer } from '@tanstack/react-virtual';
import { useCallback, useEffect, useLayoutEffect, useMemo, useRef } from 'react';
import type { RefObject } from 'react';
import { flushSync } from 'react-dom';
import { deferCoveredSteps, keepObservingReused, measureAfterLayout, observeRectAfterLayout } from '../../../kit/virtual/observeRectAfterLayout';
import { createStickyRange } from '../utils/createStickyRange';
import { writeAfterPaint } from '../utils/readAfterPaint';

const ROW_HEIGHT = 36;
const COMPACT_ROW_HEIGHT = 29;
/** Rows drawn beyond each end of the scroll window unless the table asks for another number. */
const ROW_OVERSCAN = 12;
/** Rows rendered ahead, in the direction of a short scroll, beyond the overscan, unless the table asks for another number. */
const ROW_LEAD = 2;

/** The height rows were last seen to have, per density: what a row not yet observed is taken to be. */
const seenRowHeight = { regular: 0, compact: 0 };

/**
 * A row's height from what the resize observer reports after the frame's layout, never read
 * from the element as it mounts: reading it there forces a style and layout of the whole new
 * page in the middle of React's commit. A row not yet observed counts as the height rows were
 * last seen with (else the estimate); the observer corrects it when it differs.
 */
function rowMeasurer(compact: boolean, estimate: number) {
  const density = compact ? 'compact' : 'regular';
  return measureAfterLayout<HTMLDivElement, Element>(
    () => seenRowHeight[density] || estimate,
    (size) => {
      if (size > 0) seenRowHeight[density] = size;
    },
  );
}

/**
 * What a new grid counts as until the resize observer reports its size after the first
 * layout (see `observeRectAfterLayout`): the window's size, which no grid exceeds, so its
 * first frame has every row it shows; the report trims the rest.
 */
function initialGridRect(): Rect {
  return typeof window === 'undefined' ? { width: 0, height: 0 } : { width: window.innerWidth, height: window.innerHeight };
}

export interface TableVirtualWindow {
  virtualizer: Virtualizer<HTMLDivElement, Element>;
  /** The rows' ref: the virtualizer's `measureElement`, keeping a reused row's element observed. */
  measureRow: (element: Element | null) => void;
  paddingTop: number;
  paddingBottom: number;
}

/**
 * The rows of the scroll window of the grid, `overscan` more above and below (`lead` more ahead on
 * a short scroll, 2 unless given, so rows change every `lead + 1` steps), with the heights the
 * spacers stand for. Rows are
 * observed through their `data-index`, so real heights replace the estimate (the height rows
 * last had, else 36 pixels, 29 when compact).
 */
export function useTableVirtualWindow(
  gridRef: RefObject<HTMLDivElement | null>,
  rowKeys: readonly string[],
  compact: boolean,
  initialOffset: number,
  /** The grid element once mounted (the ref is set only after the window's own effects). */
  grid: HTMLElement | null,
  overscan: number = ROW_OVERSCAN,
  lead: number = ROW_LEAD,
): TableVirtualWindow {
  const estimate = compact ? COMPACT_ROW_HEIGHT : ROW_HEIGHT;
  // Stable callbacks: a new item-key function makes the virtualizer lay out every row again.
  const getItemKey = useCallback((index: number) => rowKeys[index] ?? index, [rowKeys]);
  const estimateSize = useCallback(() => seenRowHeight[compact ? 'compact' : 'regular'] || estimate, [compact, estimate]);
  const measureElement = useMemo(() => rowMeasurer(compact, estimate), [compact, estimate]);
  // A grid opened at its top is handed to the virtual list only once it has been laid out,
  // in the resize observer's first report (which comes right after the frame's layout):
  // taking it on at mount, the list scrolls it to its offset and reads its scroll height,
  // which forces a style and layout of the whole new page in the middle of React's commit
  // (the frame then styles it again). Until then the rows are those of the window's size at
  // the top. A grid opened at a kept scroll position is taken on at once, so the rows there
  // are drawn in the first frame.
  const attached = useRef(initialOffset !== 0);
  const getScrollElement = useCallback(() => (attached.current ? gridRef.current : null), [gridRef]);
  const rangeExtractor = useMemo(() => createStickyRange(overscan, lead), [overscan, lead]);
  const virtualizer = useVirtualizer<HTMLDivElement, Element>({
    count: rowKeys.length,
    getScrollElement,
    estimateSize,
    overscan,
    getItemKey,
    initialOffset,
    rangeExtractor,
    measureElement,
    observeElementRect: observeRectAfterLayout,
    initialRect: initialGridRect(),
  });
  // A scroll step whose rows are drawn (in the overscan) draws the rows it brings after the
  // frame's paint, once the grid's reads after it have run (deferCoveredSteps): drawn in the
  // scroll event, a step that changed rows did its render (≈4 ms for a line table), layout,
  // paint and layerize in one frame, which passed 16.7 ms.
  const drawn = useRef<{ first: number; last: number } | null>(null);
  const deferred = useRef<Virtualizer<HTMLDivElement, Element> | null>(null);
  if (deferred.current !== virtualizer) {
    deferred.current = virtualizer;
    deferCoveredSteps(virtualizer, () => drawn.current, (draw) => writeAfterPaint(() => flushSync(draw)));
  }
  useLayoutEffect(() => {
    if (attached.current || !grid) return;
    const attach = () => {
      attached.current = true;
      virtualizer._willUpdate();
    };
    if (typeof ResizeObserver === 'undefined') {
      attach();
      return;
    }
    const observer = new ResizeObserver(() => {
      observer.disconnect();
      attach();
    });
    observer.observe(grid);
    return () => observer.disconnect();
  }, [grid, virtualizer]);
  const measureRow = useMemo(() => keepObservingReused(virtualizer), [virtualizer]);
  useEffect(() => {
    virtualizer.measure();
  }, [virtualizer, estimate]);
  const items = virtualizer.getVirtualItems();
  drawn.current = items.length === 0 ? null : { first: items[0]!.index, last: items.at(-1)!.index };
  const total = virtualizer.getTotalSize();
  // With no row rendered yet (no scroll element measured), the bottom spacer holds the whole
  // height, so a scroll position restored at mount is not cut short.
  const paddingTop = items[0]?.start ?? 0;
  const paddingBottom = total - (items.at(-1)?.end ?? 0);
  return { virtualizer, measureRow, paddingTop, paddingBottom };
}
