/**
 * Runs `read` once the next frame has been painted, when the layout is clean and reading a
 * scroll offset or a size costs no layout: a task queued from a frame callback runs after that
 * frame. The reads queued for one frame share its one frame callback and its one task (a grid
 * reads on each scroll event, several hooks per grid), and a read queued twice runs once.
 */
const queued = new Set<() => void>();
const writes = new Set<() => void>();
let scheduled = false;

function flush(): void {
  scheduled = false;
  const reads = [...queued];
  const then = [...writes];
  queued.clear();
  writes.clear();
  for (const read of reads) read();
  for (const write of then) write();
}

function schedule(): void {
  if (scheduled) return;
  scheduled = true;
  if (typeof requestAnimationFrame === 'function') requestAnimationFrame(() => setTimeout(flush, 0));
  else setTimeout(flush, 0);
}

export function readAfterPaint(read: () => void): void {
  queued.add(read);
  schedule();
}

/**
 * Runs `write` in the task of the reads after the next paint, once they have all run, even
 * those queued after it: a change of the page made there (a render) leaves them a clean
 * layout, where made earlier each read would lay the changed page out at once. A write
 * queued twice runs once.
 */
export function writeAfterPaint(write: () => void): void {
  writes.add(write);
  schedule();
}
