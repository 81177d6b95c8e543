import { type ReactNode, type RefObject, useEffect, useRef, useState } from 'react';
import { useIdleReady } from '../hooks/useIdleReady';
import type { SheetBottomDrawerConfig } from './SheetBottomDrawerConfig';
import { useResizableDrawer } from './useResizableDrawer';

interface Props {
  config: SheetBottomDrawerConfig;
  /** The sheet's container, whose height bounds the drawer's. */
  container: RefObject<HTMLElement | null>;
  /** The banner, whose actions the handle takes over while the drawer covers it. */
  banner: RefObject<HTMLElement | null>;
  markedForDeletion: boolean;
  /** A second set of the banner's action buttons. */
  bannerActions: ReactNode;
}

export const DRAWER_CLOSED_HEIGHT = 60;

/** A drawer over the bottom of a sheet, pulled up by its handle; its content scrolls below the handle while open. */
export function SheetBottomDrawer({ config, container, banner, markedForDeletion, bannerActions }: Props) {
  const closedHeight = config.closedHeight ?? DRAWER_CLOSED_HEIGHT;
  const drawer = useResizableDrawer(container, closedHeight);
  const self = useRef<HTMLDivElement>(null);
  const [coversBanner, setCoversBanner] = useState(false);

  // Each new tick opens it; the value it starts with does not.
  const tick = useRef(config.openTick);
  const { open } = drawer;
  useEffect(() => {
    if (config.openTick === tick.current) return;
    tick.current = config.openTick;
    open();
  }, [config.openTick, open]);

  const check = () => {
    const top = self.current?.getBoundingClientRect().top;
    const bannerTop = banner.current?.getBoundingClientRect().top;
    setCoversBanner(top !== undefined && bannerTop !== undefined && top <= bannerTop);
  };
  // When the edge moves (a new height, a drag, the sheet resized) and once a height animation
  // has ended (the edge moved without a render). Read at the next frame, not in the commit:
  // the drawer re-renders with its content, and reading positions there laid out the whole
  // new content (a table of a thousand lines opening) before the content had settled, so the
  // frame laid it out a second time.
  const { height, isOpen, isDragging, maxHeight } = drawer;
  useEffect(() => {
    const frame = requestAnimationFrame(check);
    return () => cancelAnimationFrame(frame);
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [height, isOpen, isDragging, maxHeight]);

  // Made ahead once the open height is known and the page is idle, in a transition so React
  // builds it in slices between frames; once made, it stays. Closed, it is hidden by the
  // drawer's own clipping only: made inert or invisible, every element of it would have its
  // style computed again on opening (≈120 ms for a thousand-line table). Focus reaching it
  // (Tab from the sheet) opens the drawer, so nothing focused is out of sight.
  const canAhead = config.mountAhead === true && maxHeight > closedHeight;
  const ahead = useIdleReady(canAhead);
  const mounted = isOpen || ahead;
  const contentHeight = isOpen ? drawer.height - closedHeight : maxHeight - closedHeight;

  return (
    <div
      ref={self}
      className={`absolute inset-x-4 bottom-0 z-20 flex flex-col overflow-hidden rounded-t-xl border-2 border-b-0 bg-base-100 shadow-[0_-8px_24px_rgba(0,0,0,0.15)] ${markedForDeletion ? 'border-error' : 'border-base-300'}`}
      style={{ height: drawer.height, transition: drawer.isDragging ? 'none' : 'height 0.2s ease' }}
      data-sheet-drawer={drawer.isOpen ? 'open' : 'closed'}
      onTransitionEnd={check}
    >
      <div className="shrink-0" style={{ height: closedHeight }}>
        {config.renderHandle({
          isOpen: drawer.isOpen,
          toggle: drawer.toggle,
          onDragStart: drawer.onDragStart,
          bannerActions: coversBanner ? bannerActions : null,
        })}
      </div>
      {mounted && (
        <div
          className="min-h-0 shrink-0 overflow-y-auto"
          style={{ height: Math.max(0, contentHeight) }}
          onFocusCapture={isOpen ? undefined : open}
          data-drawer-content={isOpen ? 'open' : 'hidden'}
        >
          {config.children}
        </div>
      )}
    </div>
  );
}
