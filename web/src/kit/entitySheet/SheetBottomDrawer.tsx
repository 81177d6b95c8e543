import { type ReactNode, type RefObject, useEffect, useLayoutEffect, useRef, useState } from 'react';
import { useIdleReady } from '../hooks/useIdleReady';
import type { SheetBottomDrawerConfig } from './SheetBottomDrawerConfig';
import { useFocusKeptOut } from './useFocusKeptOut';
import { useResizableDrawer } from './useResizableDrawer';

interface Props {
  config: SheetBottomDrawerConfig;
  /** The sheet's container, whose height bounds the drawer's. */
  container: RefObject<HTMLElement | null>;
  /** The banner, whose actions the handle takes over while the drawer covers it. */
  banner: RefObject<HTMLElement | null>;
  /** What the open drawer covers once it stands over the banner (the sheet's banner and content). */
  covered?: RefObject<HTMLElement | null>;
  markedForDeletion: boolean;
  /** A second set of the banner's action buttons. */
  bannerActions: ReactNode;
}

export const DRAWER_CLOSED_HEIGHT = 60;
const SLIDE_MS = 200;
/** The banner's actions made ahead in the handle, until the drawer covers the banner: out of the flow (taking no room from the handle's own content), in a box of no size that clips them. */
const ACTIONS_HIDDEN = { position: 'absolute', width: 0, height: 0, overflow: 'hidden' } as const;

/** A sliding drawer's last move: to `offset` (below its standing place) from `from`, for `height`. */
interface Slide {
  height: number;
  offset: number;
  from: number;
  animation: Animation | null;
}

