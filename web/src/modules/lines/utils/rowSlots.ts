/**
 * React keys for the rows a line table draws, so that a row scrolled out of the window hands
 * its elements to a row scrolled in rather than being destroyed while the other is built (the
 * largest part of React's work in a scroll step that changes rows).
 *
 * A row keeps its slot while it stays drawn. Rows coming in after every kept row (a scroll
 * down) take the slots of rows gone, in order: React moves such an element to the end with one
 * DOM move. Rows coming in before a kept row (a scroll up) or with none kept (a jump) take new
 * slots: reusing one there would make React move every kept row. A slot `reusable` refuses
 * (its element holds state set outside React: focus, a running flash, a drag's mark) is not
 * handed on, so its element goes with its row.
 */
export function nextRowSlots(last: ReadonlyMap<string, number>, keys: readonly string[], reusable: (slot: number) => boolean): Map<string, number> {
  const next = new Map<string, number>();
  let top = -1;
  for (const slot of last.values()) if (slot > top) top = slot;
  let lastKept = -1;
  keys.forEach((key, i) => {
    const slot = last.get(key);
    if (slot === undefined) return;
    next.set(key, slot);
    lastKept = i;
  });
  const free: number[] = [];
  if (lastKept >= 0) {
    const kept = new Set(next.values());
    for (const slot of last.values()) if (!kept.has(slot) && reusable(slot)) free.push(slot);
    free.sort((a, b) => a - b);
  }
  let taken = 0;
  keys.forEach((key, i) => {
    if (next.has(key)) return;
    next.set(key, i > lastKept && taken < free.length ? free[taken++]! : ++top);
  });
  return next;
}
