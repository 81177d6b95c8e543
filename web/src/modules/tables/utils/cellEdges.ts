/** Which edges of a cell border no other cell of the same group. */
export interface CellEdges {
  top: boolean;
  bottom: boolean;
  left: boolean;
  right: boolean;
}

function position(cell: Element): [number, number] {
  return [Number(cell.getAttribute('data-row-index')), Number(cell.getAttribute('data-column-index'))];
}

/**
 * For each cell, the edges that have no neighbour in the group (the cells of the same column
 * in the rows above and below, of the same row in the columns left and right), so a block of
 * adjacent cells is outlined once.
 */
export function cellEdges(cells: readonly Element[]): Map<Element, CellEdges> {
  const at = new Set(cells.map((c) => position(c).join(':')));
  const out = new Map<Element, CellEdges>();
  for (const cell of cells) {
    const [r, c] = position(cell);
    out.set(cell, {
      top: !at.has(`${r - 1}:${c}`),
      bottom: !at.has(`${r + 1}:${c}`),
      left: !at.has(`${r}:${c - 1}`),
      right: !at.has(`${r}:${c + 1}`),
    });
  }
  return out;
}
