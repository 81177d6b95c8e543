import { type PointerEvent as ReactPointerEvent, type RefObject, useCallback, useEffect, useState } from 'react';
import * as coreOps from '../../core/ops.generated';
import type { TabStripThumb as Thumb } from '../../core/types/sheets';

const HIDDEN: Thumb = { visible: false, width: 0, left: 0, scrollPerPixel: 0, maxOffset: 0 };

/**
 * The thin scroll bar under a tab strip wider than its box: the thumb follows the strip's
 * scrolling, resizing and content; dragging it scrolls the strip, a click on the track scrolls
 * to the clicked proportion.
 */
export function TabStripScrollbar({ stripRef }: { stripRef: RefObject<HTMLElement | null> }) {
  const [thumb, setThumb] = useState<Thumb>(HIDDEN);
  const measure = useCallback(() => {
    const strip = stripRef.current;
    if (!strip) return;
    setThumb(coreOps.tabStripThumb(strip.clientWidth, strip.scrollWidth, strip.scrollLeft));
  }, [stripRef]);

  useEffect(() => {
    const strip = stripRef.current;
    if (!strip) return;
    measure();
    strip.addEventListener('scroll', measure, { passive: true });
    const resize = typeof ResizeObserver === 'undefined' ? null : new ResizeObserver(measure);
    resize?.observe(strip);
    const content = new MutationObserver(measure);
    content.observe(strip, { childList: true, subtree: true, characterData: true });
    return () => {
      strip.removeEventListener('scroll', measure);
      resize?.disconnect();
      content.disconnect();
    };
  }, [stripRef, measure]);

  const drag = (event: ReactPointerEvent<HTMLDivElement>) => {
    const strip = stripRef.current;
    if (!strip) return;
    event.preventDefault();
    event.stopPropagation();
    const startX = event.clientX;
    const startOffset = strip.scrollLeft;
    const perPixel = thumb.scrollPerPixel;
    const move = (e: PointerEvent) => {
      strip.scrollLeft = startOffset + (e.clientX - startX) * perPixel;
    };
    const up = () => {
      window.removeEventListener('pointermove', move);
      window.removeEventListener('pointerup', up);
    };
    window.addEventListener('pointermove', move);
    window.addEventListener('pointerup', up);
  };
  const jump = (event: ReactPointerEvent<HTMLDivElement>) => {
    const strip = stripRef.current;
    if (!strip) return;
    const x = event.clientX - event.currentTarget.getBoundingClientRect().left;
    strip.scrollLeft = coreOps.tabStripTrackOffset(strip.clientWidth, strip.scrollWidth, x);
  };

  if (!thumb.visible) return null;
  return (
    <div className="relative h-1 w-full cursor-pointer rounded bg-base-300/60" data-tab-strip-scrollbar="" onPointerDown={jump}>
      <div
        className="absolute top-0 h-1 cursor-grab rounded bg-base-content/40"
        style={{ width: `${thumb.width}px`, left: `${thumb.left}px` }}
        data-tab-strip-thumb=""
        onPointerDown={drag}
      />
    </div>
  );
}
