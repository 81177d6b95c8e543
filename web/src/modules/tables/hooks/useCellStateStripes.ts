import { useEffect, useLayoutEffect, useRef } from 'react';
import { cellEdges } from '../utils/cellEdges';
import { clearBands } from '../utils/clearBands';
import { dashedBands } from '../utils/dashedBands';
import { paintBands } from '../utils/paintBands';

const MARKED = 'td[data-modified="true"], td[data-validation-error="true"]';

/**
 * Dashed outlines around blocks of modified cells (primary colour) and invalid ones (error
 * colour), repainted once per frame after the rows or columns shown change or a mark moves anywhere in
 * the grid. A cell that is flashing keeps its flash until the flash repaints it.
 *
 * Only the cells whose bands change are written: rewriting every marked cell's style each time
 * rows came into view made the browser restyle them all (a thousand new lines scrolled, every
 * cell of them marked).
 */
export function useCellStateStripes(grid: HTMLElement | null, rows: unknown, firstRendered: number, lastRendered: number, columnsShown?: unknown): void {
  // The bands each cell was last given here; a flash's end clears a cell's bands, so a cell
  // counts as painted only while its bands are still on it.
  const painted = useRef(new Map<HTMLElement, string>());
  const frame = useRef<number | null>(null);
  const paintRef = useRef<() => void>(() => undefined);

  paintRef.current = () => {
    frame.current = null;
    if (!grid) return;
    const next = new Map<HTMLElement, string>();
    const cells = [...grid.querySelectorAll<HTMLElement>(MARKED)];
    for (const [cell, edges] of cellEdges(cells)) {
      const element = cell as HTMLElement;
      if (element.hasAttribute('data-flashing')) continue;
      const invalid = element.getAttribute('data-validation-error') === 'true';
      // The bands follow from the edges and the colour alone: a cell that keeps both keeps
      // its bands, with no need to write them out again (most cells, at each scroll step).
      const key = `${invalid ? 'e' : 'p'}${edges.top ? 1 : 0}${edges.bottom ? 1 : 0}${edges.left ? 1 : 0}${edges.right ? 1 : 0}`;
      if (painted.current.get(element) !== key || element.style.backgroundImage === '') {
        const bands = dashedBands(edges, invalid ? 'var(--color-error)' : 'var(--color-primary)', false);
        if (!bands) continue;
        paintBands(element, bands);
      }
      next.set(element, key);
    }
    for (const cell of painted.current.keys()) if (!next.has(cell) && !cell.hasAttribute('data-flashing')) clearBands(cell);
    painted.current = next;
  };

  useEffect(() => {
    if (!grid) return;
    const schedule = () => {
      if (frame.current === null) frame.current = requestAnimationFrame(() => paintRef.current());
    };
    const observer = new MutationObserver(schedule);
    observer.observe(grid, { subtree: true, attributes: true, attributeFilter: ['data-modified', 'data-validation-error'] });
    return () => {
      observer.disconnect();
      if (frame.current !== null) cancelAnimationFrame(frame.current);
      frame.current = null;
    };
  }, [grid]);

  useLayoutEffect(() => {
    paintRef.current();
  }, [grid, rows, firstRendered, lastRendered, columnsShown]);
}
