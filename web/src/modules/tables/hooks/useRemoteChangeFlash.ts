import { useEffect } from 'react';
import { bandsOfKey } from '../utils/cellBands';
import { cellEdges } from '../utils/cellEdges';
import { clearBands } from '../utils/clearBands';
import { dashedBands } from '../utils/dashedBands';
import { paintBands } from '../utils/paintBands';

const FLASH_MS = 500;
const SHIFT_PX = 30;

/** The end of a flash: its bands and flags gone, and the cell's own outline (its `data-bands`) back. */
function endFlash(cell: HTMLElement): void {
  clearBands(cell);
  cell.removeAttribute('data-ws-flash');
  cell.removeAttribute('data-flashing');
  const own = cell.getAttribute('data-bands');
  const bands = own === null ? null : bandsOfKey(own);
  if (bands) paintBands(cell, bands);
}

/** Each band's position moved that far along its own edge. */
function shifted(edges: readonly string[], by: number): string {
  const moved: Record<string, string> = { top: `${by}px 0`, bottom: `${by}px 100%`, left: `0 ${by}px`, right: `100% ${by}px` };
  return edges.map((e) => moved[e]).join(', ');
}

/**
 * Cells that the live-data handler flags with `data-ws-flash`="true" (fields another user
 * changed) flash: dashed bands in the info colour run along their outer edges for half a
 * second, then the flag is removed. Flags are gathered once per frame; a flashing cell is not
 * restarted.
 */
export function useRemoteChangeFlash(grid: HTMLElement | null): void {
  useEffect(() => {
    if (!grid) return;
    const running = new Map<HTMLElement, Animation | null>();
    const pending = new Set<HTMLElement>();
    let frame: number | null = null;

    const start = (cells: HTMLElement[]) => {
      const fresh = cells.filter((c) => !running.has(c) && c.isConnected);
      for (const [cell, edges] of cellEdges(fresh)) {
        const element = cell as HTMLElement;
        // A cell inside a flashing block has no band of its own, but its flag still ends.
        const bands = dashedBands(edges, 'var(--color-info)', true);
        element.setAttribute('data-flashing', 'true');
        let animation: Animation | null = null;
        if (bands) {
          paintBands(element, bands);
          if (typeof element.animate === 'function') {
            animation = element.animate(
              [{ backgroundPosition: bands.backgroundPosition }, { backgroundPosition: shifted(bands.edges, SHIFT_PX) }],
              { duration: FLASH_MS, easing: 'linear' },
            );
          }
        }
        running.set(element, animation);
        const finish = () => {
          running.delete(element);
          endFlash(element);
        };
        if (animation) animation.onfinish = finish;
        else setTimeout(finish, FLASH_MS);
      }
    };
    const flush = () => {
      frame = null;
      const cells = [...pending];
      pending.clear();
      start(cells);
    };
    const observer = new MutationObserver((records) => {
      for (const record of records) {
        const cell = record.target as HTMLElement;
        if (cell.getAttribute('data-ws-flash') === 'true' && !running.has(cell)) pending.add(cell);
      }
      if (pending.size > 0 && frame === null) frame = requestAnimationFrame(flush);
    });
    observer.observe(grid, { subtree: true, attributes: true, attributeFilter: ['data-ws-flash'] });
    start([...grid.querySelectorAll<HTMLElement>('[data-ws-flash="true"]')]);
    return () => {
      observer.disconnect();
      if (frame !== null) cancelAnimationFrame(frame);
      for (const [cell, animation] of running) {
        animation?.cancel();
        endFlash(cell);
      }
      running.clear();
    };
  }, [grid]);
}
