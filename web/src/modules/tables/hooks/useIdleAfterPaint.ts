import { startTransition, useEffect, useState } from 'react';

/**
 * True once `enabled` has been true through a painted frame and the page then idle, and from
 * then on. The wait starts in the next frame's animation callbacks, so an idle moment left
 * before that frame (React commits between frames) does not count: what waits for this is
 * drawn after what the user is waiting for has been painted. Set in a transition, so React
 * builds it in slices between frames. Without `requestIdleCallback`, `fallbackMs` after the frame.
 */
export function useIdleAfterPaint(enabled: boolean, fallbackMs: number): boolean {
  const [ready, setReady] = useState(false);
  useEffect(() => {
    if (!enabled || ready) return undefined;
    const go = () => startTransition(() => setReady(true));
    let idle: number | null = null;
    let timer: ReturnType<typeof setTimeout> | null = null;
    const afterFrame = () => {
      if (typeof requestIdleCallback === 'function') idle = requestIdleCallback(go, { timeout: 1000 });
      else timer = setTimeout(go, fallbackMs);
    };
    const frame = typeof requestAnimationFrame === 'function' ? requestAnimationFrame(afterFrame) : null;
    if (frame === null) afterFrame();
    return () => {
      if (frame !== null) cancelAnimationFrame(frame);
      if (idle !== null) cancelIdleCallback(idle);
      if (timer !== null) clearTimeout(timer);
    };
  }, [enabled, ready, fallbackMs]);
  return ready;
}
