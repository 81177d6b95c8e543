import { useEffect, useRef, useState } from 'react';

/**
 * A reference for an empty element after the last card: while enabled, each time it comes
 * within 200 px of the view the latest load-more runs. The watch is renewed when the flag or
 * the number of items changes.
 */
export function useInfiniteScrollSentinel(loadMore: () => void, enabled: boolean, itemCount: number) {
  const latest = useRef(loadMore);
  latest.current = loadMore;
  const [element, setElement] = useState<HTMLElement | null>(null);
  useEffect(() => {
    if (!element || !enabled || typeof IntersectionObserver === 'undefined') return undefined;
    const observer = new IntersectionObserver(
      (entries) => {
        if (entries.some((e) => e.isIntersecting)) latest.current();
      },
      { rootMargin: '200px' },
    );
    observer.observe(element);
    return () => observer.disconnect();
  }, [element, enabled, itemCount]);
  return setElement;
}
