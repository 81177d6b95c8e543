import { type ReactNode, useEffect, useRef, useState } from 'react';

/**
 * Its children once they come near the viewport, a box of `minHeight` until then: a heavy
 * control (a rich-text editor) far down the page costs nothing until scrolled to.
 */
export function MountWhenVisible({ minHeight, children }: { minHeight: string; children: ReactNode }) {
  const box = useRef<HTMLDivElement>(null);
  const [shown, setShown] = useState(false);
  useEffect(() => {
    const element = box.current;
    if (shown || !element) return;
    if (typeof IntersectionObserver === 'undefined') {
      setShown(true);
      return;
    }
    const observer = new IntersectionObserver((entries) => {
      if (entries.some((e) => e.isIntersecting)) setShown(true);
    }, { rootMargin: '300px' });
    observer.observe(element);
    return () => observer.disconnect();
  }, [shown]);
  return shown ? <>{children}</> : <div ref={box} style={{ minHeight }} aria-hidden />;
}
