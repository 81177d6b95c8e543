/** A rectangle relative to the grid's content. */
export interface OutlineBox {
  top: number;
  left: number;
  width: number;
  height: number;
}

function unionRect(rects: DOMRect[]): { top: number; left: number; right: number; bottom: number } {
  let top = Infinity;
  let left = Infinity;
  let right = -Infinity;
  let bottom = -Infinity;
  for (const r of rects) {
    top = Math.min(top, r.top);
    left = Math.min(left, r.left);
    right = Math.max(right, r.right);
    bottom = Math.max(bottom, r.bottom);
  }
  return { top, left, right, bottom };
}

/**
 * The outline boxes of the selection drawn in the grid: in cell mode one per group of
 * selected cells that touch by an edge, in row mode one per run of selected rows that follow
 * each other; placed in the grid's content (its scroll offsets included), in whole pixels.
 */
export function selectionGroups(grid: HTMLElement, mode: 'rows' | 'cells'): OutlineBox[] {
  const origin = grid.getBoundingClientRect();
  const toBox = (rects: DOMRect[]): OutlineBox => {
    const u = unionRect(rects);
    return {
      top: Math.round(u.top - origin.top + grid.scrollTop - grid.clientTop),
      left: Math.round(u.left - origin.left + grid.scrollLeft - grid.clientLeft),
      width: Math.round(u.right - u.left),
      height: Math.round(u.bottom - u.top),
    };
  };
  if (mode === 'rows') {
    const boxes: OutlineBox[] = [];
    let run: DOMRect[] = [];
    // Rows follow each other by their index: a body may draw its rows in an order of its own
    // (line tables), and the rows drawn are those of one window, with no gap between them.
    const index = (row: Element) => Number(row.getAttribute('data-index'));
    const rows = [...grid.querySelectorAll('tbody tr.row-selected')].sort((a, b) => index(a) - index(b));
    let previous: Element | null = null;
    for (const row of rows) {
      if (previous && index(previous) + 1 !== index(row)) {
        boxes.push(toBox(run));
        run = [];
      }
      run.push(row.getBoundingClientRect());
      previous = row;
    }
    if (run.length > 0) boxes.push(toBox(run));
    return boxes;
  }
  const cells = [...grid.querySelectorAll('tbody td.cell-selected')];
  const index = new Map<string, number>();
  cells.forEach((cell, i) => index.set(`${cell.getAttribute('data-row-index')}:${cell.getAttribute('data-column-index')}`, i));
  const parent = cells.map((_, i) => i);
  const find = (i: number): number => (parent[i] === i ? i : (parent[i] = find(parent[i]!)));
  cells.forEach((cell, i) => {
    const r = Number(cell.getAttribute('data-row-index'));
    const c = Number(cell.getAttribute('data-column-index'));
    for (const key of [`${r + 1}:${c}`, `${r}:${c + 1}`]) {
      const j = index.get(key);
      if (j !== undefined) parent[find(i)] = find(j);
    }
  });
  const groups = new Map<number, DOMRect[]>();
  cells.forEach((cell, i) => {
    const root = find(i);
    const list = groups.get(root) ?? [];
    list.push(cell.getBoundingClientRect());
    groups.set(root, list);
  });
  return [...groups.values()].map(toBox);
}
