import { useLayoutEffect, useState } from 'react';
import type { TableMode } from './TableMode';
import { selectionGroups, type OutlineBox } from './selectionGroups';

export interface SelectionOverlayProps {
  grid: HTMLElement | null;
  mode: TableMode;
  /** Something is selected in the current mode. */
  active: boolean;
  /** Changes whenever the selection changes. */
  selectionVersion: unknown;
  /** Changes whenever the displayed rows change. */
  dataVersion: unknown;
}

/** Outlines drawn around each group of selected cells or each run of selected rows. */
export function SelectionOverlay({ grid, mode, active, selectionVersion, dataVersion }: SelectionOverlayProps) {
  const [boxes, setBoxes] = useState<OutlineBox[]>([]);
  const [shownMode, setShownMode] = useState(mode);
  useLayoutEffect(() => {
    setShownMode(mode);
    // Nothing selected: nothing to measure (and no layout forced) while the grid scrolls.
    if (!grid || !active) {
      setBoxes((before) => (before.length === 0 ? before : []));
      return;
    }
    const measure = () => {
      const next = selectionGroups(grid, mode);
      setBoxes((before) => (before.length === 0 && next.length === 0 ? before : next));
    };
    measure();
    const observer = new ResizeObserver(measure);
    observer.observe(grid);
    const table = grid.querySelector('table');
    if (table) observer.observe(table);
    // Rows rendered or dropped as the grid scrolls change the groups too.
    let frame: number | null = null;
    const rendered = new MutationObserver(() => {
      if (frame === null)
        frame = requestAnimationFrame(() => {
          frame = null;
          measure();
        });
    });
    const body = grid.querySelector('tbody');
    if (body) rendered.observe(body, { childList: true });
    return () => {
      observer.disconnect();
      rendered.disconnect();
      if (frame !== null) cancelAnimationFrame(frame);
    };
  }, [grid, mode, active, selectionVersion, dataVersion]);
  if (shownMode !== mode) return null;
  return (
    <>
      {boxes.map((box, i) => (
        <div
          key={i}
          aria-hidden="true"
          data-selection-outline=""
          className="pointer-events-none absolute z-[5]"
          style={{
            top: box.top - 1,
            left: box.left,
            width: box.width - 1,
            height: box.height - 1,
            border: '2px solid var(--color-primary)',
            borderRadius: 2,
            boxShadow: '0 0 8px color-mix(in oklab, var(--color-primary) 40%, transparent)',
          }}
        />
      ))}
    </>
  );
}
