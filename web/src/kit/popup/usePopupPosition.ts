import { type CSSProperties, useLayoutEffect, useState } from 'react';

/**
 * While open, a fixed position for a popup next to its trigger: under it when the popup and
 * the gap fit below, else above when they fit there, else on the side with more room (above:
 * at least 10 px from the top); the left edge at the trigger's left (or its right edge minus
 * the width for "right"), kept 10 px inside the window. Recomputed on scroll and resize.
 */
export function usePopupPosition(
  isOpen: boolean,
  trigger: HTMLElement | null,
  width = 280,
  height = 300,
  gap = 4,
  align: 'left' | 'right' = 'left',
): CSSProperties | undefined {
  const [style, setStyle] = useState<CSSProperties | undefined>(undefined);
  useLayoutEffect(() => {
    if (!isOpen || !trigger) {
      setStyle(undefined);
      return;
    }
    const place = () => {
      const r = trigger.getBoundingClientRect();
      const vw = window.innerWidth;
      const vh = window.innerHeight;
      const below = vh - r.bottom;
      const above = r.top;
      let top: number;
      if (below >= height + gap) top = r.bottom + gap;
      else if (above >= height + gap) top = r.top - gap - height;
      else if (above > below) top = Math.max(10, r.top - gap - height);
      else top = r.bottom + gap;
      let left = align === 'right' ? r.right - width : r.left;
      left = Math.min(Math.max(10, left), Math.max(10, vw - width - 10));
      setStyle({ position: 'fixed', top, left, zIndex: 60 });
    };
    place();
    window.addEventListener('scroll', place, true);
    window.addEventListener('resize', place);
    return () => {
      window.removeEventListener('scroll', place, true);
      window.removeEventListener('resize', place);
    };
  }, [isOpen, trigger, width, height, gap, align]);
  return style;
}
