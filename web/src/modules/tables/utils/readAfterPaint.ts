/**
 * Runs `read` once the next frame has been painted, when the layout is clean and reading a
 * scroll offset or a size costs no layout: a task queued from a frame callback runs after that
 * frame. The reads queued for one frame share its one frame callback and its one task (a grid
 * reads on each scroll event, several hooks per grid), and a read queued twice runs once.
 */
const queued = new Set<() => void>();
let scheduled = false;

function flush(): void {
  scheduled = false;
  const reads = [...queued];
  queued.clear();
  for (const read of reads) read();
}

export function readAfterPaint(read: () => void): void {
  queued.add(read);
  if (scheduled) return;
  scheduled = true;
  if (typeof requestAnimationFrame === 'function') requestAnimationFrame(() => setTimeout(flush, 0));
  else setTimeout(flush, 0);
}
