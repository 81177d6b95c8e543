/**
 * React keys for the rows a line table draws, so that a row scrolled out of the window hands
 * its elements to a row scrolled in rather than being destroyed while the other is built (the
 * largest part of React's work in a scroll step that changes rows).
 *
 * While the grid scrolls, the body keeps its row elements where they stand in the document and
 * moves each to its index's place by a translation (see rowOrder, rowPlacements), so a row
 * can be shown elsewhere without its element moving: a row keeps its slot while it stays
 * drawn, and rows coming in, above, below or after a jump, take the slots of rows gone,
 * lowest first; only rows beyond those take new slots. A slot `reusable` refuses (its element
 * holds state set outside React: focus, a running flash, a drag's mark) is not handed on, so
 * its element goes with its row.
 */
export function nextRowSlots(last: ReadonlyMap<string, number>, keys: readonly string[], reusable: (slot: number) => boolean): Map<string, number> {
  const next = new Map<string, number>();
  let top = -1;
  for (const slot of last.values()) if (slot > top) top = slot;
  for (const key of keys) {
    const slot = last.get(key);
    if (slot !== undefined) next.set(key, slot);
  }
  const kept = new Set(next.values());
  const free: number[] = [];
  for (const slot of last.values()) if (!kept.has(slot) && reusable(slot)) free.push(slot);
  free.sort((a, b) => a - b);
  let taken = 0;
  for (const key of keys) if (!next.has(key)) next.set(key, taken < free.length ? free[taken++]! : ++top);
  return next;
}

/**
 * The order the body draws its rows in, as their slots: while the grid scrolls, the order of
 * the last draw (`last`), the slots no longer drawn left out and new ones after the others in
 * the order of their rows; at rest, the order of the rows themselves, so that the document
 * reads as the table shows (assistive technology, a search of the page), which costs moving
 * the elements once when a scroll ends. `rows` are in the order of their rows.
 */
export function rowOrder(last: readonly number[], rows: readonly { slot: number }[], scrolling: boolean): number[] {
  if (!scrolling) return rows.map((row) => row.slot);
  const drawn = new Set(rows.map((row) => row.slot));
  const order = last.filter((slot) => drawn.has(slot));
  const placed = new Set(order);
  for (const row of rows) if (!placed.has(row.slot)) order.push(row.slot);
  return order;
}

/** A drawn row: its slot, and where its index puts it in the body (from the virtual list). */
export interface RowPlacement {
  slot: number;
  start: number;
  size: number;
}

/**
 * The rows in the order `order` gives (slots) and, for each, how far it is moved down from
 * where the rows drawn before it leave it to where its index puts it: the rows stand one after
 * another from the top of the body, each taken to its place by a translation.
 */
export function rowPlacements<T extends RowPlacement>(rows: readonly T[], order: readonly number[]): Array<T & { shift: number }> {
  const bySlot = new Map(rows.map((row) => [row.slot, row]));
  let flow = 0;
  return order.map((slot) => {
    const row = bySlot.get(slot)!;
    const placed = { ...row, shift: row.start - flow };
    flow += row.size;
    return placed;
  });
}
