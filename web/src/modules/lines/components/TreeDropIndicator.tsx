// The line showing where a drag into a line table would land, inside the scroll container so
// that it scrolls with the rows: at the top of the hovered row, under the anchor row at the
// end, under the head of an empty table; indented and coloured by level.
import { createPortal } from 'react-dom';
import { type RowDropType, useRowDragStore } from '../../../kit/drag/useRowDragStore';
import { HIERARCHY_COLUMN_WIDTH } from './HierarchyCell';

const GRID_SELECTOR = '[data-table-grid], .overflow-x-auto';

const DROP_LINE_STYLES: Readonly<Record<RowDropType, { color: string; thickness: number; indent: number }>> = {
  'level-0': { color: 'var(--color-primary)', thickness: 3, indent: 10 },
  'level-1': { color: 'var(--color-secondary)', thickness: 3, indent: 75 },
  'level-2': { color: 'var(--color-accent)', thickness: 3, indent: 110 },
  'level-3': { color: 'var(--color-info)', thickness: 3, indent: 140 },
  forbidden: { color: 'var(--color-error)', thickness: 2, indent: 0 },
};

export function TreeDropIndicator({ rootEl }: { rootEl: HTMLElement | null }) {
  const dropType = useRowDragStore((s) => s.dropType);
  const isForbidden = useRowDragStore((s) => s.isForbidden);
  const hoveredRowId = useRowDragStore((s) => s.hoveredRowId);
  const dropEdge = useRowDragStore((s) => s.dropEdge);
  // Placed again when the rows scroll under a still pointer.
  const mouseX = useRowDragStore((s) => s.mouseX);
  const mouseY = useRowDragStore((s) => s.mouseY);
  if (rootEl === null || dropType === null || dropType === 'forbidden' || isForbidden) return null;
  const grid = rootEl.querySelector<HTMLElement>(GRID_SELECTOR);
  if (grid === null) return null;
  let y: number;
  if (dropEdge === 'empty') {
    // Several empty tables may be mounted: the one under the pointer shows the line.
    const r = grid.getBoundingClientRect();
    if (mouseX < r.left || mouseX > r.right || mouseY < r.top || mouseY > r.bottom) return null;
    const head = grid.querySelector('thead');
    y = head ? head.getBoundingClientRect().bottom : grid.getBoundingClientRect().top;
  } else {
    const row = [...grid.querySelectorAll<HTMLElement>('tr[data-row-id]')].find((el) => el.dataset.rowId === hoveredRowId);
    if (row === undefined) return null;
    const r = row.getBoundingClientRect();
    y = dropEdge === 'end' ? r.bottom : r.top;
  }
  const top = y - grid.getBoundingClientRect().top + grid.scrollTop;
  const style = DROP_LINE_STYLES[dropType];
  return createPortal(
    <div
      data-testid="tree-drop-indicator"
      data-drop-type={dropType}
      style={{
        position: 'absolute',
        left: 0,
        top: 0,
        // Moved by a transform on its own layer: following the rows as they pass under the
        // pointer then needs no layout and no repaint of the grid, only the compositor.
        transform: `translate(${style.indent}px, ${top - style.thickness / 2}px)`,
        willChange: 'transform',
        width: HIERARCHY_COLUMN_WIDTH - style.indent,
        height: style.thickness,
        borderRadius: style.thickness,
        background: style.color,
        boxShadow: `0 0 8px color-mix(in oklab, ${style.color} 50%, transparent)`,
        zIndex: 20,
        pointerEvents: 'none',
        transition: 'transform 100ms, width 100ms',
      }}
    />,
    grid,
  );
}
