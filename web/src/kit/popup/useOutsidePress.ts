import { type RefObject, useEffect, useRef } from 'react';

/** Calls `onOutside` on a mouse press outside every given element, while `active`. */
export function useOutsidePress(active: boolean, refs: RefObject<HTMLElement | null>[], onOutside: () => void): void {
  const latest = useRef(onOutside);
  latest.current = onOutside;
  const refsRef = useRef(refs);
  refsRef.current = refs;
  useEffect(() => {
    if (!active) return;
    const onDown = (event: MouseEvent) => {
      const target = event.target as Node | null;
      if (refsRef.current.some((r) => r.current && target && r.current.contains(target))) return;
      latest.current();
    };
    document.addEventListener('mousedown', onDown);
    return () => document.removeEventListener('mousedown', onDown);
  }, [active]);
}