/** A drawer over the bottom of a sheet, pulled up by its handle; its content scrolls below the handle while open. */
export function SheetBottomDrawer({ config, container, banner, covered, markedForDeletion, bannerActions }: Props) {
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
  // builds it in slices between frames; once made, it stays.
  const canAhead = config.mountAhead === true && maxHeight > closedHeight;
  const ahead = useIdleReady(canAhead);
  const mounted = isOpen || ahead;
  // Content made ahead keeps the height it was last open at (the open height at first), so
  // neither closing nor opening again lays it out anew.
  const lastOpen = useRef<number | null>(null);
  if (isOpen && !isDragging) lastOpen.current = height;
  const restHeight = Math.min(lastOpen.current ?? maxHeight, maxHeight);
  const contentHeight = (isOpen || !ahead ? height : restHeight) - closedHeight;
  // Made ahead, the drawer stands at its full height with what is not shown below the sheet's
  // edge, on a layer of its own, and moves up and down: its content is painted once, while
  // idle, and opening it only moves that layer. Grown instead, each frame of the opening
  // painted the rows it uncovered (≈100 ms of paint for a thousand-line table).
  const slides = ahead && canAhead;
  const boxHeight = slides ? Math.max(maxHeight, height) : height;
  const offset = boxHeight - height;

  // A new height slides it there (the sheet resized or a drag moves it at once). An animation
  // of its transform runs in the compositor, with no frame of the page's own.
  const moved = useRef<Slide | null>(null);
  useLayoutEffect(() => {
    const last = moved.current;
    const element = self.current;
    if (!slides || !element) {
      moved.current = null;
      return;
    }
    moved.current = { height, offset, from: offset, animation: null };
    if (!last || last.height === height || isDragging || typeof element.animate !== 'function') return;
    // From where it stands: a toggle during a slide turns it back from there.
    let from = last.offset;
    if (last.animation?.playState === 'running') {
      const progress = last.animation.effect?.getComputedTiming().progress ?? 1;
      from = last.from + (last.offset - last.from) * progress;
      last.animation.cancel();
    }
    const animation = element.animate([{ transform: `translateY(${from}px)` }, { transform: `translateY(${offset}px)` }], { duration: SLIDE_MS, easing: 'ease' });
    animation.onfinish = check;
    moved.current = { height, offset, from, animation };
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [slides, height, offset, isDragging]);

  // Open over the banner, once its slide has ended (the edge is measured at the slide's end),
  // the drawer hides what it covers from rendering: its rows' frames then neither paint nor
  // layerize the sheet's banner and form under it (≈2 ms of paint and ≈1 ms of layerize at each
  // scroll step that brings rows, for a quotation's general tab). Content visibility, not
  // visibility: the covered elements keep their style and layout, so neither hiding nor
  // showing them again restyles them. Shown again as soon as the drawer is dragged or closes,
  // before its slide starts.
  const hideCovered = isOpen && !isDragging && coversBanner;
  useLayoutEffect(() => {
    const element = covered?.current;
    if (!element || !hideCovered) return;
    element.style.contentVisibility = 'hidden';
    element.setAttribute('data-covered-by-drawer', '');
    return () => {
      element.style.contentVisibility = '';
      element.removeAttribute('data-covered-by-drawer');
    };
  }, [covered, hideCovered]);

  // The banner's actions in the handle. A drawer made ahead makes them with its content, while
  // idle, hidden until it covers the banner: made only then, they were built, styled and laid
  // out in the frame after the slide (≈5 ms of script and ≈5 ms of style for a quotation's ten
  // commands), on top of hiding what the drawer covers, and that frame took ≈19 ms. They are
  // hidden in a box of no size that clips them, so that showing them changes none of their
  // own styles: hidden by an inherited property (visibility), showing them styled every one
  // of them again, which cost as much as styling them new. Out of the focus order and of the
  // accessibility tree the way the closed content is.
  const actionsAhead = slides;
  const actionsHidden = actionsAhead && !coversBanner;
  const actionsRef = useRef<HTMLDivElement>(null);
  useFocusKeptOut(actionsRef, actionsHidden);
  const handleActions =
    coversBanner || actionsAhead ? (
      <div ref={actionsRef} style={actionsHidden ? ACTIONS_HIDDEN : undefined} aria-hidden={actionsHidden || undefined} data-handle-banner-actions={actionsHidden ? 'hidden' : 'shown'}>
        {bannerActions}
      </div>
    ) : null;

  // Closed, the content can be neither focused nor read. Not through `inert`: giving that up
  // makes the browser compute the style of each element under it again (≈50 ms for a
  // thousand-line table and its sidebar, above all their buttons), which held the frame the
  // slide ended in; hidden from assistive technology and kept out of the focus order, the
  // content opens with no style of its own to compute.
  const contentRef = useRef<HTMLDivElement>(null);
  const closed = !isOpen;
  useFocusKeptOut(contentRef, closed && mounted);

  return (
    // The sheet's edge, below which a sliding drawer keeps what it does not show.
    <div className="pointer-events-none absolute inset-0 z-20 overflow-hidden">
      {/* Rounded, but not clipping: what it holds stays inside its rounded top on its own (the
          handles draw no background, the content starts below them), and the sheet's edge
          above clips what a resize leaves below the drawer. A rounded clip around the line
          table's scroll area, itself rounded, made the display compositor draw the whole
          drawer through a masked pass at every scroll step (16–28 ms a frame in software,
          2.6 ms without). */}
      <div
        ref={self}
        className={`pointer-events-auto absolute inset-x-4 bottom-0 flex flex-col rounded-t-xl border-2 border-b-0 bg-base-100 shadow-[0_-8px_24px_rgba(0,0,0,0.15)] ${markedForDeletion ? 'border-error' : 'border-base-300'}`}
        style={{
          height: boxHeight,
          transform: slides ? `translateY(${offset}px)` : undefined,
          willChange: slides ? 'transform' : undefined,
          transition: slides || isDragging ? undefined : 'height 0.2s ease',
        }}
        data-sheet-drawer={drawer.isOpen ? 'open' : 'closed'}
        onTransitionEnd={check}
      >
        {/* A container for the handle's own narrow layout (its totals closer together). */}
        <div className="@container/handle shrink-0" style={{ height: closedHeight }}>
          {config.renderHandle({
            isOpen: drawer.isOpen,
            toggle: drawer.toggle,
            onDragStart: drawer.onDragStart,
            bannerActions: handleActions,
          })}
        </div>
        {mounted && (
          <div
            className="min-h-0 shrink-0 overflow-y-auto"
            ref={contentRef}
            style={{ height: Math.max(0, contentHeight) }}
            aria-hidden={closed || undefined}
            data-drawer-content={isOpen ? 'open' : 'hidden'}
          >
            {config.children}
          </div>
        )}
      </div>
    </div>
  );
}
