import { useEffect, useRef } from 'react';
import type { DisplayedRow } from '../utils/DisplayedRow';

const MAX_FRAMES = 120;

/**
 * Serves a request to bring a row forward, once per tick: the row is selected, then scrolled
 * to the centre once the grid has a height that held for two frames (a grid still being laid
 * out is not scrolled too early). A row not displayed yet leaves the tick unserved, so a
 * later change of the rows can still serve it.
 */
export function useFocusRowRequest(
  request: { rowId: string; tick: number } | null | undefined,
  rows: readonly DisplayedRow[],
  grid: HTMLElement | null,
  select: (rowIndex: number) => void,
  scrollToCentre: (rowIndex: number) => void,
): void {
  const served = useRef<number | null>(null);
  const pending = useRef<number | null>(null);
  const latest = useRef({ select, scrollToCentre, grid });
  latest.current = { select, scrollToCentre, grid };

  useEffect(() => {
    if (!request || served.current === request.tick) return;
    const index = rows.findIndex((r) => r.key === request.rowId);
    if (index < 0) return;
    served.current = request.tick;
    latest.current.select(index);
    if (pending.current !== null) cancelAnimationFrame(pending.current);
    let frames = 0;
    let lastHeight = -1;
    const wait = () => {
      pending.current = null;
      const height = latest.current.grid?.clientHeight ?? 0;
      if ((height > 0 && height === lastHeight) || frames >= MAX_FRAMES) {
        if (height > 0) latest.current.scrollToCentre(index);
        return;
      }
      lastHeight = height;
      frames++;
      pending.current = requestAnimationFrame(wait);
    };
    pending.current = requestAnimationFrame(wait);
  }, [request, rows]);

  useEffect(
    () => () => {
      if (pending.current !== null) cancelAnimationFrame(pending.current);
    },
    [],
  );
}
