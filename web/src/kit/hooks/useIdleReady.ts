import { startTransition, useEffect, useState } from 'react';

/**
 * True once the page has been idle after `enabled` became true, and from then on. It is set in
 * a transition, so that React builds what it reveals in slices between frames: for content made
 * ahead of the user's first request (a drawer's rows, a sidebar's editor). Without
 * `requestIdleCallback`, after `fallbackMs`.
 */
export function useIdleReady(enabled: boolean, fallbackMs = 300): boolean {
  const [ready, setReady] = useState(false);
  useEffect(() => {
    if (!enabled || ready) return undefined;
    const go = () => startTransition(() => setReady(true));
    if (typeof requestIdleCallback === 'function') {
      const handle = requestIdleCallback(go, { timeout: 3000 });
      return () => cancelIdleCallback(handle);
    }
    const timer = setTimeout(go, fallbackMs);
    return () => clearTimeout(timer);
  }, [enabled, ready, fallbackMs]);
  return ready;
}
