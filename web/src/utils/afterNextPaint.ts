/**
 * Runs `run` once, just after the next frame has been painted: a task queued from a frame
 * callback runs after that frame. A page given no frames (a hidden window or tab) runs it after
 * `hiddenWaitMs` instead.
 */
export function afterNextPaint(run: () => void, hiddenWaitMs: number): void {
  let done = false;
  const once = () => {
    if (done) return;
    done = true;
    clearTimeout(fallback);
    run();
  };
  const fallback = setTimeout(once, hiddenWaitMs);
  requestAnimationFrame(() => setTimeout(once, 0));
}
