import { type RefObject, useLayoutEffect, useState } from 'react';
import { computePopupPosition } from './computePopupPosition';
import type { PopupPlacement } from './PopupPlacement';

export interface PopupPositionOptions {
  isOpen: boolean;
  triggerRef: RefObject<HTMLElement | null>;
  popupWidth?: number;
  popupHeight?: number;
  gap?: number;
  horizontalAlign?: 'left' | 'right';
}

/** The popup's place beside its trigger while open (null when closed), kept up to date on scroll and resize. */
export function usePopupPosition({
  isOpen,
  triggerRef,
  popupWidth = 280,
  popupHeight = 300,
  gap = 4,
  horizontalAlign = 'left',
}: PopupPositionOptions): PopupPlacement | null {
  const [placement, setPlacement] = useState<PopupPlacement | null>(null);
  useLayoutEffect(() => {
    if (!isOpen) {
      setPlacement(null);
      return;
    }
    const place = () => {
      const el = triggerRef.current;
      if (!el) return;
      const r = el.getBoundingClientRect();
      setPlacement(
        computePopupPosition({
          trigger: { top: r.top, bottom: r.bottom, left: r.left, right: r.right },
          viewport: { width: window.innerWidth, height: window.innerHeight },
          popupWidth,
          popupHeight,
          gap,
          horizontalAlign,
        }),
      );
    };
    place();
    // Capture: a scroll of any element can move the trigger.
    window.addEventListener('scroll', place, true);
    window.addEventListener('resize', place);
    return () => {
      window.removeEventListener('scroll', place, true);
      window.removeEventListener('resize', place);
    };
  }, [isOpen, triggerRef, popupWidth, popupHeight, gap, horizontalAlign]);
  return isOpen ? placement : null;
}
