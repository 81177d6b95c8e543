import { useLayoutEffect, useRef, useState } from 'react';
import { type ColumnWindow, columnWindowOf, sameColumnWindow } from '../utils/columnWindowOf';
import { readAfterPaint } from '../utils/readAfterPaint';

/** Pixels drawn on each side of the visible part, so that a short scroll shows drawn cells. */
const COLUMN_OVERSCAN_PX = 240;

/**
 * The columns the rows of a wide grid draw: those in view and a margin on each side,
 * followed as the grid scrolls sideways or changes width. Rows are drawn again only when the
 * window gains or loses a column.
 */
export function useColumnWindow(
  grid: HTMLElement | null,
  widths: readonly number[],
  leading: number,
  initialLeft = 0,
  /** Pixels drawn beyond each side of the view (0: the columns in view alone). */
  overscan = COLUMN_OVERSCAN_PX,
): ColumnWindow | null {
  const [shown, setShown] = useState<ColumnWindow | null>(null);
  const seen = useRef<HTMLElement | null>(null);
  const latest = useRef({ widths, leading, overscan });
  latest.current = { widths, leading, overscan };
  const key = `${leading}|${overscan}|${widths.join(',')}`;
  useLayoutEffect(() => {
    if (!grid) return undefined;
    const update = () => {
      const { widths: w, leading: l, overscan: o } = latest.current;
      const next = columnWindowOf(w, l, grid.scrollLeft, grid.clientWidth, o);
      setShown((current) => (sameColumnWindow(current, next) ? current : next));
    };
    if (seen.current !== grid && typeof ResizeObserver !== 'undefined' && typeof window !== 'undefined') {
      // A new grid is read when the observer first reports it, after the frame's layout:
      // reading it as it mounts would force a style and layout of the whole new page in the
      // middle of React's commit. Until then it counts as scrolled where it opens and as wide
      // as the window, which no grid exceeds.
      const next = columnWindowOf(widths, leading, initialLeft, window.innerWidth, overscan);
      setShown((current) => (sameColumnWindow(current, next) ? current : next));
    } else update();
    seen.current = grid;
    // Read once a frame, once it is painted, when the layout is clean: a scroll event comes
    // right after the rows of the new offset were changed, and the frame's animation callbacks
    // before its layout, so reading the scroll offset in either laid the table out once more.
    let live = true;
    const read = () => {
      if (live) update();
    };
    const onScroll = () => readAfterPaint(read);
    grid.addEventListener('scroll', onScroll, { passive: true });
    const observer = typeof ResizeObserver === 'undefined' ? null : new ResizeObserver(update);
    observer?.observe(grid);
    return () => {
      grid.removeEventListener('scroll', onScroll);
      live = false;
      observer?.disconnect();
    };
  }, [grid, key]);
  return shown;
}
