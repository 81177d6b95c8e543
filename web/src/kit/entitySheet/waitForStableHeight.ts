const MAX_EXTRA_FRAMES = 120;

/**
 * Calls `onStable` once the element's height is non-zero and equal on two successive
 * animation frames. The test runs on the next frame and, while it fails, on up to 120 further
 * frames; then it gives up. Answers a function that cancels the wait.
 */
export function waitForStableHeight(element: HTMLElement, onStable: (height: number) => void): () => void {
  let frame = 0;
  let handle: number | undefined;
  let previous = -1;
  const test = () => {
    handle = undefined;
    const height = element.getBoundingClientRect().height;
    if (height > 0 && height === previous) {
      onStable(height);
      return;
    }
    previous = height;
    if (frame++ >= MAX_EXTRA_FRAMES) return;
    handle = requestAnimationFrame(test);
  };
  handle = requestAnimationFrame(test);
  return () => {
    if (handle !== undefined) cancelAnimationFrame(handle);
    handle = undefined;
  };
}
